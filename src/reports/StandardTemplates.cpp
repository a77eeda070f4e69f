/*
 * Builds the standard report layouts and the fixed list of report groups they belong to, and
 * writes one layout per group into a new database. StandardTemplate looks a group up and picks the
 * bill or list builder from its Kind. Both builders stack bands made from the small object helpers
 * here. WriteStandardTemplates turns each group's template into XML and inserts it as a report
 * row. RegisterStandardTemplates hands that writer to the schema once.
 */
#include "reports/StandardTemplates.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "reports/ReportGroups.h"

namespace {
// Alignment values stored in TReportObject::Align; each combines one horizontal bit with a bit
// that all three share.
constexpr int Left = 0x0001 | 0x0080;
constexpr int Right = 0x0002 | 0x0080;
constexpr int Center = 0x0004 | 0x0080;

// The defaults give left-aligned, size 9, regular text, which the footer and signature texts rely
// on. Bracketed names such as [Page] or [u_Company] are stored exactly as written.
TReportObject Text(const QRectF &rect, const QString &text, int align = Left, double size = 9,
                   bool bold = false)
{
    TReportObject o;
    o.Rect = rect;
    o.Text = text;
    o.Align = align;
    o.FontSize = size;
    o.Bold = bold;
    return o;
}

// The set an auto object draws on travels in Text, as "u", "d1", "d0", or "d0:" followed by a
// column list.
TReportObject Auto(TObjectKind kind, const QRectF &rect, const QString &set)
{
    TReportObject o;
    o.Kind = kind;
    o.Rect = rect;
    o.Text = set;
    return o;
}

// A rule of zero height whose Rect gives its start and length.
TReportObject Line(const QRectF &rect)
{
    TReportObject o;
    o.Kind = TObjectKind::Line;
    o.Rect = rect;
    o.LineWidth = 0.3;
    return o;
}

TReportBand Band(TBandKind kind, double height, QList<TReportObject> objects = {})
{
    TReportBand b;
    b.Kind = kind;
    b.Height = height;
    b.Objects = objects;
    return b;
}

// Every footer has a full-width rule, the print date at the left and the page count centred (x =
// width / 2 - 30 for a 60-wide box). The operator at the right edge is only added when asked. With
// width 190 the page box spans 65 to 125 and the operator box 130 to 190.
TReportBand PageFooter(double width, bool operatorName)
{
    TReportBand footer = Band(TBandKind::PageFooter, 8);
    footer.Objects.append(Line(QRectF(0, 1, width, 0)));
    footer.Objects.append(Text(QRectF(0, 2, 60, 5), QStringLiteral("打印日期: [Date]")));
    footer.Objects.append(Text(QRectF(width / 2 - 30, 2, 60, 5),
                               QStringLiteral("第 [Page] 页 / 共 [Pages] 页"), Center));
    if (operatorName)
        footer.Objects.append(Text(QRectF(width - 60, 2, 60, 5),
                                   QStringLiteral("制表: [u_Operator]"), Right));
    return footer;
}
} // namespace

// The list is built once, on the first call, as a function-local static. So the reference, and the
// pointers FindReportGroup hands out into it, stay valid for the rest of the program. Its order is
// also the order of the Ids that WriteStandardTemplates assigns.
const QList<TReportGroup> &StandardReportGroups()
{
    using K = TReportGroup::Kind;
    namespace G = ReportGroups;
    static const QList<TReportGroup> groups = {
        {G::BuyBill, QStringLiteral("采购收货单"), K::Bill},
        {G::OrderBill, QStringLiteral("采购订单"), K::Bill},
        {G::PlanBill, QStringLiteral("采购计划单"), K::Bill},
        {G::AppBill, QStringLiteral("采购申请单"), K::Bill},
        {G::InquiryBill, QStringLiteral("询价单"), K::Bill},
        {G::QualityBill, QStringLiteral("质检单"), K::Bill},
        {G::InvoiceBill, QStringLiteral("采购发票"), K::Bill},
        {G::PaymentBill, QStringLiteral("付款单"), K::Bill},
        {G::ShldoutBill, QStringLiteral("其他应付款"), K::BillWithoutLines},
        {G::InquiryPrices, QStringLiteral("询价比价表"), K::List},
        {G::ShldoutFund, QStringLiteral("应付款汇总表"), K::List},
        {G::ShldoutBook, QStringLiteral("应付款对账单"), K::ListWithCriteria},
        {G::ShldoutBookLines, QStringLiteral("应付款对账单(明细)"), K::ListWithCriteria},
        {G::BuyDetails, QStringLiteral("收货明细表"), K::ListWithCriteria},
        {G::BuyBills, QStringLiteral("收货单据表"), K::ListWithCriteria},
        {G::BuyUnpaid, QStringLiteral("未付款收货表"), K::ListWithCriteria},
        {G::BuySumByDate, QStringLiteral("收货汇总表(按日期)"), K::List},
        {G::BuySumByMonth, QStringLiteral("收货汇总表(按月份)"), K::List},
        {G::BuySumBySupplier, QStringLiteral("收货汇总表(按供货商)"), K::List},
        {G::BuySumByDept, QStringLiteral("收货汇总表(按部门)"), K::List},
        {G::BuySumByBuyer, QStringLiteral("收货汇总表(按采购员)"), K::List},
        {G::BuySumByWare, QStringLiteral("收货汇总表(按货品)"), K::List},
        {G::BuySumByCategory, QStringLiteral("收货汇总表(按货品分类)"), K::List},
        {G::BuyPrices, QStringLiteral("收货价格统计表"), K::ListWithCriteria},
        {G::OrderProgress, QStringLiteral("订单执行表"), K::ListWithCriteria},
        {G::OrderBills, QStringLiteral("订单执行表(单据)"), K::ListWithCriteria},
        {G::OrderSum, QStringLiteral("订单汇总表"), K::ListWithCriteria},
        {G::PlanProgress, QStringLiteral("计划执行表"), K::ListWithCriteria},
        {G::PlanWareSum, QStringLiteral("计划货品汇总表"), K::ListWithCriteria},
        {G::AppProgress, QStringLiteral("申请执行表"), K::ListWithCriteria},
        {G::Tasks, QStringLiteral("采购任务表"), K::ListWithCriteria},
        {G::InquiryDetails, QStringLiteral("询价报表"), K::ListWithCriteria},
        {G::WareList, QStringLiteral("货品列表"), K::List},
        {G::SupplierList, QStringLiteral("供货商列表"), K::List},
        {G::EmployeeList, QStringLiteral("职员列表"), K::List},
        {G::DeptList, QStringLiteral("部门列表"), K::List},
        {G::BankList, QStringLiteral("银行账户列表"), K::List},
        {G::ShldoutItemList, QStringLiteral("应付项目列表"), K::List},
        {G::OrderTypeList, QStringLiteral("订单类型列表"), K::List},
        {G::PlanTypeList, QStringLiteral("计划类型列表"), K::List},
        {G::UnitList, QStringLiteral("计量单位列表"), K::List},
    };
    return groups;
}

// Returns the first entry whose Group matches, or nullptr when none does; StandardTemplate relies
// on that null to choose its fallback.
const TReportGroup *FindReportGroup(int group)
{
    for (const TReportGroup &g : StandardReportGroups())
        if (g.Group == group)
            return &g;
    return nullptr;
}

// Stacks the title band, optionally the line table (header, rows, sums), then the totals and
// signatures, then the footer. An empty columns string leaves the line set as plain "d0";
// otherwise it becomes "d0:" plus the list, e.g. "d0:Qty/11,Price/11".
TReportTemplate StandardBillTemplate(const QString &title, bool lines, const QString &columns)
{
    const QString d0 = columns.isEmpty() ? QStringLiteral("d0") : QStringLiteral("d0:") + columns;
    TReportTemplate t;
    const double w = t.Page.ClientWidth();
    // Height 24 fits the stack exactly: company 0–8, title 9–16, underline at 16.5, header fields
    // 18–24.
    TReportBand head = Band(TBandKind::ReportTitle, 24);
    head.Objects.append(Text(QRectF(0, 0, w, 8), QStringLiteral("[u_Company]"), Center, 15, true));
    head.Objects.append(Text(QRectF(0, 9, w, 7), title, Center, 13, true));
    head.Objects.append(Line(QRectF(w / 2 - 25, 16.5, 50, 0)));
    head.Objects.append(Auto(TObjectKind::AutoFields, QRectF(0, 18, w, 6), QStringLiteral("u")));
    t.Bands.append(head);
    if (lines) {
        t.Bands.append(Band(TBandKind::ColumnHeader, 7));
        t.Bands.append(Band(TBandKind::MasterData, 6.5,
                            {Auto(TObjectKind::AutoColumns, QRectF(0, 0, w, 6.5), d0)}));
        t.Bands.append(Band(TBandKind::MasterFooter, 6.5,
                            {Auto(TObjectKind::AutoSums, QRectF(0, 0, w, 6.5), d0)}));
    }
    TReportBand sum = Band(TBandKind::Summary, 22);
    sum.Objects.append(Text(QRectF(0, 2, 70, 6), QStringLiteral("合计金额: [Total]")));
    sum.Objects.append(Text(QRectF(70, 2, w - 70, 6),
                            QStringLiteral("金额大写: [AmountInWords(Total)]")));
    // Signatures sit in four equal columns of q = w / 4. With w = 190, q is 47.5. The 经办人 rule
    // runs from 109 for 29.5 and stops 4 short of the next column. The 签收 rule runs from 152.5 for
    // 37.5 and ends exactly at w, since 3q + 10 + q - 10 = 4q.
    const double q = w / 4;
    sum.Objects.append(Text(QRectF(0, 13, q, 6), QStringLiteral("制单: [Billman]")));
    sum.Objects.append(Text(QRectF(q, 13, q, 6), QStringLiteral("审核: [Checkman]")));
    sum.Objects.append(Text(QRectF(2 * q, 13, q, 6), QStringLiteral("经办人:")));
    sum.Objects.append(Text(QRectF(3 * q, 13, q, 6), QStringLiteral("签收:")));
    sum.Objects.append(Line(QRectF(2 * q + 14, 18.5, q - 18, 0)));
    sum.Objects.append(Line(QRectF(3 * q + 10, 18.5, q - 10, 0)));
    t.Bands.append(sum);
    t.Bands.append(PageFooter(w, false));
    return t;
}

// Same band order as a bill, minus the summary. With criteria, the title band is one unit taller
// and carries the "d1" fields below the title.
TReportTemplate StandardListTemplate(const QString &title, bool criteria)
{
    TReportTemplate t;
    const double w = t.Page.ClientWidth();
    TReportBand head = Band(TBandKind::ReportTitle, criteria ? 18 : 17);
    head.Objects.append(Text(QRectF(0, 0, w, 7), QStringLiteral("[u_Company]"), Center, 13, true));
    head.Objects.append(Text(QRectF(0, 8, w, 7), title, Center, 12, true));
    if (criteria)
        head.Objects.append(Auto(TObjectKind::AutoFields, QRectF(0, 16, w, 6),
                                 QStringLiteral("d1")));
    t.Bands.append(head);
    t.Bands.append(Band(TBandKind::ColumnHeader, 7));
    t.Bands.append(Band(TBandKind::MasterData, 6,
                        {Auto(TObjectKind::AutoColumns, QRectF(0, 0, w, 6),
                              QStringLiteral("d0"))}));
    t.Bands.append(Band(TBandKind::MasterFooter, 6,
                        {Auto(TObjectKind::AutoSums, QRectF(0, 0, w, 6), QStringLiteral("d0"))}));
    t.Bands.append(PageFooter(w, true));
    return t;
}

namespace {
// The line columns a bill prints, with their widths; empty: every visible column.
QString BillColumns(int group)
{
    // The arrival: goods number, name, model, brand and unit, then what came.
    if (group == 1001)
        return QStringLiteral("WareS01/13,WareS02/21,WareS04/18,WareS05/9,WareS12/11,Qty/11,"
                              "Price/11,Fund/13,dlNote/16");
    // The order: the same goods columns, and the discount agreed per line.
    if (group == 1048)
        return QStringLiteral("WareS01/13,WareS02/21,WareS04/16,WareS12/8,Qty/11,Price/11,"
                              "Discount/7,Fund/13,dlNote/14");
    return QString();
}
} // namespace

// Unknown groups get a criteria list titled 报表. Only Bill groups pass BillColumns, so only the two
// groups it names get a fixed column list. List breaks out of the switch to the plain list at the
// end.
TReportTemplate StandardTemplate(int group)
{
    const TReportGroup *g = FindReportGroup(group);
    if (!g)
        return StandardListTemplate(QStringLiteral("报表"), true);
    switch (g->Layout) {
    case TReportGroup::Kind::Bill:
        return StandardBillTemplate(g->Title, true, BillColumns(group));
    case TReportGroup::Kind::BillWithoutLines:
        return StandardBillTemplate(g->Title, false);
    case TReportGroup::Kind::ListWithCriteria:
        return StandardListTemplate(g->Title, true);
    case TReportGroup::Kind::List:
        break;
    }
    return StandardListTemplate(g->Title, false);
}

// Ids start at 1 and follow the group list's order, and every row gets the same title. The XML
// goes by pointer in a separate parameter list; bytes lives in the loop body until ExecSQL
// returns.
void WriteStandardTemplates(TDatabase &database)
{
    int id = 0;
    for (const TReportGroup &g : StandardReportGroups()) {
        const QByteArray bytes = StandardTemplate(g.Group).ToXml();
        database.ExecSQL(QStringLiteral("insert into report(Id,GrpId,Title,Fr3File)"
                                        "values(:Id,:GroupId,:Title,:Fr3File)"),
                         {DBParam(QStringLiteral("Id"), ++id),
                          DBParam(QStringLiteral("GroupId"), g.Group),
                          DBParam(QStringLiteral("Title"),
                                  QString::fromUtf8(StandardTemplateTitle))},
                         {xDBParam(QStringLiteral("Fr3File"), &bytes)});
    }
}

// The static flag turns repeat calls into no-ops, so the schema receives the provider only once.
void RegisterStandardTemplates()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    TSchema::AddRowProvider(&WriteStandardTemplates);
}
