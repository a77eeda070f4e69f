/*
 * Edits the company record in a form dialog. ShowCompany copies a record into the controls,
 * ReadCompany copies the controls back, and SetReadOnly locks both the fields and OK. EditCompany
 * ties these together and repeats the dialog until a save succeeds or the operator cancels.
 */
#include "config/ui/CompanyInfoFrm.h"

#include "config/Company.h"
#include "data/Exceptions.h"
#include "data/Messages.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTextEdit>
#include <QPushButton>

namespace {
// Each line edit gets its object name and the longest text it accepts, for example 100 for the
// company name and 10 for the zip code.
QLineEdit *NewEdit(QWidget *parent, const QString &name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}
} // namespace

TCompanyInfoFrm::TCompanyInfoFrm(QWidget *parent)
    : TADlgFrm(parent, QStringLiteral("CompanyInfoFrm"))
{
    setWindowTitle(QStringLiteral("公司信息"));
    edtCompanyName = NewEdit(Client(), QStringLiteral("edtCompanyName"), 100);
    edtCompanyName->setMinimumWidth(340);
    edtManager = NewEdit(Client(), QStringLiteral("edtManager"), 50);
    edtTel = NewEdit(Client(), QStringLiteral("edtTel"), 50);
    edtFax = NewEdit(Client(), QStringLiteral("edtFax"), 50);
    edtAddress = NewEdit(Client(), QStringLiteral("edtAddress"), 200);
    edtZip = NewEdit(Client(), QStringLiteral("edtZip"), 10);
    memProfile = new QTextEdit(Client());
    memProfile->setAcceptRichText(false);
    memProfile->setObjectName(QStringLiteral("memProfile"));
    memProfile->setFixedHeight(110);
    auto *form = new QFormLayout(Client());
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("企业名称"), edtCompanyName);
    form->addRow(QStringLiteral("负责人"), edtManager);
    form->addRow(QStringLiteral("联系电话"), edtTel);
    form->addRow(QStringLiteral("传真号码"), edtFax);
    form->addRow(QStringLiteral("地址"), edtAddress);
    form->addRow(QStringLiteral("邮编"), edtZip);
    form->addRow(QStringLiteral("公司简介"), memProfile);
}

void TCompanyInfoFrm::ShowCompany(const TCompany &c)
{
    edtCompanyName->setText(c.CompanyName);
    edtManager->setText(c.Manager);
    edtTel->setText(c.Tel);
    edtFax->setText(c.Fax);
    edtAddress->setText(c.Address);
    edtZip->setText(c.Zip);
    memProfile->setPlainText(c.Profile);
}

void TCompanyInfoFrm::ReadCompany(TCompany &c) const
{
    c.CompanyName = edtCompanyName->text();
    c.Manager = edtManager->text();
    c.Tel = edtTel->text();
    c.Fax = edtFax->text();
    c.Address = edtAddress->text();
    c.Zip = edtZip->text();
    c.Profile = memProfile->toPlainText();
}

void TCompanyInfoFrm::SetReadOnly(bool readOnly)
{
    // With OK disabled the dialog can only be closed without acceptance, so EditCompany returns
    // before any save.
    OkButton()->setEnabled(!readOnly);
    for (QLineEdit *edit : {edtCompanyName, edtManager, edtTel, edtFax, edtAddress, edtZip})
        edit->setReadOnly(readOnly);
    memProfile->setReadOnly(readOnly);
}

void EditCompany(bool readOnly, QWidget *parent)
{
    TCompanyInfoFrm frm(parent);
    frm.ShowCompany(TheCompany());
    frm.SetReadOnly(readOnly);
    for (;;) {
        // Cancel or close ends the edit without another save.
        if (frm.exec() != QDialog::Accepted)
            return;
        // The input goes into TheCompany itself before SaveCompany, which is called without a
        // record.
        frm.ReadCompany(TheCompany());
        try {
            SaveCompany();
            return;
        } catch (const EDatabaseError &e) {
            ShowInfo(e.Message());
            LoadCompany();          // the record as stored; the dialog keeps the input
        }
    }
}
