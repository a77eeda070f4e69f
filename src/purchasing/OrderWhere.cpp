/*
 * Declares the criteria fields of the purchase order lists and turns their values into SQL
 * condition text for the header (alias m) and the lines (alias d). Callers append HeaderConditions
 * and LineConditions after a where clause. An unset field adds nothing, so with no criteria both
 * return empty text.
 */
#include "purchasing/OrderWhere.h"

#include "purchasing/BuyWhere.h"

#include "data/Database.h"
#include "data/Dialect.h"

TOrderWhere::TOrderWhere()
{
    // Lookup fields receive their paired name field through the pointer, so SupplierNameFld and
    // the other name fields are set here too. The criteria row is created only after every field
    // is added.
    BeginDateFld = AddFromDate(QStringLiteral("BeginDate"));
    EndDateFld = AddToDate(QStringLiteral("EndDate"));
    SupplierIdFld = AddLookup(QStringLiteral("SupplierId"), QStringLiteral("supplier"),
                              &SupplierNameFld);
    DeptIdFld = AddLookup(QStringLiteral("DeptId"), QStringLiteral("departments"), &DeptNameFld);
    BuymanIdFld = AddLookup(QStringLiteral("BuymanId"), QStringLiteral("employee"),
                            &BuymanNameFld);
    WareIdFld = AddLookup(QStringLiteral("WareId"), QStringLiteral("ware"));
    WareS01Fld = AddText(QStringLiteral("WareS01"));
    WareS02Fld = AddText(QStringLiteral("WareS02"));
    WareS03Fld = AddText(QStringLiteral("WareS03"));
    TimeLimitFld = AddToDate(QStringLiteral("TimeLimit"));
    OrderTypeIdFld = AddLookup(QStringLiteral("OrderTypeId"), QStringLiteral("buordertype"),
                               &OrderTypeNameFld);
    CodeFld = AddText(QStringLiteral("Code"));
    UserCodeFld = AddText(QStringLiteral("UserCode"));
    PlanCodeFld = AddText(QStringLiteral("PlanCode"));
    ChecksFld = AddChoice(QStringLiteral("Checks"), Choices::Audit());
    dlNoteFld = AddText(QStringLiteral("dlNote"));
    CataCodeFld = AddLookup(QStringLiteral("CataCode"), QStringLiteral("wareclass"),
                            &CataNameFld);
    FinishedFld = AddChoice(QStringLiteral("Finished"), Choices::Completion());
    AppdlIdFld = AddLink(QStringLiteral("AppdlId"));
    PlandlIdFld = AddLink(QStringLiteral("PlandlId"));
    CreateCriteriaRow();
}

QString TOrderWhere::HeaderConditions(const TDatabase &database) const
{
    TWhereBuilder b(database);
    // Code and OldCode match when they contain the text; Checks adds an audited or unaudited
    // condition.
    b.FromDate(QStringLiteral("m.BizDate"), BeginDateFld)
        .ToDate(QStringLiteral("m.BizDate"), EndDateFld)
        .Id(QStringLiteral("m.SupplierId"), SupplierIdFld)
        .Id(QStringLiteral("m.DeptId"), DeptIdFld)
        .Id(QStringLiteral("m.BuymanId"), BuymanIdFld)
        .ToDate(QStringLiteral("m.TimeLimit"), TimeLimitFld)
        .Id(QStringLiteral("m.TypeId"), OrderTypeIdFld)
        .Contains(QStringLiteral("m.Code"), CodeFld)
        .Contains(QStringLiteral("m.OldCode"), UserCodeFld)
        .Audited(ChecksFld);
    return b.Conditions();
}

QString TOrderWhere::LineConditions(const TDatabase &database, bool goodsJoined) const
{
    TWhereBuilder b(database);
    b.Id(QStringLiteral("d.WareId"), WareIdFld)
        .Link(QStringLiteral("d.AppdlId"), AppdlIdFld)
        .Link(QStringLiteral("d.PlandlId"), PlandlIdFld)
        .Contains(QStringLiteral("d.dlNote"), dlNoteFld);
    // The plan code is matched through the plan tables: a line passes when its PlandlId belongs to
    // a plan whose code contains the text, with the pattern built by the database dialect.
    if (TWhereBuilder::IsTextSet(PlanCodeFld)) {
        b.Add(QStringLiteral("d.PlandlId in (select pd.dlId from buplanfrmdl pd inner join "
                             "buplanfrm pm on pm.Id=pd.MastId where pm.Code like %1)")
                  .arg(database.Dialect().LikeContains(PlanCodeFld->AsString())));
    }
    // The category criterion is applied once: on the joined category alias a, or without the join
    // through a subquery on d.WareId. The goods texts follow the same choice.
    if (goodsJoined)
        b.Prefix(QStringLiteral("a.Code"), CataCodeFld);
    QString text = b.Conditions();
    if (!goodsJoined && TWhereBuilder::IsTextSet(CataCodeFld))
        text += CategoryGoodsCondition(database, QStringLiteral("d.WareId"),
                                       CataCodeFld->AsString());
    return text + GoodsTextConditions(database, WareIdFld, WareS01Fld, WareS02Fld, WareS03Fld,
                                      goodsJoined);
}
