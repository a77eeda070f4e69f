/*
 * Runs the arrival price report window. The constructor places the criteria controls on the
 * panel's grid, each bound to a field of the TBuyApriceWhere that the base was built with. It then
 * declares a single view whose TBuyAprice set is made on first need and queried through a closure.
 * Its detail action and menu entry both lead to ShowRowLines, which opens the arrival lines for
 * the current row.
 */
#include "purchasing/ui/BuyApriceReportFrm.h"

#include "purchasing/BuyAprice.h"
#include "purchasing/ui/BuyReportsFrm.h"
#include "purchasing/ui/PurchasingLayouts.h"

#include "grids/ui/ProgressStatus.h"
#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/Lookups.h"
#include "reports/ReportGroups.h"
#include "reports/frame/CriteriaPanel.h"

#include <QLabel>

TBuyApriceReportFrm::TBuyApriceReportFrm(QWidget *owner)
    : TCriteriaFrm(owner, {QStringLiteral("BuyApriceReportFrm"), QStringLiteral("采购收货报表"),
                           QStringLiteral("收货价格平均表")},
                   new TBuyApriceWhere)
{
    TCriteriaPanel *p = Panel();
    auto *w = static_cast<TBuyApriceWhere *>(p->Where());
    // The Where passed to the base constructor becomes a child of this window.
    w->setParent(this);
    edtBeginDate = static_cast<TksDateTimePicker *>(p->Add(w->BeginDateFld,
                                                           QStringLiteral("日期(始)"), {0, 0}));
    edtEndDate = static_cast<TksDateTimePicker *>(p->Add(w->EndDateFld,
                                                         QStringLiteral("日期(止)"), {0, 1}));
    cmbCheck = static_cast<TChoiceCombo *>(p->Add(w->ChecksFld, QStringLiteral("审核"), {0, 2}));
    edtSupplier = static_cast<TLookupEdit *>(p->Add(w->SupplierIdFld, QStringLiteral("供货商"),
                                                    {1, 0, 2}));
    edtCata = static_cast<TLookupEdit *>(p->Add(w->CataCodeFld, QStringLiteral("货品类别"),
                                                {1, 2}));
    lkpDept = static_cast<TLookupCombo *>(p->Add(w->DeptIdFld, QStringLiteral("部门"), {2, 0}));
    lkpBuyman = static_cast<TLookupCombo *>(p->Add(w->BuymanIdFld, QStringLiteral("采购员"),
                                                   {2, 1}));

    TCriteriaView prices;
    prices.Caption = QStringLiteral("收货价格平均表");
    prices.Layout = Layouts::BuyPrices;
    prices.PrintGroup = ReportGroups::BuyPrices;
    prices.Footers = {QStringLiteral("Tqty"), QStringLiteral("Tfund")};
    prices.Widths = {{"CataName", 8}, {"Aprice", 14}, {"Tbill", 5}, {"Tfund", 12},
                     {"Tqty", 9}, {"Lprice", 10}};
    prices.Detail = [this] { ShowRowLines(); };
    prices.Create = [this](QObject *owner) {
        // m_prices stays null until this Create runs; Prices() and ShowRowLines use it afterwards.
        m_prices = new TBuyAprice;
        m_prices->setParent(owner);
        WareCaptions::ShowAttributes(*m_prices->DataSet(), ReportGoodsWidths);
        // The query closure reports progress in the status label, runs the query and moves to the
        // first row.
        return TCriteriaSource::Of(m_prices, [this] {
            Status->Label()->setText(QStringLiteral("正在提取数据..."));
            m_prices->Query();
            m_prices->DataSet()->First();
        });
    };
    prices.Setup = [this](TksDBGrid &grid) {
        AddMenuEntries(grid, {{QStringLiteral("详情"), [this] { DetailClick(); }},
                           {},
                           {QStringLiteral("打印..."), [this] { PrintClick(); }},
                           {}});
    };
    AddView(std::move(prices));
    ResetClick();
}

TBuyAprice *TBuyApriceReportFrm::Prices()
{
    // Result() is called before m_prices is handed out, because the pointer stays null until the
    // view's Create has run.
    Result();
    return m_prices;
}

QWidget *TBuyApriceReportFrm::ShowRowLines()
{
    // The criteria of the statistics shown, not what the panel holds since.
    const TBuyApriceWhere *w = m_prices->Where();
    // The dates, supplier, department and buyer come from the prices set's own Where, and the
    // goods item from the current row. The lines opened therefore match the figures on screen.
    RArrivalLinesAsked asked;
    asked.BeginDate = w->BeginDateFld->Value();
    asked.EndDate = w->EndDateFld->Value();
    asked.SupplierId = w->SupplierIdFld->AsInteger();
    asked.DeptId = w->DeptIdFld->AsInteger();
    asked.BuymanId = w->BuymanIdFld->AsInteger();
    asked.WareId = m_prices->WareIdFld->AsInteger();
    return ShowArrivalLines(this, asked);
}
