/*
 * Exercises the operator list window and the operator editor dialog by mouse and keyboard, then
 * checks both what the widgets show and what ReadOperators finds in the database. initTestCase
 * creates the database with two employees. init resets the operator table before every test to sa
 * plus li and zhao, so each test starts from the same rows. The helpers type into fields, tick
 * rights by the code each list item holds in its UserRole data, find items by text and read stored
 * rows back. Modal editors opened from the window are answered by TModalScript steps, built before
 * the click that opens them.
 */
#include "TstOperatorsFrm.h"

#include "ModalScript.h"
#include "config/Operator.h"
#include "config/PasswordHash.h"
#include "config/ui/OperatorEditorFrm.h"
#include "config/ui/OperatorsFrm.h"
#include "shell/base/Mall.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// Owned here between initTestCase and cleanupTestCase, and null outside that span.
TTestDatabase *s_db = nullptr;

void Type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // An empty text is sent as Delete on the selection, so the field really ends up empty rather
    // than keeping its old contents.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// A double-click as the system delivers it: press, release, double-click, release.
void DoubleClick(QWidget *widget, const QPoint &pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Only an item whose code matches and whose state differs is double-clicked, so asking for the
// state an item already has does nothing. The helper relies on the double-click toggling the tick.
// The item is scrolled into view first, so its rectangle lies inside the viewport.
void Tick(QListWidget *list, int code, bool on)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const bool ticked = item->checkState() == Qt::Checked;
        if (item->data(Qt::UserRole).toInt() == code && ticked != on) {
            list->scrollToItem(item);
            const QRect rect = list->visualItemRect(item);
            DoubleClick(list->viewport(), rect.center());
        }
    }
}

// Returns null when no item carries that text, which tests use to show that a login is not listed.
QListWidgetItem *ItemOf(QListWidget *list, const QString &login)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == login)
            return list->item(i);
    return nullptr;
}

// Returns a default ROperator with an empty LoginId when the login is not among ReadOperators. sa
// is never in that list.
ROperator Stored(const QString &login)
{
    for (const ROperator &op : ReadOperators())
        if (op.LoginId == login)
            return op;
    return {};
}

// QVERIFY returns only from this helper, so a refused save marks the test failed but does not stop
// it.
void SetOperator(const QString &login, const QString &password, const QString &rights)
{
    ROperator op;
    op.LoginId = login;
    op.Password = password;
    op.Rights = rights;
    QVERIFY(SaveOperator(op));
}

// Mouse and key events in the tests need the window shown and active. A timeout fails the test
// from inside this helper.
void ShowActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}
} // namespace

void TstOperatorsFrm::initTestCase()
{
    s_db = new TTestDatabase;
    s_db->CreateFull();
    // Employees 1 and 2 fill the editor's name combo, which editorEmployees and windowAddsOperator
    // choose from.
    TheDatabase().ExecCommand("insert into employee(Id, Name, Tel)values(1, '王强', '13800001111')");
    TheDatabase().ExecCommand("insert into employee(Id, Name, Tel)values(2, '李梅', '0571-888')");
}

void TstOperatorsFrm::cleanupTestCase()
{
    // Reset so that a picker installed by a test cannot outlive the database.
    TheMall().EmployeePicker = nullptr;
    delete s_db;
    s_db = nullptr;
}

void TstOperatorsFrm::init()
{
    // Every operator but sa is removed, so rows added by one test do not change the counts later
    // tests expect, such as the two listed logins.
    TheDatabase().ExecCommand("delete from [operator] where LoginId<>'sa'");
    SetOperator("li", "Li-1", ",1012,,1013,");
    SetOperator("zhao", "", "");
}

void TstOperatorsFrm::editorRightsRoundTrip_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QList<int>>("untick");
    QTest::addColumn<QList<int>>("tick");
    QTest::addColumn<QString>("saved");
    QTest::newRow("unchanged") << ",1012,,1013," << QList<int>{} << QList<int>{}
                               << ",1012,,1013,";
    // saved follows the catalogue order of OfferedRights, not the stored or ticked order. For
    // example, ",10007,,1012," comes back as ",1012,,10007,", and ticking 1029 and then 1016 gives
    // ",1016,,1029,".
    QTest::newRow("catalogue order") << ",10007,,1012," << QList<int>{} << QList<int>{}
                                     << ",1012,,10007,";
    // 100001 and 10000 are separate items: unticking the first and ticking the second (with 1063)
    // yields ",1063,,10000,".
    QTest::newRow("six digits") << ",100001," << QList<int>{100001} << QList<int>{10000, 1063}
                                << ",1063,,10000,";
    QTest::newRow("none to two") << "" << QList<int>{} << QList<int>{1029, 1016}
                                 << ",1016,,1029,";
}

void TstOperatorsFrm::editorRightsRoundTrip()
{
    QFETCH(QString, rights);
    QFETCH(QList<int>, untick);
    QFETCH(QList<int>, tick);
    QFETCH(QString, saved);
    ROperator op;
    op.LoginId = "li";
    op.Password = "pw";
    op.Rights = rights;
    op.Note = QStringLiteral("采购部");
    TOperatorEditorFrm frm(OfferedRights());
    frm.LoadOperator(op);
    QCOMPARE(frm.CheckListBox1->count(), 45);
    QCOMPARE(frm.CheckListBox1->item(37)->text(), QStringLiteral("操作员及权限管理"));
    // Each item's tick must agree with RightsContain for its code, which shows that loading maps
    // the rights string onto the list.
    for (int i = 0; i < frm.CheckListBox1->count(); ++i) {
        const QListWidgetItem *item = frm.CheckListBox1->item(i);
        QCOMPARE(item->checkState() == Qt::Checked,
                 RightsContain(rights, item->data(Qt::UserRole).toInt()));
    }
    ShowActive(frm);
    for (int code : untick)
        Tick(frm.CheckListBox1, code, false);
    for (int code : tick)
        Tick(frm.CheckListBox1, code, true);
    ROperator result;
    // SaveStep replaces the database save, so the editor's result is captured without writing
    // anything. Returning true lets the dialog accept.
    frm.SaveStep = [&result](const ROperator &o, QString *) {
        result = o;
        return true;
    };
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    QCOMPARE(result.Rights, saved);
    QCOMPARE(result.LoginId, QStringLiteral("li"));
    // The password fields were never touched, so the loaded password passes through unchanged.
    QCOMPARE(result.Password, QStringLiteral("pw"));
    QCOMPARE(result.Note, QStringLiteral("采购部"));
    QVERIFY(result.EmployeeId.isNull());
}

void TstOperatorsFrm::editorRefuses_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password1");
    QTest::addColumn<QString>("password2");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no login") << "" << "a" << "a" << "必须填写登陆名." << "edtUserId1";
    // A login of blanks counts as none. When the passwords differ, both fields are emptied and
    // focus goes to the first.
    QTest::newRow("blank login") << "  " << "" << "" << "必须填写登陆名." << "edtUserId1";
    QTest::newRow("passwords differ") << "wang" << "abc" << "abd"
                                      << "两次输入的密码不一样,请重新输入." << "edtPassword1";
}

void TstOperatorsFrm::editorRefuses()
{
    QFETCH(QString, login);
    QFETCH(QString, password1);
    QFETCH(QString, password2);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TScriptedMessageScope messages;
    TOperatorEditorFrm frm(OfferedRights());
    QCOMPARE(frm.windowTitle(), QStringLiteral("操作员属性"));
    QVERIFY(frm.edtUserId1->isEnabled());
    bool saved = false;
    // Records that a save was attempted. None of the rows may get that far.
    frm.SaveStep = [&saved](const ROperator &, QString *) { return saved = true; };
    ShowActive(frm);
    Type(frm.edtUserId1, login);
    Type(frm.edtPassword1, password1);
    Type(frm.edtPassword2, password2);
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    QVERIFY(!saved);
    QVERIFY(frm.isVisible());
    QCOMPARE(messages->Messages.size(), 1);
    QCOMPARE(messages->LastText().trimmed(), message);
    // Focus is compared by object name, as given in the focus column.
    QCOMPARE(frm.focusWidget()->objectName(), focus);
    if (focus == "edtPassword1") {
        QVERIFY(frm.edtPassword1->text().isEmpty());
        QVERIFY(frm.edtPassword2->text().isEmpty());
    }
}

void TstOperatorsFrm::editorEmployees()
{
    // Without a registered picker "..." stays disabled; with one it chooses the employee.
    TheMall().EmployeePicker = nullptr;
    {
        TOperatorEditorFrm frm(OfferedRights());
        QVERIFY(!frm.Button3->isEnabled());
    }
    // The picker inserts employee 3 before calling back, so the editor can find the contact of the
    // chosen employee.
    TheMall().EmployeePicker = [](QWidget *, Tmall::TEmployeeCallback callback) {
        TheDatabase().ExecCommand("insert into employee(Id, Name, Tel)values(3, '新人', '555')");
        callback(3, QStringLiteral("新人"));
    };
    ROperator op;
    op.LoginId = "li";
    op.EmployeeId = 2;
    TOperatorEditorFrm frm(OfferedRights());
    frm.LoadOperator(op);
    // Loading an operator selects its employee and shows that employee's Tel in a read-only field.
    QCOMPARE(frm.edtName1->currentText(), QStringLiteral("李梅"));
    QCOMPARE(frm.edtContact1->text(), QStringLiteral("0571-888"));
    QVERIFY(frm.edtContact1->isReadOnly());
    frm.edtName1->setCurrentIndex(frm.edtName1->findText(QStringLiteral("王强")));
    QCOMPARE(frm.edtContact1->text(), QStringLiteral("13800001111"));
    QCOMPARE(frm.Operator().EmployeeId.toInt(), 1);
    ShowActive(frm);
    QVERIFY(frm.Button3->isEnabled());
    QTest::mouseClick(frm.Button3, Qt::LeftButton);
    QCOMPARE(frm.edtName1->currentText(), QStringLiteral("新人"));
    QCOMPARE(frm.edtContact1->text(), QStringLiteral("555"));
    QCOMPARE(frm.Operator().EmployeeId.toInt(), 3);
    // Index 0 is the entry without an employee. Choosing it nulls EmployeeId and empties the
    // contact.
    frm.edtName1->setCurrentIndex(0);
    QVERIFY(frm.Operator().EmployeeId.isNull());
    QVERIFY(frm.edtContact1->text().isEmpty());
    // Employee 3 and the picker are removed, so later tests see only employees 1 and 2.
    TheDatabase().ExecCommand("delete from employee where Id=3");
    TheMall().EmployeePicker = nullptr;
}

void TstOperatorsFrm::windowAddsOperator()
{
    TScriptedMessageScope messages;
    // Held on the heap and closed at the end. The stack-held windows in later tests turn
    // WA_DeleteOnClose off instead, so closing cannot delete them.
    auto *frm = new TOperatorsFrm;
    QCOMPARE(frm->windowTitle(), QStringLiteral("操作员及权限"));
    // Two rows, li and zhao, come from init. sa is not listed and nothing is selected, so both
    // per-item buttons are off.
    QCOMPARE(frm->ListView1->count(), 2);
    QVERIFY(!ItemOf(frm->ListView1, "sa"));
    QVERIFY(!frm->btnProperty->isEnabled());
    QVERIFY(!frm->btnDelete->isEnabled());
    ShowActive(*frm);
    TModalScript script({[](QWidget *dialog) {
        auto *editor = qobject_cast<TOperatorEditorFrm *>(dialog);
        QVERIFY(editor);
        // Editing() is false for a new operator, whose login field stays editable.
        QVERIFY(!editor->Editing());
        Type(editor->edtUserId1, "wang");
        editor->edtName1->setCurrentIndex(editor->edtName1->findText(QStringLiteral("王强")));
        Type(editor->edtPassword1, "pw9");
        Type(editor->edtPassword2, "pw9");
        Tick(editor->CheckListBox1, 1017, true);
        Tick(editor->CheckListBox1, 1014, true);
        QTest::mouseClick(editor->btnOk1, Qt::LeftButton);
    }});
    QTest::mouseClick(frm->btnAdd, Qt::LeftButton);
    QCOMPARE(script.StepsDone(), 1);
    QCOMPARE(frm->ListView1->count(), 3);
    QListWidgetItem *item = ItemOf(frm->ListView1, "wang");
    QVERIFY(item);
    // 1017 was ticked before 1014, yet the rights come out in catalogue order.
    QCOMPARE(TOperatorsFrm::OperatorOf(item).Rights, QStringLiteral(",1014,,1017,"));
    const ROperator stored = Stored("wang");
    QVERIFY(IsPasswordHash(stored.Password));
    QVERIFY(PasswordMatches(stored.Password, "pw9"));
    QCOMPARE(stored.Rights, QStringLiteral(",1014,,1017,"));
    QCOMPARE(stored.EmployeeId.toInt(), 1);
    QVERIFY(messages->Messages.isEmpty());
    frm->close();
}

void TstOperatorsFrm::windowRefusesExistingLogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::newRow("sa") << "sa";
    QTest::newRow("listed operator") << "li";
}

void TstOperatorsFrm::windowRefusesExistingLogin()
{
    QFETCH(QString, login);
    TScriptedMessageScope messages;
    TOperatorsFrm frm;
    // Off, so that closing this stack-held window does not delete it.
    frm.setAttribute(Qt::WA_DeleteOnClose, false);
    ShowActive(frm);
    // The first step enters an existing login. The refused save leaves the editor open, so the
    // second step receives it again and cancels.
    TModalScript script({[login](QWidget *dialog) {
                             auto *editor = qobject_cast<TOperatorEditorFrm *>(dialog);
                             Type(editor->edtUserId1, login);
                             Type(editor->edtPassword1, "stolen");
                             Type(editor->edtPassword2, "stolen");
                             Tick(editor->CheckListBox1, 100001, true);
                             QTest::mouseClick(editor->btnOk1, Qt::LeftButton);
                         },
                         [login](QWidget *dialog) {
                             // Still open on the same input, the login ready to be changed.
                             auto *editor = qobject_cast<TOperatorEditorFrm *>(dialog);
                             QVERIFY(editor);
                             QCOMPARE(editor->edtUserId1->text(), login);
                             QCOMPARE(editor->focusWidget(), editor->edtUserId1);
                             editor->btnCancel1->click();
                         }});
    QTest::mouseClick(frm.btnAdd, Qt::LeftButton);
    QCOMPARE(script.StepsDone(), 2);
    QCOMPARE(messages->Messages.size(), 1);
    QVERIFY(messages->LastText().contains(QStringLiteral("已经存在")));
    QVERIFY(messages->LastText().contains(login));
    // Nothing was added, and the existing row keeps its password and rights.
    QCOMPARE(frm.ListView1->count(), 2);
    TOperator stored;
    stored.Load(login);
    QVERIFY(!stored.CheckPassword("stolen"));
    QVERIFY(!RightsContain(stored.Rights, 100001));
}

void TstOperatorsFrm::windowChangesOperator()
{
    TScriptedMessageScope messages;
    TOperatorsFrm frm;
    frm.setAttribute(Qt::WA_DeleteOnClose, false);
    ShowActive(frm);
    QListWidgetItem *item = ItemOf(frm.ListView1, "li");
    // Selecting an item enables both Properties and Delete.
    frm.ListView1->setCurrentItem(item);
    QVERIFY(frm.btnProperty->isEnabled());
    QVERIFY(frm.btnDelete->isEnabled());
    TModalScript script({[](QWidget *dialog) {
        auto *editor = qobject_cast<TOperatorEditorFrm *>(dialog);
        QVERIFY(editor->Editing());
        // The login cannot be changed while editing an existing operator.
        QVERIFY(!editor->edtUserId1->isEnabled());
        // Only the hash is stored: the fields hold a stand-in, never the password.
        QVERIFY(!editor->edtPassword1->text().isEmpty());
        QVERIFY(editor->edtPassword1->text() != QStringLiteral("Li-1"));
        QCOMPARE(editor->edtPassword2->text(), editor->edtPassword1->text());
        Type(editor->edtNote1, "buyer");
        Type(editor->edtPassword1, "");     // both emptied: an empty password
        Type(editor->edtPassword2, "");
        Tick(editor->CheckListBox1, 1013, false);
        Tick(editor->CheckListBox1, 1008, true);
        QTest::mouseClick(editor->btnOk1, Qt::LeftButton);
    }});
    // A double-click on the item opens the properties as the button does.
    const QRect rect = frm.ListView1->visualItemRect(item);
    DoubleClick(frm.ListView1->viewport(), rect.center());
    QCOMPARE(script.StepsDone(), 1);
    const ROperator changed = TOperatorsFrm::OperatorOf(ItemOf(frm.ListView1, "li"));
    // Rights follow catalogue order, not numeric order, so 1008 comes after 1012 here, and 1017
    // lands between them after the next edit.
    QCOMPARE(changed.Rights, QStringLiteral(",1012,,1008,"));
    QCOMPARE(changed.Note, QStringLiteral("buyer"));
    const ROperator stored = Stored("li");
    QCOMPARE(stored.Rights, QStringLiteral(",1012,,1008,"));
    QCOMPARE(stored.Note, QStringLiteral("buyer"));
    QVERIFY(IsPasswordHash(stored.Password));
    QVERIFY(PasswordMatches(stored.Password, QString()));
    QCOMPARE(frm.ListView1->count(), 2);
    // Changed again without touching the password: the stored one stays.
    TModalScript again({[](QWidget *dialog) {
        auto *editor = qobject_cast<TOperatorEditorFrm *>(dialog);
        Tick(editor->CheckListBox1, 1017, true);
        QTest::mouseClick(editor->btnOk1, Qt::LeftButton);
    }});
    // The password is changed in the database while the window stays open. The editor leaves the
    // password fields untouched, so saving must keep this new stored password.
    SetPassword(TOperator{"li"}, "Li-2");
    frm.ListView1->setCurrentItem(ItemOf(frm.ListView1, "li"));
    QTest::mouseClick(frm.btnProperty, Qt::LeftButton);
    QCOMPARE(again.StepsDone(), 1);
    QCOMPARE(Stored("li").Rights, QStringLiteral(",1012,,1017,,1008,"));
    QVERIFY(PasswordMatches(Stored("li").Password, "Li-2"));
    QVERIFY(messages->Messages.isEmpty());
}

void TstOperatorsFrm::windowDeletesOperator()
{
    TScriptedMessageScope messages;
    TOperatorsFrm frm;
    frm.setAttribute(Qt::WA_DeleteOnClose, false);
    ShowActive(frm);
    frm.ListView1->setCurrentItem(ItemOf(frm.ListView1, "zhao"));
    // Answers are used in order: the first delete confirmation is declined and the second
    // accepted.
    messages->Answers = {false, true};
    QTest::mouseClick(frm.btnDelete, Qt::LeftButton);
    QCOMPARE(messages->Messages.size(), 1);
    QCOMPARE(messages->Messages.last().kind, TMessageLayer::Kind::ConfirmDelete);
    QCOMPARE(messages->LastText(), QStringLiteral("\r您确定要删除 zhao 吗?\t\t"));
    QVERIFY(ItemOf(frm.ListView1, "zhao"));
    QVERIFY(!Stored("zhao").LoginId.isEmpty());
    QTest::mouseClick(frm.btnDelete, Qt::LeftButton);
    QVERIFY(!ItemOf(frm.ListView1, "zhao"));
    QVERIFY(Stored("zhao").LoginId.isEmpty());
    QCOMPARE(frm.ListView1->count(), 1);
    // After the deletion, Delete may stay enabled only if some item is still current.
    QVERIFY(!frm.btnDelete->isEnabled() || frm.ListView1->currentItem());
}
