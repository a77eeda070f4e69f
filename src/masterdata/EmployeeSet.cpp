/*
 * Follows the department pattern for employees: one declaration, with Note as a memo, and a master
 * table built with the names BuymanId, HandmanId and AppmanId and the tables wareclass and
 * operator. Deleting an employee first clears it from operators and from category buyers, inside
 * the table's delete.
 */
#include "masterdata/EmployeeSet.h"

TEmployeeSet::TEmployeeSet() : TMasterSetOf(Table(), Decl())
{
    NameFld = Field(&REmployee::Name);
    SexFld = Field(&REmployee::Sex);
    TelFld = Field(&REmployee::Tel);
    AddrFld = Field(&REmployee::Addr);
    NoteFld = Field(&REmployee::Note);
}

const TRecordDecl<REmployee> &TEmployeeSet::Decl()
{
    static const TRecordDecl<REmployee> decl(QStringLiteral("employee"), QStringLiteral("Id"),
                                        &REmployee::Id, [](auto &d) {
        d.Text("Name", &REmployee::Name, {30, "姓名"})
         .Text("Sex", &REmployee::Sex, {2, "性别"})
         .Text("Tel", &REmployee::Tel, {30, "联系电话"})
         .Text("Addr", &REmployee::Addr, {50, "联系地址"})
         .Memo("Note", &REmployee::Note, {-1, "备注", false});
    }, {-1, "ID", true});
    return decl;
}

const TMasterTable &TEmployeeSet::Table()
{
    static const TMasterTable table(Decl(), {QStringLiteral("BuymanId"), QStringLiteral("HandmanId"), QStringLiteral("AppmanId")},
        {QStringLiteral("wareclass"), QStringLiteral("operator")});
    return table;
}

bool TEmployeeSet::Check(const REmployee &data, QString *message)
{
    if (!data.Name.trimmed().isEmpty())
        return true;
    if (message)
        *message = QStringLiteral("名称不能为空");
    return false;
}

TResult TEmployeeSet::Save(REmployee &data)
{
    return Table().Save(Decl(), data, data.Id);
}

TResult TEmployeeSet::Delete(int id, std::optional<int> version)
{
    // The two updates set every reference to this employee in operator and wareclass to null. They
    // are handed to Table().Delete together with the id and the version.
    return Table().Delete(
        id,
        {QStringLiteral("update [operator] set EmployeeId=null where EmployeeId=:Id"),
         QStringLiteral("update wareclass set BuymanId=null where BuymanId=:Id")},
        version);
}

bool TEmployeeSet::GetById(int id, REmployee &data)
{
    return ReadById<TEmployeeSet>(id, data);
}
