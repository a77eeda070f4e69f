#include "purchasing/ui/PurchasingWindows.h"

#include "purchasing/ui/BillWindowRegistration.h"
#include "purchasing/ui/BuyBillFrm.h"
#include "purchasing/ui/PurchasingLayouts.h"
#include "purchasing/ui/buOrderBillFrm.h"

#include "reports/ReportGroups.h"

void RegisterPurchasingWindows(Tmall &mall)
{
    RegisterBillWindow<bkBuy, TBuyBillFrm>(
        mall, {.FinderLayout = Layouts::BuyFinder,
               .PickerLayouts = {Layouts::BuyOrderPicker, Layouts::PlanLinesPicker,
                                 Layouts::BillGoodsPicker},
               .ReportGroup = ReportGroups::BuyBill});
    RegisterBillWindow<bkOrder, TbuOrderBillFrm>(
        mall, {.FinderLayout = Layouts::OrderFinder,
               .PickerLayouts = {Layouts::InquiryLinesPicker, Layouts::PlanLinesPicker,
                                 Layouts::AppLinesPicker, Layouts::BillGoodsPicker},
               .ReportGroup = ReportGroups::OrderBill});
}
