/*
 * Qt Test cases for the purchase report windows: the arrival report's three views, the average
 * price list and the summary with its charts. initTestCase registers the purchasing windows with
 * the mall once. init builds a fixture, saves three bills whose codes go into m_codes, and marks
 * the first line of bill 1 as invoiced. cleanup deletes the form, clears the codes and then resets
 * the fixture. Column reads a field's values in record order, and MenuTop reads the leading
 * captions of a grid's popup menu.
 */
#include "purchasing/ui/UiFixture.h"
#include "purchasing/ui/UiTestObjects.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Exceptions.h"
#include "grids/ui/Title1Fra.h"
#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksEdit.h"
#include "grids/ui/ksPopupMenu.h"
#include "masterdata/ui/Lookups.h"
#include "purchasing/BuyBillSums.h"
#include "purchasing/BuyDetails.h"
#include "purchasing/BuyGathering.h"
#include "purchasing/BuyAprice.h"
#include "purchasing/ui/BuyApriceReportFrm.h"
#include "purchasing/ui/BuyBillFrm.h"
#include "purchasing/BuySums.h"
#include "purchasing/ui/BuyReportsFrm.h"
#include "purchasing/ui/BuysumsRepFrm.h"
#include "reports/ui/ChartView.h"
#include "reports/ui/ChartsFrm.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "shell/base/Mall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {
// The field is looked up once and its index is used for every record; the values come back as
// strings in record order.
QStringList Column(TDataSet *data, const char *field)
{
    QStringList values;
    const int column = data->FieldByName(QLatin1String(field))->Index();
    for (int pos = 0; pos < data->RecordCount(); ++pos)
        values.append(data->ValueAt(pos, column).toString());
    return values;
}

// The captions at the top of a grid's menu, a separator as "-".
QStringList MenuTop(TksDBGrid *grid, int count)
{
    QStringList captions;
    const QList<QAction *> actions = grid->PopupMenuKs()->actions();
    // The loop stops at count or at the menu's end, whichever comes first, so a short menu yields
    // fewer captions and the comparison fails instead of reading past the end.
    for (int i = 0; i < count && i < actions.size(); ++i)
        captions.append(actions[i]->isSeparator() ? QStringLiteral("-") : actions[i]->text());
    return captions;
}
} // namespace

class TstBuyReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The HasBill check keeps the purchasing windows from being registered a second time if
        // they already are.
        if (!TheMall().HasBill(bkBuy))
            RegisterPurchasingWindows(TheMall());
    }
    void init()
    {
        m_fixture = std::make_unique<TUiFixture>();
        // Bill 1 (supplier 1, goods 1-3), bill 2 (supplier 2, goods 1), bill 3 (supplier 1,
        // audited, goods 1-3); the first line of bill 1 is invoiced.
        m_codes << TUiFixture::SaveBill(1).Code << TUiFixture::SaveBill(2, false, 1).Code
                << TUiFixture::SaveBill(1, true).Code;
        // Invoice Id 1 gets one line, pointing at the smallest line id under master 1, so exactly
        // one arrival line counts as invoiced.
        TheDatabase().ExecSQL("insert into buinvfrm(Id, Code, InvNo) values(1, 'IV1', 'NO1')");
        TheDatabase().ExecSQL("insert into buinvfrmdl(dlId, MastId, BuydlId) "
                              "select 1, 1, min(dlId) from buydl where MastId=1");
    }
    void cleanup()
    {
        delete m_frm;
        // Clearing lets the next init append the new codes at indexes 0 to 2 again.
        m_codes.clear();
        m_fixture.reset();
    }

    // The window starts on the lines; its list offers the three views in order, each with
    // its layout, footers and menu entries.
    void viewsInOrder()
    {
        m_frm = new TBuyReportsFrm;
        QCOMPARE(m_frm->windowTitle(), QStringLiteral("采购到货报表"));
        QCOMPARE(m_frm->Banner->Title(), QStringLiteral("请选择一个报表"));
        QVERIFY(m_frm->cmbViews);
        QStringList views;
        for (int i = 0; i < m_frm->cmbViews->count(); ++i)
            views.append(m_frm->cmbViews->itemText(i));
        QCOMPARE(views, (QStringList{"收货明细表", "收货单列表", "付款汇总表"}));
        QCOMPARE(m_frm->CurrentView(), int(TBuyReportsFrm::vwLines));

        // Each case gives a view, its grid layout, the leading menu captions and the fields whose
        // footers must equal the column sums.
        const struct {
            int view, layout;
            QStringList menu, footers;
        } cases[] = {
            {TBuyReportsFrm::vwLines, 1215, {"调出单据", "打印...", "-"},
             {"Qty", "Fund", "PureFund"}},
            {TBuyReportsFrm::vwBills, 1244, {"调出单据", "-", "打印...", "-"},
             {"Qty", "Fund", "TotalFund"}},
            {TBuyReportsFrm::vwGathering, 1252, {"调出单据", "-", "打印...", "-"},
             {"TotalFund", "PaymentFund", "DiscountFund", "BalanceFund"}},
        };
        for (const auto &c : cases) {
            // The combo's index is used as the view value, so the combo items must stay in the
            // order of the view constants.
            m_frm->cmbViews->setCurrentIndex(c.view);
            QCOMPARE(m_frm->CurrentView(), c.view);
            TksDBGrid *grid = m_frm->Grid();
            QCOMPARE(grid->LayoutId(), c.layout);
            QCOMPARE(MenuTop(grid, int(c.menu.size())), c.menu);
            m_frm->btnQuery->click();
            TDataSet *data = m_frm->Result();
            QVERIFY(data->RecordCount() > 0);
            for (const QString &name : c.footers) {
                double sum = 0;
                for (const QString &value : Column(data, name.toLatin1().constData()))
                    sum += value.toDouble();
                // Each footer is checked against the test's own sum of the column, within 1e-6;
                // the Code footer below must stay empty.
                QVERIFY2(qAbs(grid->FooterSum(data->FieldByName(name)) - sum) < 1e-6,
                         qPrintable(name));
            }
            QVERIFY(grid->FooterText(data->FieldByName(QStringLiteral("Code"))->Index())
                        .isEmpty());
        }
    }

    // 查找 copies the criteria into the chosen view's set; 开票 and 质检 select lines, so
    // the bill views ignore them.
    void criteriaReachTheChosenView_data()
    {
        QTest::addColumn<int>("criterion");
        // With no criteria there are seven lines: three from bill 1, one from bill 2 and three
        // from bill 3.
        QTest::addColumn<QStringList>("lines");     // by bill number, one entry per line
        QTest::addColumn<QStringList>("bills");     // bills and gathering views
        QTest::newRow("none") << 0 << QStringList{"1", "1", "1", "2", "3", "3", "3"}
                              << QStringList{"1", "2", "3"};
        QTest::newRow("supplier") << 1 << QStringList{"1", "1", "1", "3", "3", "3"}
                                  << QStringList{"1", "3"};
        QTest::newRow("audited") << 2 << QStringList{"3", "3", "3"} << QStringList{"3"};
        // Only bill 1's first line is invoiced, so the lines view shows that one line or the other
        // six, while the bill views keep all three bills.
        QTest::newRow("invoiced: lines only") << 3 << QStringList{"1"}
                                              << QStringList{"1", "2", "3"};
        QTest::newRow("not invoiced: lines only")
            << 4 << QStringList{"1", "1", "2", "3", "3", "3"} << QStringList{"1", "2", "3"};
        // W003 occurs once in bill 1 and once in bill 3, so one line of each is found.
        QTest::newRow("goods code text, more criteria")
            << 5 << QStringList{"1", "3"} << QStringList{"1", "3"};
    }
    void criteriaReachTheChosenView()
    {
        QFETCH(int, criterion);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, bills);
        m_frm = new TBuyReportsFrm;
        switch (criterion) {
        case 1:
            m_frm->lkpSupplier->SelectId(1);
            break;
        case 2:
            m_frm->cmbCheck->Select(true);
            break;
        case 3:
            // Select(0) asks for invoiced lines and Select(1) for lines not invoiced, as the data
            // rows show.
            m_frm->cmbInvoice->Select(0);
            break;
        case 4:
            m_frm->cmbInvoice->Select(1);
            break;
        case 5:
            m_frm->chkMore->setChecked(true);
            QTest::keyClicks(m_frm->edtWareS01, QStringLiteral("W003"));
            break;
        }
        // found is sorted before the comparison while the expected list keeps bill order, so this
        // relies on the saved codes sorting in save order.
        const auto codes = [this](const QStringList &numbers) {
            QStringList expected;
            for (const QString &n : numbers)
                expected.append(m_codes[n.toInt() - 1]);
            return expected;
        };
        // The same criteria are queried under views 0, 1 and 2; view 0 is compared with lines, the
        // other two with bills.
        for (int view : {0, 1, 2}) {
            m_frm->ShowView(view);
            m_frm->btnQuery->click();
            QStringList found = Column(m_frm->Result(), "Code");
            found.sort();
            QCOMPARE(found, codes(view == 0 ? lines : bills));
        }
        // The arrivals view lists settled and open ones alike: nothing is paid here.
        TBuyGathering *gathering = m_frm->Gathering();
        QCOMPARE(Column(gathering->DataSet(), "BalanceFund"),
                 Column(gathering->DataSet(), "TotalFund"));

        // 重置 clears every criterion, the more criteria too.
        m_frm->btnReset->click();
        m_frm->ShowView(0);
        m_frm->btnQuery->click();
        // After 重置 the lines view holds all seven lines again.
        QCOMPARE(m_frm->Result()->RecordCount(), 7);
    }

    // 调出单据 and a double click open the row's arrival, once the view has been queried.
    void rowOpensItsArrival()
    {
        m_frm = new TBuyReportsFrm;
        m_frm->show();
        m_frm->ShowView(TBuyReportsFrm::vwBills);
        // The last opened window is remembered so the test can show that 调出单据 opens nothing before
        // a query.
        QPointer<QWidget> before = TheMall().LastOpened();
        m_frm->btnDetail->click();
        QCOMPARE(TheMall().LastOpened(), before.data());

        m_frm->btnQuery->click();
        m_frm->Result()->Locate(QStringLiteral("Code"), m_codes[1]);
        // The first menu action is 调出单据, as viewsInOrder checks; bill 2's row is current.
        m_frm->Grid()->PopupMenuKs()->actions().first()->trigger();
        QPointer<TBuyBillFrm> bill = qobject_cast<TBuyBillFrm *>(TheMall().LastOpened());
        QVERIFY(bill);
        QCOMPARE(bill->Current().Code, m_codes[1]);
        // The opened bill window is not m_frm, so the test deletes it itself.
        delete bill;
    }

    // Another window's request lists exactly the asked lines, whatever the panel holds;
    // without the report right nothing opens.
    void askedLines()
    {
        TScriptedMessageScope messages;
        RArrivalLinesAsked asked;
        // Supplier 1 and goods 2 match one line in each of bills 1 and 3; bill 2 belongs to
        // supplier 2.
        asked.SupplierId = 1;
        asked.WareId = 2;
        m_frm = ShowArrivalLines(nullptr, asked);
        QVERIFY(m_frm->isVisible());
        QCOMPARE(m_frm->CurrentView(), int(TBuyReportsFrm::vwLines));
        QCOMPARE(Column(m_frm->Result(), "Code"), (QStringList{m_codes[0], m_codes[2]}));
        QCOMPARE(Column(m_frm->Result(), "WareId"), (QStringList{"2", "2"}));

        const int plandl = TUiFixture::Count("select max(dlId) from buydl");
        TheDatabase().ExecSQL(
            QStringLiteral("update buydl set PlandlId=77 where dlId=%1").arg(plandl));
        m_frm->ShowPlanLineArrivals(77);
        QCOMPARE(Column(m_frm->Result(), "dlId"), QStringList{QString::number(plandl)});

        // After logging in with a rights string that does not contain 1036, the request throws
        // EAbort and the last message names 1036.
        TUiFixture::LoginAs(QStringLiteral("li"), QStringLiteral(",1017,"));
        QVERIFY_THROWS_EXCEPTION(EAbort, ShowArrivalLines(nullptr, asked));
        QVERIFY(messages->LastText().contains(QStringLiteral("1036")));
        QVERIFY(!messages->LastText().isEmpty());
    }

    // The price list's 详情 lists the row's arrival lines under the criteria of the
    // statistics shown, not what the panel holds since.
    void priceRowShowsItsLines()
    {
        TBuyApriceReportFrm prices;
        QCOMPARE(prices.Banner->Title(), QStringLiteral("收货价格平均表"));
        RSupplier supplier;
        supplier.Id = 1;
        supplier.Name = QStringLiteral("东方五金");
        prices.edtSupplier->Accept(supplier);
        prices.btnQuery->click();
        QCOMPARE(MenuTop(prices.Grid(), 4), (QStringList{"详情", "-", "打印...", "-"}));
        TBuyAprice *set = prices.Prices();
        // Goods 1 came from both suppliers.
        QVERIFY(set->DataSet()->Locate(QStringLiteral("WareId"), 1));
        // Under supplier 1, goods 1 arrived in bills 1 and 3, so the count is 2.
        QCOMPARE(set->TbillFld->AsInteger(), 2);
        // Clearing the supplier after the query leaves the details bound to supplier 1, so bill
        // 2's line of goods 1 does not appear.
        prices.edtSupplier->ClearHeld();
        prices.btnDetail->click();
        // The lines window is found as a child of the price list.
        auto *lines = prices.findChild<TBuyReportsFrm *>();
        QVERIFY(lines);
        QVERIFY(lines->isVisible());
        QCOMPARE(Column(lines->Result(), "Code"), (QStringList{m_codes[0], m_codes[2]}));
        QCOMPARE(Column(lines->Result(), "WareId"), (QStringList{"1", "1"}));
    }

    // The summary starts on 供货商; 对象 binds the grid to another grouping with its layout,
    // and 查找 sums under the criteria. The grid's menu ends with 图表分析 and 打印.
    void summaryGroupings()
    {
        TBuysumsRepFrm sums;
        QCOMPARE(sums.windowTitle(), QStringLiteral("报表"));
        QVERIFY(!sums.cmbViews);
        // findChildren returns the buttons in creation order, which the test expects to match the
        // grouping constants, e.g. grSupplier is 供货商.
        const QList<QRadioButton *> choices = sums.grpViews->findChildren<QRadioButton *>();
        QStringList captions;
        for (QRadioButton *choice : choices)
            captions << choice->text();
        QCOMPARE(captions, (QStringList{"日期", "月份", "供货商", "部门", "采购员", "货品",
                                        "货品分类"}));
        QVERIFY(choices[TBuysumsRepFrm::grSupplier]->isChecked());
        QCOMPARE(sums.Grid()->LayoutId(), 1217);
        sums.btnQuery->click();
        // Supplier 1 gets 60 from each of bills 1 and 3, giving 120; supplier 2 gets bill 2's 10.
        QCOMPARE(Column(sums.Result(), "SupplierName"), (QStringList{"东方五金", "南方电子"}));
        QCOMPARE(Column(sums.Result(), "Qty"), (QStringList{"120", "10"}));

        choices[TBuysumsRepFrm::grWare]->click();
        QCOMPARE(sums.CurrentView(), int(TBuysumsRepFrm::grWare));
        QCOMPARE(sums.Grid()->LayoutId(), 1216);
        sums.cmbCheck->Select(true);
        sums.btnQuery->click();
        // Only the audited bill 3: goods 1 to 3, 10, 20 and 30 of each.
        QCOMPARE(Column(sums.Result(), "Qty"), (QStringList{"10", "20", "30"}));
        // The footer adds 10, 20 and 30 to give 60.
        QCOMPARE(sums.Grid()->FooterSum(sums.Sums(TBuysumsRepFrm::grWare)->QtyFld), 60.0);
        const QList<QAction *> menu = sums.Grid()->PopupMenuKs()->actions();
        QCOMPARE(menu.last()->text(), QStringLiteral("打印"));
        QCOMPARE(menu[menu.size() - 2]->text(), QStringLiteral("图表分析"));
        QVERIFY(menu[menu.size() - 3]->isSeparator());
    }

    // 图表分析 opens on the bar page for a grouping by names and on the time page for days;
    // the lists offer the fields their page can draw.
    void summaryChart()
    {
        TBuysumsRepFrm sums;
        sums.btnQuery->click();
        QPointer<TChartsFrm> chart = sums.ShowChart();
        // Grouping by supplier opens on page 1, and the page tabs are hidden so the user cannot
        // switch.
        QCOMPARE(chart->PageControl1->currentIndex(), 1);
        QVERIFY(chart->PageControl1->tabBar()->isHidden());
        QCOMPARE(chart->cbXLabel2->itemText(0), QStringLiteral("供货商"));
        QStringList values;
        for (int i = 0; i < chart->cbYValue2->count(); ++i)
            values << chart->cbYValue2->itemText(i);
        QCOMPARE(values, (QStringList{"数量", "金额"}));
        chart->btnAnalyse2->click();
        QStringList bars;
        for (const TChartView::TPoint &p : chart->Chart2->Points())
            bars << QStringLiteral("%1 %2 %3").arg(p.X).arg(p.Label).arg(p.Y);
        QCOMPARE(bars, (QStringList{"1 东方五金 120", "2 南方电子 10"}));
        chart->close();
        // Closing destroys the chart window, and QTRY_VERIFY polls until the QPointer reads null.
        QTRY_VERIFY(!chart);

        // Days: no text to label bars with; the line runs along the dates in order.
        TheDatabase().ExecSQL(QStringLiteral("update buy set BizDate=%1 where Id=1")
                                  .arg(TheDatabase().Dialect().DateLiteral(QDate(2026, 1, 5))));
        sums.ShowView(TBuysumsRepFrm::grDay);
        sums.btnQuery->click();
        chart = sums.ShowChart();
        QCOMPARE(chart->PageControl1->currentIndex(), 0);
        QCOMPARE(chart->cbXLabel2->count(), 0);
        QCOMPARE(chart->XComboBox1->currentText(), QStringLiteral("日期"));
        chart->YComboBox1->setCurrentIndex(chart->YComboBox1->findText(QStringLiteral("数量")));
        // With series index 1 the test expects a green line chart.
        chart->cbSeries1->setCurrentIndex(1);
        chart->btnAnalyse1->click();
        QCOMPARE(chart->Chart1->Kind(), TChartView::Line);
        QCOMPARE(chart->Chart1->Color(), QColor(Qt::green));
        const QList<TChartView::TPoint> line = chart->Chart1->Points();
        QCOMPARE(line.size(), 2);
        QVERIFY(line[0].X < line[1].X);
        QCOMPARE(line[0].Y, 60.0);       // bill 1 alone on its day
        QCOMPARE(line[1].Y, 70.0);
        // This chart is deleted directly rather than closed, since the test ends here.
        delete chart;
    }

private:
    std::unique_ptr<TUiFixture> m_fixture;
    // The three bill codes in save order, filled by init and cleared by cleanup.
    QStringList m_codes;
    QPointer<TBuyReportsFrm> m_frm;
};

QObject *NewBuyReportsTest()
{
    // The instance is created without a parent, so the caller owns it.
    return new TstBuyReports;
}

#include "tst_buyreports.moc"
