/*
 * Builds the arrival finder over a TBuyBillSums: the fields of its where object become the
 * finder's criteria, and the sums set itself is the listed result, with TotalFund footed and each
 * column given a width in characters.
 */
#include "purchasing/ui/BuyFinderFrm.h"

#include "purchasing/BuyBillSums.h"
#include "purchasing/ui/PurchasingLayouts.h"

namespace {
// Passes the where fields in TGoodsBillCriteria's member order, with 类型 as the caption of the type
// criterion.
TGoodsBillCriteria Criteria(const TBuyWhere *w)
{
    return {w->BeginDateFld, w->EndDateFld, w->CheckStatusFld, w->TypeIdFld, w->BuymanIdFld,
            w->DeptIdFld, w->SupplierIdFld, w->CataCodeFld, w->WareIdFld, w->WareS01Fld,
            w->WareS02Fld, w->WareS03Fld, QStringLiteral("类型")};
}
} // namespace

TBuyFinderFrm::TBuyFinderFrm(QWidget *owner, TBuyBillSums *sums)
    : TGoodsBillFinderFrm(owner, QStringLiteral("BuyFinderFrm"), sums->Where(),
                          Criteria(sums->Where()))
{
    AddBillList(sums, {Layouts::BuyFinder, {QStringLiteral("TotalFund")},
                       {{"Id", 5}, {"Code", 11}, {"OldCode", 14}, {"DeptName", 10},
                        {"SupplierName", 16}, {"BuymanName", 8}, {"TypeName", 8},
                        {"TotalFund", 11}, {"Note", 16}, {"DetailCount", 4}, {"Qty", 9},
                        {"Fund", 11}},
                       true});
}
