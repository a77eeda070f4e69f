/*
 * Defines the arrival criteria fields and turns them into SQL condition fragments. Callers append
 * these straight after a condition of their own, so each begins with its connective, as the " and"
 * fragments built here do. HeaderConditions names only bill columns of alias m. GoodsConditions
 * names only d.WareId and reaches goods and categories through subqueries on ware.
 */
#include "purchasing/BuyWhere.h"

#include "data/Database.h"
#include "data/Dialect.h"

TBuyWhere::TBuyWhere()
{
    BeginDateFld = AddFromDate(QStringLiteral("BeginDate"));
    EndDateFld = AddToDate(QStringLiteral("EndDate"));
    SupplierIdFld = AddLookup(QStringLiteral("SupplierId"), QStringLiteral("supplier"),
                              &SupplierNameFld);
    DeptIdFld = AddLookup(QStringLiteral("DeptId"), QStringLiteral("departments"), &DeptNameFld);
    BuymanIdFld = AddLookup(QStringLiteral("BuymanId"), QStringLiteral("employee"),
                            &BuymanNameFld);
    TypeIdFld = AddLookup(QStringLiteral("TypeId"), QStringLiteral("buytype"), &TypeNameFld);
    WareIdFld = AddLookup(QStringLiteral("WareId"), QStringLiteral("ware"));
    WareS01Fld = AddText(QStringLiteral("WareS01"));
    WareS02Fld = AddText(QStringLiteral("WareS02"));
    WareS03Fld = AddText(QStringLiteral("WareS03"));
    CodeFld = AddText(QStringLiteral("Code"));
    PlanCodeFld = AddText(QStringLiteral("PlanCode"));
    CataCodeFld = AddLookup(QStringLiteral("CataCode"), QStringLiteral("wareclass"),
                            &CataNameFld);
    CheckStatusFld = AddChoice(QStringLiteral("CheckStatus"), Choices::Audit());
    OrdlIdFld = AddLink(QStringLiteral("OrdlId"));
    AppdlIdFld = AddLink(QStringLiteral("AppdlId"));
    PlandlIdFld = AddLink(QStringLiteral("PlandlId"));
    InvTypeFld = AddChoice(QStringLiteral("InvType"), Choices::Invoice());
    QuaTypeFld = AddChoice(QStringLiteral("QuaType"), Choices::Inspection());
    // Called last, once every criteria field exists.
    CreateCriteriaRow();
}

QString CategoryGoodsCondition(const TDatabase &database, const QString &wareIdColumn,
                               const QString &code)
{
    // An empty code adds no condition. Otherwise goods qualify when their category code matches
    // the given code through the dialect's LikePrefix.
    if (code.isEmpty())
        return QString();
    // Codes end in a full stop, so "1.2." never takes in "1.21.".
    return QStringLiteral(" and %1 in (select cw.Id from ware cw inner join wareclass cc "
                          "on cw.ClassId=cc.Id where cc.Code like %2)")
        .arg(wareIdColumn, database.Dialect().LikePrefix(code));
}

QString TBuyWhere::HeaderConditions(const TDatabase &database) const
{
    TWhereBuilder b(database);
    // Every criterion names a column of alias m, so the fragment fits any query that calls buy
    // "m".
    b.FromDate(QStringLiteral("m.BizDate"), BeginDateFld)
        .ToDate(QStringLiteral("m.BizDate"), EndDateFld)
        .Id(QStringLiteral("m.SupplierId"), SupplierIdFld)
        .Id(QStringLiteral("m.DeptId"), DeptIdFld)
        .Id(QStringLiteral("m.BuymanId"), BuymanIdFld)
        .Id(QStringLiteral("m.TypeId"), TypeIdFld)
        .Contains(QStringLiteral("m.Code"), CodeFld)
        .Audited(CheckStatusFld);
    return b.Conditions();
}

QString TBuyWhere::GoodsConditions(const TDatabase &database) const
{
    TWhereBuilder b(database);
    b.Id(QStringLiteral("d.WareId"), WareIdFld);
    QString text = b.Conditions();
    // The category counts only when its text is set; otherwise the empty code makes
    // CategoryGoodsCondition add nothing.
    const QString cata = TWhereBuilder::IsTextSet(CataCodeFld) ? CataCodeFld->AsString()
                                                               : QString();
    text += CategoryGoodsCondition(database, QStringLiteral("d.WareId"), cata);
    // Passing false means the caller has no goods alias w, so each text is tested in a subquery on
    // ware.
    return text + GoodsTextConditions(database, WareIdFld, WareS01Fld, WareS02Fld, WareS03Fld,
                                      false);
}

QString GoodsTextConditions(const TDatabase &database, const TField *wareId,
                            const TField *code, const TField *name, const TField *lookId,
                            bool goodsJoined)
{
    // When a goods key is chosen, the texts are ignored and nothing is added.
    if (TWhereBuilder::IsIdSet(wareId))
        return QString();
    QString text;
    const std::pair<const TField *, const char *> texts[] = {
        {code, "Code"}, {name, "Name"}, {lookId, "LookId"}};
    // Each set text adds its own condition and all are joined by and: a code "A" and a name "B"
    // give two conditions that one goods item must both meet.
    for (const auto &[field, column] : texts) {
        if (!TWhereBuilder::IsTextSet(field))
            continue;
        const QString like = database.Dialect().LikeContains(field->AsString());
        text += goodsJoined
            ? QStringLiteral(" and w.%1 like %2").arg(QLatin1String(column), like)
            : QStringLiteral(" and d.WareId in (select Id from ware where %1 like %2)")
                  .arg(QLatin1String(column), like);
    }
    return text;
}
