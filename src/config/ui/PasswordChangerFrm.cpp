/*
 * The change-password dialog and the ChangePassword loop that drives it. The dialog itself only
 * refuses two different new passwords. ChangePassword reruns the same dialog until
 * op.CheckPassword accepts the current password or the operator cancels. It then sets op.Password
 * to what SetPassword returns for the new text.
 */
#include "config/ui/PasswordChangerFrm.h"

#include "config/Operator.h"
#include "data/Messages.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A masked entry limited to 50 characters.
QLineEdit *NewPasswordEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(50);
    edit->setMinimumWidth(180);
    return edit;
}
} // namespace

TPasswordChangerFrm::TPasswordChangerFrm(const QString &loginId, QWidget *parent)
    : TADlgFrm(parent, QStringLiteral("PasswordChangerFrm"))
{
    setWindowTitle(QStringLiteral("更改密码"));
    edtUser = new QLineEdit(loginId, Client());
    edtUser->setObjectName(QStringLiteral("edtUser"));
    // The login is shown but cannot be edited or focused, so Tab moves only among the three
    // password fields.
    edtUser->setReadOnly(true);
    edtUser->setFocusPolicy(Qt::NoFocus);
    edtOldPassword = NewPasswordEdit(Client(), QStringLiteral("edtOldPassword"));
    edtNewPassword1 = NewPasswordEdit(Client(), QStringLiteral("edtNewPassword1"));
    edtNewPassword2 = NewPasswordEdit(Client(), QStringLiteral("edtNewPassword2"));
    auto *form = new QFormLayout(Client());
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("当前用户"), edtUser);
    form->addRow(QStringLiteral("当前密码"), edtOldPassword);
    form->addRow(QStringLiteral("新密码"), edtNewPassword1);
    form->addRow(QStringLiteral("新密码验证"), edtNewPassword2);
}

// After the base show handling, focus goes to the current password with its text selected, so
// typing replaces it.
void TPasswordChangerFrm::showEvent(QShowEvent *event)
{
    TADlgFrm::showEvent(event);
    edtOldPassword->setFocus();
    edtOldPassword->selectAll();
}

void TPasswordChangerFrm::OkClicked()
{
    // The comparison is exact, so two empty new passwords pass; on a mismatch only the new fields
    // are cleared, and the current password stays as typed.
    if (edtNewPassword1->text() != edtNewPassword2->text()) {
        ShowInfo(QStringLiteral("两次输入的新密码不一样,请确认并重新输入."));
        edtNewPassword1->clear();
        edtNewPassword2->clear();
        edtNewPassword1->setFocus();
        return;
    }
    accept();
}

void ChangePassword(TOperator &op, QWidget *parent)
{
    // Nobody logged in: there is no password to change.
    if (op.LoginId.isEmpty())
        return;
    TPasswordChangerFrm frm(op.LoginId, parent);
    // The same dialog is reused each round, so after a failed check its fields keep their text;
    // cancelling in any round returns with op unchanged.
    for (;;) {
        if (frm.exec() != QDialog::Accepted)
            return;
        if (op.CheckPassword(frm.edtOldPassword->text()))
            break;
        ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
    }
    // The new password is read only after the current one has passed CheckPassword.
    const QString password = frm.edtNewPassword1->text();
    op.Password = SetPassword(op, password);
    ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
}
