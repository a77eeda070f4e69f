/*
 * Logs an operator in, either through the dialog or from the command line. Both paths check the
 * pair with CheckLogin into a local TOperator and copy it into TheOperator only on success.
 * PrepareLoginWith can start the password check early, so that a following LoginWith with the same
 * pair takes the result.
 */
#include "config/ui/LoginFrm.h"

#include "config/Configer.h"
#include "config/Operator.h"
#include "config/OperatorSet.h"
#include "config/PasswordHash.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QStringList LoginNames()
{
    // The login names come joined by newlines and are split again, with empty entries dropped.
    const TOperatorSet set;
    return set.JoinValues(set.UserIdField, QStringLiteral("\n")).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

TLoginFrm::TLoginFrm(QWidget *parent) : TADlgFrm(parent, QStringLiteral("LoginFrm"))
{
    setWindowTitle(QStringLiteral("登陆"));
    HelpButton()->hide();
    Label1 = new QLabel(QStringLiteral("请输入您的用户名和密码:"), Client());
    edtUserId = new QComboBox(Client());
    edtUserId->setObjectName(QStringLiteral("edtUserId"));
    edtUserId->setEditable(true);
    // Typed names are not added to the drop-down list.
    edtUserId->setInsertPolicy(QComboBox::NoInsert);
    edtUserId->addItems(LoginNames());
    const QString last = TConfiger::LastLoginId();
    // With no saved last login the field starts as "sa".
    edtUserId->setEditText(last.isEmpty() ? QStringLiteral("sa") : last);
    edtUserId->setMinimumWidth(200);
    edtPassword = new QLineEdit(Client());
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    auto *userLabel = new QLabel(QStringLiteral("用户名(&U):"), Client());
    userLabel->setBuddy(edtUserId);
    auto *passwordLabel = new QLabel(QStringLiteral("密码(&P):"), Client());
    passwordLabel->setBuddy(edtPassword);
    form->addRow(userLabel, edtUserId);
    form->addRow(passwordLabel, edtPassword);
    auto *layout = new QVBoxLayout(Client());
    layout->setContentsMargins(12, 8, 12, 4);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    layout->addLayout(form);
}

void TLoginFrm::showEvent(QShowEvent *event)
{
    TADlgFrm::showEvent(event);
    // The last login is usually the one logging in again: straight to the password.
    if (edtUserId->currentText().isEmpty())
        edtUserId->setFocus();
    else
        edtPassword->setFocus();
}

bool TLoginFrm::PreviewKey(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter)
        return false;
    // While the drop-down list is open, Enter is left to the combo box to pick an entry.
    if (edtUserId->hasFocus() && !edtUserId->view()->isVisible()) {
        edtPassword->setFocus();
        edtPassword->selectAll();
        return true;
    }
    if (edtPassword->hasFocus()) {
        OkButton()->click();
        return true;
    }
    // Enter anywhere else is not handled here.
    return false;
}

void TLoginFrm::OkClicked()
{
    const QString login = edtUserId->currentText();
    TOperator candidate;
    // candidate is a local object, so a failed check leaves TheOperator and the saved last login
    // untouched.
    if (!CheckLogin(login, edtPassword->text(), &candidate)) {
        edtPassword->setFocus();
        edtPassword->selectAll();
        return;
    }
    TheOperator() = candidate;
    // The login name is stored as typed, to be offered first next time.
    TConfiger::SetLastLoginId(login);
    accept();
}

bool LoginDialog(QWidget *parent)
{
    TLoginFrm frm(parent);
    return frm.exec() == QDialog::Accepted;
}

bool LoginWith(const QString &login, const QString &password)
{
    TOperator candidate;
    if (!CheckLogin(login, password, &candidate))
        return false;
    TheOperator() = candidate;
    return true;
}

void PrepareLoginWith(const QString &login, const QString &password)
{
    TOperator candidate;
    // Load leaves the login id empty unless exactly one row matches, so an unknown name prepares
    // nothing.
    candidate.Load(login);
    if (!candidate.LoginId.isEmpty())
        PreparePasswordCheck(candidate.Password, password);
}
