#include "purchasing/BillModel.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/Links.h"
#include "data/RecordSet.h"
#include "data/Transaction.h"
#include "data/Utils.h"

#include <QStringList>

namespace BillModel {

namespace {
QVariant SingleValue(TDatabase &database, const QString &sql, const TDBParameters &params)
{
    TRecordSet set(database);
    set.OpenSQL(sql, params);
    if (set.DataSet()->IsEmpty())
        return {};
    return set.DataSet()->Field(0)->Value();
}

int IdValue(const QVariant &value)
{
    return value.isNull() ? 0 : value.toInt();
}
} // namespace

int PriorId(TDatabase &database, const TBillKindInfo &kind, int id)
{
    return IdValue(SingleValue(database,
        QStringLiteral("select max(Id) from %1 where Id<:Id").arg(kind.HeaderTable()),
        {DBParam(QStringLiteral("Id"), id)}));
}

int NextId(TDatabase &database, const TBillKindInfo &kind, int id)
{
    return IdValue(SingleValue(database,
        QStringLiteral("select min(Id) from %1 where Id>:Id").arg(kind.HeaderTable()),
        {DBParam(QStringLiteral("Id"), id)}));
}

bool LastId(TDatabase &database, const TBillKindInfo &kind, int &id)
{
    id = IdValue(SingleValue(database, QStringLiteral("select max(Id) from %1").arg(kind.HeaderTable()),
                             {}));
    return id >= 1;
}

namespace {
struct TStoredState
{
    bool Found = false;
    QString Billman;
    QString Checkman;
    QVariant CheckTime;
    int Version = 0;
};

TStoredState ReadState(TDatabase &database, const TBillKindInfo &kind, int id)
{
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select CheckTime, Checkman, Billman, RowVer from %1 where Id=:Id")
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
    const TField *version = d->FieldByName(QStringLiteral("RowVer"));
    state.Version = version->IsNull() ? 0 : version->AsInteger();
    return state;
}

QString Changed(const QString &action)
{
    return QStringLiteral("单据已被其他用户修改, 请刷新后再%1.").arg(action);
}

QString TimeText(const QVariant &value)
{
    const QDateTime time = value.typeId() == QMetaType::QString
        ? ParseDateTime(value.toString()) : value.toDateTime();
    return DateTimeText(time);
}
} // namespace

TResult ExplainUpdate(TDatabase &database, const TBillKindInfo &kind, int id,
                      const QString &author, int version)
{
    const TStoredState state = ReadState(database, kind, id);
    if (!state.Found)
        return TResult::Fail(QStringLiteral("单据已经被删除."));
    if (!state.CheckTime.isNull())
        return TResult::Stale(QStringLiteral("单据已经被用户%1在%2时审核.")
                                  .arg(state.Checkman, TimeText(state.CheckTime)));
    if (state.Billman != author)
        return TResult::Fail(QStringLiteral("操作员%1不是单据的编制人%2,不允许修改.")
                                 .arg(TheOperator().LoginId, state.Billman));
    if (state.Version != version)
        return TResult::Stale(Changed(QStringLiteral("保存")));
    return TResult::Fail(QStringLiteral("主表update未返回正确标识,未知原因."));
}

TResult ExplainDelete(TDatabase &database, const TBillKindInfo &kind, int id, int version)
{
    const TStoredState state = ReadState(database, kind, id);
    if (!state.Found)
        return TResult::Fail(QStringLiteral("记录已经被其他用户删除."));
    if (!state.CheckTime.isNull())
        return TResult::Stale(
            QStringLiteral("单据已经被其他用户%1审核,不允许删除.").arg(state.Checkman));
    if (state.Billman != TheOperator().LoginId)
        return TResult::Fail(QStringLiteral("操作员%1不是单据的编制人%2,不允许删除.")
                                 .arg(TheOperator().LoginId, state.Billman));
    if (state.Version != version)
        return TResult::Stale(Changed(QStringLiteral("删除")));
    return TResult::Fail(QStringLiteral("未知原因."));
}

TResult LineGone(int position)
{
    return TResult::Stale(
        QStringLiteral("明细第%1行已被其他用户删除, 请刷新后再保存.").arg(position));
}

TResult Refused(TDatabase &database, const EDatabaseError &error, const TBillKindInfo &kind,
                const TDBParameters &header, const QList<TDBParameters> &lines)
{
    if (error.Failure() != TDbFailure::Reference)
        return TResult::Fail(DatabaseErrorText(error));
    // Read after the rollback, so that what stands is what the other workstation committed.
    QStringList texts;
    for (const TMissingLink &m : MissingLinks(database, kind.HeaderTable(), header))
        texts << QStringLiteral("%1已被其他用户删除, 请重新选择.").arg(m.Caption());
    for (int i = 0; i < lines.size(); ++i)
        for (const TMissingLink &m : MissingLinks(database, kind.LineTable(), lines[i]))
            texts << QStringLiteral("明细第%1行的%2已被其他用户删除.").arg(i + 1).arg(m.Caption());
    if (texts.isEmpty())
        return TResult::Fail(DatabaseErrorText(error));
    return TResult::Fail(texts.join(QStringLiteral("\r\n")));
}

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

TResult CheckBill(TDatabase &database, const TBillKindInfo &kind, int id, QString &checkman,
                  QVariant &checkTime, int &version)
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
    TDBParameters params{DBParam(QStringLiteral("Checkman"), newCheckman),
                         DBParam(QStringLiteral("CheckTime"), newTime),
                         DBParam(QStringLiteral("Id"), id),
                         DBParam(QStringLiteral("RowVer"), version)};
    if (unaudit)
        params << DBParam(QStringLiteral("OldCheckman"), checkman);
    try {
        TTransaction transaction(database);
        const int rows = database.ExecSQL(
            QStringLiteral("update %1 set Checkman=:Checkman, CheckTime=:CheckTime, "
                           "RowVer=coalesce(RowVer,0)+1 where Id=:Id "
                           "and coalesce(RowVer,0)=:RowVer").arg(kind.HeaderTable()) + guard,
            params);
        if (rows != 1) {
            // Audited, un-audited or deleted elsewhere: the window says so in its kind's
            // words (orders refuse silently); otherwise it showed a bill changed since.
            const TStoredState state = ReadState(database, kind, id);
            const bool asShown = state.Found && state.Version != version
                && (unaudit ? state.Checkman == checkman : state.CheckTime.isNull());
            if (asShown)
                return TResult::Stale(Changed(unaudit ? QStringLiteral("反审")
                                                      : QStringLiteral("审核")));
            return TResult::Fail(QString());
        }
        transaction.Commit();
    } catch (const EDatabaseError &e) {
        return TResult::Fail(DatabaseErrorText(e));
    }
    checkman = newCheckman;
    checkTime = newTime;
    ++version;
    return TResult::Done();
}

QVariant NullLink(const QVariant &value)
{
    // A key is never 0 or negative: such a value means no link as null does.
    if (value.isNull() || value.toInt() <= 0)
        return QVariant(QMetaType(QMetaType::Int));
    return value.toInt();
}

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
