/*
 * Builds the criteria row for the purchase price statistics: a from and to date, lookups for
 * supplier, department, buyer and goods category that each fill a name field through the pointer
 * they are given, and an audit choice. The criteria row is created last, once every field has been
 * added.
 */
#include "purchasing/BuyApriceWhere.h"

TBuyApriceWhere::TBuyApriceWhere()
{
    BeginDateFld = AddFromDate(QStringLiteral("BeginDate"));
    EndDateFld = AddToDate(QStringLiteral("EndDate"));
    SupplierIdFld = AddLookup(QStringLiteral("SupplierId"), QStringLiteral("supplier"),
                              &SupplierNameFld);
    DeptIdFld = AddLookup(QStringLiteral("DeptId"), QStringLiteral("departments"), &DeptNameFld);
    BuymanIdFld = AddLookup(QStringLiteral("BuymanId"), QStringLiteral("employee"),
                            &BuymanNameFld);
    CataCodeFld = AddLookup(QStringLiteral("CataCode"), QStringLiteral("wareclass"),
                            &CataNameFld);
    ChecksFld = AddChoice(QStringLiteral("Checks"), Choices::Audit());
    CreateCriteriaRow();
}
