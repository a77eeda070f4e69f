/*
 * Runs two maintenance steps: the schema check at start-up and the automatic backup at exit.
 * CheckDatabaseVersion asks TSchemaUpgrade for the stored and current versions, refuses a newer
 * database, and for an older one asks the operator, backs up and upgrades. AutoBackupAtExit runs
 * the dated backup. Both do their long call under a wait cursor and report failures with ShowInfo
 * instead of returning error text.
 */
#include "maintenance/ui/MaintenanceSteps.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Schema.h"
#include "maintenance/BackupPlan.h"
#include "maintenance/SchemaUpgrade.h"

#include <QApplication>
#include <QDate>
#include <QDir>

namespace {
// The hourglass while a long step runs, restored however it ends.
struct TBusyCursor
{
    // RAII: the constructor pushes one override cursor and the destructor pops it, even when the
    // wrapped call throws.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

bool CheckDatabaseVersion(QWidget *)
{
    TDatabase &db = TheDatabase();
    // A database without tables is no older release: the connection step deals with it.
    if (TSchema::ExistingTables(db).isEmpty())
        return true;
    TSchemaUpgrade upgrade(db);
    if (upgrade.From() > upgrade.To()) {
        ShowInfo(NewerDatabaseText(upgrade.From()));
        return false;
    }
    if (!upgrade.Needed())
        return true;
    // The backup file name is worked out from the version before the upgrade, and the operator
    // sees it in the question.
    const QString backup = TSchemaUpgrade::DefaultBackupFile(db, upgrade.From());
    if (!Confirm(OlderDatabaseText(upgrade.From())
                 + QStringLiteral("\r\n升级前先把数据库备份到:\r\n%1\r\n\r\n现在升级吗? "
                                  "(选\"否\"将退出程序)")
                       .arg(QDir::toNativeSeparators(backup))))
        return false;
    QString error;
    bool ok = false;
    {
        // The inner block ends the wait cursor before any message box is shown.
        TBusyCursor busy;
        ok = upgrade.Run(backup, &error);
    }
    if (!ok) {
        ShowInfo(QStringLiteral("对不起! 数据库升级失败.详细如下:\r\n") + error);
        return false;
    }
    ShowInfo(QStringLiteral("数据库已升级到版本 %1.").arg(upgrade.To()));
    return true;
}

bool AutoBackupAtExit()
{
    QString file;
    QString error;
    bool ok = false;
    {
        TBusyCursor busy;
        ok = RunAutoBackup(QDate::currentDate(), &file, &error);
    }
    if (!ok)
        ShowInfo(error);
    // A successful run that reports no file returns false, so true means a file was actually
    // written.
    return ok && !file.isEmpty();
}
