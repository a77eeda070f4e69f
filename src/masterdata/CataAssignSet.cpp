/*
 * Reads and writes the buyer assigned to each goods category through a record declaration on
 * wareclass that exposes only a read-only Code and the BuymanId link. It also looks up the
 * employee behind a goods item's category or an operator's login. SaveAssignments compares each
 * assignment with its loaded copy and writes only the changed ones, inside one transaction and on
 * a copy, so the caller's list is replaced only after a commit.
 */
#include "masterdata/CataAssignSet.h"

#include "data/RecordSet.h"
#include "data/Transaction.h"
#include "masterdata/MasterTable.h"

#include <QHash>

const TRecordDecl<RCataAssign> &TCataAssignSet::Decl()
{
    static const TRecordDecl<RCataAssign> decl(QStringLiteral("wareclass"), QStringLiteral("Id"),
                                               &RCataAssign::Id, [](auto &d) {
        // ReadOnly keeps Code out of what is written, leaving BuymanId as the column that is
        // updated.
        d.Text("Code", &RCataAssign::Code).ReadOnly().Link("BuymanId", &RCataAssign::BuymanId);
    });
    return decl;
}

RCataAssigns TCataAssignSet::LoadAssignments()
{
    TRecordSet set;
    set.OpenSQL(QStringLiteral("select %1 from wareclass order by SlfId").arg(Decl().SelectList()));
    RCataAssigns out;
    TDataSet *d = set.DataSet();
    out.reserve(d->RecordCount());
    const TRecordDecl<RCataAssign>::TReader reader(Decl(), d);
    for (d->First(); !d->Eof(); d->Next())
        out.append(reader.Record());
    return out;
}

TResult TCataAssignSet::SaveAssignments(RCataAssigns &assigns, const RCataAssigns &loaded)
{
    // Keyed by Id. An assignment whose Id is missing from loaded counts as changed and is written;
    // with an empty loaded, every assignment is written.
    QHash<int, std::optional<int>> before;
    for (const RCataAssign &a : loaded)
        before.insert(a.Id, a.BuymanId);
    // Wrote updates the copy. A stale or failed return leaves the caller's assigns untouched.
    RCataAssigns saved = assigns;
    TDatabase &db = TheDatabase();
    try {
        TTransaction trans(db);
        for (RCataAssign &a : saved) {
            const auto was = before.constFind(a.Id);
            if (was != before.constEnd() && was.value() == a.BuymanId)
                continue;
            // Anything other than exactly one affected row is refused as outdated, and the
            // function returns before Commit.
            if (db.ExecSQL(Decl().UpdateSql(), Decl().Params(a, false)) != 1)
                return TResult::Stale(
                    QStringLiteral("货品类别已被其他用户修改, 请刷新后再保存."));
            Decl().Wrote(a, false);
        }
        trans.Commit();
    } catch (const EDatabaseError &e) {
        return TResult::Fail(DatabaseErrorText(e));
    }
    assigns = saved;
    return TResult::Done();
}

namespace {
bool EmployeeFrom(const QString &sql, const TDBParameters &params, REmployee &employee)
{
    TRecordSet set;
    // No employee unless OpenSQL returns 1 and the first field is not null; otherwise that id is
    // looked up through TEmployeeSet.
    if (set.OpenSQL(sql, params) != 1 || set.DataSet()->Field(0)->IsNull())
        return false;
    return TEmployeeSet::GetById(set.DataSet()->Field(0)->AsInteger(), employee);
}
} // namespace

bool TCataAssignSet::BuyerOfWare(int wareId, REmployee &buyer)
{
    // The left join keeps a goods item with no category; its BuymanId is then null, so the result
    // is false.
    return EmployeeFrom(QStringLiteral("select BuymanId from ware w left join wareclass c "
                                       "on w.ClassId=c.Id where w.Id=:WareId"),
                        {DBParam(QStringLiteral("WareId"), wareId)}, buyer);
}

bool TCataAssignSet::EmployeeOfOperator(const QString &loginId, REmployee &employee)
{
    return EmployeeFrom(QStringLiteral("select EmployeeId from [operator] where LoginId=:LoginId"),
                        {DBParam(QStringLiteral("LoginId"), loginId)}, employee);
}
