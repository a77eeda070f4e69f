#pragma once

class TRep;
class TbuInvdlSet;
struct RInv;
struct RSupplier;

// What a printed invoice carries (report group 1068): the lines as "d0" and the invoice's
// variables (Code, InvCode, InvNo, BizDate, Supplier…, HandmanName, TotalFund, Billman,
// BillTime, Checkman, CheckTime, Note). The window and the console tool print through it.
void AddInvoiceReportData(TRep &rep, const RInv &bill, const RSupplier &supplier,
                          TbuInvdlSet &lines);
