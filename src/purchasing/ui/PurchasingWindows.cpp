#include "purchasing/ui/PurchasingWindows.h"

#include "purchasing/ui/BillWindowRegistration.h"
#include "purchasing/ui/BuyBillFrm.h"
#include "purchasing/ui/PurchasingLayouts.h"

#include "reports/ReportGroups.h"

void RegisterPurchasingWindows(Tmall &mall)
{
    RegisterBillWindow<bkBuy, TBuyBillFrm>(
        mall, {.FinderLayout = Layouts::BuyFinder,
               .PickerLayouts = {Layouts::BuyOrderPicker, Layouts::PlanLinesPicker,
                                 Layouts::BillGoodsPicker},
               .ReportGroup = ReportGroups::BuyBill});
}
