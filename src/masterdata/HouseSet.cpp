/*
 * Maps warehouse records onto the warehouse table. The constructor binds one field per declared
 * column, Decl and Table are each built once as function-local statics, and Save, Delete and
 * GetById hand the record to the shared master-table logic.
 */
#include "masterdata/HouseSet.h"

THouseSet::THouseSet() : TMasterSetOf(Table(), Decl())
{
    NameFld = Field(&RHouse::Name);
    MgrFld = Field(&RHouse::Mgr);
    TelFld = Field(&RHouse::Tel);
    NoteFld = Field(&RHouse::Note);
}

const TRecordDecl<RHouse> &THouseSet::Decl()
{
    static const TRecordDecl<RHouse> decl(QStringLiteral("warehouse"), QStringLiteral("Id"),
                                        &RHouse::Id, [](auto &d) {
        d.Text("Name", &RHouse::Name, {30, "名称"})
         .Text("Mgr", &RHouse::Mgr, {30, "负责人"})
         .Text("Tel", &RHouse::Tel, {50, "电话"})
         .Text("Note", &RHouse::Note, {50, "备注"});
    });
    return decl;
}

const TMasterTable &THouseSet::Table()
{
    // Integer columns named HouseId in any other table count as references, so a warehouse that
    // any of them names cannot be deleted.
    static const TMasterTable table(Decl(), {QStringLiteral("HouseId")});
    return table;
}

bool THouseSet::Check(const RHouse &data, QString *message)
{
    if (!data.Name.trimmed().isEmpty())
        return true;
    if (message)
        *message = QStringLiteral("名称不能为空");
    return false;
}

TResult THouseSet::Save(RHouse &data)
{
    return Table().Save(Decl(), data, data.Id);
}

TResult THouseSet::Delete(int id, std::optional<int> version)
{
    return Table().Delete(id, {}, version);
}

bool THouseSet::GetById(int id, RHouse &data)
{
    return ReadById<THouseSet>(id, data);
}
