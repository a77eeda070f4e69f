/*
 * Drives the payment window and its arrival picker through actions, lookups, typed text and button
 * clicks, then checks the amounts, the window state and the stored rows. Each test builds a fresh
 * payables fixture in init and creates the window into a QPointer; cleanup deletes the window
 * before the fixture goes. Take picks an arrival by its code and clicks the picker's take button.
 * SetAmounts edits the pay and discount of one window line, and Listed maps arrival codes to the
 * balance the picker shows. SaveShot, which the invoice tests also use, writes optional
 * screenshots.
 */
#include "payables/PayablesFixture.h"
#include "payables/ui/UiTestObjects.h"

#include "config/KeyValue2.h"
#include "config/Settings.h"
#include "data/Rights.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/Lookups.h"
#include "payables/PaymentSet.h"
#include "payables/PaymentdlSet.h"
#include "payables/ui/PayBillFrm.h"
#include "payables/ui/PayPickerFrm.h"
#include "purchasing/BuyGathering.h"

#include <QAction>
#include <QLabel>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Does nothing unless OPENBUY_SHOTS is set. Otherwise it creates that folder, with any missing
// parents, and saves the widget's rendering there as name.png.
void SaveShot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("OPENBUY_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

namespace {
using F = TPayablesFixture;

// Takes the picker's row of the arrival with "选入".
void Take(TPayPickerFrm *picker, const QString &code)
{
    // Locate makes the arrival with this code current, and the take button then acts on that row;
    // an unknown code fails the check before any click.
    TDataSet *rows = picker->Arrivals()->DataSet();
    QVERIFY(rows->Locate(QStringLiteral("Code"), code));
    QTest::mouseClick(picker->btnTake, Qt::LeftButton);
}

// recNo counts from 1. Both amounts are set in one edit and posted together, and a null QVariant
// clears the discount.
void SetAmounts(TPayBillFrm &frm, int recNo, const QVariant &pay, const QVariant &discount)
{
    TDataSet *lines = frm.Lines()->DataSet();
    lines->SetRecNo(recNo);
    lines->Edit();
    frm.Lines()->dlPayFundFld->SetValue(pay);
    frm.Lines()->dlDisFundFld->SetValue(discount);
    lines->Post();
}

// Maps each arrival code, from the current row to the end, to the balance still open; using a QMap
// makes the comparison independent of row order.
QMap<QString, double> Listed(TPayPickerFrm *picker)
{
    QMap<QString, double> open;
    TBuyGathering *g = picker->Arrivals();
    for (TDataSet *d = g->DataSet(); !d->Eof(); d->Next())
        open.insert(g->CodeFld->AsString(), g->BalanceFundFld->AsFloat());
    return open;
}
} // namespace

class TstPayBillFrm : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<TPayablesFixture>();
        TheKeyValue2().Reopen();
        LoadCommonSettings();       // the goods labels and decimal places
    }
    void cleanup()
    {
        delete m_frm;
        m_fixture.reset();
    }

    // Two arrivals paid, one fully with a discount and one in part, with a prepayment; the
    // picker then lists only the second, with what is still open of it.
    void payTwoArrivalsThroughThePicker()
    {
        TScriptedMessageScope messages;
        const RBuy first = F::SaveArrival(1, {{2, 150}});       // 300
        const RBuy second = F::SaveArrival(1, {{4, 125}});      // 500
        // This arrival belongs to supplier 2, so a picker opened for supplier 1 must leave it out.
        F::SaveArrival(2, {{1, 99}});
        m_frm = new TPayBillFrm;
        m_frm->show();
        m_frm->NewAction1->trigger();
        QCOMPARE(m_frm->State(), int(bsNew));
        QCOMPARE(m_frm->cmbSign1->Get().toInt(), 1);

        m_frm->AddLineAction1->trigger();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请先选择往来单位.\t"));
        // The refusal opens no picker either, so Picker() is still null.
        QVERIFY(!m_frm->Picker());
        m_frm->lkpClient1->SelectId(1);
        m_frm->lkpBank1->SelectId(1);
        m_frm->lkpHandman1->SelectId(1);
        m_frm->AddLineAction1->trigger();
        TPayPickerFrm *picker = m_frm->Picker();
        QVERIFY(picker && picker->isVisible());
        // Only supplier 1's arrivals are listed, each with its full amount open: 2×150=300 and
        // 4×125=500.
        QCOMPARE(Listed(picker), (QMap<QString, double>{{first.Code, 300}, {second.Code, 500}}));
        SaveShot(picker, QStringLiteral("payment-picker"));
        Take(picker, first.Code);
        QVERIFY(!picker->isVisible());          // "选入" hides the picker after each pick
        // The picker hid after the first pick, so it must be reopened for the second.
        m_frm->AddLineAction1->trigger();
        Take(picker, second.Code);
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 2);
        // Taking an arrival fills the new line's pay amount with what is open on it, 500 for the
        // second arrival.
        QCOMPARE(m_frm->Lines()->dlPayFundFld->AsFloat(), 500.0);

        // The first line settles 280 plus a 20 discount, the whole 300. The second pays 200 of 500
        // and leaves 300 open.
        SetAmounts(*m_frm, 1, 280, 20);
        SetAmounts(*m_frm, 2, 200, QVariant());
        // keyClicks types as a user would, so the total updates: 100 prepaid + 480 settled
        // (280+200) + 5 other = 585.00.
        QTest::keyClicks(m_frm->edtPrefund1, QStringLiteral("100"));
        QTest::keyClicks(m_frm->edtOtherFund1, QStringLiteral("5"));
        // 合计 = 预付 + settled + 其他款; the discount is no part of it.
        QCOMPARE(m_frm->edtTotal1->text(), QStringLiteral("585.00"));
        SaveShot(m_frm, QStringLiteral("payment-window"));
        QVERIFY(m_frm->SaveAction1Execute());
        QCOMPARE(m_frm->State(), int(bsBrowse));
        // The header stores the settled sum and the discount separately, 480 and 20.
        QCOMPARE(F::Scalar("select PayFund from payment").toDouble(), 480.0);
        QCOMPARE(F::Scalar("select DisFund from payment").toDouble(), 20.0);
        QCOMPARE(F::Scalar("select Prefund from payment").toDouble(), 100.0);

        // After the save, the reopened picker lists only the second arrival, with 300 open, and
        // its label counts one unsettled arrival.
        m_frm->AddLineAction1->trigger();
        QCOMPARE(Listed(picker), (QMap<QString, double>{{second.Code, 300}}));
        QVERIFY2(picker->lblShown->text().startsWith(QStringLiteral("显示未结清的收货单 1 张")),
                 qPrintable(picker->lblShown->text()));
        // A typed code finds the settled arrival too; an empty search lists the open ones.
        QTest::keyClicks(picker->edtSearch, first.Code);
        // The fully settled first arrival shows a balance of 0, and the label says settled
        // arrivals are included.
        QCOMPARE(Listed(picker), (QMap<QString, double>{{first.Code, 0}}));
        QCOMPARE(picker->lblShown->text(),
                 QStringLiteral("显示编号或单号含“%1”的收货单 1 张, 已结清的也在内")
                     .arg(first.Code));
        SaveShot(picker, QStringLiteral("payment-picker-search"));
        // Clearing the search brings back the list of open arrivals only.
        picker->edtSearch->clear();
        QCOMPARE(Listed(picker), (QMap<QString, double>{{second.Code, 300}}));
        picker->hide();
    }

    // A second payment through the window cannot settle more than is open: the save says
    // why and keeps what was entered.
    void settlingBeyondTheArrivalIsRefused()
    {
        TScriptedMessageScope messages;
        const RBuy arrival = F::SaveArrival(1, {{1, 100}});
        m_frm = new TPayBillFrm;
        m_frm->NewAction1->trigger();
        m_frm->lkpClient1->SelectId(1);
        m_frm->lkpBank1->SelectId(1);
        m_frm->lkpHandman1->SelectId(1);
        m_frm->AddLineAction1->trigger();
        Take(m_frm->Picker(), arrival.Code);
        // 95 paid plus 6 discount makes 101 against an arrival of 1×100. The save is refused with
        // a message giving the amount, the sum and the excess of 1.00.
        SetAmounts(*m_frm, 1, 95, 6);
        QVERIFY(!m_frm->SaveAction1Execute());
        QVERIFY2(messages->LastText().contains(
                     QStringLiteral("收货单%1金额100.00,结算加折扣共101.00,超出1.00,不能保存.")
                         .arg(arrival.Code)),
                 qPrintable(messages->LastText()));
        // The refusal keeps what was entered: the window stays in new state with its line, and no
        // payment row exists.
        QCOMPARE(m_frm->State(), int(bsNew));
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 1);
        QCOMPARE(F::Count("select count(*) from payment"), 0);
    }

    void requiredSelections()
    {
        TScriptedMessageScope messages;
        m_frm = new TPayBillFrm;
        m_frm->NewAction1->trigger();
        // Only the bank is chosen, so the message lists the two missing selections.
        m_frm->lkpBank1->SelectId(1);
        QVERIFY(!m_frm->SaveAction1Execute());
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n必须填写以下项目: 单位, 经手人\t"));
        QCOMPARE(F::Count("select count(*) from payment"), 0);
    }

    void newNeedsTheEntryRight()
    {
        TScriptedMessageScope messages;
        // Rights are a comma-delimited string. With only the audit right, New is refused with
        // exactly one message and the window stays closed.
        F::LoginAs(QStringLiteral("clerk"), QStringLiteral(",%1,").arg(Rights::PaymentAudit));
        m_frm = new TPayBillFrm;
        m_frm->NewAction1->trigger();
        QCOMPARE(m_frm->State(), int(bsClosed));
        QCOMPARE(messages->Messages.size(), 1);
        // After logging in again with the entry right, the same window can start a new payment.
        F::LoginAs(QStringLiteral("clerk"), QStringLiteral(",%1,").arg(Rights::PaymentEntry));
        m_frm->NewAction1->trigger();
        QCOMPARE(m_frm->State(), int(bsNew));
    }

    // 上一单 and 下一单 stay within the list of the last find while it holds the payment.
    void navigationWithinTheFoundList()
    {
        // Three payments, saved directly through TPaymentSet with prefunds 10, 20 and 30, give the
        // window bills to move between.
        QList<int> ids;
        for (int i = 0; i < 3; ++i) {
            RPayment p = TPaymentSet::NewBill();
            p.SupplierId = 1;
            p.BankId = 1;
            p.HandmanId = 1;
            p.Prefund = 10 * (i + 1);
            if (!TPaymentSet::Save(p))
                QFAIL("payment not saved");
            ids << p.Id;
        }
        TScriptedMessageScope messages;
        m_frm = new TPayBillFrm;
        // The last payment is opened first, and the finder query then builds a found list that
        // holds it.
        QVERIFY(m_frm->OpenBill(ids[2]));
        m_frm->FinderPayments()->Query();
        m_frm->NextAction1->trigger();          // at the end of the list: the same payment
        QCOMPARE(m_frm->Current().Id, ids[2]);
        m_frm->PriorAction1->trigger();
        QCOMPARE(m_frm->Current().Id, ids[1]);
        // With the finder closed, Next moves by key from ids[1] to ids[2].
        m_frm->FinderPayments()->Close();
        m_frm->NextAction1->trigger();          // no list: by key
        QCOMPARE(m_frm->Current().Id, ids[2]);
        QVERIFY(messages->Messages.isEmpty());
    }

private:
    std::unique_ptr<TPayablesFixture> m_fixture;
    QPointer<TPayBillFrm> m_frm;
};

QObject *NewPayBillFrmTest()
{
    return new TstPayBillFrm;
}

#include "tst_paybillfrm.moc"
