#include "config/ui/ConnectDatabase.h"

#include "config/Configer.h"
#include "config/DefaultDatabase.h"
#include "config/ui/DBConfigFrm.h"
#include "data/Database.h"
#include "data/Messages.h"

#include <QCoreApplication>

#include <memory>

namespace {

TConnectDialogRunner &DialogRunner()
{
    static TConnectDialogRunner runner;
    return runner;
}

int RunDialog(TDBConfigFrm &frm)
{
    if (DialogRunner())
        return DialogRunner()(frm);
    return frm.exec();
}

} // namespace

void SetConnectDialogRunner(TConnectDialogRunner runner)
{
    DialogRunner() = std::move(runner);
}

bool ConnectDatabase(QWidget *parent)
{
    // The dialog is built when the settings fail, not before: a start that connects at once
    // needs only the settings.
    TConfiger settings;
    std::unique_ptr<TDBConfigFrm> frm;
    for (;;) {
        TConfiger &configer = frm ? frm->Configer() : settings;
        QString error;
        if (!CreateDefaultDatabaseIfMissing(configer, &error))
            ShowInfo(error);
        // Why it failed comes first; the dialog then offers the settings to correct.
        QString failure;
        if (TheDatabase().TryConnect(configer.GetConnectionString(), &failure))
            break;
        ShowInfo(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(failure));
        if (!frm)
            frm = std::make_unique<TDBConfigFrm>(parent);
        if (RunDialog(*frm) != QDialog::Accepted)
            break;
        QCoreApplication::processEvents();
    }
    return TheDatabase().Connected();
}
