/*
 * Asks which range of data to wipe and confirms it, then runs the business step and, for the full
 * range, the full step as well, all inside one transaction. The two steps come in as callables, so
 * the dialog issues no statements itself; OpenClearData binds them to TStatistician. On success
 * the program restarts, and on failure the dialog closes rejected.
 */
#include "maintenance/ui/ClearDataFrm.h"

#include "data/Exceptions.h"
#include "data/Messages.h"
#include "data/Transaction.h"
#include "maintenance/Statistician.h"
#include "maintenance/ui/MaintenanceHooks.h"
#include "shell/base/ActionGuard.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// A wrapped, indented caption placed under its radio button.
QLabel *Explanation(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setIndent(20);
    // Wide enough that a line breaks between phrases, not after every few characters.
    label->setMinimumWidth(380);
    label->setMaximumWidth(420);
    return label;
}
} // namespace

TClearDataFrm::TClearDataFrm(QWidget *parent, TStep businessStep, TStep fullStep)
    : TADlgFrm(parent, QStringLiteral("ClearDataFrm")), m_businessStep(std::move(businessStep)),
      m_fullStep(std::move(fullStep))
{
    setWindowTitle(QStringLiteral("数据清理"));
    rbBusiness = new QRadioButton(QStringLiteral("仅业务数据，指各类单据，包括："), Client());
    rbBusiness->setObjectName(QStringLiteral("rbBusiness"));
    rbAll = new QRadioButton(QStringLiteral("所有数据，包括基础资料部份"), Client());
    rbAll->setObjectName(QStringLiteral("rbAll"));
    auto *warning = new QLabel(QStringLiteral("<span style='color:red; font-weight:bold'>警告："
                                              "</span><span style='color:maroon; "
                                              "font-weight:bold'>数据清除之后将不可恢复！</span>"),
                               Client());
    auto *layout = new QVBoxLayout(Client());
    layout->addWidget(new QLabel(QStringLiteral("请选择清除范围:"), Client()));
    layout->addWidget(rbBusiness);
    layout->addWidget(Explanation(QStringLiteral("计划、申请、订单、到货、发票、付款、其他应付单等"),
                                  Client()));
    layout->addWidget(rbAll);
    layout->addWidget(Explanation(QStringLiteral("除以上的各类单据外，还包括清除所有的基础资料数据，"
                                                 "初次使用时可选用此项来初始化"),
                                  Client()));
    layout->addSpacing(8);
    layout->addWidget(warning);
}

void TClearDataFrm::OkClicked()
{
    // Neither button starts checked, so the operator must pick a range.
    if (!rbBusiness->isChecked() && !rbAll->isChecked()) {
        ShowInfo(QStringLiteral("必须选择要清除的数据范围!"));
        return;
    }
    if (!ConfirmDelete(QStringLiteral("所选中的数据")))
        return;
    // A failing statement rolls everything back and goes on to the error display; the
    // window closes with nothing deleted.
    const bool cleared = RunGuarded([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Declared before the transaction, so it is destroyed after it: any rollback finishes
        // while the wait cursor still shows.
        struct TRestore { ~TRestore() { QApplication::restoreOverrideCursor(); } } restore;
        TTransaction transaction;
        // The business step runs for both ranges; the full step is added to it rather than run in
        // its place.
        m_businessStep();
        if (rbAll->isChecked())
            m_fullStep();
        // Commit is the last statement, so a throw from either step leaves the transaction
        // uncommitted.
        transaction.Commit();
    });
    if (!cleared) {
        reject();
        return;
    }
    ShowInfo(QStringLiteral("数据初始完成,软件将重新启动!"));
    accept();
    TMaintenanceHooks::Restart();
}

void OpenClearData(QWidget *owner)
{
    // The steps are plain functions of TStatistician taking no arguments, matching TStep.
    TClearDataFrm frm(owner, &TStatistician::ClearPurchaseBills, &TStatistician::ClearAllData);
    frm.exec();
}
