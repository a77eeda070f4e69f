/*
 * Registers the payment and invoice windows with the launcher, each under its bill kind and with
 * its finder layout, picker layout and report group.
 */
#include "payables/ui/PayablesWindows.h"

#include "payables/ui/PayBillFrm.h"
#include "payables/ui/PayablesLayouts.h"
#include "payables/ui/buInvBillFrm.h"

#include "purchasing/ui/BillWindowRegistration.h"
#include "reports/ReportGroups.h"

void RegisterPayablesWindows(Tmall &mall)
{
    // The window class and the bill kind are paired here: TPayBillFrm for bkPayment and
    // TbuInvBillFrm for bkInvoice.
    RegisterBillWindow<bkPayment, TPayBillFrm>(
        mall, {.FinderLayout = Layouts::PaymentFinder,
               .PickerLayouts = {Layouts::PaymentPicker},
               .ReportGroup = ReportGroups::PaymentBill});
    RegisterBillWindow<bkInvoice, TbuInvBillFrm>(
        mall, {.FinderLayout = Layouts::InvoiceFinder,
               .PickerLayouts = {Layouts::InvoicePicker},
               .ReportGroup = ReportGroups::InvoiceBill});
}
