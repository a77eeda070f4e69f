#include "masterdata/CataAssignSet.h"

#include "data/RecordSet.h"
#include "data/Transaction.h"
#include "masterdata/MasterTable.h"

RCataAssigns TCataAssignSet::LoadAssignments()
{
    TRecordSet set;
    set.OpenSQL(QStringLiteral("select Code, BuymanId, RowVer from wareclass"));
    RCataAssigns out;
    TDataSet *d = set.DataSet();
    for (d->First(); !d->Eof(); d->Next())
        out.append({d->Field(0)->AsString(), OptInt(d->Field(1)), d->Field(2)->AsInteger()});
    return out;
}

TResult TCataAssignSet::SaveAssignments(const RCataAssigns &assigns)
{
    TDatabase &db = TheDatabase();
    try {
        TTransaction trans(db);
        for (const RCataAssign &a : assigns) {
            // The buyer is no part of the tree's version: the tree editor is not refused for it.
            if (db.ExecSQL(QStringLiteral("update wareclass set BuymanId=:BuymanId "
                                          "where Code=:Code and coalesce(RowVer,0)=:RowVer"),
                           {DBParam(QStringLiteral("BuymanId"), Nullable(a.BuymanId)),
                            DBParam(QStringLiteral("Code"), a.Code),
                            DBParam(QStringLiteral("RowVer"), a.RowVer)})
                != 1)
                return TResult::Stale(
                    QStringLiteral("货品类别已被其他用户修改, 请刷新后再保存."));
        }
        trans.Commit();
    } catch (const EDatabaseError &e) {
        return TResult::Fail(DatabaseErrorText(e));
    }
    return TResult::Done();
}

namespace {
bool EmployeeFrom(const QString &sql, const TDBParameters &params, REmployee &employee)
{
    TRecordSet set;
    if (set.OpenSQL(sql, params) != 1 || set.DataSet()->Field(0)->IsNull())
        return false;
    return TEmployeeSet::GetById(set.DataSet()->Field(0)->AsInteger(), employee);
}
} // namespace

bool TCataAssignSet::BuyerOfWare(int wareId, REmployee &buyer)
{
    return EmployeeFrom(QStringLiteral("select BuymanId from ware w left join wareclass c "
                                       "on w.ClassId=c.Id where w.Id=:WareId"),
                        {DBParam(QStringLiteral("WareId"), wareId)}, buyer);
}

bool TCataAssignSet::EmployeeOfOperator(const QString &loginId, REmployee &employee)
{
    return EmployeeFrom(QStringLiteral("select EmployeeId from [operator] where LoginId=:LoginId"),
                        {DBParam(QStringLiteral("LoginId"), loginId)}, employee);
}
