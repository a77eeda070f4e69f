/*
 * Tests the purchase arrival window TBuyBillFrm against the database that TUiFixture seeds afresh
 * for every test. Each test stores bills with TUiFixture::SaveBill or through the window's own
 * actions. It then checks the window's state, title, enabled commands and line data set, the rows
 * stored in buy and buydl, and the texts a TScriptedMessageScope captured. Scripted answers stand
 * in for the operator. The helpers choose header values in the lookups, set quantities in the line
 * set, and click grid cells so that keys reach the cell editor. cleanup deletes any window m_frm
 * still points to before the database goes.
 */
#include "purchasing/ui/UiFixture.h"
#include "purchasing/ui/UiTestObjects.h"

#include "config/Operator.h"
#include "data/Exceptions.h"
#include "data/RecordSet.h"
#include "grids/ui/BillGrid.h"
#include "masterdata/WareSet.h"
#include "masterdata/ui/Lookups.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyBillSums.h"
#include "purchasing/BuydlSet.h"
#include "purchasing/ui/BuyBillFrm.h"
#include "purchasing/ui/BuyPickerFrm.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "shell/base/Mall.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {
// Loads goods seeded by the fixture; a missing id stops the run.
RWare Ware(int id)
{
    RWare ware;
    if (!TWareSet::GetById(id, ware))
        qFatal("no goods %d", id);
    return ware;
}

// The header a save requires, chosen in the lists.
void FillHeader(TBuyBillFrm &frm)
{
    // Type, supplier, department and buyer, the four required header fields, are each set to id 1.
    frm.lkpType1->SelectId(1);
    frm.lkpClient1->SelectId(1);
    frm.lkpHouse1->SelectId(1);
    frm.lkpBuyman1->SelectId(1);
}

void SetQty(TBuyBillFrm &frm, int recNo, const QVariant &qty)
{
    // recNo counts from 1, as the data set's record numbers do. The line is put into edit mode,
    // changed and posted so the window sees a finished change.
    TDataSet *lines = frm.Lines()->DataSet();
    lines->SetRecNo(recNo);
    lines->Edit();
    frm.Lines()->QtyFld->SetValue(qty);
    lines->Post();
}

// Clicks a line's cell; the bill grid opens its editor there.
QLineEdit *ClickCell(TBuyBillFrm &frm, int row, const TField *field)
{
    // The cell is scrolled into view first so its rectangle lies in the viewport. The returned
    // editor is the line edit that has focus after the click, or null if there is none.
    TBillGrid *grid = frm.DBGrid1;
    const QModelIndex cell = grid->model()->index(row, field->Index());
    grid->scrollTo(cell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

QString Cents(const QVariant &value)
{
    // Formats with two decimals so amounts compare as text: 6 becomes 6.00.
    return QString::number(value.toDouble(), 'f', 2);
}

QStringList EnabledCommands(const TBuyBillFrm &frm)
{
    // Names come out in the fixed order of the action list below, so the data rows list them in
    // that order; SaveAction1, for example, gives Save.
    QStringList names;
    for (QAction *action : {frm.SaveAction1, frm.CancelAction1, frm.NewAction1,
                            frm.FindAction1, frm.PriorAction1, frm.NextAction1,
                            frm.DeleteAction1, frm.CheckAction1, frm.CopyAction1,
                            frm.PrintAction1, frm.AddLineAction1, frm.DeleteLineAction1})
        if (action->isEnabled())
            names.append(action->objectName().chopped(7));      // less "Action1"
    if (frm.btnQuality->isEnabled())
        names.append(QStringLiteral("Quality"));
    return names;
}
} // namespace

class TstBuyBillFrm : public QObject
{
    Q_OBJECT

private slots:
    // A new fixture for each test: a fresh database with operator sa.
    void init() { m_fixture = std::make_unique<TUiFixture>(); }
    void cleanup()
    {
        // The window goes before the database. m_frm is a QPointer, so a window already deleted by
        // closing reads null here.
        delete m_frm;
        m_fixture.reset();
    }

    void stateTable_data()
    {
        // state holds the numeric state values; enabled lists what EnabledCommands reports, and
        // headerEnabled says whether the note edit takes input.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("checkText");
        QTest::addColumn<bool>("headerEnabled");
        const QStringList editing{"Save", "Cancel", "AddLine", "DeleteLine"};
        QTest::newRow("0 新建") << 0 << "采购收货 - 新建" << editing << "审核" << true;
        QTest::newRow("1 修改") << 1 << "采购收货 - 修改" << editing << "审核" << true;
        QTest::newRow("2 浏览")
            << 2 << "采购收货 - 浏览"
            << QStringList{"New", "Find", "Prior", "Next", "Delete", "Check", "Copy", "Print",
                           "AddLine", "DeleteLine"}
            << "审核" << true;
        QTest::newRow("3 关闭") << 3 << "采购收货 - 关闭"
                                << QStringList{"New", "Find", "Prior", "Next"} << "审核"
                                << false;
        QTest::newRow("4 审核") << 4 << "采购收货 - 审核"
                                << QStringList{"New", "Find", "Prior", "Next", "Check", "Copy",
                                               "Print"}
                                << "反审" << false;
    }
    void stateTable()
    {
        QFETCH(int, state);
        // A plain saved bill and an audited one are both stored, so each state has a bill to open.
        const RBuy saved = TUiFixture::SaveBill();
        const RBuy audited = TUiFixture::SaveBill(1, true);
        m_frm = new TBuyBillFrm;
        // Each branch reaches its state the way an operator would: New, an edit to a browsed bill,
        // opening a stored bill, nothing at all for closed, or opening the audited bill.
        switch (state) {
        case bsNew:
            m_frm->NewAction1->trigger();
            break;
        case bsModify:
            QVERIFY(m_frm->OpenBill(saved.Id));
            m_frm->edtNote1->setText(QStringLiteral("改过"));
            break;
        case bsBrowse:
            QVERIFY(m_frm->OpenBill(saved.Id));
            break;
        case bsClosed:
            break;
        case bsAudited:
            QVERIFY(m_frm->OpenBill(audited.Id));
            break;
        }
        QCOMPARE(m_frm->State(), state);
        QTEST(m_frm->windowTitle(), "title");
        QTEST(EnabledCommands(*m_frm), "enabled");
        QTEST(m_frm->CheckAction1->text(), "checkText");
        QTEST(m_frm->edtNote1->isEnabled(), "headerEnabled");
        // The grid refuses editing in the closed and audited states, the ones numbered at or above
        // bsClosed.
        QCOMPARE(m_frm->DBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers,
                 state >= bsClosed);
    }

    // Any change of a shown bill makes it a changed one: header, tax rate, lines.
    void changesOfBrowsedBill_data()
    {
        // change picks which of five edits is made to a browsed three-line bill.
        QTest::addColumn<int>("change");
        QTest::newRow("note") << 0;
        QTest::newRow("supplier") << 1;
        QTest::newRow("tax rate") << 2;
        QTest::newRow("line edit") << 3;
        QTest::newRow("line removed") << 4;
    }
    void changesOfBrowsedBill()
    {
        QFETCH(int, change);
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        m_frm = new TBuyBillFrm;
        QVERIFY(m_frm->OpenBill(saved.Id));
        QCOMPARE(m_frm->State(), int(bsBrowse));
        switch (change) {
        case 0:
            QTest::keyClicks(m_frm->edtNote1, QStringLiteral("x"));
            break;
        case 1:
            m_frm->lkpClient1->SelectId(2);
            break;
        case 2:
            m_frm->edtTaxRate1->setText(QStringLiteral("13"));
            QCOMPARE(m_frm->Lines()->TaxFld->AsInteger(), 13);
            QCOMPARE(m_frm->Lines()->PurePriceFld->AsFloat(), 1.035398230);
            break;
        case 3:
            // The second line's quantity is set to 5.
            SetQty(*m_frm, 2, 5);
            break;
        case 4:
            m_frm->DeleteLineAction1->trigger();
            // One of the three fixture lines is removed.
            QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 2);
            break;
        }
        // Each of the edits turns browse into modify.
        QCOMPARE(m_frm->State(), int(bsModify));
        QCOMPARE(m_frm->windowTitle(), QStringLiteral("采购收货 - 修改"));
    }

    void requiredHeaderFields_data()
    {
        // filled gives the id to select in each lookup, where 0 leaves it empty; missing is the
        // comma-separated captions of the empty ones, in the same order.
        QTest::addColumn<QList<int>>("filled");       // type, supplier, dept, buyer
        QTest::addColumn<QString>("missing");
        QTest::newRow("none") << QList<int>{0, 0, 0, 0} << "类型, 供货, 部门, 采购";
        QTest::newRow("type only") << QList<int>{1, 0, 0, 0} << "供货, 部门, 采购";
        QTest::newRow("buyer missing") << QList<int>{1, 1, 1, 0} << "采购";
        QTest::newRow("dept and type") << QList<int>{0, 1, 0, 1} << "类型, 部门";
    }
    void requiredHeaderFields()
    {
        QFETCH(QList<int>, filled);
        QFETCH(QString, missing);
        TScriptedMessageScope messages;
        m_frm = new TBuyBillFrm;
        m_frm->NewAction1->trigger();
        m_frm->lkpType1->SelectId(filled[0]);
        m_frm->lkpClient1->SelectId(filled[1]);
        m_frm->lkpHouse1->SelectId(filled[2]);
        m_frm->lkpBuyman1->SelectId(filled[3]);
        // The bill gets a line with a quantity, so only the header can fail.
        m_frm->AddWare(Ware(1));
        SetQty(*m_frm, 1, 2);

        m_frm->SaveAction1->trigger();
        // A single message lists all missing fields at once.
        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n必须填写以下项目: %1\t").arg(missing));
        QCOMPARE(TUiFixture::Count("select count(*) from buy"), 0);
        QCOMPARE(m_frm->State(), int(bsNew));
        // The captions of the missing ones are red, the others not.
        const QStringList captions{"类型", "供货", "部门", "采购"};
        // Captions are matched by their text, and labels with other text are skipped.
        for (QLabel *label : m_frm->findChildren<QLabel *>()) {
            const int i = captions.indexOf(label->text());
            if (i < 0)
                continue;
            const bool red = label->palette().color(QPalette::WindowText) == QColor(Qt::red);
            QCOMPARE(red, filled[i] == 0);
        }
    }

    void linesWithoutQuantity()
    {
        TScriptedMessageScope messages;
        m_frm = new TBuyBillFrm;
        m_frm->NewAction1->trigger();
        FillHeader(*m_frm);
        for (int ware = 1; ware <= 4; ++ware)
            m_frm->AddWare(Ware(ware));
        SetQty(*m_frm, 1, 3);
        SetQty(*m_frm, 3, 1);
        m_frm->SaveAction1->trigger();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n明细表第 2, 4 数量不能为空\t"));
        QCOMPARE(TUiFixture::Count("select count(*) from buy"), 0);
        QCOMPARE(m_frm->State(), int(bsNew));
        // A refused save keeps all four lines.
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 4);
    }

    // A new bill: the goods lines with their attributes, the save, then 删除 and 审核.
    void firstSave()
    {
        TScriptedMessageScope messages;
        m_frm = new TBuyBillFrm;
        m_frm->show();
        m_frm->NewAction1->trigger();
        FillHeader(*m_frm);
        m_frm->edtTaxRate1->setText(QStringLiteral("17"));
        m_frm->AddWare(Ware(1));
        // The line carries the goods attributes under their labels; the cursor is on Qty.
        TBuydlSet *lines = m_frm->Lines();
        // WareSFld positions 0, 1, 3 and 11 carry the code, name, part number and unit seeded for
        // ware 1.
        QCOMPARE(lines->WareSFld[0]->AsString(), QStringLiteral("W001"));
        QCOMPARE(lines->WareSFld[1]->AsString(), QStringLiteral("螺丝M3"));
        QCOMPARE(lines->WareSFld[3]->AsString(), QStringLiteral("M3x10"));
        QCOMPARE(lines->WareSFld[11]->AsString(), QStringLiteral("个"));
        QCOMPARE(m_frm->DBGrid1->currentIndex().column(), lines->QtyFld->Index());
        SetQty(*m_frm, 1, 4);
        lines->DataSet()->Edit();
        lines->PriceFld->SetValue(11.7);
        lines->DataSet()->Post();

        // Quantity 4 at price 11.7 gives the stored total 4 × 11.7 = 46.8.
        QVERIFY(m_frm->SaveAction1Execute());
        QVERIFY2(messages->Messages.isEmpty(), qPrintable(messages->LastText()));
        QCOMPARE(m_frm->State(), int(bsBrowse));
        QVERIFY(m_frm->DeleteAction1->isEnabled());
        QVERIFY(m_frm->CheckAction1->isEnabled());
        RBuy saved;
        QVERIFY(TBuyBill2::Load(m_frm->Current().Id, saved));
        QCOMPARE(saved.TaxRate, 17);
        QCOMPARE(saved.TotalFund.toDouble(), 46.8);
        QCOMPARE(saved.Lines.size(), 1);
        QCOMPARE(saved.Billman, QStringLiteral("sa"));
        // The code and the line keys are shown at once, so a second save updates the line.
        QCOMPARE(m_frm->LblCode1->text(), QStringLiteral("NO. ") + saved.Code);
        QCOMPARE(lines->dlIdFld->AsInteger(), saved.Lines[0].dlId);
        // A second save with quantity 5 updates the same stored line, which the test checks by its
        // dlId.
        SetQty(*m_frm, 1, 5);
        QVERIFY(m_frm->SaveAction1Execute());
        QVERIFY(TBuyBill2::Load(saved.Id, saved));
        QCOMPARE(saved.Lines[0].dlId, lines->dlIdFld->AsInteger());
        QCOMPARE(saved.Lines[0].Qty.toDouble(), 5.0);
    }

    void cancel_data()
    {
        // fromSaved says whether a saved bill was browsed before New; state is where the confirmed
        // cancel lands.
        QTest::addColumn<bool>("fromSaved");
        QTest::addColumn<int>("state");
        QTest::newRow("new after a saved bill") << true << int(bsBrowse);
        QTest::newRow("new without a saved bill") << false << int(bsClosed);
    }
    void cancel()
    {
        QFETCH(bool, fromSaved);
        QFETCH(int, state);
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        m_frm = new TBuyBillFrm;
        if (fromSaved)
            QVERIFY(m_frm->OpenBill(saved.Id));
        m_frm->NewAction1->trigger();
        FillHeader(*m_frm);
        m_frm->AddWare(Ware(4));

        // The first Cancel is answered no and changes nothing. The second is taken as confirmed,
        // as the state it reaches shows.
        messages->Answers = {false};
        m_frm->CancelAction1->trigger();
        QCOMPARE(m_frm->State(), int(bsNew));
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 1);
        m_frm->CancelAction1->trigger();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n确定要取消所做的修改吗?\t\t"));
        QCOMPARE(m_frm->State(), state);
        // Back on the saved bill, its three fixture lines, its code and department 1 return;
        // without a saved bill the window is left closed and empty.
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), fromSaved ? 3 : 0);
        QCOMPARE(m_frm->LblCode1->text(),
                 QStringLiteral("NO. ") + (fromSaved ? saved.Code : QString()));
        QCOMPARE(m_frm->lkpHouse1->SelectedId(), fromSaved ? 1 : 0);
    }

    void copyKeepsLinesAsNewBill()
    {
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        m_frm = new TBuyBillFrm;
        QVERIFY(m_frm->OpenBill(saved.Id));
        // Copy turns the shown bill into a new, unsaved bill with no code.
        m_frm->CopyAction1->trigger();
        QCOMPARE(m_frm->State(), int(bsNew));
        QCOMPARE(m_frm->LblCode1->text(), QStringLiteral("NO. "));
        QVERIFY(m_frm->SaveAction1Execute());
        // Saving the copy adds a second bill and three more lines, for 2 bills and 6 lines.
        QCOMPARE(TUiFixture::Count("select count(*) from buy"), 2);
        QCOMPARE(TUiFixture::Count("select count(*) from buydl"), 6);
        QVERIFY(m_frm->Current().Id != saved.Id);
    }

    void deleteByAuthorOnly_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bills");
        QTest::addColumn<int>("state");
        // login is the operator who opens the bill, which the fixture saved as sa; confirm answers
        // the delete question; bills and state are what is expected afterwards.
        QTest::newRow("other operator")
            << "li" << true << "\r\n对不起, 您不是该单据的编制人,不允许删除.\t" << 1
            << int(bsBrowse);
        QTest::newRow("author, cancelled") << "sa" << false << "" << 1 << int(bsBrowse);
        QTest::newRow("author") << "sa" << true << "" << 0 << int(bsClosed);
    }
    void deleteByAuthorOnly()
    {
        QFETCH(QString, login);
        QFETCH(bool, confirm);
        QFETCH(QString, message);
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        TUiFixture::LoginAs(login);
        m_frm = new TBuyBillFrm;
        QVERIFY(m_frm->OpenBill(saved.Id));
        messages->Answers = {confirm};
        m_frm->DeleteAction1->trigger();
        // When no refusal is expected, the first message is the delete question naming the bill's
        // code.
        if (message.isEmpty())
            QCOMPARE(messages->Messages.first().text,
                     QStringLiteral("\r\n您确定要删除该单据%1吗?\t\t").arg(saved.Code));
        else
            QCOMPARE(messages->LastText(), message);
        QTEST(TUiFixture::Count("select count(*) from buy"), "bills");
        QTEST(m_frm->State(), "state");
    }

    void deleteRefusedWhileInvoiced()
    {
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        // An invoice line that refers to the bill's second line makes the bill referenced.
        TheDatabase().ExecSQL("insert into buinvfrm(Id, Code) values(1, 'IV26030001')");
        TheDatabase().ExecSQL(QStringLiteral("insert into buinvfrmdl(dlId, MastId, BuydlId) "
                                             "values(1, 1, %1)").arg(saved.Lines[1].dlId));
        m_frm = new TBuyBillFrm;
        QVERIFY(m_frm->OpenBill(saved.Id));
        m_frm->DeleteAction1->trigger();
        QVERIFY(messages->LastText().contains(QStringLiteral("发票单IV26030001")));
        QCOMPARE(TUiFixture::Count("select count(*) from buy"), 1);
        // The invoiced line cannot leave the grid either.
        m_frm->Lines()->DataSet()->SetRecNo(2);
        m_frm->DeleteLineAction1->trigger();
        QVERIFY(messages->LastText().contains(QStringLiteral("发票单IV26030001已引用此记录")));
        // Three lines and browse remain, because the removal was refused.
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 3);
        QCOMPARE(m_frm->State(), int(bsBrowse));
    }

    void audit()
    {
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        TUiFixture::LoginAs(QStringLiteral("li"));
        m_frm = new TBuyBillFrm;
        // The other operator is not the author and, at first, holds no rights.
        QVERIFY(m_frm->OpenBill(saved.Id));
        // Without right 1017: the rights message, then a silent stop.
        QVERIFY_THROWS_EXCEPTION(EAbort, m_frm->CheckAction1Execute());
        QVERIFY(messages->LastText().contains(QStringLiteral("1017")));
        QCOMPARE(m_frm->State(), int(bsBrowse));
        // Nothing was audited: CheckTime is still null.
        QCOMPARE(TUiFixture::Count("select count(*) from buy where CheckTime is null"), 1);

        TUiFixture::LoginAs(QStringLiteral("li"), QStringLiteral(",1017,"));
        // With right 1017 the same call audits, and the stored bill gets a CheckTime.
        m_frm->CheckAction1Execute();
        QCOMPARE(m_frm->State(), int(bsAudited));
        QCOMPARE(m_frm->CheckAction1->text(), QStringLiteral("反审"));
        QCOMPARE(TUiFixture::Count("select count(*) from buy where CheckTime is null"), 0);
        // A picked goods item does not reach an audited bill.
        m_frm->AddWare(Ware(4));
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 3);

        // A second call on the audited bill un-audits it and clears CheckTime.
        m_frm->CheckAction1Execute();
        QCOMPARE(m_frm->State(), int(bsBrowse));
        QCOMPARE(TUiFixture::Count("select count(*) from buy where CheckTime is null"), 1);

        // Audited meanwhile at another workstation: the arrival says the audit failed.
        TheDatabase().ExecSQL("update buy set Checkman='wang', CheckTime='2026-03-04 08:09:10'");
        // The window still shows the bill as browsed, so the action tries to audit a bill the
        // database already holds as audited.
        m_frm->CheckAction1->trigger();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n主表审核失败\t"));
        QCOMPARE(m_frm->State(), int(bsBrowse));
    }

    void closingWithChanges_data()
    {
        // answer is the choice given to the save-on-close question; note is what the stored bill
        // holds afterwards, where 到货 is SaveBill's note.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("note");
        QTest::newRow("yes saves") << int(TAnswer::Yes) << true << "改过";
        QTest::newRow("no discards") << int(TAnswer::No) << true << "到货";
        QTest::newRow("cancel stays") << int(TAnswer::Cancel) << false << "到货";
    }
    void closingWithChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        m_frm = new TBuyBillFrm;
        m_frm->show();
        QVERIFY(m_frm->OpenBill(saved.Id));
        m_frm->edtNote1->setText(QStringLiteral("改过"));
        messages->Choices = {TAnswer(answer)};
        // The note edit made the bill changed, so closing asks whether to save.
        m_frm->close();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n单据已修改,是否保存?\t\t"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Yes and No close and delete the window; Cancel keeps it.
        QCOMPARE(m_frm.isNull(), closed);
        RBuy stored;
        QVERIFY(TBuyBill2::Load(saved.Id, stored));
        QTEST(stored.Note, "note");
    }

    void closingUnchangedAsksNothing()
    {
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        m_frm = new TBuyBillFrm;
        m_frm->show();
        QVERIFY(m_frm->OpenBill(saved.Id));
        // An unchanged bill closes on Exit without any question.
        m_frm->ExitAction1->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_frm.isNull());
        QVERIFY(messages->Messages.isEmpty());
    }

    // 上一单 and 下一单 walk the rows of the last find, then go on by key.
    void priorNextThroughFinderList()
    {
        TScriptedMessageScope messages;
        // Suppliers alternate 1, 2, 1, 2, so a finder list of supplier 1 leaves out other.
        const RBuy first = TUiFixture::SaveBill(1);
        const RBuy other = TUiFixture::SaveBill(2);
        const RBuy third = TUiFixture::SaveBill(1);
        const RBuy fourth = TUiFixture::SaveBill(2);
        m_frm = new TBuyBillFrm;
        TBuyBillSums *list = m_frm->FinderSums();
        // The finder list holds supplier 1's bills sorted by Id, with its cursor on the first row.
        list->Where()->SupplierIdFld->SetValue(1);
        list->Query();
        list->DataSet()->SetSortText(QStringLiteral("Id"));
        list->DataSet()->First();
        QVERIFY(m_frm->OpenBill(first.Id));

        // Triggers a navigation action and returns the id shown afterwards.
        const auto step = [this](QAction *action) {
            action->trigger();
            return m_frm->Current().Id;
        };
        QCOMPARE(step(m_frm->NextAction1), third.Id);       // the list skips the other one
        QCOMPARE(step(m_frm->NextAction1), fourth.Id);      // past its end: by key
        QCOMPARE(step(m_frm->NextAction1), fourth.Id);      // no later bill: nothing
        QCOMPARE(step(m_frm->PriorAction1), first.Id);      // the list's row before
        QCOMPARE(step(m_frm->PriorAction1), first.Id);      // before its first row: by key
        Q_UNUSED(other);
        QVERIFY(messages->Messages.isEmpty());
    }

    // The clerk's keys through the lines: a refused value leaves the editor usable, Down
    // posts the line, Enter walks the editable cells and past the last one asks for goods.
    void keyboardThroughTheLines()
    {
        TScriptedMessageScope messages;
        m_frm = new TBuyBillFrm;
        // The window is real and exposed because the test drives the grid with the mouse and keys.
        m_frm->resize(1000, 600);
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm));
        m_frm->NewAction1->trigger();
        FillHeader(*m_frm);
        m_frm->AddWare(Ware(1));
        m_frm->AddWare(Ware(2));
        TBuydlSet *lines = m_frm->Lines();
        QLineEdit *editor = ClickCell(*m_frm, 0, lines->QtyFld);
        QVERIFY(editor);
        // Letters are refused without a message.
        QTest::keyClicks(editor, "abc");
        QCOMPARE(editor->text(), QString());
        QVERIFY(messages->Messages.isEmpty());
        // Six of the twenty digits fit within the limit and the other fourteen are refused, each
        // with the range message: 20 − 6 = 14.
        QTest::keyClicks(editor, "99999999999999999999");
        QCOMPARE(editor->text(), QStringLiteral("999999"));
        QCOMPARE(messages->Messages.size(), 14);
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n数量只能是 -1000000 到 1000000 之间的数\t"));
        QCOMPARE(QApplication::focusWidget(), editor);

        // Down posts the first line with 999999 and moves to record 2, which is grid row 1.
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(lines->DataSet()->RecNo(), 2);
        QCOMPARE(m_frm->DBGrid1->currentIndex().row(), 1);
        QCOMPARE(lines->DataSet()->ValueAt(0, lines->QtyFld->Index()).toDouble(), 999999.0);
        QTest::keyClicks(QApplication::focusWidget(), "3");
        // Return moves from quantity to price, and then on to the line note, the next editable
        // cells.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_frm->DBGrid1->currentIndex().column(), lines->PriceFld->Index());
        QTest::keyClicks(QApplication::focusWidget(), "2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_frm->DBGrid1->currentIndex().column(), lines->dlNoteFld->Index());
        // Quantity 3 at price 2 gives the second line an amount of 6.
        QCOMPARE(lines->DataSet()->ValueAt(1, lines->FundFld->Index()).toDouble(), 6.0);
        QVERIFY(!m_frm->Picker());
        // Return on the last editable cell opens the goods picker.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(m_frm->Picker());
        QVERIFY(m_frm->Picker()->isVisible());

        QVERIFY(m_frm->SaveAction1Execute());
        RBuy saved;
        QVERIFY(TBuyBill2::Load(m_frm->Current().Id, saved));
        QCOMPARE(saved.Lines.size(), 2);
        QCOMPARE(saved.Lines[0].Qty.toDouble(), 999999.0);
        QCOMPARE(saved.Lines[1].Qty.toDouble(), 3.0);
        // The first line has no price, so the total is the second line's 6.00.
        QCOMPARE(Cents(saved.TotalFund), QStringLiteral("6.00"));
    }

    // The tax rate takes 0 to 100; quantities and prices a million at most, where a line's
    // amount and the bill's total keep their cents.
    void numberLimits()
    {
        TScriptedMessageScope messages;
        m_frm = new TBuyBillFrm;
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm));
        m_frm->NewAction1->trigger();
        FillHeader(*m_frm);
        m_frm->edtTaxRate1->selectAll();
        // Typing stops at 99 because a third digit would exceed 100, and the range message is
        // shown.
        QTest::keyClicks(m_frm->edtTaxRate1, "99999999999");
        QCOMPARE(m_frm->edtTaxRate1->text(), QStringLiteral("99"));
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n含税(%)只能是 0 到 100 之间的数\t"));
        // A negative rate is refused, leaving 99.
        m_frm->edtTaxRate1->insert(QStringLiteral("-1"));
        QCOMPARE(m_frm->edtTaxRate1->text(), QStringLiteral("99"));
        m_frm->edtTaxRate1->setText(QStringLiteral("10"));
        // 10 followed by 0 gives 100, the upper limit, which is accepted.
        QTest::keyClicks(m_frm->edtTaxRate1, "0");
        QCOMPARE(m_frm->edtTaxRate1->text(), QStringLiteral("100"));

        m_frm->AddWare(Ware(1));
        m_frm->AddWare(Ware(2));
        TBuydlSet *lines = m_frm->Lines();
        QLineEdit *price = ClickCell(*m_frm, 0, lines->PriceFld);
        QVERIFY(price);
        QTest::keyClicks(price, "-1000001");
        QCOMPARE(price->text(), QStringLiteral("100000"));
        // setText puts in the largest price without typing, and Return commits it.
        price->setText(QStringLiteral("1000000"));
        QTest::keyClick(price, Qt::Key_Return);
        QLineEdit *qty = ClickCell(*m_frm, 0, lines->QtyFld);
        QTest::keyClicks(qty, "1000000");
        QTest::keyClick(qty, Qt::Key_Down);
        // The amount without tax shows as an amount, not as 1e+12 (a line added after the
        // rate was typed carries no tax until the rate changes).
        lines->DataSet()->SetRecNo(1);
        QCOMPARE(lines->PureFundFld->DisplayText(), QStringLiteral("1000000000000.00"));
        SetQty(*m_frm, 2, 1);
        lines->DataSet()->Edit();
        lines->PriceFld->SetValue(0.01);
        lines->DataSet()->Post();
        QVERIFY(m_frm->SaveAction1Execute());
        RBuy saved;
        QVERIFY(TBuyBill2::Load(m_frm->Current().Id, saved));
        QCOMPARE(saved.TaxRate, 100);
        QCOMPARE(Cents(saved.Lines[0].Fund), QStringLiteral("1000000000000.00"));
        QCOMPARE(Cents(saved.TotalFund), QStringLiteral("1000000000000.01"));
        // The exact comparison shows the total keeps its cent at this size.
        QVERIFY(saved.TotalFund.toDouble() == 1000000000000.01);
    }

    // Before saving: a bill needs lines, and a negative quantity on an arrival (not on a
    // return) is asked about.
    void lineChecksBeforeSave_data()
    {
        // type is the bill type id chosen, 1 for an arrival and 2 for a return in these rows;
        // answer replies to any question; bills is the number of bills stored, and also whether
        // the window reaches browse.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("qty");          // typed into the first line; empty: none
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("bills");
        const QString negative = QStringLiteral(
            "\r\n明细表第 1 行的数量是负数, 而类型\"采购收货\"按正数计算.\n"
            "退货请选择退货的类型. 确定要按负数保存吗?");
        QTest::newRow("no lines") << 1 << "" << true
                                  << "\r\n明细不能为空,至少需要添加一条记录\t" << 0;
        QTest::newRow("negative arrival, no") << 1 << "-5" << false << negative << 0;
        QTest::newRow("negative arrival, yes") << 1 << "-5" << true << negative << 1;
        QTest::newRow("negative return") << 2 << "-5" << true << "" << 1;
        QTest::newRow("positive arrival") << 1 << "5" << true << "" << 1;
    }
    void lineChecksBeforeSave()
    {
        QFETCH(int, type);
        QFETCH(QString, qty);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        TScriptedMessageScope messages;
        messages->Answers = {answer};
        m_frm = new TBuyBillFrm;
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm));
        m_frm->NewAction1->trigger();
        FillHeader(*m_frm);
        // Overrides the type that FillHeader set.
        m_frm->lkpType1->SelectId(type);
        if (!qty.isEmpty()) {
            m_frm->AddWare(Ware(1));
            // The quantity is typed into the cell editor and committed with Return.
            QTest::keyClicks(ClickCell(*m_frm, 0, m_frm->Lines()->QtyFld), qty);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        m_frm->SaveAction1->trigger();
        QCOMPARE(messages->LastText(), message);
        QTEST(TUiFixture::Count("select count(*) from buy"), "bills");
        // A saved bill is browsed and an unsaved one is not, so the bills column serves for both
        // checks.
        QTEST(m_frm->State() == bsBrowse ? 1 : 0, "bills");
    }

    // Escape takes back a cell edit; it never closes the bill window.
    void escapeCancelsAnEditNotTheWindow()
    {
        TScriptedMessageScope messages;
        const RBuy saved = TUiFixture::SaveBill();
        m_frm = new TBuyBillFrm;
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm));
        QVERIFY(m_frm->OpenBill(saved.Id));
        TBuydlSet *lines = m_frm->Lines();
        // Row 1 holds the fixture's second line, with quantity 20.
        QLineEdit *editor = ClickCell(*m_frm, 1, lines->QtyFld);
        QVERIFY(editor);
        QTest::keyClicks(editor, "55");
        // The first Escape takes back the typed 55.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(lines->DataSet()->ValueAt(1, lines->QtyFld->Index()).toDouble(), 20.0);
        // The further Escapes, on the grid and on the note edit, must leave the window open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(m_frm->edtNote1, Qt::Key_Escape);
        // Runs any pending deletion, so that a close would show up as a null m_frm.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_frm);
        QVERIFY(m_frm->isVisible());
        QVERIFY(messages->Messages.isEmpty());
    }

    void addLinesNeedsDepartment()
    {
        TScriptedMessageScope messages;
        m_frm = new TBuyBillFrm;
        m_frm->show();
        m_frm->NewAction1->trigger();
        // Without a department the add is refused with a message and no picker opens.
        m_frm->btnAddLine->click();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请先选择部门.\t"));
        QVERIFY(!m_frm->Picker());
        // lkpHouse1 is the department lookup, as the message and the required-field captions show.
        m_frm->lkpHouse1->SelectId(1);
        QTest::keyClick(m_frm->DBGrid1, Qt::Key_Insert);     // the grid's insert request
        QVERIFY(m_frm->Picker());
        QVERIFY(m_frm->Picker()->isVisible());
        // Opening the picker adds no line by itself.
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 0);
    }

    void openedByKind_data()
    {
        // bills is how many bills SaveBill stores first; id is passed to OpenBill, and loaded is
        // its result.
        QTest::addColumn<int>("bills");
        QTest::addColumn<int>("id");           // -1: the latest
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("latest") << 2 << -1 << true << int(bsBrowse) << "";
        QTest::newRow("empty table") << 0 << -1 << false << int(bsClosed) << "";
        QTest::newRow("given bill") << 2 << 1 << true << int(bsBrowse) << "";
        QTest::newRow("gone bill") << 2 << 9 << false << int(bsClosed)
                                   << "\r\n对不起,找不到单据(9),请刷新检查.\t";
    }
    void openedByKind()
    {
        QFETCH(int, bills);
        QFETCH(int, id);
        QFETCH(QString, message);
        TScriptedMessageScope messages;
        for (int i = 0; i < bills; ++i)
            TUiFixture::SaveBill();
        // The launcher knows the arrival kind only after the purchasing windows are registered.
        Tmall mall;
        RegisterPurchasingWindows(mall);
        QVERIFY(mall.HasBill(bkBuy));
        // An id of -1 asks for the latest bill. An unknown id shows the not-found message and
        // leaves the window shown with no bill.
        QTEST(mall.OpenBill(bkBuy, nullptr, id), "loaded");
        m_frm = qobject_cast<TBuyBillFrm *>(mall.LastOpened());
        QVERIFY(m_frm);
        QVERIFY(m_frm->isVisible());
        QTEST(m_frm->State(), "state");
        // The expected latest id equals the number of bills stored.
        if (bills > 0 && id < 0)
            QCOMPARE(m_frm->Current().Id, bills);
        QCOMPARE(messages->LastText(), message);
    }

    // A bill built from an upstream document reaches the window through the launcher's
    // second door: shown unsaved below the window that made it, saved only by 保存.
    void preparedBillOpensUnsaved()
    {
        TScriptedMessageScope messages;
        Tmall mall;
        RegisterPurchasingWindows(mall);
        QWidget maker;
        // The maker window sits at a known place so the prepared bill can be placed below it.
        maker.setGeometry(120, 90, 400, 300);
        maker.show();
        RBuy prepared = TBuyBill2::NewBill();
        prepared.SupplierId = 2;
        prepared.DeptId = 1;
        prepared.BuymanId = 1;
        prepared.Note = QStringLiteral("由订单生成");
        // Two lines: ware 3 with quantity 6 and ware 4 with quantity 1, both at 2.5.
        for (const auto &[ware, qty] : {std::pair{3, 6}, std::pair{4, 1}}) {
            RBuydl line;
            line.WareId = ware;
            line.Qty = qty;
            line.Price = 2.5;
            prepared.Lines.append(line);
        }
        // This overload takes the prepared bill instead of an id.
        m_frm = qobject_cast<TBuyBillFrm *>(mall.OpenBill<bkBuy>(&maker, prepared));
        QVERIFY(m_frm);
        QCOMPARE(mall.LastOpened(), m_frm.data());
        QVERIFY(m_frm->isVisible());
        QCOMPARE(m_frm->State(), int(bsNew));
        // Below the maker, moved left only as far as the screen makes it.
        const QPoint below = maker.frameGeometry().topLeft() + QPoint(30, 30);
        // The window is offset 30, 30 from the maker's frame. Only x may be smaller, and then the
        // window must end within the screen's available area.
        QCOMPARE(m_frm->pos().y(), below.y());
        QVERIFY(m_frm->pos().x() == below.x()
                || (m_frm->pos().x() < below.x()
                    && m_frm->frameGeometry().right()
                           <= m_frm->screen()->availableGeometry().right()));
        QCOMPARE(m_frm->lkpClient1->SelectedId(), 2);
        QCOMPARE(m_frm->Lines()->DataSet()->RecordCount(), 2);
        // Showing the prepared bill stores nothing.
        QCOMPARE(TUiFixture::Count(QStringLiteral("select count(*) from buy")), 0);
        QVERIFY(m_frm->SaveAction1Execute());
        RBuy saved;
        QVERIFY(TBuyBill2::Load(m_frm->Current().Id, saved));
        QCOMPARE(saved.SupplierId, 2);
        QCOMPARE(saved.Note, QStringLiteral("由订单生成"));
        QCOMPARE(saved.Lines.size(), 2);
        QCOMPARE(saved.Lines[0].Qty.toDouble(), 6.0);
        // The window is deleted here, so m_frm reads null and cleanup deletes nothing.
        delete m_frm;
    }

private:
    std::unique_ptr<TUiFixture> m_fixture;
    QPointer<TBuyBillFrm> m_frm;
};

// Returns a new test object on each call.
QObject *NewBuyBillFrmTest()
{
    return new TstBuyBillFrm;
}

#include "tst_buybillfrm.moc"
