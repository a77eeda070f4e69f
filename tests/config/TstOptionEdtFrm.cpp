/*
 * Drives the options, company and configuration dialogs with simulated keys and mouse clicks
 * against a full test database, then reads back what each dialog stored through the settings,
 * label and pick-list readers. One database is built in initTestCase and shared by every test, so
 * a test sees whatever earlier tests wrote. The helpers in the anonymous namespace type the way an
 * operator does: Latin keys, Enter to commit, and other characters as text events. TModalScript
 * answers the modal dialogs that the code under test opens, and TScriptedMessageScope collects
 * message boxes so a test can assert that none appeared.
 */
#include "TstOptionEdtFrm.h"

#include "ModalScript.h"
#include "config/Company.h"
#include "config/KeyValue.h"
#include "config/Operator.h"
#include "config/PickList.h"
#include "config/Settings.h"
#include "config/ui/CompanyInfoFrm.h"
#include "config/ui/ConfigWindows.h"
#include "config/ui/LoginFrm.h"
#include "config/ui/OperatorEditorFrm.h"
#include "config/ui/OperatorsFrm.h"
#include "config/ui/OptionEdtFrm.h"
#include "config/ui/PasswordChangerFrm.h"
#include "data/KeyValueSet.h"
#include "data/Labels.h"
#include "data/RecordSet.h"
#include "shell/base/Mall.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// Shared by every test in the class: created and filled in initTestCase, deleted in
// cleanupTestCase.
TTestDatabase *s_db = nullptr;

// Key events reach only the focused widget of the active window, so the typing helpers need the
// window shown and activated first. QVERIFY fails the test if activation never comes.
void ShowActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// keyClicks only knows Latin-1 keys; other characters arrive as text, as from an input method.
void TypeText(QWidget *edit, const QString &text)
{
    // Each character is sent as its own event. A newline becomes Return, which breaks the line in
    // a text edit but commits a line edit or table editor. ASCII goes through keyClick, and
    // anything else goes as a text-only event with Key_unknown. For example, a two-character unit
    // list split by a newline is sent as text event, Return, text event.
    for (const QChar ch : text) {
        if (ch == u'\n')
            QTest::keyClick(edit, Qt::Key_Return);
        else if (ch.unicode() < 0x80)
            QTest::keyClick(edit, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
    }
}

// Replaces the whole contents of a line edit. Select-all followed by Delete empties it first, so
// the typed text does not append to the value the dialog loaded.
void Retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Linear search of column 0 for an exact name. Returns -1 when absent, which EditLabel turns into
// a failure that names the label.
int RowOf(QTableWidget *table, const QString &name)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == name)
            return row;
    return -1;
}

// Edits a label's text in the name/value editor as the operator does: select, type, Enter.
void EditLabel(QTableWidget *table, const QString &name, const QString &text)
{
    const int row = RowOf(table, name);
    QVERIFY2(row >= 0, qPrintable(name));
    table->setFocus();
    table->setCurrentCell(row, 1);
    // editItem opens the delegate's editor and gives it focus, so the focus widget read next is
    // that editor.
    table->editItem(table->item(row, 1));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Selecting all makes the typed text replace the old caption instead of extending it.
    editor->selectAll();
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // QTRY_COMPARE keeps processing events and re-checking until the value matches or its timeout
    // runs out.
    QTRY_COMPARE(table->item(row, 1)->text(), text);     // committed after the key
}

// Groups are the tree's top-level items, picked by index. Changing the current item reloads the
// table with that group's rows: 20 rows for group 0 and five for group 1 on a new database.
void SelectGroup(TOptionEdtFrm &frm, int group)
{
    frm.TreeView1->setCurrentItem(frm.TreeView1->topLevelItem(group));
}

// Clicks the centre of the list row so selection takes the mouse path. The key is used as the row
// index, and the test asserts that the current row matches it. The memo then shows that list, and
// select-all plus typing replaces its text.
void EditPickList(TOptionEdtFrm &frm, int key, const QString &text)
{
    const QRect rect = frm.ListBox1->visualItemRect(frm.ListBox1->item(key));
    QTest::mouseClick(frm.ListBox1->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(frm.ListBox1->currentRow(), key);
    frm.Memo1->setFocus();
    frm.Memo1->selectAll();
    TypeText(frm.Memo1, text);
}

// Reads the list straight from storage, not from any dialog, so comparisons show what was actually
// saved.
QString StoredPickList(int key)
{
    QString text;
    TPickList::ReadPickList(key, text);
    return text;
}
} // namespace

void TstOptionEdtFrm::initTestCase()
{
    s_db = new TTestDatabase;
    s_db->CreateFull();
}

void TstOptionEdtFrm::cleanupTestCase()
{
    // The tests below set rights on the global operator, so it is cleared before the database
    // goes.
    TheOperator().Clear();
    delete s_db;
    s_db = nullptr;
}

// A fresh dialog shows the defaults of a new database: four tabs, the first tree group selected,
// and the first pick list in the memo.
void TstOptionEdtFrm::optionsShowStoredValues()
{
    TOptionEdtFrm frm;
    QCOMPARE(frm.windowTitle(), QStringLiteral("选项"));
    QStringList tabs;
    for (int i = 0; i < frm.PageControl1->count(); ++i)
        tabs << frm.PageControl1->tabText(i);
    QCOMPARE(tabs, QStringList({"采购选项", "小数位", "标签定义", "下拉选项"}));
    QCOMPARE(frm.edtQtyDecimals->value(), 2);       // the rows of a new database
    QCOMPARE(frm.edtPriceDecimals->value(), 4);
    QCOMPARE(frm.edtQtyDecimals->maximum(), 100);
    QCOMPARE(frm.TreeView1->currentItem()->text(0), QStringLiteral("货品资料"));
    QCOMPARE(frm.ValueListEditor1->rowCount(), 20);
    QCOMPARE(frm.ValueListEditor1->horizontalHeaderItem(0)->text(), QStringLiteral("项目"));
    QCOMPARE(frm.ValueListEditor1->horizontalHeaderItem(1)->text(), QStringLiteral("名称"));
    // Column 0 holds the label key and column 1 its caption.
    QCOMPARE(frm.ValueListEditor1->item(1, 0)->text(), QStringLiteral("WareS02"));
    QCOMPARE(frm.ValueListEditor1->item(1, 1)->text(), QStringLiteral("品名"));
    QCOMPARE(frm.ListBox1->count(), 4);
    QCOMPARE(frm.ListBox1->item(3)->text(), QStringLiteral("付款方式"));
    QVERIFY(frm.Memo1->toPlainText().startsWith(QStringLiteral("个\n件")));
    // Selecting the second group reloads the table with that group's five rows.
    SelectGroup(frm, 1);
    QCOMPARE(frm.ValueListEditor1->rowCount(), 5);
    QCOMPARE(frm.ValueListEditor1->item(0, 1)->text(), QStringLiteral("采购询价"));
}

void TstOptionEdtFrm::optionsSaveAndReload()
{
    TScriptedMessageScope messages;
    // Only one label is stored, so every other label shows its key as its caption; row 2 showing
    // "WareS03" checks this.
    TKeyValueSet::WriteText(skLabels, "WareS01=货号");       // the others undefined
    {
        TOptionEdtFrm frm;
        ShowActive(frm);
        QCOMPARE(frm.ValueListEditor1->item(2, 1)->text(), QStringLiteral("WareS03"));
        // The tabs are switched as an operator would switch them before touching each page's
        // controls.
        frm.PageControl1->setCurrentIndex(1);
        frm.edtQtyDecimals->setValue(3);
        frm.edtPriceDecimals->setValue(0);
        frm.PageControl1->setCurrentIndex(2);
        EditLabel(frm.ValueListEditor1, "WareS05", QStringLiteral("厂牌"));
        SelectGroup(frm, 1);                 // the edit survives switching groups
        EditLabel(frm.ValueListEditor1, "InquiryBillName", QStringLiteral("比价单"));
        SelectGroup(frm, 0);
        QCOMPARE(frm.ValueListEditor1->item(RowOf(frm.ValueListEditor1, "WareS05"), 1)->text(),
                 QStringLiteral("厂牌"));
        EditLabel(frm.ValueListEditor1, "WareF01", QStringLiteral("长度"));
        frm.PageControl1->setCurrentIndex(3);
        EditPickList(frm, plUnits, QStringLiteral("台\n套"));
        EditPickList(frm, plPayModes, QStringLiteral("月结"));
        QTest::mouseClick(frm.OkButton(), Qt::LeftButton);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
    }
    QVERIFY(messages->Messages.isEmpty());
    QCOMPARE(TKeyValue::GetIntDef(skQtyDecimals, -1), 3);
    QCOMPARE(TKeyValue::GetIntDef(skPriceDecimals, -1), 0);
    // The formats follow the stored decimals: 3 gives "0.000" and 0 gives "0.".
    QCOMPARE(QtyFormat(), QStringLiteral("0.000"));      // loaded again after the dialog
    QCOMPARE(PriceFormat(), QStringLiteral("0."));
    QCOMPARE(Caption("WareS05"), QStringLiteral("厂牌"));
    const TLabels labels;
    QCOMPARE(labels.GetLabel("WareS01"), QStringLiteral("货号"));
    QCOMPARE(labels.GetLabel("WareS05"), QStringLiteral("厂牌"));
    QCOMPARE(labels.GetLabel("WareF01"), QStringLiteral("长度"));
    QCOMPARE(labels.GetLabel("InquiryBillName"), QStringLiteral("比价单"));
    QCOMPARE(StoredPickList(plUnits), QStringLiteral("台\n套"));
    QCOMPARE(StoredPickList(plPayModes), QStringLiteral("月结"));
    // A pick list that was not edited keeps its stored default.
    QVERIFY(StoredPickList(plCreditRatings).startsWith(QStringLiteral("优")));

    // A new dialog reloads everything from storage. Row 4 of the first group is WareS05, and the
    // memo starts on list 0 until another row is made current.
    TOptionEdtFrm again;
    QCOMPARE(again.edtQtyDecimals->value(), 3);
    QCOMPARE(again.edtPriceDecimals->value(), 0);
    QCOMPARE(again.ValueListEditor1->item(4, 1)->text(), QStringLiteral("厂牌"));
    QCOMPARE(again.Memo1->toPlainText(), QStringLiteral("台\n套"));
    again.ListBox1->setCurrentRow(plPayModes);
    QCOMPARE(again.Memo1->toPlainText(), QStringLiteral("月结"));
}

void TstOptionEdtFrm::optionsCancelStoresNothing()
{
    // Reset to 2 explicitly, because optionsSaveAndReload stored 3 in the shared database.
    TKeyValue::SetValue(skQtyDecimals, 2);
    const QString units = StoredPickList(plUnits);
    TOptionEdtFrm frm;
    ShowActive(frm);
    frm.edtQtyDecimals->setValue(6);
    EditPickList(frm, plUnits, QStringLiteral("吨"));
    // Cancel discards both the spin-box change and the pick-list edit.
    QTest::mouseClick(frm.CancelButton(), Qt::LeftButton);
    QCOMPARE(frm.result(), int(QDialog::Rejected));
    QCOMPARE(TKeyValue::GetIntDef(skQtyDecimals, -1), 2);
    QCOMPARE(StoredPickList(plUnits), units);
}

void TstOptionEdtFrm::companyDialogSaves_data()
{
    // Runs once with an empty Company table and once with a row that has Id 5 and Updated set to
    // 1.
    QTest::addColumn<bool>("rowBefore");
    QTest::newRow("no row yet") << false;
    QTest::newRow("existing row") << true;
}

void TstOptionEdtFrm::companyDialogSaves()
{
    QFETCH(bool, rowBefore);
    TScriptedMessageScope messages;
    TheDatabase().ExecCommand("delete from Company");
    if (rowBefore)
        TheDatabase().ExecCommand("insert into Company(Id, CompanyName, Tel, Updated)"
                                  "values(5, '旧名', '111', 1)");
    // Reloads the cached company from the table. Even the pre-existing row with only a name and
    // telephone counts as empty here, as the next check asserts.
    LoadCompany();
    QVERIFY(CompanyInfoEmpty());
    // The single step runs inside the modal loop of EditCompany. It retypes each field, types the
    // profile, and clicks OK.
    TModalScript script({[](QWidget *dialog) {
        auto *frm = qobject_cast<TCompanyInfoFrm *>(dialog);
        QVERIFY(frm);
        QCOMPARE(frm->windowTitle(), QStringLiteral("公司信息"));
        QVERIFY(frm->OkButton()->isEnabled());
        Retype(frm->edtCompanyName, QStringLiteral("杭州宏达机械有限公司"));
        Retype(frm->edtManager, QStringLiteral("王经理"));
        Retype(frm->edtTel, "0571-1234567");
        Retype(frm->edtFax, "0571-7654321");
        Retype(frm->edtAddress, QStringLiteral("杭州市文一路1号"));
        Retype(frm->edtZip, "310012");
        frm->memProfile->setFocus();
        TypeText(frm->memProfile, QStringLiteral("机械配件"));
        QTest::mouseClick(frm->OkButton(), Qt::LeftButton);
    }});
    // Returns only after the modal dialog has closed; the script must have run exactly one step.
    EditCompany(false);
    QCOMPARE(script.StepsDone(), 1);
    QVERIFY(messages->Messages.isEmpty());
    QVERIFY(!CompanyInfoEmpty());
    TRecordSet set;
    QCOMPARE(set.OpenSQL("select Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, "
                         "Updated from Company"),
             1);
    const TDataSet *d = set.DataSet();
    // With no row the save inserts Id 1; an existing row keeps its Id 5, so the save updates
    // rather than inserts.
    QCOMPARE(d->Field(0)->AsInteger(), rowBefore ? 5 : 1);
    QCOMPARE(d->Field(1)->AsString(), QStringLiteral("杭州宏达机械有限公司"));
    QCOMPARE(d->Field(2)->AsString(), QStringLiteral("王经理"));
    QCOMPARE(d->Field(3)->AsString(), QStringLiteral("0571-1234567"));
    QCOMPARE(d->Field(4)->AsString(), QStringLiteral("0571-7654321"));
    QCOMPARE(d->Field(5)->AsString(), QStringLiteral("杭州市文一路1号"));
    QCOMPARE(d->Field(6)->AsString(), QStringLiteral("310012"));
    QCOMPARE(d->Field(7)->AsString(), QStringLiteral("机械配件"));
    QCOMPARE(d->Field(8)->AsBoolean(), rowBefore);       // carried through unchanged
}

void TstOptionEdtFrm::companyReadOnly()
{
    // EditCompany(true) opens the dialog read-only: OK is disabled and the fields cannot be edited
    // but show the cached company.
    TModalScript script({[](QWidget *dialog) {
        auto *frm = qobject_cast<TCompanyInfoFrm *>(dialog);
        QVERIFY(!frm->OkButton()->isEnabled());
        QVERIFY(frm->edtCompanyName->isReadOnly());
        QCOMPARE(frm->edtCompanyName->text(), TheCompany().CompanyName);
        frm->CancelButton()->click();
    }});
    EditCompany(true);
    QCOMPARE(script.StepsDone(), 1);
}

void TstOptionEdtFrm::registeredWindows()
{
    TScriptedMessageScope messages;
    Tmall mall;
    // Each configuration window must be registered under its id; a failure names the id.
    RegisterConfigWindows(mall);
    namespace W = WindowIds;
    for (TWindowId id : {W::ChangePassword, W::Operators, W::Options, W::Company})
        QVERIFY2(mall.Has(id), qPrintable(id.Name()));
    // Without the right the window does not open: the refusal, then a silent abort.
    TheOperator().Clear();
    // This operator holds only right 1012, which none of the windows below accepts.
    TheOperator().LoginId = "li";
    TheOperator().Rights = ",1012,";
    // Each window is paired with the right code its refusal text quotes. For example, opening
    // Options must throw EAbort after a message containing "(1008).".
    for (const auto &[id, code] : QList<QPair<TWindowId, int>>{
             {W::Operators, 100001}, {W::Options, 1008}, {W::Company, 10000}}) {
        QVERIFY_THROWS_EXCEPTION(EAbort, mall.Open(id));
        QVERIFY(messages->LastText().contains(QStringLiteral("(%1).").arg(code)));
    }
    // The company dialog at start-up: only for an empty record and an operator with 10000.
    TheDatabase().ExecCommand("delete from Company");
    {
        // An empty script records any dialog that appears as unexpected. With no right 10000,
        // CheckCompanyInfo must show nothing even though the record is empty.
        TModalScript none({});
        mall.CheckCompanyInfo();
        QVERIFY(none.Unexpected().isEmpty());
    }
    // With right 10000 and an empty record, the company dialog appears once and Escape closes it.
    TheOperator().Rights = ",10000,";
    TModalScript shown({[](QWidget *dialog) {
        QVERIFY(qobject_cast<TCompanyInfoFrm *>(dialog));
        QTest::keyClick(dialog, Qt::Key_Escape);
    }});
    mall.CheckCompanyInfo();
    QCOMPARE(shown.StepsDone(), 1);
    TheOperator().Clear();
}

namespace {
// Every visible label, button and drop-down of the window shows its whole text.
void CheckTextsFit(QWidget &window)
{
    // Hidden widgets are skipped. A text fits when the width reaches the size hint and the height
    // reaches the minimum size hint. A failure names the window, the widget and its text.
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
            || qobject_cast<QComboBox *>(w))
            QVERIFY2(w->width() >= w->sizeHint().width()
                         && w->height() >= w->minimumSizeHint().height(),
                     qPrintable(window.objectName() + u' ' + w->objectName() + u' '
                                + w->property("text").toString()));
    }
}

void Grab(QWidget &window, const QString &name)
{
    ShowActive(window);
    // Lets pending layout and paint events run, so sizes are final before they are measured.
    QApplication::processEvents();
    CheckTextsFit(window);
    // The screenshot is written to a fixed temporary path; a failed save fails the test.
    QVERIFY(window.grab().save(QStringLiteral("/tmp/openbuy-%1.png").arg(name)));
}
} // namespace

void TstOptionEdtFrm::textsFitAndScreenshots()
{
    // An employee row gives the operator editor a linked employee to display.
    TheDatabase().ExecCommand("insert into employee(Id, Name, Tel)values(1, '王强', '13800001111')");
    // Four operators with the same rights, so the operators list has rows to show.
    for (const char *login : {"wangq", "limei", "zhaoyun", "caiwu01"}) {
        ROperator op;
        op.LoginId = QString::fromLatin1(login);
        op.Rights = ",1012,,1014,,1016,,1017,,1036,";
        SaveOperator(op);
    }
    TLoginFrm login;
    Grab(login, "login");

    TOperatorsFrm operators;
    // Stops Qt from deleting this stack object when it closes.
    operators.setAttribute(Qt::WA_DeleteOnClose, false);
    operators.ListView1->setCurrentRow(0);
    Grab(operators, "operators");

    TOperatorEditorFrm editor(OfferedRights());
    ROperator op = ReadOperators().first();
    op.EmployeeId = 1;
    op.Note = QStringLiteral("采购部");
    editor.LoadOperator(op);
    Grab(editor, "operator-editor");

    TPasswordChangerFrm password(QStringLiteral("wangq"));
    Grab(password, "password");

    TOptionEdtFrm options;
    // Each tab is grabbed separately because only the current page is visible, and CheckTextsFit
    // skips hidden widgets.
    for (int page = 0; page < options.PageControl1->count(); ++page) {
        options.PageControl1->setCurrentIndex(page);
        Grab(options, QStringLiteral("options-%1").arg(page));
    }

    LoadCompany();
    TCompanyInfoFrm company;
    company.ShowCompany(TheCompany());
    Grab(company, "company");
}
