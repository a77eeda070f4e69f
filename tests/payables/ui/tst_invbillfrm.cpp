/*
 * Drives the invoice window and its arrival-line picker the way a user would, then checks the
 * saved invoice through SQL and through a filtered line query. Each test gets a fresh payables
 * fixture and creates the window in m_frm; cleanup deletes the window before dropping the fixture.
 * Picker rows are chosen by locating an arrival line's dlId in the picker's dataset and taking the
 * current row, and Listed reads what the picker still offers. A TScriptedMessageScope catches the
 * messages the window would show, so refusals are checked by their last text.
 */
#include "payables/PayablesFixture.h"
#include "payables/ui/UiTestObjects.h"

#include "config/KeyValue2.h"
#include "config/Settings.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/Lookups.h"
#include "payables/buInvdlSet.h"
#include "payables/ui/buInvBillFrm.h"
#include "payables/ui/buInvPickerFrm.h"
#include "purchasing/BuyDetails.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QtTest>

namespace {
using F = TPayablesFixture;

// Takes the picker's row of the arrival line with Enter in its grid.
void Take(TbuInvPickerFrm *picker, int dlId)
{
    // Locate makes the row with this dlId current, and TakeCurrent copies that row into the
    // invoice; a dlId that is not listed fails the check and nothing is taken.
    QVERIFY(picker->ArrivalLines()->DataSet()->Locate(QStringLiteral("dlId"), dlId));
    picker->TakeCurrent();
}

// Reads the rows from the current one to the end as "ware amount" strings, so a test can check
// both how many lines are on offer and which.
QStringList Listed(TbuInvPickerFrm *picker)
{
    QStringList lines;
    TBuyDetails *d = picker->ArrivalLines();
    for (TDataSet *data = d->DataSet(); !data->Eof(); data->Next())
        lines << QStringLiteral("%1 %2").arg(d->F("WareS02")->AsString())
                     .arg(d->F("Fund")->AsFloat());
    return lines;
}
} // namespace

class TstInvBillFrm : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The fixture comes first, so the key-value reopen and the settings load run against the
        // data set up for this test.
        m_fixture = std::make_unique<TPayablesFixture>();
        TheKeyValue2().Reopen();
        LoadCommonSettings();       // the goods labels and decimal places
    }
    void cleanup()
    {
        // m_frm is a QPointer, so it is null when a test made no window or the window is already
        // gone, and deleting null does nothing.
        delete m_frm;
        m_fixture.reset();
    }

    // Three arrival lines into one invoice; saved, they show as invoiced in the arrival
    // list and no longer in the picker.
    void invoiceThreeArrivalLines()
    {
        TScriptedMessageScope messages;
        const RBuy a = F::SaveArrival(1, {{2, 10}, {3, 20}});
        const RBuy b = F::SaveArrival(1, {{1, 40}, {5, 2}});
        m_frm = new TbuInvBillFrm;
        m_frm->show();
        // New must come before lines can be added, and the title then shows the new-bill state.
        m_frm->NewAction1->trigger();
        QCOMPARE(m_frm->windowTitle(), QStringLiteral("发票 - 新建"));
        m_frm->AddLineAction1->trigger();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请先选择供货商.\t"));
        m_frm->lkpClient1->SelectId(1);
        m_frm->lkpHandman1->SelectId(1);
        QTest::keyClicks(m_frm->edtInvNo1, QStringLiteral("04512277"));
        QTest::keyClicks(m_frm->edtInvCode1, QStringLiteral("3200261130"));
        m_frm->AddLineAction1->trigger();
        // The two arrivals give supplier 1 four open lines, and all four are listed.
        TbuInvPickerFrm *picker = m_frm->Picker();
        QVERIFY(picker && picker->isVisible());
        QCOMPARE(Listed(picker).size(), 4);
        // With auto-hide off, the picker stays open through the three takes, as the visibility
        // check after them confirms.
        picker->chkAutoHide->setChecked(false);
        SaveShot(picker, QStringLiteral("invoice-picker"));
        // In these numbers each pair passed to SaveArrival multiplies to its line amount: a's
        // lines are 2×10=20 and 3×20=60, and b's second is 5×2=10. The invoice therefore totals
        // 90, and the line current after the last take holds 10.
        Take(picker, a.Lines[0].dlId);
        Take(picker, a.Lines[1].dlId);
        Take(picker, b.Lines[1].dlId);
        QVERIFY(picker->isVisible());
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 3);
        QCOMPARE(m_frm->Lines()->FundFld->AsFloat(), 10.0);
        SaveShot(m_frm, QStringLiteral("invoice-window"));
        // A successful save moves the window to browse state and writes the typed invoice code
        // into the header.
        QVERIFY(m_frm->SaveAction1Execute());
        QCOMPARE(m_frm->State(), int(bsBrowse));
        QCOMPARE(F::Scalar("select TotalFund from buinvfrm").toDouble(), 90.0);
        QCOMPARE(F::Scalar("select InvCode from buinvfrm").toString(),
                 QStringLiteral("3200261130"));

        // Filtering arrival lines on InvType 0 returns the three taken lines, and they carry the
        // invoice number typed in the window.
        TBuyDetails invoiced;
        invoiced.Where()->InvTypeFld->SetValue(0);
        invoiced.Query();
        QCOMPARE(invoiced.DataSet()->RecordCount(), 3);
        QCOMPARE(invoiced.F("InvNo")->AsString(), QStringLiteral("04512277"));
        // After the save, the reopened picker offers only b's first line, 1×40.
        m_frm->AddLineAction1->trigger();
        QCOMPARE(Listed(picker), QStringList{QStringLiteral("货品1 40")});
        picker->hide();
    }

    // The picker's list keeps the lines taken into the unsaved invoice; one taken twice is
    // refused at the save, and an invoice without lines too.
    void linesTheSaveRefuses()
    {
        TScriptedMessageScope messages;
        const RBuy a = F::SaveArrival(1, {{2, 10}});
        m_frm = new TbuInvBillFrm;
        // The window is never shown here; its actions and the save work on it while it is hidden.
        m_frm->NewAction1->trigger();
        m_frm->lkpClient1->SelectId(1);
        m_frm->lkpHandman1->SelectId(1);
        m_frm->edtInvNo1->setText(QStringLiteral("1"));
        // The header fields are filled but there are no lines, so the save is refused with the
        // empty-details message.
        QVERIFY(!m_frm->SaveAction1Execute());
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n明细不能为空,至少需要添加一条记录\t"));
        m_frm->AddLineAction1->trigger();
        // With auto-hide on, a single take closes the picker, so AddLineAction1 must reopen it
        // before the next take.
        m_frm->Picker()->chkAutoHide->setChecked(true);
        Take(m_frm->Picker(), a.Lines[0].dlId);
        QVERIFY(!m_frm->Picker()->isVisible());
        m_frm->AddLineAction1->trigger();
        // The same arrival line is still listed and can be taken again, because the picker keeps
        // lines taken into an invoice that is not yet saved.
        Take(m_frm->Picker(), a.Lines[0].dlId);
        // The save names the duplicate from both sides, row 1 against row 2 and row 2 against row
        // 1. No invoice is written, and the window stays in new state.
        QVERIFY(!m_frm->SaveAction1Execute());
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n明细第 1 行与第 2 行的记录重复.\r\n明细第 2 行与第 1 行的记录重复.\t"));
        QCOMPARE(F::Count("select count(*) from buinvfrm"), 0);
        QCOMPARE(m_frm->State(), int(bsNew));
    }

    // With only the handler chosen, the save lists both missing required fields, supplier and
    // invoice number, in one message.
    void requiredFields()
    {
        TScriptedMessageScope messages;
        m_frm = new TbuInvBillFrm;
        m_frm->NewAction1->trigger();
        m_frm->lkpHandman1->SelectId(1);
        QVERIFY(!m_frm->SaveAction1Execute());
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n必须填写以下项目: 供货方, 发票号码\t"));
    }

private:
    std::unique_ptr<TPayablesFixture> m_fixture;
    QPointer<TbuInvBillFrm> m_frm;
};

QObject *NewInvBillFrmTest()
{
    return new TstInvBillFrm;
}

#include "tst_invbillfrm.moc"
