/*
 * Builds the where clause of the goods query from a row of criteria. The constructor declares one
 * criterion per searchable column and then creates the row that holds their values. Conditions
 * turns the criteria into conditions over the ware alias w and the category alias c. The category
 * criterion works differently from the others: it is a code prefix or one of three system codes.
 */
#include "masterdata/WareWhere.h"

#include "data/Database.h"
#include "data/Dialect.h"

TWareWhere::TWareWhere()
{
    IdFld = AddLink(QStringLiteral("Id"));
    CataCodeFld = AddLookup(QStringLiteral("CataCode"), QStringLiteral("wareclass"));
    LookIdFld = AddText(QStringLiteral("LookId"));
    WareCodeFld = AddText(QStringLiteral("WareCode"));
    WareNameFld = AddText(QStringLiteral("WareName"));
    PartNoFld = AddText(QStringLiteral("PartNo"), 200);
    PackageFld = AddText(QStringLiteral("Package"));
    BarCodeFld = AddText(QStringLiteral("BarCode"));
    LocationFld = AddText(QStringLiteral("Location"));
    // Comes after the last Add call, so the row is created once every criterion exists.
    CreateCriteriaRow();
}

// Returns an empty string when the category puts no limit on the goods. Examples: "sys-nulled"
// with "w.ClassId" gives "w.ClassId is null", and "sys-classed" gives "w.ClassId is not null". Any
// other code, such as "1.2.", gives a like-condition on codeColumn with the dialect's prefix
// pattern for that code.
QString CategoryCondition(const TDatabase &database, const QString &code,
                          const QString &classIdColumn, const QString &codeColumn)
{
    if (code.isEmpty() || code == QLatin1String("sys-all"))
        return QString();
    if (code == QLatin1String("sys-nulled"))
        return classIdColumn + QStringLiteral(" is null");
    if (code == QLatin1String("sys-classed"))
        return classIdColumn + QStringLiteral(" is not null");
    // The trailing full stop of every code makes the prefix exact: "1.2." never takes "1.21.".
    return codeColumn + QStringLiteral(" like ") + database.Dialect().LikePrefix(code);
}

QString TWareWhere::Conditions(const TDatabase &database) const
{
    TWhereBuilder b(database);
    // A category criterion that holds no text counts as an empty code, which adds no category
    // condition.
    const QString cata = TWhereBuilder::IsTextSet(CataCodeFld) ? CataCodeFld->AsString()
                                                               : QString();
    const QString category = CategoryCondition(database, cata, QStringLiteral("w.ClassId"),
                                               QStringLiteral("c.Code"));
    // The empty category condition is skipped, so an unset category does not add a blank term to
    // the chain.
    b.AddIf(!category.isEmpty(), category)
        .Link(QStringLiteral("w.Id"), IdFld)
        .Contains(QStringLiteral("w.LookId"), LookIdFld)
        .Contains(QStringLiteral("w.Code"), WareCodeFld)
        .Contains(QStringLiteral("w.Name"), WareNameFld)
        .Contains(QStringLiteral("w.PartNo"), PartNoFld)
        .Contains(QStringLiteral("w.Package"), PackageFld)
        .Contains(QStringLiteral("w.BarCode"), BarCodeFld)
        .Contains(QStringLiteral("w.Location"), LocationFld);
    return b.AsWhere();
}
