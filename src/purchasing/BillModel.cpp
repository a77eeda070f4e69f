/*
 * Provides key navigation, the explanations for a guarded header update or delete that matched no
 * row, removal of dropped lines, audit toggling and value normalisation, all over the header and
 * line tables a TBillKindInfo names. The navigation and Explain functions read through short-lived
 * TRecordSets. The Explain functions re-read the header's audit and author columns with ReadState
 * and test them in a fixed order. CheckBill runs one guarded update inside a TTransaction and
 * writes the new audit values into the caller's variables only after the commit.
 */
#include "purchasing/BillModel.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/Transaction.h"
#include "data/Utils.h"

#include <QStringList>

namespace BillModel {

namespace {
// Returns the first column of the first row, or a null QVariant when the select yields no row; an
// aggregate such as max(Id) over an empty table instead yields one row whose value is null.
QVariant SingleValue(TDatabase &database, const QString &sql, const TDBParameters &params)
{
    TRecordSet set(database);
    set.OpenSQL(sql, params);
    if (set.DataSet()->IsEmpty())
        return {};
    return set.DataSet()->Field(0)->Value();
}

// Null, from no row or from an aggregate over no rows, becomes 0, which callers read as no such
// bill.
int IdValue(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}
} // namespace

// Largest Id below id: with Ids 3, 7 and 9, id 9 gives 7 and id 3 gives 0.
int PriorId(TDatabase &database, const TBillKindInfo &kind, int id)
{
    return IdValue(SingleValue(database,
        QStringLiteral("select max(Id) from %1 where Id<:Id").arg(kind.HeaderTable()),
        {DBParam(QStringLiteral("Id"), id)}));
}

// Smallest Id above id: with Ids 3, 7 and 9, id 7 gives 9 and id 9 gives 0.
int NextId(TDatabase &database, const TBillKindInfo &kind, int id)
{
    return IdValue(SingleValue(database,
        QStringLiteral("select min(Id) from %1 where Id>:Id").arg(kind.HeaderTable()),
        {DBParam(QStringLiteral("Id"), id)}));
}

// Stores the highest Id in id and reports whether any bill exists; on an empty table id becomes 0
// and the result is false.
bool LastId(TDatabase &database, const TBillKindInfo &kind, int &id)
{
    id = IdValue(SingleValue(database, QStringLiteral("select max(Id) from %1").arg(kind.HeaderTable()),
                             {}));
    return id >= 1;
}

namespace {
// Found stays false when no header row has the Id, and the other fields are then left empty.
struct TStoredState
{
    bool Found = false;
    QString Billman;
    QString Checkman;
    QVariant CheckTime;
};

TStoredState ReadState(TDatabase &database, const TBillKindInfo &kind, int id)
{
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select CheckTime, Checkman, Billman from %1 where Id=:Id")
                    .arg(kind.HeaderTable()),
                {DBParam(QStringLiteral("Id"), id)});
    TStoredState state;
    TDataSet *d = set.DataSet();
    if (d->IsEmpty())
        return state;
    state.Found = true;
    state.CheckTime = d->FieldByName(QStringLiteral("CheckTime"))->Value();
    state.Checkman = d->FieldByName(QStringLiteral("Checkman"))->AsString();
    state.Billman = d->FieldByName(QStringLiteral("Billman"))->AsString();
    return state;
}

// A CheckTime that arrives as a string is parsed with ParseDateTime, any other type is converted
// by QVariant, and both are formatted by DateTimeText.
QString TimeText(const QVariant &value)
{
    const QDateTime time = value.typeId() == QMetaType::QString
        ? ParseDateTime(value.toString()) : value.toDateTime();
    return DateTimeText(time);
}
} // namespace

// Tests run from gone, to audited, to an author other than the login the guard bound. Only when
// none applies does it return the unknown-cause text.
QString ExplainUpdate(TDatabase &database, const TBillKindInfo &kind, int id,
                      const QString &author)
{
    const TStoredState state = ReadState(database, kind, id);
    if (!state.Found)
        return QStringLiteral("单据已经被删除.");
    if (!state.CheckTime.isNull())
        return QStringLiteral("单据已经被用户%1在%2时审核.")
            .arg(state.Checkman, TimeText(state.CheckTime));
    if (state.Billman != author)
        return QStringLiteral("操作员%1不是单据的编制人%2,不允许修改.")
            .arg(TheOperator().LoginId, state.Billman);
    return QStringLiteral("主表update未返回正确标识,未知原因.");
}

// Same order as ExplainUpdate, but the author test compares against the current operator's login,
// the value the delete's guard binds.
QString ExplainDelete(TDatabase &database, const TBillKindInfo &kind, int id)
{
    const TStoredState state = ReadState(database, kind, id);
    if (!state.Found)
        return QStringLiteral("记录已经被其他用户删除.");
    if (!state.CheckTime.isNull())
        return QStringLiteral("单据已经被其他用户%1审核,不允许删除.").arg(state.Checkman);
    if (state.Billman != TheOperator().LoginId)
        return QStringLiteral("操作员%1不是单据的编制人%2,不允许删除.")
            .arg(TheOperator().LoginId, state.Billman);
    return QStringLiteral("未知原因.");
}

// The kept ids go into the statement as literal numbers joined by commas: keptIds 5 and 8 give
// "dlId not in (5,8)".
void RemoveOtherLines(TDatabase &database, const TBillKindInfo &kind, int mastId,
                      const QList<int> &keptIds)
{
    QStringList ids;
    for (int id : keptIds)
        ids << QString::number(id);
    // Without lines the list must still be valid SQL and match no stored key.
    const QString list = ids.isEmpty() ? QStringLiteral("-1, -2") : ids.join(u',');
    database.ExecSQL(QStringLiteral("delete from %1 where MastId=%2 and dlId not in (%3)")
                         .arg(kind.LineTable()).arg(mastId).arg(list));
}

// An empty checkman means audit: the operator becomes auditor at the server's current time,
// guarded by CheckTime still being null. A non-empty checkman means un-audit: only that auditor
// may do it, both columns become null, and the guard needs the stored Checkman to still match.
TResult CheckBill(TDatabase &database, const TBillKindInfo &kind, int id, QString &checkman,
                  QVariant &checkTime)
{
    CheckRight(kind.AuditRight);
    const QString login = TheOperator().LoginId;
    const bool unaudit = !checkman.isEmpty();
    if (unaudit && checkman != login)
        return TResult::Fail(QStringLiteral("不能反审核该单据,因为您不是该单据的审核人."));
    const QString newCheckman = unaudit ? QString() : login;
    const QVariant newTime = unaudit ? QVariant() : QVariant(database.ServerNow());
    // The guard keeps a stale window from overwriting an audit made elsewhere meanwhile.
    const QString guard = unaudit ? QStringLiteral(" and Checkman=:OldCheckman")
                                  : QStringLiteral(" and CheckTime is null");
    TTransaction transaction(database);
    TDBParameters params{DBParam(QStringLiteral("Checkman"), newCheckman),
                         DBParam(QStringLiteral("CheckTime"), newTime),
                         DBParam(QStringLiteral("Id"), id)};
    if (unaudit)
        params << DBParam(QStringLiteral("OldCheckman"), checkman);
    const int rows = database.ExecSQL(
        QStringLiteral("update %1 set Checkman=:Checkman, CheckTime=:CheckTime where Id=:Id")
            .arg(kind.HeaderTable()) + guard, params);
    // No row changed: another workstation audited or deleted the bill meanwhile. The window
    // says so in its kind's words (orders refuse silently).
    if (rows != 1)
        return TResult::Fail(QString());
    // The caller's checkman and checkTime change only after the commit, so a refused or failed
    // update leaves the window's values as they were.
    transaction.Commit();
    checkman = newCheckman;
    checkTime = newTime;
    return TResult::Done();
}

// The null carries the Int type, so the bound parameter still states its type while holding no
// value.
QVariant NullLink(const QVariant &value)
{
    // A key is never 0 or negative: such a value means no link as null does.
    if (value.isNull() || value.toInt() <= 0)
        return QVariant(QMetaType(QMetaType::Int));
    return value.toInt();
}

// Goes through Number, so null and 0 both become a Double-typed null, and any other value comes
// back as a double, e.g. "3" as 3.0.
QVariant NullIfZero(const QVariant &value)
{
    const double v = Number(value);
    return v == 0.0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(v);
}

double Number(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

} // namespace BillModel
