/*
 * Feeds one payment into a report by passing its lines dataset, the formatted header values and
 * the supplier to the shared bill report helper.
 */
#include "payables/PaymentPrint.h"

#include "payables/PaymentRecords.h"
#include "payables/PaymentdlSet.h"

#include "masterdata/SupplierSet.h"
#include "purchasing/BuyBillPrint.h"
#include "reports/Rep.h"

void AddPaymentReportData(TRep &rep, const RPayment &bill, const RSupplier &supplier,
                          TPaymentdlSet &lines)
{
    using namespace ReportText;
    // Any negative Sign prints as 减少, and zero or positive prints as 增加. The handler's name goes
    // under the variable name Handman, not HandmanName.
    AddBillReportData(rep, lines.DataSet(), {
        {"Code", bill.Code},
        {"Sign", bill.Sign < 0 ? QStringLiteral("减少") : QStringLiteral("增加")},
        {"Prefund", Money(bill.Prefund)},
        {"OtherFund", Money(bill.OtherFund)},
        {"TotalFund", Money(bill.TotalFund)},
        {"BizDate", Date(bill.BizDate)},
        {"BillTime", DateAndTime(bill.BillTime)},
        {"CheckTime", DateAndTime(bill.CheckTime)},
        {"BankName", bill.BankName},
        {"Handman", bill.HandmanName},
        {"Billman", bill.Billman},
        {"Checkman", bill.Checkman},
        {"Note", bill.Note},
    }, supplier);
}
