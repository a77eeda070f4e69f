/*
 * Drives the login and password-change dialogs through scripted keystrokes against a shared test
 * database, then checks what the dialogs show, which operator ends up logged in and what gets
 * stored. initTestCase builds the database once and adds three operators that differ in login case
 * and password, and every test relies on them. Each modal dialog is answered by a TModalScript
 * whose steps run in order, one per showing of a dialog, so a script must be built before the call
 * that opens the dialog. Tests that watch for messages open a TScriptedMessageScope and check that
 * its Messages list is empty or holds exactly the expected texts.
 */
#include "TstLoginFrm.h"

#include "ConfigSandbox.h"
#include "ModalScript.h"
#include "config/Configer.h"
#include "config/Operator.h"
#include "config/PasswordHash.h"
#include "config/ui/LoginFrm.h"
#include "config/ui/PasswordChangerFrm.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Owned here between initTestCase and cleanupTestCase, and null outside that span.
TTestDatabase *s_db = nullptr;

// QVERIFY2 returns only from this helper, so a refused AddOperator marks the test failed with its
// error text, but the caller goes on.
void AddLogin(const QString &login, const QString &password)
{
    ROperator op;
    op.LoginId = login;
    op.Password = password;
    QString error;
    QVERIFY2(AddOperator(op, &error), qPrintable(error));
}

// selectAll comes first so the typed text replaces what the edit held. An empty text types nothing
// and leaves the old contents.
void Type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Types login and password into the open login dialog and presses Enter in the password.
TModalScript::TStep LoginStep(const QString &login, const QString &password)
{
    return [login, password](QWidget *dialog) {
        auto *frm = qobject_cast<TLoginFrm *>(dialog);
        QVERIFY(frm);
        // The login box is an editable combo, so its text is set directly instead of typed.
        frm->edtUserId->setEditText(login);
        Type(frm->edtPassword, password);
        QTest::keyClick(frm->edtPassword, Qt::Key_Return);
    };
}

TModalScript::TStep CancelStep()
{
    // Escape rejects whichever dialog is open, which is how the cancel cases end a script.
    return [](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); };
}
} // namespace

// li gets a mixed-case password, zhao an empty one, and SA an upper-case login distinct from the
// sa that the full database already holds.
void TstLoginFrm::initTestCase()
{
    s_db = new TTestDatabase;
    s_db->CreateFull();
    AddLogin("li", "Li-123");
    AddLogin("zhao", "");
    AddLogin("SA", "upper");
}

void TstLoginFrm::cleanupTestCase()
{
    // Clears the process-wide current operator before the database it was loaded from is deleted.
    TheOperator().Clear();
    delete s_db;
    s_db = nullptr;
}

void TstLoginFrm::offersLogins_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("shown");
    // With no last login stored, the dialog proposes sa. Otherwise it proposes the stored login.
    QTest::newRow("first start") << "" << "sa";
    QTest::newRow("last login") << "zhao" << "zhao";
}

void TstLoginFrm::offersLogins()
{
    QFETCH(QString, last);
    QFETCH(QString, shown);
    TConfigSandbox sandbox;
    // An empty value means the setting is left unset, for the first-start row.
    if (!last.isEmpty())
        TConfiger::SetLastLoginId(last);
    TLoginFrm frm;
    QCOMPARE(frm.windowTitle(), QStringLiteral("登陆"));
    QCOMPARE(frm.OkButton()->text(), QStringLiteral("确定(&O)"));
    QCOMPARE(frm.CancelButton()->text(), QStringLiteral("取消"));
    QCOMPARE(frm.Label1->text(), QStringLiteral("请输入您的用户名和密码:"));
    QCOMPARE(frm.edtUserId->currentText(), shown);
    QVERIFY(frm.edtUserId->isEditable());
    QStringList items;
    for (int i = 0; i < frm.edtUserId->count(); ++i)
        items << frm.edtUserId->itemText(i);
    // Sorted so the comparison does not depend on the order in which the dialog lists the logins.
    items.sort();
    QCOMPARE(items, QStringList({"SA", "li", "zhao"}));     // sa itself is not offered
    QCOMPARE(frm.edtPassword->echoMode(), QLineEdit::Password);
    // Enter in the login name goes on to the password; Enter there presses OK.
    frm.show();
    // Key clicks reach the focused widget only once the window is really active.
    QApplication::setActiveWindow(&frm);
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    frm.edtUserId->setFocus();
    // Another key first: the window's key preview skips a repeat of the same event.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The dialog is still visible, so Enter did not press OK, and focus on the password shows that
    // it moved on.
    QVERIFY(frm.isVisible());
    QCOMPARE(QApplication::focusWidget(), frm.edtPassword);
}

void TstLoginFrm::login_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("operator") << "li" << "Li-123";
    QTest::newRow("empty password") << "zhao" << "";
    // sa logs in with the empty password it is delivered with, while SA is looked up as a separate
    // login with its own password.
    QTest::newRow("sa") << "sa" << "";
    QTest::newRow("SA is another login") << "SA" << "upper";
}

void TstLoginFrm::login()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    TConfigSandbox sandbox;
    TScriptedMessageScope messages;
    // Cleared first, so the LoginId check below can only pass through this login.
    TheOperator().Clear();
    // The script must exist before LoginDialog opens its modal dialog, which the script's single
    // step answers.
    TModalScript script({LoginStep(login, password)});
    QVERIFY(LoginDialog());
    QCOMPARE(script.StepsDone(), 1);
    QCOMPARE(TheOperator().LoginId, login);
    QVERIFY(TheOperator().CheckPassword(password));
    QVERIFY(IsPasswordHash(TheOperator().Password));   // sa's delivered empty one included
    // A successful login records itself as the last login, which offersLogins expects to be
    // proposed next time.
    QCOMPARE(TConfiger::LastLoginId(), login);
    QVERIFY(messages->Messages.isEmpty());

    TheOperator().Clear();
    // Cancelling makes LoginDialog return false and leaves the operator cleared.
    TModalScript cancel({CancelStep()});
    QVERIFY(!LoginDialog());
    QVERIFY(TheOperator().LoginId.isEmpty());
}

void TstLoginFrm::wrongPasswordStaysOpen()
{
    TConfigSandbox sandbox;
    TScriptedMessageScope messages;
    TheOperator().Clear();
    // Wrong password, wrong case, unknown login: each keeps the dialog open, silently.
    TModalScript script({LoginStep("li", "li-123"), [](QWidget *dialog) {
                             auto *frm = qobject_cast<TLoginFrm *>(dialog);
                             QVERIFY(frm->isVisible());
                             QCOMPARE(frm->focusWidget(), frm->edtPassword);
                             QCOMPARE(frm->edtPassword->selectedText(), QStringLiteral("li-123"));
                             QVERIFY(TheOperator().LoginId.isEmpty());
                         },
                         LoginStep("wang", ""), LoginStep("sa", "x"), CancelStep()});
    QVERIFY(!LoginDialog());
    // Five steps: three failed logins, the check in between them, and the cancel.
    QCOMPARE(script.StepsDone(), 5);
    QVERIFY(messages->Messages.isEmpty());
    QVERIFY(TheOperator().LoginId.isEmpty());
    // No failed attempt records a last login.
    QVERIFY(TConfiger::LastLoginId().isEmpty());
}

void TstLoginFrm::commandLineLogin_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("valid");
    QTest::newRow("valid") << "li" << "Li-123" << true;
    QTest::newRow("wrong") << "li" << "Li-12" << false;
    QTest::newRow("unknown with empty password") << "nobody" << "" << false;
}

void TstLoginFrm::commandLineLogin()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(bool, valid);
    TheOperator().Clear();
    // A refused login must leave LoginId empty, not set to the attempted name.
    QCOMPARE(LoginWith(login, password), valid);
    QCOMPARE(TheOperator().LoginId, valid ? login : QString());
    TheOperator().Clear();
}

void TstLoginFrm::changePassword_data()
{
    // Each attempt: current password, new password, its repetition ("-" cancels).
    QTest::addColumn<QStringList>("attempts");
    // messages lists, in order, every message the dialog shows. stored is the password that must
    // match afterwards.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("stored");
    const QString mismatch = QStringLiteral("两次输入的新密码不一样,请确认并重新输入.");
    const QString wrong = QStringLiteral("当前密码验证失败,请确认并重新输入.");
    const QString done = QStringLiteral("密码更改成功! 下次登陆时请使用新密码.");
    QTest::newRow("success") << QStringList{"Li-123", "neu", "neu"} << QStringList{done}
                             << "neu";
    // Three dialog rounds: differing new passwords, then a current password that differs only in
    // case, then a correct change.
    QTest::newRow("mismatch, wrong current, then right")
        << QStringList{"Li-123", "a", "b", "li-123", "neu", "neu", "Li-123", "neu", "neu"}
        << QStringList{mismatch, wrong, done} << "neu";
    QTest::newRow("to an empty password") << QStringList{"Li-123", "", ""} << QStringList{done}
                                          << "";
    // A wrong current password followed by a cancel leaves the old password in place.
    QTest::newRow("wrong then cancel") << QStringList{"x", "n", "n", "-"} << QStringList{wrong}
                                       << "Li-123";
}

void TstLoginFrm::changePassword()
{
    QFETCH(QStringList, attempts);
    QFETCH(QStringList, messages);
    QFETCH(QString, stored);
    // Load, set the known password, then reload, so that the in-memory operator holds the stored
    // hash the dialog checks against.
    TheOperator().Load("li");
    SetPassword(TheOperator(), "Li-123");
    TheOperator().Load("li");
    TScriptedMessageScope shown;
    QList<TModalScript::TStep> steps;
    // Each group of three entries becomes one step answering one showing of the dialog. A "-" ends
    // the list with a cancel. For example, {"x","n","n","-"} gives a typing step for x, n, n and
    // then a cancel step, two in all.
    for (qsizetype i = 0; i < attempts.size(); i += 3) {
        if (attempts[i] == "-") {
            steps << CancelStep();
            break;
        }
        const QStringList a = attempts.mid(i, 3);
        steps << [a](QWidget *dialog) {
            auto *frm = qobject_cast<TPasswordChangerFrm *>(dialog);
            QVERIFY(frm);
            QCOMPARE(frm->windowTitle(), QStringLiteral("更改密码"));
            QCOMPARE(frm->edtUser->text(), QStringLiteral("li"));
            Type(frm->edtOldPassword, a[0]);
            Type(frm->edtNewPassword1, a[1]);
            Type(frm->edtNewPassword2, a[2]);
            QTest::mouseClick(frm->OkButton(), Qt::LeftButton);
            // A mismatch must clear both new fields and put focus back on the first one, keeping
            // the dialog open for the next step.
            if (a[1] != a[2]) {
                QVERIFY(frm->isVisible());
                QVERIFY(frm->edtNewPassword1->text().isEmpty());
                QVERIFY(frm->edtNewPassword2->text().isEmpty());
                QCOMPARE(frm->focusWidget(), frm->edtNewPassword1);
            }
        };
    }
    TModalScript script(steps);
    ChangePassword(TheOperator());
    QCOMPARE(script.StepsDone(), steps.size());
    QVERIFY(script.Unexpected().isEmpty());
    QStringList texts;
    for (const auto &m : shown->Messages)
        texts << m.text.trimmed();
    QCOMPARE(texts, messages);
    QVERIFY(TheOperator().CheckPassword(stored));
    // A fresh operator read from the database shows that the change was saved, not only set in
    // memory.
    TOperator reloaded;
    reloaded.Load("li");
    QVERIFY(reloaded.CheckPassword(stored));
    QVERIFY(IsPasswordHash(reloaded.Password));
    TheOperator().Clear();
}
