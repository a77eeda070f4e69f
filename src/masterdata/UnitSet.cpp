/*
 * Declares the unit table's layout (name, conversion rate, note, with a visible ID column) and
 * routes validation, saving, deleting and reading by key through one master table built from that
 * declaration.
 */
#include "masterdata/UnitSet.h"

TUnitSet::TUnitSet() : TMasterSetOf(Table(), Decl(), QString())
{
    NameFld = Field(&RUnit::Name);
    RateFld = Field(&RUnit::Rate);
    NoteFld = Field(&RUnit::NoteX);
}

const TRecordDecl<RUnit> &TUnitSet::Decl()
{
    static const TRecordDecl<RUnit> decl(QStringLiteral("unit"), QStringLiteral("Id"),
                                        &RUnit::Id, [](auto &d) {
        d.Text("Name", &RUnit::Name, {30, "名称"})
         .Number("Rate", &RUnit::Rate, {-1, "换算率"})
         .Text("NoteX", &RUnit::NoteX, {50, "备注"});
    }, {-1, "ID", true});
    return decl;
}

const TMasterTable &TUnitSet::Table()
{
    static const TMasterTable table(Decl());
    return table;
}

bool TUnitSet::Check(const RUnit &data, QString *message)
{
    // The name is trimmed first, so a name made only of spaces counts as blank. With a null
    // message pointer, the false result alone reports the problem.
    if (!data.Name.trimmed().isEmpty())
        return true;
    if (message)
        *message = QStringLiteral("单位名称必须填写");
    return false;
}

TResult TUnitSet::Save(RUnit &data)
{
    return Table().Save(Decl(), data, data.Id);
}

TResult TUnitSet::Delete(int id, std::optional<int> version)
{
    return Table().Delete(id, {}, version);
}

bool TUnitSet::GetById(int id, RUnit &data)
{
    return ReadById<TUnitSet>(id, data);
}
