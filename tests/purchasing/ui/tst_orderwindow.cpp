#include "purchasing/ui/UiFixture.h"
#include "purchasing/ui/UiTestObjects.h"

#include "config/Settings.h"
#include "data/Messages.h"
#include "data/RecordSet.h"
#include "grids/ui/BillGrid.h"
#include "masterdata/ui/Lookups.h"
#include "masterdata/ui/ViewList.h"
#include "masterdata/SupplierSet.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyBillPrint.h"
#include "purchasing/BuydlSet.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderProgress.h"
#include "purchasing/OrderSet.h"
#include "purchasing/OrderdlSet.h"
#include "purchasing/ui/BuyBillFrm.h"
#include "purchasing/ui/BuyPickerFrm.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "purchasing/ui/buOrderBillFrm.h"
#include "purchasing/ui/buOrderFinderFrm.h"
#include "purchasing/ui/buOrderPickerFrm.h"
#include "reports/Rep.h"
#include "reports/ReportGroups.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/RepSet.h"
#include "reports/StandardTemplates.h"
#include "shell/base/Mall.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

// The order window as an operator uses it: an order of three lines entered, audited and
// printed, an arrival made from it and received in part, the rest received through the
// arrival picker's order lines, over-receipt asked, a line closed, the delete refused.
// With OPENBUY_SHOTS set to a folder, the windows are saved there as pictures.
namespace {
void Shoot(QWidget *widget, const char *name)
{
    const QString folder = qEnvironmentVariable("OPENBUY_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

// The arrival window the launcher opened last, from the order window's 生成到货.
TBuyBillFrm *OpenedArrival()
{
    return qobject_cast<TBuyBillFrm *>(TheMall().LastOpened());
}

// The picker's current row on the goods item, taken with Enter.
void TakeWare(TbuOrderBillFrm &frm, int wareId)
{
    TbuOrderPickerFrm *picker = frm.Picker();
    QVERIFY(picker->WareList()->DataSet()->Locate(QStringLiteral("Id"), wareId));
    QTest::keyClick(picker->CurrentGrid(), Qt::Key_Return);
}

void SetLine(TOrderdlSet *lines, int row, double qty, double price)
{
    lines->DataSet()->SetRecNo(row);
    lines->DataSet()->Edit();
    lines->QtyFld->SetValue(qty);
    lines->PriceFld->SetValue(price);
    lines->DataSet()->Post();
}

// An audited order of the fixture's supplier 1 with lines of goods 1, 2, 3 (10, 20, 30).
ROrder AuditedOrder()
{
    ROrder order = TOrderBill2::NewBill();
    order.SupplierId = 1;
    order.DeptId = 1;
    order.BuymanId = 1;
    for (int ware = 1; ware <= 3; ++ware) {
        ROrderdl l;
        l.WareId = ware;
        l.Qty = ware * 10;
        l.Price = 2;
        l.Discount = 1;
        order.Lines << l;
    }
    if (!TOrderBill2::Save(order) || !TOrderBill2::Check(order))
        qFatal("order not saved");
    return order;
}
} // namespace

class TstOrderWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A new database carries the standard print templates, as the program's do.
        RegisterStandardTemplates();
        // 生成到货 opens the arrival through the launcher, as in the program.
        if (!TheMall().HasBill(bkBuy))
            RegisterPurchasingWindows(TheMall());
    }
    void init()
    {
        m_fixture = std::make_unique<TUiFixture>();
        // The goods labels and decimal places, as the program's start-up loads them.
        LoadCommonSettings();
    }
    void cleanup()
    {
        delete m_arrival;
        delete m_frm;
        m_fixture.reset();
    }

    void enterAuditPrintAndReceive()
    {
        TScriptedMessageScope messages;
        m_frm = new TbuOrderBillFrm;
        TbuOrderBillFrm &frm = *m_frm;
        frm.show();
        QCOMPARE(frm.windowTitle(), QStringLiteral("采购订单 - 关闭"));
        frm.NewAction1->trigger();
        QCOMPARE(frm.lkpType->SelectedName(), QStringLiteral("常规订单"));
        frm.btnAddLine->click();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请先选择供货商.\t"));
        frm.lkpClient->SelectId(1);
        frm.btnAddLine->click();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请先选择部门.\t"));
        frm.lkpHouse->SelectId(1);
        frm.btnAddLine->click();

        // Four modes; only goods until inquiries, plans and applications exist.
        TbuOrderPickerFrm *picker = frm.Picker();
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(picker->Mode(), int(TbuOrderPickerFrm::pmOther));
        for (QRadioButton *mode : {picker->rbInquiries, picker->rbPlans, picker->rbApps})
            QVERIFY(!mode->isEnabled());
        QCOMPARE(picker->rbOther->text(), QStringLiteral("其他订货"));
        picker->chkAutoHide->setChecked(false);
        for (int ware : {1, 2, 3})
            TakeWare(frm, ware);
        picker->hide();
        TOrderdlSet *lines = frm.Lines();
        QCOMPARE(lines->DataSet()->RecordCount(), 3);
        QCOMPARE(lines->WareSFld[1]->AsString(), QStringLiteral("扳手"));
        QCOMPARE(lines->DiscountFld->AsFloat(), 1.0);
        SetLine(lines, 1, 10, 2.5);
        SetLine(lines, 2, 20, 1.2);
        SetLine(lines, 3, 4, 30);
        lines->DataSet()->Edit();
        lines->DiscountFld->SetValue(0.9);
        lines->DataSet()->Post();

        frm.SaveAction1->trigger();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n必须填写以下项目: 经手人\t"));
        frm.lkpBuyman->SelectId(1);
        QTest::keyClicks(frm.cmbPaymethod->lineEdit(), QStringLiteral("TT60"));
        QVERIFY(frm.SaveAction1Execute());
        QCOMPARE(frm.State(), int(bsBrowse));
        Shoot(&frm, "order-window");
        ROrder stored;
        QVERIFY(TOrderBill2::Load(frm.Current().Id, stored));
        QCOMPARE(stored.Paymethod, QStringLiteral("TT60"));
        QCOMPARE(stored.TotalFund.toDouble(), 169.0);     // 25 + 24 + 120, discount aside

        // Not audited yet: no arrival.
        frm.btnArrival->click();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n订单必须审核后才能生成收货单\t"));
        frm.CheckAction1->trigger();
        QCOMPARE(frm.State(), int(bsAudited));

        // Printed through the order's group with the standard template.
        TRepSet templates;
        templates.Open(ReportGroups::OrderBill);
        QVERIFY(!templates.DataSet()->IsEmpty());
        TProjRep rep;
        RSupplier supplier;
        QVERIFY(TSupplierSet::GetById(1, supplier));
        AddOrderBillReportData(rep, frm.Current(), supplier, *lines);
        rep.LoadTemplate(templates.IdFld->AsInteger());
        auto layout = rep.CreateLayout();
        QTemporaryDir dir;
        const QString pdf = qEnvironmentVariable("OPENBUY_SHOTS").isEmpty()
            ? dir.filePath(QStringLiteral("order.pdf"))
            : QDir(qEnvironmentVariable("OPENBUY_SHOTS")).filePath(QStringLiteral("order.pdf"));
        QString error;
        QVERIFY2(ExportPdf(*layout, pdf, &error), qPrintable(error));
        QCOMPARE(layout->PageCount(), 1);

        // 生成到货: what is due, received in part.
        frm.btnArrival->click();
        m_arrival = OpenedArrival();
        QVERIFY(m_arrival);
        QCOMPARE(m_arrival->State(), int(bsNew));
        TBuydlSet *arrived = m_arrival->Lines();
        QCOMPARE(arrived->DataSet()->RecordCount(), 3);
        QCOMPARE(arrived->OrderCodeFld->AsString(), stored.Code);
        arrived->DataSet()->Last();
        QCOMPARE(arrived->PriceFld->AsFloat(), 27.0);        // 30 after the discount of 0.9
        arrived->DataSet()->Edit();
        arrived->QtyFld->SetValue(1);
        arrived->DataSet()->Post();
        QVERIFY(m_arrival->SaveAction1Execute());
        delete m_arrival;

        // The arrival picker lists what is still due on the order and receives it.
        m_arrival = new TBuyBillFrm;
        m_arrival->show();
        m_arrival->NewAction1->trigger();
        m_arrival->lkpClient1->SelectId(1);
        m_arrival->lkpHouse1->SelectId(1);
        m_arrival->lkpBuyman1->SelectId(1);
        m_arrival->btnAddLine->click();
        TBuyPickerFrm *orders = m_arrival->Picker();
        QVERIFY(orders->isVisible());
        QCOMPARE(orders->Mode(), int(TBuyPickerFrm::pmOrders));
        QCOMPARE(orders->edtSupplier->text(), QStringLiteral("东方五金"));
        QCOMPARE(orders->cmbState->currentText(), QStringLiteral("未完成"));
        QCOMPARE(orders->Orders()->DataSet()->RecordCount(), 1);
        QCOMPARE(orders->Orders()->ResidualQtyFld->AsFloat(), 3.0);
        Shoot(orders, "arrival-picker-orders");
        orders->chkAutoHide->setChecked(true);
        QTest::keyClick(orders->CurrentGrid(), Qt::Key_Return);
        QVERIFY(!orders->isVisible());
        QCOMPARE(m_arrival->Lines()->QtyFld->AsFloat(), 3.0);
        QCOMPARE(m_arrival->Lines()->OrdlIdFld->AsInteger(), stored.Lines[2].dlId);

        // Receiving more than is due asks first; no keeps the bill unsaved.
        m_arrival->Lines()->DataSet()->Edit();
        m_arrival->Lines()->QtyFld->SetValue(5);
        m_arrival->Lines()->DataSet()->Post();
        messages->Answers = {false};
        QVERIFY(!m_arrival->SaveAction1Execute());
        QCOMPARE(messages->LastText(), QStringLiteral("\r订单 %1 第 3 行未到数量为 3, 本次收货 5, "
                                                      "超出订单。\n是否继续保存?")
                                           .arg(stored.Code));
        QCOMPARE(TUiFixture::Count(QStringLiteral("select count(*) from buy")), 1);
        messages->Answers = {true};
        QVERIFY(m_arrival->SaveAction1Execute());
        QCOMPARE(TUiFixture::Count(QStringLiteral("select count(*) from buy")), 2);

        // Nothing is due any more; the order cannot go while arrivals name it.
        orders->btnRefresh->click();
        QCOMPARE(orders->Orders()->DataSet()->RecordCount(), 0);
        frm.btnArrival->click();
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n订单%1的明细都已到齐或中止, 没有待收货的数量.\t")
                     .arg(stored.Code));
        frm.CheckAction1->trigger();                    // 反审, then 删除
        QCOMPARE(frm.State(), int(bsBrowse));
        frm.DeleteAction1->trigger();
        QVERIFY(messages->LastText().contains(
            QStringLiteral("已经引用本订单明细,不允许删除,除非先删除相应的收货单记录.")));
        QCOMPARE(TUiFixture::Count(QStringLiteral("select count(*) from buorderfrm")), 1);
    }

    // Closing a line (中止) takes it off the picker's open lines; 刷新 shows that.
    void closedLineLeavesThePicker()
    {
        TScriptedMessageScope messages;
        const ROrder order = AuditedOrder();
        m_arrival = new TBuyBillFrm;
        m_arrival->show();
        m_arrival->NewAction1->trigger();
        m_arrival->lkpClient1->SelectId(1);
        m_arrival->lkpHouse1->SelectId(1);
        m_arrival->btnAddLine->click();
        TBuyPickerFrm *picker = m_arrival->Picker();
        QCOMPARE(picker->Orders()->DataSet()->RecordCount(), 3);
        TOrderProgress report;
        report.Query();
        QVERIFY(report.DataSet()->Locate(QStringLiteral("OrderdlId"), order.Lines[1].dlId));
        QVERIFY(report.ToggleClose());
        picker->btnRefresh->click();
        QCOMPARE(picker->Orders()->DataSet()->RecordCount(), 2);
        // Another supplier chosen: the list follows when the picker is opened again.
        m_arrival->lkpClient1->SelectId(2);
        m_arrival->btnAddLine->click();
        QCOMPARE(picker->edtSupplier->text(), QStringLiteral("南方电子"));
        QCOMPARE(picker->Orders()->DataSet()->RecordCount(), 0);
    }

    // A line that an arrival names stays on the order.
    void receivedLineIsNotRemoved()
    {
        TScriptedMessageScope messages;
        const ROrder order = AuditedOrder();
        RBuy bill = TBuyBill2::FromOrder(order);
        QVERIFY(TBuyBill2::Save(bill));
        ROrder open = order;
        QVERIFY(TOrderBill2::Check(open));                  // 反审
        m_frm = new TbuOrderBillFrm;
        m_frm->show();
        QVERIFY(m_frm->OpenBill(order.Id));
        m_frm->Lines()->DataSet()->First();
        m_frm->btnDeleteLine->click();
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n收货单%1已引用此订单记录,不能删除; "
                                "除非先删除收货单上的记录\r\n\t")
                     .arg(bill.Code));
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 3);
    }

    // The finder lists orders with their sums and marks those fully received or closed.
    void finderMarksCompletedOrders()
    {
        TScriptedMessageScope messages;
        const ROrder done = AuditedOrder();
        const ROrder open = AuditedOrder();
        RBuy bill = TBuyBill2::FromOrder(done);
        QVERIFY(TBuyBill2::Save(bill));
        m_frm = new TbuOrderBillFrm;
        m_frm->show();
        QTimer::singleShot(0, this, [this, open] {
            TbuOrderFinderFrm *finder = m_frm->Finder();
            QVERIFY(finder);
            finder->btnQuery->click();
            TDataSet *found = m_frm->FinderOrders()->DataSet();
            QCOMPARE(found->RecordCount(), 2);
            QCOMPARE(m_frm->FinderOrders()->ComFlagFld->AsString(), QStringLiteral("√"));
            found->Last();
            QVERIFY(m_frm->FinderOrders()->ComFlagFld->AsString().isEmpty());
            QCOMPARE(m_frm->FinderOrders()->IdFld->AsInteger(), open.Id);
            Shoot(finder, "order-finder");
            finder->btnOpen->click();
        });
        m_frm->FindAction1->trigger();
        QCOMPARE(m_frm->Current().Id, open.Id);
        QCOMPARE(m_frm->State(), int(bsAudited));
        m_frm->PriorAction1->trigger();
        QCOMPARE(m_frm->Current().Id, done.Id);
    }

private:
    std::unique_ptr<TUiFixture> m_fixture;
    QPointer<TbuOrderBillFrm> m_frm;
    QPointer<TBuyBillFrm> m_arrival;
};

QObject *NewOrderWindowTest()
{
    return new TstOrderWindow;
}

#include "tst_orderwindow.moc"
