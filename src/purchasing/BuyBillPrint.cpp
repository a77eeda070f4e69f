#include "purchasing/BuyBillPrint.h"

#include "purchasing/BuydlSet.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderdlSet.h"

#include "config/Settings.h"
#include "data/Utils.h"
#include "masterdata/SupplierSet.h"
#include "masterdata/WareCaptions.h"
#include "reports/Rep.h"

namespace {
QString DateOnly(const QVariant &value)
{
    return value.isNull() ? QString() : DateText(value.toDateTime());
}

QString DateAndTime(const QVariant &value)
{
    return value.isNull() ? QString() : DateTimeText(value.toDateTime());
}

QString Money(const QVariant &value)
{
    return value.isNull() ? QString() : FormatFloat(QStringLiteral("0.00"), value.toDouble());
}
} // namespace

void ApplyBuyLineDisplay(TBuydlSet &lines)
{
    if (lines.QtyFld->DisplayFormat.isEmpty())
        lines.QtyFld->DisplayFormat = QtyFormat();
    if (lines.PriceFld->DisplayFormat.isEmpty())
        lines.PriceFld->DisplayFormat = PriceFormat();
    // Amounts and prices without tax as the ones with it, never in exponent notation.
    if (lines.PurePriceFld->DisplayFormat.isEmpty())
        lines.PurePriceFld->DisplayFormat = PriceFormat();
    if (lines.PureFundFld->DisplayFormat.isEmpty())
        lines.PureFundFld->DisplayFormat = lines.FundFld->DisplayFormat;
    WareCaptions::Apply(*lines.DataSet());
}

namespace {
using TVars = QList<QPair<const char *, QString>>;

// The variables every printed purchasing bill carries.
TVars BillVars(const QString &code, const QString &userCode, const QVariant &bizDate,
               const QString &dept, const RSupplier &supplier, const QString &buyman)
{
    return {
        {"Code", code},
        {"UserCode", userCode},
        {"BizDate", DateOnly(bizDate)},
        {"Dept", dept},
        {"Supplier", supplier.Name},
        {"SupplierLinkman", supplier.Linkman},
        {"SupplierTel", supplier.Tel},
        {"SupplierFax", supplier.Fax},
        {"SupplierAddr", supplier.Addr},
        {"SupplierBank", supplier.Bank},
        {"SupplierAccName", supplier.AccName},
        {"SupplierBankId", supplier.BankId},
        {"Buyman", buyman},
    };
}

void AddVars(TRep &rep, const TVars &vars)
{
    for (const auto &v : vars)
        rep.AddVar(QLatin1String(v.first), v.second);
}

// The author, auditor and remark close every bill.
TVars SignatureVars(const QVariant &total, const QString &billman, const QVariant &billTime,
                    const QString &checkman, const QVariant &checkTime, const QString &note)
{
    return {
        {"TotalFund", Money(total)},
        {"Billman", billman},
        {"BillTime", DateAndTime(billTime)},
        {"Checkman", checkman},
        {"CheckTime", DateAndTime(checkTime)},
        {"Note", note},
    };
}
} // namespace

void AddBuyBillReportData(TRep &rep, const RBuy &bill, const RSupplier &supplier,
                          TBuydlSet &lines)
{
    ApplyBuyLineDisplay(lines);
    rep.AddDataSet(QStringLiteral("d0"), lines.DataSet());
    AddVars(rep, BillVars(bill.Code, bill.OldCode, bill.BizDate, bill.DeptName, supplier,
                          bill.BuymanName));
    AddVars(rep, {{"Type", bill.TypeName}});
    AddVars(rep, SignatureVars(bill.TotalFund, bill.Billman, bill.BillTime, bill.Checkman,
                               bill.CheckTime, bill.Note));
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
    ApplyOrderLineDisplay(lines);
    rep.AddDataSet(QStringLiteral("d0"), lines.DataSet());
    AddVars(rep, BillVars(order.Code, order.OldCode, order.BizDate, order.DeptName, supplier,
                          order.BuymanName));
    AddVars(rep, {{"TypeName", order.TypeName},
                  {"Paymethod", order.Paymethod},
                  {"TimeLimit", DateOnly(order.TimeLimit)}});
    AddVars(rep, SignatureVars(order.TotalFund, order.Billman, order.BillTime, order.Checkman,
                               order.CheckTime, order.Note));
}
