/*
 * Configures the purchase order finder. The generic goods-bill finder gets the criteria fields of
 * the order set's where-record, and the order set is added as its result list with its layout, its
 * total column and its column widths.
 */
#include "purchasing/ui/buOrderFinderFrm.h"

#include "purchasing/OrderSet.h"
#include "purchasing/ui/PurchasingLayouts.h"

namespace {
// Passes the where-record's date, state, type, buyman, department, supplier, category, ware and
// first three attribute fields, plus the caption of the type criterion.
TGoodsBillCriteria Criteria(const TOrderWhere *w)
{
    return {w->BeginDateFld, w->EndDateFld, w->ChecksFld, w->OrderTypeIdFld, w->BuymanIdFld,
            w->DeptIdFld, w->SupplierIdFld, w->CataCodeFld, w->WareIdFld, w->WareS01Fld,
            w->WareS02Fld, w->WareS03Fld, QStringLiteral("类别")};
}
} // namespace

TbuOrderFinderFrm::TbuOrderFinderFrm(QWidget *owner, TOrderSet *orders)
    : TGoodsBillFinderFrm(owner, QStringLiteral("buOrderFinderFrm"), orders->Where(),
                          Criteria(orders->Where()))
{
    // TotalFund is named separately from the column list; each column is given by field name and
    // display width.
    AddBillList(orders, {Layouts::OrderFinder, {QStringLiteral("TotalFund")},
                         {{"Code", 11}, {"BizDate", 10}, {"DeptName", 10}, {"SupplierName", 16},
                          {"BuymanName", 8}, {"TotalFund", 11}, {"Note", 16},
                          {"TimeLimit", 10}, {"DetailCount", 4}, {"Qty", 9}, {"Fund", 11},
                          {"ComFlag", 4}},
                         true});
}
