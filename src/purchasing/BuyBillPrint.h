#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TDataSet;
class TRep;
class TBuydlSet;
class TOrderdlSet;
struct RBuy;
struct ROrder;
struct RSupplier;

// Dates and amounts as the printed bills write them; empty for a null value.
namespace ReportText {
QString Date(const QVariant &value);
QString DateAndTime(const QVariant &value);
QString Money(const QVariant &value);
} // namespace ReportText

// The chosen supplier as every printed bill names it: Supplier, SupplierLinkman,
// SupplierTel, SupplierFax, SupplierAddr, SupplierBank, SupplierAccName, SupplierBankId.
void AddSupplierReportVars(TRep &rep, const RSupplier &supplier);

// A printed bill's variables in the order templates list them: name and text.
using TReportVars = QList<QPair<const char *, QString>>;

// What every printed bill carries: its lines as "d0", its variables and the supplier's
// (AddSupplierReportVars) after the variable named supplierAfter, ahead of them all when
// none is named.
void AddBillReportData(TRep &rep, TDataSet *lines, const TReportVars &vars,
                       const RSupplier &supplier, const char *supplierAfter = nullptr);

// The line columns carry the goods labels as their captions and the quantities and prices
// the decimal places of the options, on paper as on screen.
void ApplyBuyLineDisplay(TBuydlSet &lines);

// What a printed arrival carries (report group 1001): the lines as "d0" and the bill's
// variables (Code, UserCode, BizDate, Dept, Type, Supplier…, Buyman, TotalFund, Billman,
// BillTime, Checkman, CheckTime, Note), dates and amounts as text. The window and the
// console tool print through this one routine, so both give the same page.
void AddBuyBillReportData(TRep &rep, const RBuy &bill, const RSupplier &supplier,
                          TBuydlSet &lines);

// The order lines as printed and shown: goods labels, quantities and prices as the options
// say.
void ApplyOrderLineDisplay(TOrderdlSet &lines);

// What a printed order carries (report group 1048): as an arrival, with its order type
// (TypeName), payment method (Paymethod) and delivery date (TimeLimit).
void AddOrderBillReportData(TRep &rep, const ROrder &order, const RSupplier &supplier,
                            TOrderdlSet &lines);
