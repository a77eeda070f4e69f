/*
 * Ties departments to the master-table machinery. One record declaration gives the columns with
 * their lengths and captions, and the master table is built from it with the name list {DeptId}.
 * Save, Delete and GetById hand the work to that table or to ReadById, and the constructor looks
 * up one field per column.
 */
#include "masterdata/DeptSet.h"

TDeptSet::TDeptSet() : TMasterSetOf(Table(), Decl())
{
    NameFld = Field(&RDept::Name);
    MgrFld = Field(&RDept::Mgr);
    TelFld = Field(&RDept::Tel);
    AddrFld = Field(&RDept::Addr);
    NoteFld = Field(&RDept::Note);
}

const TRecordDecl<RDept> &TDeptSet::Decl()
{
    static const TRecordDecl<RDept> decl(QStringLiteral("departments"), QStringLiteral("Id"),
                                        &RDept::Id, [](auto &d) {
        // Each Text entry carries a length and a caption; Check requires only Name.
        d.Text("Name", &RDept::Name, {20, "名称"})
         .Text("Mgr", &RDept::Mgr, {30, "负责人"})
         .Text("Tel", &RDept::Tel, {50, "电话"})
         .Text("Addr", &RDept::Addr, {50, "地址"})
         .Text("Note", &RDept::Note, {50, "备注"});
    });
    return decl;
}

const TMasterTable &TDeptSet::Table()
{
    static const TMasterTable table(Decl(), {QStringLiteral("DeptId")});
    return table;
}

bool TDeptSet::Check(const RDept &data, QString *message)
{
    // A name made only of whitespace is refused. The message is optional and is left alone on
    // success.
    if (!data.Name.trimmed().isEmpty())
        return true;
    if (message)
        *message = QStringLiteral("名称不能为空");
    return false;
}

TResult TDeptSet::Save(RDept &data)
{
    return Table().Save(Decl(), data, data.Id);
}

TResult TDeptSet::Delete(int id, std::optional<int> version)
{
    // No statements run before the delete, unlike the employee delete.
    return Table().Delete(id, {}, version);
}

bool TDeptSet::GetById(int id, RDept &data)
{
    return ReadById<TDeptSet>(id, data);
}
