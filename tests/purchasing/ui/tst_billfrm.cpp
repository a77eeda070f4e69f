/*
 * Tests the bill window skeleton TBillFrm through TMemoBillFrm, a minimal kind that keeps memos in
 * a QMap owned by the test instead of the database. The skeleton drives the kind through its
 * overrides: LoadCurrent and the Show methods fill the screen, SaveCurrent and CheckCurrent write
 * back to the map, and PriorIdOfCurrent, NextIdOfCurrent and NeighbourId pick the bill to step to.
 * Each test builds a store, opens or creates a memo through the skeleton's actions, then checks
 * the state, title, enabled actions and the texts a TScriptedMessageScope captured. Tests copy
 * MemoDecl and change single fields of the TBillKindDecl to show how a kind's declaration changes
 * the skeleton.
 */
#include "purchasing/ui/UiTestObjects.h"
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/Exceptions.h"
#include "data/KsClientDataSet.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/ksComboBox.h"
#include "grids/ui/ksEdit.h"
#include "grids/ui/ksPopupMenu.h"
#include "purchasing/ui/BillFrm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <optional>

namespace {
// A kind without goods, copy or audit right: bills kept in a map, one header field, one
// line column, one extra button for audited bills. It declares only what differs.
struct RMemo
{
    // An Id of 0 marks a memo never saved; SaveCurrent assigns the next key to it.
    int Id = 0;
    QString Code;
    QString Billman;
    bool Audited = false;
    QString Title;
    QString Way;            // typed or chosen in an editable list, as an order's 付款方式
    QStringList Lines;
};

// A new memo starts unsaved, with the logged-in operator as its author, which the skeleton reads
// back through CurrentBillman.
RMemo NewMemo()
{
    RMemo memo;
    memo.Billman = TheOperator().LoginId;
    return memo;
}

class TMemoLines : public TKsClientDataSet
{
public:
    // SaveCurrent reads column 0 of this set as the line text. The same class also serves as
    // m_list, the list handed to NeighbourInList, which uses the Id field.
    TMemoLines()
    {
        TextFld = AddFieldDef<TWideStringField>(QStringLiteral("Text"), 30, true,
                                                QStringLiteral("内容"));
        IdFld = AddField<TIntegerField>(QStringLiteral("Id"), false);
        CreateDataSet();
    }
    TField *TextFld;
    TField *IdFld;
};

TBillKindDecl MemoDecl()
{
    // Layout id 9001 is what kindDeclaresWhatDiffers expects the grid to report as LayoutId. Tests
    // copy this declaration and change single fields to vary the kind.
    return {QStringLiteral("MemoBillFrm"), QStringLiteral("备忘单"), 9001, false};
}

class TMemoBillFrm : public TBillFrm
{
public:
    explicit TMemoBillFrm(QMap<int, RMemo> &store, const TBillKindDecl &decl = MemoDecl())
        : TBillFrm(nullptr, decl), m_store(store)
    {
        edtTitle = new TksEdit(this);
        // The predicate decides whether 标题 counts as filled; when it fails, the save lists 标题 in
        // the required-items message.
        AddRequired(AddHeaderField(0, 0, QStringLiteral("标题"), edtTitle), edtTitle,
                    [this] { return !edtTitle->text().isEmpty(); });
        cmbWay = new TksComboBox(this);
        cmbWay->setEditable(true);
        cmbWay->addItems({QStringLiteral("现金"), QStringLiteral("转账")});
        AddHeaderField(0, 1, QStringLiteral("方式"), cmbWay);
        SetLineSet(m_lines.DataSet());
        // The send button is enabled only while the bill is audited, and clicking it only counts
        // up Sent.
        btnSend = AddSideButton(QStringLiteral("发送"), InStates({bsAudited}),
                                [this] { ++Sent; });
        // The window starts with no bill, titled 备忘单 - 关闭.
        ShowClosed();
    }

    TksEdit *edtTitle;
    TksComboBox *cmbWay;
    QPushButton *btnSend;
    int Sent = 0;
    RMemo Current;
    bool FailSave = false;              // the save raises, as a lost connection does
    QList<int> List;                    // ids of a list that 上一单/下一单 walk (payments)
    std::optional<QString> RefuseAudit;   // the audit fails, with this text (empty: none)

protected:
    // An unknown id returns false and leaves Current unchanged.
    bool LoadCurrent(int id) override
    {
        if (!m_store.contains(id))
            return false;
        Current = m_store[id];
        return true;
    }
    // Lines are rebuilt from scratch: the line set is emptied, then one record is appended and
    // posted for each text.
    void Display(const RMemo &memo)
    {
        ShowCode(memo.Code);
        edtTitle->setText(memo.Title);
        cmbWay->setEditText(memo.Way);
        m_lines.DataSet()->EmptyDataSet();
        for (const QString &line : memo.Lines) {
            m_lines.DataSet()->Append();
            m_lines.TextFld->SetValue(line);
            m_lines.DataSet()->Post();
        }
    }
    void ShowCurrent() override { Display(Current); }
    void ShowNew() override { Display(NewMemo()); }
    void ShowCopy() override {}
    // Resets Current so that CurrentId reads 0 once no bill is shown, as after a delete.
    void ShowEmpty() override
    {
        Current = RMemo();
        Display(Current);
    }
    int CurrentId() const override { return Current.Id; }
    bool CurrentAudited() const override { return Current.Audited; }
    QString CurrentBillman() const override { return Current.Billman; }
    QString CurrentCode() const override { return Current.Code; }
    // With fresh set, the memo is built new from the screen even if Current holds a saved one;
    // otherwise the shown memo keeps its Id and code. A new key is the highest stored key plus
    // one, or 1 in an empty map. Its code is MM with the id zero-padded to four digits, so id 12
    // gives MM0012.
    bool SaveCurrent(bool fresh) override
    {
        // Throws before the map is touched, so a failed save leaves the store and Current as they
        // were.
        if (FailSave)
            throw EDatabaseError(QStringLiteral("server closed the connection unexpectedly"));
        RMemo memo = fresh ? NewMemo() : Current;
        memo.Title = edtTitle->text();
        memo.Way = cmbWay->currentText();
        memo.Lines.clear();
        for (int pos = 0; pos < m_lines.DataSet()->RecordCount(); ++pos)
            memo.Lines.append(m_lines.DataSet()->ValueAt(pos, 0).toString());
        if (memo.Id == 0) {
            memo.Id = m_store.isEmpty() ? 1 : m_store.lastKey() + 1;
            memo.Code = QStringLiteral("MM%1").arg(memo.Id, 4, 10, QLatin1Char('0'));
        }
        m_store[memo.Id] = memo;
        Current = memo;
        return true;
    }
    bool CheckDeleteCurrent(QString &) override { return true; }
    // Reports success only when exactly one entry was removed.
    bool DeleteCurrent(QString &) override { return m_store.remove(Current.Id) == 1; }
    // The same call audits and un-audits: it flips Audited and writes the memo back. Once
    // RefuseAudit holds a value, the call fails with that text instead, even when the text is
    // empty.
    bool CheckCurrent(QString &error) override
    {
        if (RefuseAudit) {
            error = *RefuseAudit;
            return false;
        }
        Current.Audited = !Current.Audited;
        m_store[Current.Id] = Current;
        return true;
    }
    // lowerBound finds the first key not below the current id, and the key before it is the prior
    // bill, or 0 at the start. With keys 1, 2, 3 and current 2 this returns 1; with current 1 it
    // returns 0.
    int PriorIdOfCurrent() const override
    {
        auto it = m_store.lowerBound(Current.Id);
        return it == m_store.cbegin() ? 0 : std::prev(it).key();
    }
    // upperBound finds the first key above the current id, or 0 when there is none: keys 1, 2, 3
    // with current 2 give 3.
    int NextIdOfCurrent() const override
    {
        auto it = m_store.upperBound(Current.Id);
        return it == m_store.cend() ? 0 : it.key();
    }
    // Without a List the skeleton's own rule applies. Otherwise m_list is refilled from List on
    // every call and passed to NeighbourInList. A result of 0 or less falls back to key order, so
    // with List {1, 4} and current 2, forward gives 3.
    int NeighbourId(bool forward) override
    {
        if (List.isEmpty())
            return TBillFrm::NeighbourId(forward);
        m_list.DataSet()->EmptyDataSet();
        for (int id : List) {
            m_list.DataSet()->Append();
            m_list.TextFld->SetValue(QString::number(id));
            m_list.IdFld->SetValue(id);
            m_list.DataSet()->Post();
        }
        const int id = NeighbourInList(m_list.DataSet(), forward);
        return id > 0 ? id : forward ? NextIdOfCurrent() : PriorIdOfCurrent();
    }
    void PrintCurrent() override {}
    bool RunFinder() override { return false; }
    TDataSet *FinderList() const override { return nullptr; }
    // Adds a fixed line instead of opening a picker, so one click adds a line.
    void AddLines() override
    {
        m_lines.DataSet()->Append();
        m_lines.TextFld->SetValue(QStringLiteral("新的一行"));
        m_lines.DataSet()->Post();
    }

private:
    // A reference: the test owns the map and inspects it after the window acts.
    QMap<int, RMemo> &m_store;
    TMemoLines m_lines;
    TMemoLines m_list;
};
} // namespace

// The skeleton with a kind of its own: nothing of the arrival is needed.
class TstBillFrm : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new database and operator sa, the author that NewMemo records.
    void init()
    {
        // The grid reads its saved layout.
        m_db = std::make_unique<TTestDatabase>();
        m_db->CreateFull();
        TheOperator().Clear();
        TheOperator().LoginId = QStringLiteral("sa");
    }
    void cleanup() { m_db.reset(); }

    // Walks one memo through the skeleton: the required-field check, save, audit with the kind's
    // own button, navigation and delete.
    void kindDeclaresWhatDiffers()
    {
        TScriptedMessageScope messages;
        QMap<int, RMemo> store;
        TMemoBillFrm frm(store);
        QCOMPARE(frm.windowTitle(), QStringLiteral("备忘单 - 关闭"));
        QVERIFY(!frm.CopyAction1->isVisible());
        QCOMPARE(frm.DBGrid1->LayoutId(), 9001);

        frm.NewAction1->trigger();
        frm.SaveAction1->trigger();
        // The title is empty, so the save stops with the required-items message.
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n必须填写以下项目: 标题\t"));
        frm.edtTitle->setText(QStringLiteral("周一例会"));
        frm.btnAddLine->click();
        // The save is called directly so that its result can be checked.
        QVERIFY(frm.SaveAction1Execute());
        QCOMPARE(frm.State(), int(bsBrowse));
        QCOMPARE(store[1].Lines, QStringList{QStringLiteral("新的一行")});
        // The first memo in an empty store gets id 1 and so code MM0001.
        QCOMPARE(frm.LblCode1->text(), QStringLiteral("NO. MM0001"));
        QVERIFY(!frm.CopyAction1->isEnabled());

        // The kind's own button follows the states it declared.
        QVERIFY(!frm.btnSend->isEnabled());
        frm.CheckAction1->trigger();
        QCOMPARE(frm.State(), int(bsAudited));
        QVERIFY(frm.btnSend->isEnabled());
        frm.btnSend->click();
        QCOMPARE(frm.Sent, 1);
        QVERIFY(!frm.edtTitle->isEnabled());
        frm.CheckAction1->trigger();
        QVERIFY(!frm.btnSend->isEnabled());

        // Navigation by key when there was no find.
        frm.NewAction1->trigger();
        frm.edtTitle->setText(QStringLiteral("周二例会"));
        QVERIFY(frm.SaveAction1Execute());
        // Keys 1 and 2 are stored now: prior from 2 gives 1 through PriorIdOfCurrent, and next
        // from 1 gives 2 through NextIdOfCurrent.
        frm.PriorAction1->trigger();
        QCOMPARE(frm.Current.Id, 1);
        frm.NextAction1->trigger();
        QCOMPARE(frm.Current.Id, 2);
        // Deleting the current memo leaves the window with no bill and the store with only key 1.
        frm.DeleteAction1->trigger();
        QCOMPARE(frm.State(), int(bsClosed));
        QCOMPARE(store.keys(), QList<int>{1});
    }

    // Text typed into an editable list of a browsed bill is a change: 保存 comes on, and
    // closing asks, so the typed value is not lost.
    void typedIntoEditableListIsAChange()
    {
        TScriptedMessageScope messages;
        QMap<int, RMemo> store{{1, Saved(1)}};
        // A QPointer is used because closing deletes the window later. sendPostedEvents then runs
        // that deletion, so isNull shows whether the close went through.
        QPointer<TMemoBillFrm> frm = new TMemoBillFrm(store);
        frm->show();
        QVERIFY(frm->OpenBill(1));
        QVERIFY(!frm->SaveAction1->isEnabled());
        frm->cmbWay->lineEdit()->selectAll();
        // Typing goes through the line edit's key events, the path an operator takes, rather than
        // through setEditText.
        QTest::keyClicks(frm->cmbWay->lineEdit(), QStringLiteral("EOM 30"));
        QCOMPARE(frm->State(), int(bsModify));
        QVERIFY(frm->SaveAction1->isEnabled());
        // Answering Yes saves before closing, so the typed way reaches the store.
        messages->Choices = {TAnswer::Yes};
        frm->close();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n单据已修改,是否保存?\t\t"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frm.isNull());
        QCOMPARE(store[1].Way, QStringLiteral("EOM 30"));
    }

    // A save that raises while the window closes keeps it open, the bill unsaved on screen,
    // and the error reaches the operator as the global handler shows it.
    void closingWhenTheSaveRaises()
    {
        TScriptedMessageScope messages;
        QMap<int, RMemo> store{{1, Saved(1)}};
        QPointer<TMemoBillFrm> frm = new TMemoBillFrm(store);
        frm->show();
        QVERIFY(frm->OpenBill(1));
        frm->edtTitle->setText(QStringLiteral("改过的标题"));
        // From here on every save throws EDatabaseError.
        frm->FailSave = true;
        messages->Choices = {TAnswer::Yes};
        messages->Answers = {false};        // the error box's question: not passed on
        // close returns false because the failed save refuses the close.
        QVERIFY(!frm->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frm.isNull());
        QVERIFY(frm->isVisible());
        QCOMPARE(frm->State(), int(bsModify));
        QCOMPARE(frm->edtTitle->text(), QStringLiteral("改过的标题"));
        // The store still holds the title that Saved gave it.
        QCOMPARE(store[1].Title, QStringLiteral("例会"));
        QVERIFY(messages->LastText().contains(QStringLiteral("非常抱歉,系统遇到如下异常")));
        QVERIFY(messages->LastText().contains(QStringLiteral("server closed the connection")));

        // 保存 itself goes through the same guard; the save then succeeds and closing asks
        // nothing more.
        frm->SaveAction1->trigger();
        // The raised save leaves the bill modified.
        QCOMPARE(frm->State(), int(bsModify));
        frm->FailSave = false;
        frm->SaveAction1->trigger();
        QCOMPARE(store[1].Title, QStringLiteral("改过的标题"));
        // After a good save nothing is changed, so close asks nothing and succeeds.
        QVERIFY(frm->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frm.isNull());
    }

    // 新建 asks for the kind's right once; without it nothing changes and the refusal is the
    // rights message alone.
    void newAsksForTheKindsRight()
    {
        TScriptedMessageScope messages;
        QMap<int, RMemo> store{{1, Saved(1)}};
        TBillKindDecl decl = MemoDecl();
        // Only the new-bill right is raised; the operator below holds 1017 but not 1024.
        decl.NewRight = 1024;
        TMemoBillFrm frm(store, decl);
        QVERIFY(frm.OpenBill(1));
        TheOperator().LoginId = QStringLiteral("li");
        TheOperator().Rights = QStringLiteral(",1017,");
        frm.NewAction1->trigger();
        QCOMPARE(frm.State(), int(bsBrowse));
        QCOMPARE(messages->Messages.size(), 1);
        // The single message names the missing right.
        QVERIFY(messages->LastText().contains(QStringLiteral("(1024)")));

        TheOperator().Rights = QStringLiteral(",1024,");
        frm.NewAction1->trigger();
        QCOMPARE(frm.State(), int(bsNew));
        frm.edtTitle->setText(QStringLiteral("新的"));
        // The save does not ask again: the right may have gone meanwhile.
        TheOperator().Rights.clear();
        QVERIFY(frm.SaveAction1Execute());
        // The new memo joins the stored one.
        QCOMPARE(store.size(), 2);
    }

    // A refused audit shows its own text; a statement that changed nothing is told in the
    // kind's words, or not at all (orders).
    void auditFailurePerKind_data()
    {
        // kindText goes into decl.AuditFailure and refusal into RefuseAudit; message is the last
        // text expected, or empty for none.
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("lost audit, arrivals") << "主表审核失败" << "" << "\r\n主表审核失败\t";
        QTest::newRow("lost audit, orders") << "" << "" << "";
        QTest::newRow("own text, orders")
            << "" << "不能反审核该单据,因为您不是该单据的审核人."
            << "\r\n不能反审核该单据,因为您不是该单据的审核人.\t";
    }
    void auditFailurePerKind()
    {
        QFETCH(QString, kindText);
        QFETCH(QString, refusal);
        TScriptedMessageScope messages;
        QMap<int, RMemo> store{{1, Saved(1)}};
        TBillKindDecl decl = MemoDecl();
        decl.AuditFailure = kindText;
        TMemoBillFrm frm(store, decl);
        QVERIFY(frm.OpenBill(1));
        // Assigning a QString, even an empty one, gives RefuseAudit a value, so the audit fails in
        // every row. With an empty refusal the message is left to the kind's AuditFailure text, as
        // the rows expect.
        frm.RefuseAudit = refusal;
        frm.CheckAction1->trigger();
        // A failed audit keeps the bill browsed.
        QCOMPARE(frm.State(), int(bsBrowse));
        QTEST(messages->LastText(), "message");
        // At most one message is shown, so the refusal is never shown twice.
        QVERIFY(messages->Messages.size() <= 1);
    }

    void lineMenuPerKind_data()
    {
        QTest::addColumn<bool>("atTop");
        QTest::addColumn<QStringList>("first");     // the first three entries, "-" a separator
        QTest::addColumn<QStringList>("last");      // the last three
        QTest::newRow("after the grid's own (arrivals)")
            << false << QStringList() << QStringList{"-", "删除", "添加"};
        QTest::newRow("at the top (invoices)")
            << true << QStringList{"添加明细", "删除明细", "-"} << QStringList();
    }
    void lineMenuPerKind()
    {
        // Without atTop the kind keeps the default captions and menu position.
        QFETCH(bool, atTop);
        QMap<int, RMemo> store;
        TBillKindDecl decl = MemoDecl();
        if (atTop) {
            decl.AddLineCaption = QStringLiteral("添加明细");
            decl.DeleteLineCaption = QStringLiteral("删除明细");
            decl.LineMenuAtTop = true;
        }
        TMemoBillFrm frm(store, decl);
        QStringList entries;
        // Separators are recorded as a dash so the entries can be compared with the data rows.
        for (QAction *action : frm.LineMenu()->actions())
            entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QFETCH(QStringList, first);
        QFETCH(QStringList, last);
        if (!first.isEmpty())
            QCOMPARE(entries.mid(0, 3), first);
        if (!last.isEmpty())
            QCOMPARE(entries.mid(entries.size() - 3), last);
        // The add entry appears exactly once, wherever the kind places it.
        QCOMPARE(entries.count(frm.AddLineAction1->text()), 1);
    }

    // 上一单 and 下一单 within a list that holds the bill (payments): its neighbours, the bill
    // itself at either end, by key when the list does not hold it; an opener's provider
    // (the order list report) decides over both.
    void navigationRules_data()
    {
        // List is {1, 4} over stored memos 1 to 4; from is the memo opened and to the one expected
        // after one step.
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("provider");
        QTest::addColumn<int>("to");
        QTest::newRow("next in the list") << 1 << true << false << 4;
        QTest::newRow("prior in the list") << 4 << false << false << 1;
        QTest::newRow("end of the list stays") << 4 << true << false << 4;
        QTest::newRow("start of the list stays") << 1 << false << false << 1;
        QTest::newRow("not in the list: by key") << 2 << true << false << 3;
        QTest::newRow("the opener's provider") << 1 << true << true << 2;
    }
    void navigationRules()
    {
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(bool, provider);
        QMap<int, RMemo> store;
        for (int id = 1; id <= 4; ++id)
            store[id] = Saved(id);
        TMemoBillFrm frm(store);
        frm.List = {1, 4};
        // The provider answers 2 in either direction, and the row expects it to win over the list.
        if (provider)
            frm.NeighbourProvider = [](bool) { return 2; };
        QVERIFY(frm.OpenBill(from));
        (forward ? frm.NextAction1 : frm.PriorAction1)->trigger();
        QTEST(frm.Current.Id, "to");
    }

private:
    // Builds a memo as if it were saved with this id: the code SaveCurrent would give it, title 例会
    // and way 现金, which the closing tests compare against.
    static RMemo Saved(int id)
    {
        RMemo memo = NewMemo();
        memo.Id = id;
        memo.Code = QStringLiteral("MM%1").arg(id, 4, 10, QLatin1Char('0'));
        memo.Title = QStringLiteral("例会");
        memo.Way = QStringLiteral("现金");
        return memo;
    }

    std::unique_ptr<TTestDatabase> m_db;
};

// Returns a new test object on each call.
QObject *NewBillFrmTest()
{
    return new TstBillFrm;
}

#include "tst_billfrm.moc"
