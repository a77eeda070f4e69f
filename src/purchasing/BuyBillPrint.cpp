/*
 * Turns arrival and order bills into report data. Dates and amounts become text, and the
 * supplier's details become a fixed set of variables. The shared routine adds the lines as "d0",
 * then the bill's variables in their given order, with the supplier block inserted after a named
 * variable. Each bill-specific routine applies its line display formats first and then calls that
 * routine.
 */
#include "purchasing/BuyBillPrint.h"

#include "purchasing/BuydlSet.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderdlSet.h"

#include "config/Settings.h"
#include "data/Utils.h"
#include "masterdata/SupplierSet.h"
#include "masterdata/WareCaptions.h"
#include "reports/Rep.h"

QString ReportText::Date(const QVariant &value)
{
    // A null value gives an empty string, never a formatted default date.
    return value.isNull() ? QString() : DateText(value.toDateTime());
}

QString ReportText::DateAndTime(const QVariant &value)
{
    return value.isNull() ? QString() : DateTimeText(value.toDateTime());
}

QString ReportText::Money(const QVariant &value)
{
    // Always two decimals: 1234.5 gives "1234.50".
    return value.isNull() ? QString() : FormatFloat(QStringLiteral("0.00"), value.toDouble());
}

void AddSupplierReportVars(TRep &rep, const RSupplier &supplier)
{
    // The list fixes the order in which the variables reach the report.
    const QList<QPair<const char *, QString>> vars = {
        {"Supplier", supplier.Name},
        {"SupplierLinkman", supplier.Linkman},
        {"SupplierTel", supplier.Tel},
        {"SupplierFax", supplier.Fax},
        {"SupplierAddr", supplier.Addr},
        {"SupplierBank", supplier.Bank},
        {"SupplierAccName", supplier.AccName},
        {"SupplierBankId", supplier.BankId},
    };
    for (const auto &v : vars)
        rep.AddVar(QLatin1String(v.first), v.second);
}

void AddBillReportData(TRep &rep, TDataSet *lines, const TReportVars &vars,
                       const RSupplier &supplier, const char *supplierAfter)
{
    rep.AddDataSet(QStringLiteral("d0"), lines);
    // With no name, the supplier block comes ahead of every bill variable.
    if (!supplierAfter)
        AddSupplierReportVars(rep, supplier);
    for (const auto &v : vars) {
        rep.AddVar(QLatin1String(v.first), v.second);
        // With a name, the block follows that variable. If no variable has that name, the supplier
        // variables are not added at all.
        if (supplierAfter && qstrcmp(v.first, supplierAfter) == 0)
            AddSupplierReportVars(rep, supplier);
    }
}

void ApplyBuyLineDisplay(TBuydlSet &lines)
{
    // Each format is set only when empty, so a format already on the field is kept.
    if (lines.QtyFld->DisplayFormat.isEmpty())
        lines.QtyFld->DisplayFormat = QtyFormat();
    if (lines.PriceFld->DisplayFormat.isEmpty())
        lines.PriceFld->DisplayFormat = PriceFormat();
    // Amounts and prices without tax as the ones with it, never in exponent notation.
    if (lines.PurePriceFld->DisplayFormat.isEmpty())
        lines.PurePriceFld->DisplayFormat = PriceFormat();
    // The amount without tax takes whatever format the amount has, including none.
    if (lines.PureFundFld->DisplayFormat.isEmpty())
        lines.PureFundFld->DisplayFormat = lines.FundFld->DisplayFormat;
    WareCaptions::Apply(*lines.DataSet());
}

void AddBuyBillReportData(TRep &rep, const RBuy &bill, const RSupplier &supplier,
                          TBuydlSet &lines)
{
    using namespace ReportText;
    ApplyBuyLineDisplay(lines);
    // The supplier's variables stand after Type, where templates list them.
    AddBillReportData(rep, lines.DataSet(), {
        {"Code", bill.Code},
        {"UserCode", bill.OldCode},
        {"BizDate", Date(bill.BizDate)},
        {"Dept", bill.DeptName},
        {"Type", bill.TypeName},
        {"Buyman", bill.BuymanName},
        {"TotalFund", Money(bill.TotalFund)},
        {"Billman", bill.Billman},
        {"BillTime", DateAndTime(bill.BillTime)},
        {"Checkman", bill.Checkman},
        {"CheckTime", DateAndTime(bill.CheckTime)},
        {"Note", bill.Note},
    }, supplier, "Type");
}

void ApplyOrderLineDisplay(TOrderdlSet &lines)
{
    if (lines.QtyFld->DisplayFormat.isEmpty())
        lines.QtyFld->DisplayFormat = QtyFormat();
    if (lines.PriceFld->DisplayFormat.isEmpty())
        lines.PriceFld->DisplayFormat = PriceFormat();
    WareCaptions::Apply(*lines.DataSet());
}

void AddOrderBillReportData(TRep &rep, const ROrder &order, const RSupplier &supplier,
                            TOrderdlSet &lines)
{
    using namespace ReportText;
    ApplyOrderLineDisplay(lines);
    // For orders the supplier block follows Dept, not Type.
    AddBillReportData(rep, lines.DataSet(), {
        {"Code", order.Code},
        {"UserCode", order.OldCode},
        {"BizDate", Date(order.BizDate)},
        {"Dept", order.DeptName},
        {"TypeName", order.TypeName},
        {"Paymethod", order.Paymethod},
        {"TimeLimit", Date(order.TimeLimit)},
        {"Buyman", order.BuymanName},
        {"TotalFund", Money(order.TotalFund)},
        {"Billman", order.Billman},
        {"BillTime", DateAndTime(order.BillTime)},
        {"Checkman", order.Checkman},
        {"CheckTime", DateAndTime(order.CheckTime)},
        {"Note", order.Note},
    }, supplier, "Dept");
}
