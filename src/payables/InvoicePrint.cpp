/*
 * Feeds one purchase invoice into a report by passing its lines dataset, the formatted header
 * values and the supplier record to the shared bill report helper.
 */
#include "payables/InvoicePrint.h"

#include "payables/InvRecords.h"
#include "payables/buInvdlSet.h"

#include "masterdata/SupplierSet.h"
#include "purchasing/BuyBillPrint.h"
#include "reports/Rep.h"

void AddInvoiceReportData(TRep &rep, const RInv &bill, const RSupplier &supplier,
                          TbuInvdlSet &lines)
{
    using namespace ReportText;
    // The invoice date goes to the report under the variable name BizDate, the same name the
    // payment uses for its business date.
    AddBillReportData(rep, lines.DataSet(), {
        {"Code", bill.Code},
        {"InvCode", bill.InvCode},
        {"InvNo", bill.InvNo},
        {"BizDate", Date(bill.InvDate)},
        {"HandmanName", bill.HandmanName},
        {"TotalFund", Money(bill.TotalFund)},
        {"Billman", bill.Billman},
        {"BillTime", DateAndTime(bill.BillTime)},
        {"Checkman", bill.Checkman},
        {"CheckTime", DateAndTime(bill.CheckTime)},
        {"Note", bill.Note},
    }, supplier);
}
