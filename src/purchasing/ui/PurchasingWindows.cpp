/*
 * Registers the purchasing windows with the mall: the arrival and order bill windows through
 * RegisterBillWindow with their finder layout, picker layouts and print group, then three report
 * windows, each made, shown and returned by its factory.
 */
#include "purchasing/ui/PurchasingWindows.h"

#include "purchasing/ui/BillWindowRegistration.h"
#include "purchasing/ui/BuyApriceReportFrm.h"
#include "purchasing/ui/BuyBillFrm.h"
#include "purchasing/ui/BuyReportsFrm.h"
#include "purchasing/ui/BuysumsRepFrm.h"
#include "purchasing/ui/PurchasingLayouts.h"
#include "purchasing/ui/buOrderBillFrm.h"

#include "data/Rights.h"
#include "reports/ReportGroups.h"
#include "shell/base/Mall.h"

void RegisterPurchasingWindows(Tmall &mall)
{
    // PickerLayouts follow the arrival picker's page order: orders, plans, then goods.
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
    mall.Register(WindowIds::BuyReports, Rights::BuyReports, [](QWidget *owner) -> QWidget * {
        auto *frm = new TBuyReportsFrm(owner);
        frm->show();
        return frm;
    });
    // The price window asks for the same right as the arrival reports.
    mall.Register(WindowIds::BuyPrices, Rights::BuyReports, [](QWidget *owner) -> QWidget * {
        auto *frm = new TBuyApriceReportFrm(owner);
        frm->show();
        return frm;
    });
    // The summary asks for no right of its own.
    mall.Register(WindowIds::BuySums, 0, [](QWidget *owner) -> QWidget * {
        auto *frm = new TBuysumsRepFrm(owner);
        frm->show();
        return frm;
    });
}
