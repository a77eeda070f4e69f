/*
 * Prints to PDF in two forms. When Kind is 0 or more, a stored bill is printed as its window
 * prints it. Otherwise a report group is printed over CSV data sets. ParsePrintOptions fills
 * TPrintOptions and chooses the form; the arguments are checked before Print connects and logs in
 * with the print right. Both forms pick a template by group and optional title, fill a TProjRep
 * with data sets and variables, and WritePdf loads the template, lays it out and exports it.
 */
#include "admin/AdminSupport.h"

#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Rights.h"
#include "masterdata/SupplierSet.h"
#include "payables/InvoicePrint.h"
#include "payables/PaymentPrint.h"
#include "payables/PaymentSet.h"
#include "payables/PaymentdlSet.h"
#include "payables/buInvBill2.h"
#include "payables/buInvdlSet.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyBillPrint.h"
#include "purchasing/BuydlSet.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderdlSet.h"
#include "reports/Rep.h"
#include "reports/ReportGroups.h"
#include "reports/RepSet.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"

// The two forms of print: a report group over CSV data, or a stored bill as its window
// prints it.
namespace {
struct TPrintOptions
{
    // 0 means no group given; Kind -1 means no --kind given, which selects the CSV form.
    int Group = 0;
    int Kind = -1;
    int Id = 0;
    QString Template;
    QList<QPair<QString, QString>> Data;        // name, CSV file
    // Name and value pairs from "--var name=value".
    QList<QPair<QString, QString>> Vars;
    QString Pdf;
};

// On failure, value is still written, with what toInt returns, and error names the argument, for
// example "报表组应为数字: x".
bool ToInt(const QString &text, int *value, const QString &what, QString *error)
{
    bool ok = false;
    *value = text.toInt(&ok);
    if (!ok)
        *error = QStringLiteral("%1应为数字: %2").arg(what, text);
    return ok;
}

// The report group a bill kind prints under; 0 for a kind the tool does not print.
int GroupOfKind(int kind)
{
    // Maps the kinds of the usage text to report groups, so --kind 7 gives
    // ReportGroups::InvoiceBill.
    switch (kind) {
    case bkOrder: return ReportGroups::OrderBill;
    case bkBuy: return ReportGroups::BuyBill;
    case bkPayment: return ReportGroups::PaymentBill;
    case bkInvoice: return ReportGroups::InvoiceBill;
    default: return 0;
    }
}

// "--group 1001 --data d0=lines.csv --var Code=AR… --pdf out.pdf" or
// "--kind 1 --id 7 --pdf out.pdf"; false with the reason.
bool ParsePrintOptions(const QStringList &rest, TPrintOptions &p, QString *error)
{
    for (int i = 0; i < rest.size(); ++i) {
        const QString &a = rest[i];
        // value is the next argument, or empty at the end of rest. Each accepted option consumes
        // it through the ++i below. --data and --var split at the first '=' and need a non-empty
        // name: "Code=a=b" gives "Code" and "a=b", while "=x" or "x" alone is rejected.
        const QString value = i + 1 < rest.size() ? rest[i + 1] : QString();
        const int eq = value.indexOf(u'=');
        if (a == u"--group" && !value.isEmpty()) {
            if (!ToInt(value, &p.Group, QStringLiteral("报表组"), error))
                return false;
        } else if (a == u"--kind" && !value.isEmpty()) {
            if (!ToInt(value, &p.Kind, QStringLiteral("单据类型"), error))
                return false;
        } else if (a == u"--id" && !value.isEmpty()) {
            if (!ToInt(value, &p.Id, QStringLiteral("单据Id"), error))
                return false;
        } else if (a == u"--template" && !value.isEmpty()) {
            p.Template = value;
        } else if ((a == u"--data" || a == u"--var") && eq > 0) {
            (a == u"--data" ? p.Data : p.Vars).append({value.left(eq), value.mid(eq + 1)});
        } else if (a == u"--pdf" && !value.isEmpty()) {
            p.Pdf = value;
        } else {
            *error = QStringLiteral("不认识的参数: %1").arg(a);
            return false;
        }
        ++i;
    }
    // The bill form needs a known kind, an Id above 0 and --pdf, and refuses --data. An explicit
    // --group overrides the kind's group, so "--kind 1 --id 7 --pdf out.pdf" prints under
    // ReportGroups::BuyBill.
    if (p.Kind >= 0) {
        const int group = GroupOfKind(p.Kind);
        if (group == 0) {
            *error = QStringLiteral("只能打印采购订单 (--kind 0)、采购收货单 (--kind 1)、"
                                    "付款单 (--kind 2) 和采购发票 (--kind 7), "
                                    "不支持单据类型 %1").arg(p.Kind);
            return false;
        }
        if (p.Id <= 0 || p.Pdf.isEmpty() || !p.Data.isEmpty()) {
            *error = QStringLiteral("print --kind 需要 --id 和 --pdf, 不用 --data");
            return false;
        }
        if (p.Group == 0)
            p.Group = group;
        return true;
    }
    // The CSV form needs only a group and a PDF, and may have no data sets at all.
    if (p.Group == 0 || p.Pdf.isEmpty()) {
        *error = QStringLiteral("print 需要 --group 和 --pdf");
        return false;
    }
    return true;
}

// The template of the group with that title, or the group's first by title; 0 when none.
int FindTemplate(int group, const QString &title)
{
    // With an empty title, the first row the set yields is taken; otherwise the first row whose
    // title matches exactly.
    TRepSet set;
    set.Open(group);
    for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next())
        if (title.isEmpty() || set.TitleFld->AsString() == title)
            return set.IdFld->AsInteger();
    return 0;
}

int FindTemplateOrSay(const TPrintOptions &p)
{
    const int id = FindTemplate(p.Group, p.Template);
    if (id != 0)
        return id;
    if (p.Template.isEmpty())
        Err() << QStringLiteral("报表组 %1 没有打印样式").arg(p.Group) << Qt::endl;
    else
        Err() << QStringLiteral("报表组 %1 没有名为\"%2\"的打印样式").arg(p.Group).arg(p.Template)
              << Qt::endl;
    return 0;
}

int WritePdf(TProjRep &rep, int templateId, const QString &pdf)
{
    // The template must be loaded before CreateLayout, which builds the pages from it.
    rep.LoadTemplate(templateId);
    auto layout = rep.CreateLayout();
    QString error;
    if (!ExportPdf(*layout, pdf, &error)) {
        Err() << error << Qt::endl;
        return 1;
    }
    Out() << "已输出 " << layout->PageCount() << " 页到 " << pdf << Qt::endl;
    return 0;
}

int PrintCsv(const TPrintOptions &p)
{
    const int id = FindTemplateOrSay(p);
    if (id == 0)
        return 1;
    // The report gets raw pointers. data is declared before rep, so it is destroyed after rep and
    // the data sets stay alive as long as rep does.
    std::vector<std::unique_ptr<TDataSet>> data;
    TProjRep rep;
    for (const auto &d : std::as_const(p.Data)) {
        data.push_back(LoadCsvDataSet(d.second));
        rep.AddDataSet(d.first, data.back().get());
    }
    for (const auto &v : std::as_const(p.Vars))
        rep.AddVar(v.first, v.second);
    return WritePdf(rep, id, p.Pdf);
}

// A bill with its supplier and its lines in a line set, as its window holds it.
template<class TBill, class RBill, class TLines, class TAddData>
int PrintBillOf(const TPrintOptions &p, const QString &kindName, TAddData addData)
{
    RBill bill;
    // A missing bill is reported before any template lookup.
    if (!TBill::Load(p.Id, bill)) {
        Err() << QStringLiteral("没有找到 Id 为 %1 的%2").arg(p.Id).arg(kindName) << Qt::endl;
        return 1;
    }
    const int id = FindTemplateOrSay(p);
    if (id == 0)
        return 1;
    RSupplier supplier;
    TSupplierSet::GetById(bill.SupplierId, supplier);
    TLines lines;
    // The bill's lines are copied into a line set so the report reads them as a data set, as the
    // window does.
    lines.SetAsDatas(bill.Lines);
    TProjRep rep;
    addData(rep, bill, supplier, lines);
    for (const auto &v : std::as_const(p.Vars))
        rep.AddVar(v.first, v.second);
    return WritePdf(rep, id, p.Pdf);
}

int PrintArrival(const TPrintOptions &p)
{
    return PrintBillOf<TBuyBill2, RBuy, TBuydlSet>(p, QStringLiteral("采购收货单"),
                                                   AddBuyBillReportData);
}

int PrintOrder(const TPrintOptions &p)
{
    return PrintBillOf<TOrderBill2, ROrder, TOrderdlSet>(p, QStringLiteral("采购订单"),
                                                         AddOrderBillReportData);
}

int PrintPayment(const TPrintOptions &p)
{
    return PrintBillOf<TPaymentSet, RPayment, TPaymentdlSet>(p, QStringLiteral("付款单"),
                                                             AddPaymentReportData);
}

int PrintInvoice(const TPrintOptions &p)
{
    return PrintBillOf<TbuInvBill2, RInv, TbuInvdlSet>(p, QStringLiteral("采购发票"),
                                                       AddInvoiceReportData);
}
} // namespace

int Print(const TOptions &options)
{
    TPrintOptions p;
    QString error;
    if (!ParsePrintOptions(options.Rest, p, &error)) {
        Err() << error << Qt::endl;
        return 1;
    }
    // Arguments are already checked, so bad ones fail without connecting.
    if (!ConnectForWork(options, {Rights::Print}))
        return 1;
    // Parsing leaves Kind at -1 or one of the four kinds, so default can only mean the CSV form.
    switch (p.Kind) {
    case bkOrder: return PrintOrder(p);
    case bkBuy: return PrintArrival(p);
    case bkPayment: return PrintPayment(p);
    case bkInvoice: return PrintInvoice(p);
    default: return PrintCsv(p);
    }
}
