#pragma once

class TRep;
class TPaymentdlSet;
struct RPayment;
struct RSupplier;

// What a printed payment carries (report group 1005): the lines as "d0" and the payment's
// variables (Code, Supplier…, Sign as 增加/减少, Prefund, OtherFund, TotalFund, BizDate,
// BillTime, CheckTime, BankName, Handman, Billman, Checkman, Note). The window and the
// console tool print through this one routine.
void AddPaymentReportData(TRep &rep, const RPayment &bill, const RSupplier &supplier,
                          TPaymentdlSet &lines);
