/*
 * Builds the arrival summary window: one TBuyWhere of criteria and seven grouping views described
 * by the Groupings table, all querying through that same where object. Each view's set is a
 * TBuysumSet made for its grouping when first needed and kept in m_sums by grouping number.
 * ShowChart charts whatever the current view holds, and Sums lets callers reach a grouping's set.
 */
#include "purchasing/ui/BuysumsRepFrm.h"

#include "purchasing/BuySums.h"
#include "purchasing/ui/BuyReportsFrm.h"
#include "purchasing/ui/PurchasingLayouts.h"

#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/Lookups.h"
#include "reports/ReportGroups.h"
#include "reports/frame/CriteriaPanel.h"
#include "reports/ui/ChartsFrm.h"

#include <QPushButton>

namespace {
// One row of Groupings: the view's caption, its saved layout, its print group and the widths of
// its own columns.
struct TGroupingDecl
{
    const char *Caption;
    int Layout;
    int PrintGroup;
    std::vector<std::pair<const char *, int>> Widths;   // besides Qty and Fund
};

// Indexed by TGrouping, so the rows must stay in the enum's order, 日期 first and 货品分类 last; 日期 adds
// no columns of its own.
const TGroupingDecl Groupings[] = {
    {"日期", Layouts::BuySumByDate, ReportGroups::BuySumByDate, {}},
    {"月份", Layouts::BuySumByMonth, ReportGroups::BuySumByMonth,
     {{"YearX", 6}, {"MonthX", 4}, {"YearMonthX", 8}}},
    {"供货商", Layouts::BuySumBySupplier, ReportGroups::BuySumBySupplier,
     {{"SupplierName", 22}, {"SupplierTel", 14}, {"SupplierLinkman", 10}}},
    {"部门", Layouts::BuySumByDept, ReportGroups::BuySumByDept, {{"DeptName", 14}}},
    {"采购员", Layouts::BuySumByBuyer, ReportGroups::BuySumByBuyer, {{"Buyman", 10}}},
    {"货品", Layouts::BuySumByWare, ReportGroups::BuySumByWare, {{"AvgPrice", 10}}},
    {"货品分类", Layouts::BuySumByCategory, ReportGroups::BuySumByCategory,
     {{"WareClassName", 12}, {"WareClassPath", 30}}},
};
} // namespace

TBuysumsRepFrm::TBuysumsRepFrm(QWidget *owner)
    : TCriteriaFrm(owner, [] {
          TCriteriaDecl decl{QStringLiteral("BuysumsRepFrm"), QStringLiteral("报表"),
                             QStringLiteral("采购收货汇总分析")};
          decl.ViewChooser = QStringLiteral("对象");
          return decl;
      }(), new TBuyWhere),
      m_criteria(static_cast<TBuyWhere *>(Panel()->Where()))
{
    m_criteria->setParent(this);
    TCriteriaPanel *p = Panel();
    TBuyWhere *w = m_criteria;
    edtBeginDate = static_cast<TksDateTimePicker *>(p->Add(w->BeginDateFld,
                                                           QStringLiteral("日期(始)"), {0, 0}));
    edtEndDate = static_cast<TksDateTimePicker *>(p->Add(w->EndDateFld,
                                                         QStringLiteral("日期(止)"), {0, 1}));
    lkpType = static_cast<TLookupCombo *>(p->Add(w->TypeIdFld, QStringLiteral("类型"), {0, 2}));
    edtSupplier = static_cast<TLookupEdit *>(p->Add(w->SupplierIdFld, QStringLiteral("供货商"),
                                                    {1, 0, 2}));
    lkpBuyman = static_cast<TLookupCombo *>(p->Add(w->BuymanIdFld, QStringLiteral("采购员"),
                                                   {1, 2}));
    lkpDept = static_cast<TLookupCombo *>(p->Add(w->DeptIdFld, QStringLiteral("部门"), {2, 0}));
    cmbCheck = static_cast<TChoiceCombo *>(p->Add(w->CheckStatusFld, QStringLiteral("审核"),
                                                  {2, 1}));
    edtCata = static_cast<TLookupEdit *>(p->Add(w->CataCodeFld, QStringLiteral("货品类别"),
                                                {2, 2}));

    // Runs over all seven groupings, grDay to grWareClass, matching the seven rows of Groupings
    // and the seven slots of m_sums.
    for (int g = grDay; g <= grWareClass; ++g) {
        const TGroupingDecl &decl = Groupings[g];
        TCriteriaView view;
        view.Caption = QString::fromUtf8(decl.Caption);
        view.Layout = decl.Layout;
        view.PrintGroup = decl.PrintGroup;
        view.Footers = {QStringLiteral("Qty"), QStringLiteral("Fund")};
        view.Widths = Groupings[g].Widths;
        // Every grouping ends with Qty and Fund, e.g. 部门 gives DeptName 14, Qty 11, Fund 14.
        view.Widths.insert(view.Widths.end(), {{"Qty", 11}, {"Fund", 14}});
        view.Create = [this, g](QObject *owner) {
            // g is captured by value and passed on as TBuysumSet::TBy(g), so each set is made for
            // its own grouping number.
            m_sums[g] = new TBuysumSet(TBuysumSet::TBy(g));
            m_sums[g]->setParent(owner);
            if (g == grWare)
                WareCaptions::ShowAttributes(*m_sums[g]->DataSet(), ReportGoodsWidths);
            TCriteriaSource source;
            source.Set = m_sums[g];
            source.Data = m_sums[g]->DataSet();
            source.Where = m_criteria;
            // Every grouping queries with the one shared m_criteria, so a changed criterion
            // applies to whichever grouping is shown.
            source.Query = [this, g] { m_sums[g]->Query(*m_criteria); };
            return source;
        };
        view.Setup = [this](TksDBGrid &grid) {
            AddMenuEntries(grid, {{},
                                  {QStringLiteral("图表分析"), [this] { ShowChart(); }},
                                  {QStringLiteral("打印"), [this] { PrintClick(); }}},
                           false);
        };
        AddView(std::move(view));
    }
    // A sum has no bill of its own to open.
    btnDetail->hide();
    ShowView(grSupplier);
    ResetClick();
}

TChartsFrm *TBuysumsRepFrm::ShowChart()
{
    auto *chart = new TChartsFrm(this);
    // Each call makes a new chart window, owned by this window, on the current view's result.
    chart->SetDataSet(Result());
    // Days and months along a time axis, the others as one bar each.
    chart->ShowPage(CurrentView() == grDay || CurrentView() == grMonth ? 0 : 1);
    chart->show();
    return chart;
}

TBuysumSet *TBuysumsRepFrm::Sums(int grouping)
{
    // Result(grouping) comes first since m_sums[grouping] is filled only by that grouping's
    // Create; grouping must be 0 to 6.
    Result(grouping);
    return m_sums[grouping];
}
