/*
 * Qt test slots for the category editor, the category picker and the buyer assignment window, each
 * run on a connection reopened by init over a database created once. Trees are seeded with
 * StoreTree shapes, where parentheses hold children, and results are read back as shapes, codes,
 * dumps or counts. Node finds items by their record's name, so each shape uses unique names.
 * DoubleClick and Type act through mouse, key and input-method events rather than setters, and
 * Employee stores a person who can then be assigned as buyer.
 */
#include "CatsFixture.h"
#include "support/TestSupport.h"

#include "config/KeyValue.h"
#include "config/KeyValue2.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/EmployeeSet.h"
#include "masterdata/ui/CataAssignFrm.h"
#include "masterdata/ui/Lookups.h"
#include "masterdata/ui/WarecataEditFrm.h"
#include "masterdata/ui/WarecataPickerFrm.h"
#include "masterdata/ui/WarecataTree.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItemIterator>

namespace {
QTreeWidgetItem *Node(TWarecataTree *tree, const QString &name)
{
    // Walks every item in pre-order and compares the record's name, not the item's text. A missing
    // name ends the whole run through qFatal instead of returning a null that later calls would
    // use.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (TWarecataTree::NodeRecord(*it).Name == name)
            return *it;
    qFatal("no node %s", qPrintable(name));
    return nullptr;
}

void DoubleClick(TWarecataTree *tree, QTreeWidgetItem *item)
{
    // Scrolling first keeps the item's rectangle inside the viewport, so the clicks land at its
    // centre.
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

void Type(TksEdit *edit, const QString &text)
{
    // Selecting all and pressing Backspace empties the edit through a key event, so text typed
    // next, even two spaces, becomes its whole content.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Typed through the input method, as Chinese text arrives.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

int Employee(const QString &name)
{
    REmployee e;
    e.Name = name;
    // A failed save stops the run, because later checks would compare against an id that was never
    // stored.
    if (!TEmployeeSet::Save(e))
        qFatal("cannot store an employee");
    return e.Id;
}
} // namespace

// The category editor, the category picker and the buyer assignment window.
class TstCategoryWindows : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;

private slots:
    void initTestCase() { m_db.CreateFull(); }
    void init() { OpenCatsDatabase(); }

    void cancelAfterRenameAndMoveChangesNothing()
    {
        StoreTree("A(B(X),C),D");
        // The snapshot is taken before the editor exists; the inner scope destroys the editor
        // before the dump is taken again.
        const QString before = DumpCategories();
        {
            TScriptedMessageScope messages;
            TWarecataEditFrm editor(nullptr);
            editor.Tree()->setCurrentItem(Node(editor.Tree(), "B"));
            Type(editor.NameEdit(), "B-改名");
            // A rename shows in the tree at once, before anything is saved.
            QCOMPARE(Node(editor.Tree(), "B-改名")->text(0), QStringLiteral("B-改名"));
            QVERIFY(editor.Tree()->MoveNode(Node(editor.Tree(), "C"), Node(editor.Tree(), "D")));
            editor.AddClicked();
            // The rename, move and addition together mark the editor modified, yet Cancel must
            // write none of them.
            QVERIFY(editor.Modified());
            editor.CancelButton()->click();
            QCOMPARE(editor.result(), int(QDialog::Rejected));
        }
        QCOMPARE(DumpCategories(), before);
    }

    void okSavesRenameMoveAndAddition()
    {
        StoreTree("A(B(X),C),D");
        TScriptedMessageScope messages;
        TWarecataEditFrm editor(nullptr);
        // The editor is shown and active so that the focus check after AddClicked works.
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        TWarecataTree *tree = editor.Tree();
        tree->setCurrentItem(Node(tree, "X"));
        QCOMPARE(editor.PathEdit()->text(), QStringLiteral("\\A\\B\\X\\"));
        Type(editor.NameEdit(), "X1");
        Type(editor.NoteEdit(), "常用");
        QVERIFY(tree->MoveNode(Node(tree, "B"), Node(tree, "D")));
        tree->setCurrentItem(Node(tree, "C"));
        // With C current, AddClicked makes the new node a child of C and selects its default name,
        // so the typing that follows replaces it.
        editor.AddClicked();
        QVERIFY(editor.NameEdit()->hasFocus());
        QCOMPARE(editor.NameEdit()->selectedText(), QStringLiteral("新的分类"));
        Type(editor.NameEdit(), "C1");
        editor.OkButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(StoredShape(), QStringLiteral("A(C(C1)),D(B(X1))"));
        // On save, codes are renumbered by a running counter in tree pre-order, each code
        // extending its parent's: A 1., C 2 gives 1.2., C1 3 gives 1.2.3., D 4., B 5 gives 4.5.,
        // X1 6 gives 4.5.6.
        QCOMPARE(StoredCodes(), QStringLiteral("A=1. C=1.2. C1=1.2.3. D=4. B=4.5. X1=4.5.6."));
        // The note typed for X is saved with it under its new parent.
        QCOMPARE(CountOf("select count(*) from wareclass where Name='X1' and [Note]='常用'"), 1);
    }

    void blankNameKeepsTheEditorOpen()
    {
        StoreTree("A(B),D");
        const QString before = DumpCategories();
        TScriptedMessageScope messages;
        TWarecataEditFrm editor(nullptr);
        editor.Tree()->setCurrentItem(Node(editor.Tree(), "B"));
        // Two spaces count as a blank name.
        Type(editor.NameEdit(), "  ");
        editor.Tree()->setCurrentItem(Node(editor.Tree(), "D"));
        editor.OkButton()->click();
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QCOMPARE(messages->LastText().trimmed(), QStringLiteral("分类名称不能是空白,必须填写."));
        // The failed OK puts the current item back on the blank node, although D was selected.
        QCOMPARE(TWarecataTree::NodeRecord(editor.Tree()->currentItem()).Name,
                 QStringLiteral("  "));
        QCOMPARE(DumpCategories(), before);
    }

    void deleteAsksAndDetachesGoods_data()
    {
        QTest::addColumn<QString>("victim");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("uncategorised");
        QTest::newRow("with children, yes")
            << "B" << true << "确定要删除 B 及其以下所有子项吗?" << "A(C),D" << 2;
        QTest::newRow("leaf, yes") << "X" << true << "确定要删除 X 吗?" << "A(B,C),D" << 1;
        // Answering no keeps the tree, and OK then stores it unchanged.
        QTest::newRow("leaf, no") << "X" << false << "确定要删除 X 吗?" << "A(B(X),C),D" << 0;
    }
    void deleteAsksAndDetachesGoods()
    {
        QFETCH(QString, victim);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(QString, shape);
        QFETCH(int, uncategorised);
        StoreTree("A(B(X),C),D");
        StoreGoods("G1", "螺钉", "B");
        StoreGoods("G2", "垫片", "X");
        StoreGoods("G3", "电容", "C");
        TScriptedMessageScope messages;
        // The scripted answer replies to the delete question.
        messages->Answers << answer;
        TWarecataEditFrm editor(nullptr);
        editor.Tree()->setCurrentItem(Node(editor.Tree(), victim));
        editor.DeleteClicked();
        QCOMPARE(messages->Messages.value(0).text.trimmed(), question);
        editor.OkButton()->click();
        QCOMPARE(StoredShape(), shape);
        QCOMPARE(CountOf("select count(*) from ware where ClassId is null"), uncategorised);
        // Deletion detaches goods but does not remove them, so three remain in every row.
        QCOMPARE(CountOf("select count(*) from ware"), 3);
    }

    void lastSelectionIsRemembered()
    {
        StoreTree("A(B(X),C),D");
        // Zero clears the remembered category, so the first editor starts on the first node, A.
        TheKeyValue2().SetInt(skLastWareClass, 0);
        {
            TWarecataEditFrm editor(nullptr);
            QCOMPARE(editor.Tree()->Selected().Name, QStringLiteral("A"));
            editor.Tree()->setCurrentItem(Node(editor.Tree(), "X"));
            editor.CancelButton()->click();
        }
        // Even a cancelled editor stores its last selection.
        QCOMPARE(TheKeyValue2().GetInt(skLastWareClass), CategoryId("X"));
        TWarecataEditFrm again(nullptr);
        QCOMPARE(again.Tree()->Selected().Name, QStringLiteral("X"));
        QCOMPARE(again.NameEdit()->text(), QStringLiteral("X"));
    }

    void pickerClosesOnlyOnAcceptedLeaf_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("closed");
        QTest::newRow("category with children") << "B" << true << 0 << false;
        QTest::newRow("leaf, accepted") << "X" << true << 1 << true;
        QTest::newRow("leaf, refused") << "X" << false << 1 << false;
        // The virtual 未分类 node counts as a leaf and is offered.
        QTest::newRow("未分类 is a leaf") << "未分类" << true << 1 << true;
    }
    void pickerClosesOnlyOnAcceptedLeaf()
    {
        QFETCH(QString, node);
        QFETCH(bool, agree);
        QFETCH(int, calls);
        QFETCH(bool, closed);
        StoreTree("A(B(X),C),D");
        QList<RWareCata> offered;
        // "1." is the code to select first, so A starts selected; Browse mode adds the virtual 全部
        // and 已分类 levels seen in X's path.
        TWarecataPickerFrm picker(nullptr, "1.", TCataTreeMode::Browse,
                                  [&](const RWareCata &c) { offered << c; return agree; });
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.Tree()->Selected().Name, QStringLiteral("A"));
        // Double-clicking B, which has a child, offers nothing. A leaf is offered, and only an
        // accepted offer closes the picker.
        DoubleClick(picker.Tree(), Node(picker.Tree(), node));
        QCOMPARE(offered.size(), calls);
        QCOMPARE(picker.isVisible(), !closed);
        if (calls)
            QCOMPARE(offered.first().Name, node);
        if (node == "X")
            QCOMPARE(offered.first().Path, QStringLiteral("\\全部\\已分类\\A\\B\\X\\"));
    }

    void pickerOkNeedsASelection()
    {
        StoreTree("A,D");
        int calls = 0;
        TWarecataPickerFrm picker(nullptr, QString(), TCataTreeMode::Edit,
                                  [&](const RWareCata &) { ++calls; return true; });
        // With no current item, OK neither calls back nor accepts.
        picker.Tree()->setCurrentItem(nullptr);
        picker.OkButton()->click();
        QCOMPARE(calls, 0);
        QCOMPARE(picker.result(), int(QDialog::Rejected));
        picker.Tree()->setCurrentItem(Node(picker.Tree(), "D"));
        picker.OkButton()->click();
        QCOMPARE(calls, 1);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
    }

    void assignmentChoosesAndSavesBuyers()
    {
        StoreTree("A(B),D");
        const int li = Employee("李明");
        const int wang = Employee("王芳");
        // D starts with 王芳 as buyer, written straight into the table.
        TheDatabase().ExecSQL("update wareclass set BuymanId=:Id where Name='D'",
                              {DBParam("Id", wang)});
        TScriptedMessageScope messages;
        TCataAssignFrm window(nullptr);
        TWarecataTree *tree = window.Tree();
        TLookupCombo *buyer = window.BuyerCombo();
        tree->setCurrentItem(Node(tree, "D"));
        QCOMPARE(buyer->SelectedId(), wang);
        QCOMPARE(window.PathEdit()->text(), QStringLiteral("\\D\\"));
        tree->setCurrentItem(Node(tree, "B"));
        // B has no buyer, so the combo shows no entry.
        QCOMPARE(buyer->currentIndex(), -1);
        buyer->SelectId(li);
        // SelectId is followed by an explicit Changed, which the window takes as the choice for
        // the current category, B.
        emit buyer->Changed();
        tree->setCurrentItem(Node(tree, "D"));
        QTest::keyClick(buyer, Qt::Key_Delete);             // clears D's buyer
        tree->setCurrentItem(nullptr);
        // With no category current, the buyer combo's container is disabled.
        QVERIFY(!buyer->parentWidget()->isEnabled());
        window.OkButton()->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(messages->LastText().trimmed(), QStringLiteral("采购分配设置成功, 数据已保存."));
        QCOMPARE(CountOf(QString("select count(*) from wareclass where Name='B' and BuymanId=%1")
                             .arg(li)),
                 1);
        // B now has 李明 and D's buyer was cleared, so exactly one category has a buyer.
        QCOMPARE(CountOf("select count(*) from wareclass where BuymanId is not null"), 1);
    }

    void assignmentChangedElsewhereOffersReload()
    {
        StoreTree("A(B),D");
        const int li = Employee("李明");
        const int wang = Employee("王芳");
        TScriptedMessageScope messages;
        TCataAssignFrm window(nullptr);
        TWarecataTree *tree = window.Tree();
        TLookupCombo *buyer = window.BuyerCombo();
        tree->setCurrentItem(Node(tree, "D"));
        const QString code = TWarecataTree::NodeRecord(tree->currentItem()).Code;
        buyer->SelectId(li);
        emit buyer->Changed();
        // Another workstation gives D its buyer meanwhile.
        const RCataAssigns loaded = TCataAssignSet::LoadAssignments();
        RCataAssigns theirs = loaded;
        for (RCataAssign &a : theirs)
            if (a.Code == code)
                a.BuymanId = wang;
        // SaveAssignments gets the version it read as the expected one, so this save succeeds and
        // leaves the window's own copy out of date.
        QVERIFY(TCataAssignSet::SaveAssignments(theirs, loaded));

        const QString refusal = QStringLiteral("\r\n货品类别已被其他用户修改, 请刷新后再保存.\r\n\r\n"
                                               "是否现在重新读取货品类别? (您所做的修改将被放弃)");
        // No answers the reload question that the refused save asks.
        messages->Answers = {false};
        window.OkButton()->click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(messages->LastText(), refusal);
        // No leaves the window open with 李明 still chosen, while the table still holds 王芳.
        QCOMPARE(window.BuyerOf(code), std::optional<int>(li));     // No keeps the choice
        QCOMPARE(CountOf(QString("select count(*) from wareclass where Name='D' and BuymanId=%1")
                             .arg(wang)),
                 1);
        messages->Answers = {true};
        window.OkButton()->click();
        // Both OK clicks were refused with the same question; Yes reloads, so the window now shows
        // 王芳.
        QCOMPARE(messages->Messages.size(), 2);
        QCOMPARE(window.BuyerOf(code), std::optional<int>(wang));
        // Read again, the window saves over the stored version.
        tree->setCurrentItem(Node(tree, "D"));
        buyer->SelectId(li);
        emit buyer->Changed();
        // After the reload the window holds the current version, so the same change now saves.
        window.OkButton()->click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(CountOf(QString("select count(*) from wareclass where Name='D' and BuymanId=%1")
                             .arg(li)),
                 1);
    }
};

QObject *NewCategoryWindowsTest()
{
    return new TstCategoryWindows;
}

#include "tst_windows.moc"
