/*
 * Builds the arrival report window: one TBuyWhere of criteria laid out on the panel, and three
 * views (lines, bills, gathering) whose sets are made by their Create lambdas and handed to the
 * frame. The accessors select a view through Result before returning its set, and ShowArrivalLines
 * and ShowPlanLineArrivals let other windows empty the lines view's criteria, fill a few and query
 * at once. The free ShowArrivalLines wraps that in a right check and a new window.
 */
#include "purchasing/ui/BuyReportsFrm.h"

#include "purchasing/BuyBillSums.h"
#include "purchasing/BuyDetails.h"
#include "purchasing/BuyGathering.h"
#include "purchasing/ui/PurchasingLayouts.h"

#include "config/Operator.h"
#include "data/BillKinds.h"
#include "data/Rights.h"
#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/Lookups.h"
#include "reports/ReportGroups.h"
#include "reports/frame/CriteriaPanel.h"

#include <QCheckBox>

// Widths of the goods attributes, also used by the summary window's 货品 grouping; the array holds
// exactly twelve entries.
const std::array<int, 12> ReportGoodsWidths = {9, 16, 8, 10, 8, 8, 13, 8, 8, 8, 8, 5};

TBuyReportsFrm::TBuyReportsFrm(QWidget *owner)
    : TCriteriaFrm(owner, {QStringLiteral("BuyReportsFrm"), QStringLiteral("采购到货报表"),
                           QStringLiteral("请选择一个报表")},
                   new TBuyWhere),
      m_criteria(static_cast<TBuyWhere *>(Panel()->Where()))
{
    // The where object was made with new for the base; giving it this window as parent ties its
    // lifetime to the window.
    m_criteria->setParent(this);
    TCriteriaPanel *p = Panel();
    TBuyWhere *w = m_criteria;
    edtBeginDate = static_cast<TksDateTimePicker *>(p->Add(w->BeginDateFld,
                                                           QStringLiteral("日期"), {0, 0}));
    edtEndDate = static_cast<TksDateTimePicker *>(p->Add(w->EndDateFld, QStringLiteral("至"),
                                                         {0, 1}));
    lkpSupplier = static_cast<TLookupCombo *>(p->Add(w->SupplierIdFld, QStringLiteral("供货商"),
                                                     {0, 2}, TCriterionStyle::List));
    lkpDept = static_cast<TLookupCombo *>(p->Add(w->DeptIdFld, QStringLiteral("部门"), {1, 0}));
    lkpBuyman = static_cast<TLookupCombo *>(p->Add(w->BuymanIdFld, QStringLiteral("采购员"),
                                                   {1, 1}));
    lkpType = static_cast<TLookupCombo *>(p->Add(w->TypeIdFld, QStringLiteral("类型"), {1, 2}));
    edtCata = static_cast<TLookupEdit *>(p->Add(w->CataCodeFld, QStringLiteral("货品类别"),
                                                {2, 0}));
    edtCode = static_cast<TksEdit *>(p->Add(w->CodeFld, QStringLiteral("编号"), {2, 1}));
    edtWare = static_cast<TLookupEdit *>(p->Add(w->WareIdFld, QStringLiteral("货物"), {2, 2}));
    cmbCheck = static_cast<TChoiceCombo *>(p->Add(w->CheckStatusFld, QStringLiteral("审核"),
                                                  {3, 0}));
    cmbInvoice = static_cast<TChoiceCombo *>(p->Add(w->InvTypeFld, QStringLiteral("开票"),
                                                    {3, 1}));
    cmbInspection = static_cast<TChoiceCombo *>(p->Add(w->QuaTypeFld, QStringLiteral("质检"),
                                                       {3, 2}));
    chkMore = p->AddMoreToggle({4, 0});
    const auto caption = [](const char *field) {
        return WareCaptions::Caption(QLatin1String(field));
    };
    // The goods-text criteria take their captions from WareCaptions, so they follow whatever names
    // the attributes are given, and their positions carry a fourth value, true, unlike the
    // criteria above.
    edtWareS01 = static_cast<TksEdit *>(p->Add(w->WareS01Fld, caption("WareS01"),
                                               {0, 0, 1, true}));
    edtWareS02 = static_cast<TksEdit *>(p->Add(w->WareS02Fld, caption("WareS02"),
                                               {0, 1, 1, true}));
    edtWareS03 = static_cast<TksEdit *>(p->Add(w->WareS03Fld, caption("WareS03"),
                                               {0, 2, 1, true}));

    TCriteriaView lines;
    lines.Caption = QStringLiteral("收货明细表");
    lines.Layout = Layouts::BuyReportLines;
    lines.PrintGroup = ReportGroups::BuyDetails;
    lines.Footers = {QStringLiteral("Qty"), QStringLiteral("Fund"), QStringLiteral("PureFund")};
    lines.BillKind = bkBuy;
    lines.Widths = {{"Code", 11}, {"OldCode", 14}, {"DeptName", 8}, {"SupplierName", 20},
                    {"BuymanName", 7}, {"TypeName", 8}, {"CataCode", 8}, {"CataName", 8},
                    {"WareColor", 6}, {"WareSize", 6}, {"WareProp", 6}, {"dlNote", 12}, {"Quatxt", 14}, {"Trtmnt", 14}, {"OrderCode", 11},
                    {"PlanCode", 11}, {"AppCode", 11}, {"Note", 12}, {"InvNo", 10},
                    {"Qty", 11}, {"Fund", 14}, {"PureFund", 14}};
    lines.Create = [this](QObject *owner) {
        // m_lines is assigned only here, so it stays null until the lines view's set is created.
        m_lines = new TBuyDetails;
        m_lines->setParent(owner);
        // Of the three views only the lines set shows the goods attributes, at ReportGoodsWidths.
        WareCaptions::ShowAttributes(*m_lines->DataSet(), ReportGoodsWidths);
        return TCriteriaSource::Of(m_lines);
    };
    lines.Setup = [this](TksDBGrid &grid) {
        AddMenuEntries(grid, {{QStringLiteral("调出单据"), [this] { DetailClick(); }},
                           {QStringLiteral("打印..."), [this] { PrintClick(); }},
                           {}});
    };
    AddView(std::move(lines));

    TCriteriaView bills;
    bills.Caption = QStringLiteral("收货单列表");
    bills.Layout = Layouts::BuyReportBills;
    bills.PrintGroup = ReportGroups::BuyBills;
    bills.Footers = {QStringLiteral("Qty"), QStringLiteral("Fund"), QStringLiteral("TotalFund")};
    bills.BillKind = bkBuy;
    bills.Widths = {{"Code", 11}, {"OldCode", 14}, {"DeptName", 10}, {"SupplierName", 18},
                    {"BuymanName", 8}, {"TypeName", 8}, {"TotalFund", 14}, {"Note", 16},
                    {"DetailCount", 5}, {"Qty", 11}, {"Fund", 14}};
    bills.Create = [this](QObject *owner) {
        m_bills = new TBuyBillSums;
        m_bills->setParent(owner);
        return TCriteriaSource::Of(m_bills);
    };
    // The bills and gathering views share one menu, built by BillViewMenu.
    bills.Setup = [this](TksDBGrid &grid) { BillViewMenu(grid); };
    AddView(std::move(bills));

    TCriteriaView gathering;
    gathering.Caption = QStringLiteral("付款汇总表");
    gathering.Layout = Layouts::BuyReportGathering;
    gathering.PrintGroup = ReportGroups::BuyUnpaid;
    gathering.Footers = {QStringLiteral("TotalFund"), QStringLiteral("PaymentFund"),
                         QStringLiteral("DiscountFund"), QStringLiteral("BalanceFund")};
    gathering.BillKind = bkBuy;
    gathering.Widths = {{"Code", 11}, {"OldCode", 14}, {"DeptName", 10}, {"SupplierName", 18},
                        {"BuymanName", 8}, {"TypeName", 8}, {"Note", 16}, {"TotalFund", 14},
                        {"PaymentFund", 14}, {"DiscountFund", 12}, {"BalanceFund", 14}};
    gathering.Create = [this](QObject *owner) {
        m_gathering = new TBuyGathering;
        m_gathering->setParent(owner);
        return TCriteriaSource::Of(m_gathering);
    };
    gathering.Setup = [this](TksDBGrid &grid) { BillViewMenu(grid); };
    AddView(std::move(gathering));

    ResetClick();
}

void TBuyReportsFrm::BillViewMenu(TksDBGrid &grid)
{
    AddMenuEntries(grid, {{QStringLiteral("调出单据"), [this] { DetailClick(); }},
                       {},
                       {QStringLiteral("打印..."), [this] { PrintClick(); }},
                       {}});
}

// Result(vwLines) runs first because m_lines is set only inside the view's Create; Bills and
// Gathering follow the same pattern.
TBuyDetails *TBuyReportsFrm::Lines()
{
    Result(vwLines);
    return m_lines;
}

TBuyBillSums *TBuyReportsFrm::Bills()
{
    Result(vwBills);
    return m_bills;
}

TBuyGathering *TBuyReportsFrm::Gathering()
{
    Result(vwGathering);
    return m_gathering;
}

void TBuyReportsFrm::ShowArrivalLines(const RArrivalLinesAsked &asked)
{
    TBuyWhere *w = Lines()->Where();
    // Clearing first drops any criterion the operator or an earlier call set, so only the asked
    // ones apply.
    w->Clear();
    w->BeginDateFld->SetValue(asked.BeginDate);
    w->EndDateFld->SetValue(asked.EndDate);
    // Ids of zero or below mean not asked: SupplierId 0 gives a null value and leaves the supplier
    // criterion unset, while 12 filters on supplier 12.
    const auto id = [](int value) { return value > 0 ? QVariant(value) : QVariant(); };
    w->SupplierIdFld->SetValue(id(asked.SupplierId));
    w->DeptIdFld->SetValue(id(asked.DeptId));
    w->BuymanIdFld->SetValue(id(asked.BuymanId));
    w->WareIdFld->SetValue(id(asked.WareId));
    // An empty plan code is left unset rather than stored as an empty filter.
    if (!asked.PlanCode.isEmpty())
        w->PlanCodeFld->SetValue(asked.PlanCode);
    // OrdlId is already a QVariant, so a null one leaves the order-line criterion unset without a
    // check.
    w->OrdlIdFld->SetValue(asked.OrdlId);
    // The view is switched to and the window shown before the query runs.
    ShowView(vwLines);
    show();
    Requery(vwLines);
}

void TBuyReportsFrm::ShowPlanLineArrivals(int plandlId)
{
    TBuyWhere *w = Lines()->Where();
    w->Clear();
    // Only the plan line is set; every other criterion stays cleared.
    w->PlandlIdFld->SetValue(plandlId);
    ShowView(vwLines);
    show();
    Requery(vwLines);
}

TBuyReportsFrm *ShowArrivalLines(QWidget *owner, const RArrivalLinesAsked &asked)
{
    // The right is checked before any window is made.
    CheckRight(Rights::BuyReports);
    auto *frm = new TBuyReportsFrm(owner);
    try {
        frm->ShowArrivalLines(asked);
    } catch (...) {
        // A window whose lines could not be read would show an empty list as the answer.
        delete frm;
        throw;
    }
    // The returned window is already shown with its lines queried.
    return frm;
}
