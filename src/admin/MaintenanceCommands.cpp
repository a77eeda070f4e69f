/*
 * Runs backup, restore and upgrade. Each one first goes through Start, which parses its single
 * file option, makes the path absolute, connects, and logs in with the command's right. Backup and
 * restore share RunWithFile: the file is required, the right is Rights::Backup, the work is timed,
 * and a callback reports success. Upgrade requires sa, takes an optional backup file and otherwise
 * uses a default one derived from the old version.
 */
#include "admin/AdminSupport.h"

#include "data/Database.h"
#include "data/Rights.h"
#include "data/Schema.h"
#include "maintenance/Backup.h"
#include "maintenance/SchemaUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <functional>

namespace {
// What every maintenance command does first: read its one file argument ("--out", "--from",
// "--backup"), connect, and log the operator in with the command's right. False after saying
// why.
bool Start(const TOptions &options, const QString &name, bool required, int right,
           QString *file)
{
    QHash<QString, QString> values;
    QString error;
    if (!ParseNamed(options.Rest, {name}, values, &error)) {
        Err() << error << Qt::endl;
        return false;
    }
    *file = values.value(name);
    if (required && file->isEmpty()) {
        Err() << QStringLiteral("请用 --%1 指定文件").arg(name) << Qt::endl;
        return false;
    }
    // Resolved against the current directory now, so the work and the messages use the same full
    // path, for example "b.db" becomes "<current dir>/b.db".
    if (!file->isEmpty())
        *file = QFileInfo(*file).absoluteFilePath();
    // && stops here, so no login is tried when the connection fails.
    return ConnectOrSay(TheDatabase(), ConnectionOf(options)) && LoginForWork(options, {right});
}

// Runs a backup or restore with the file of option name; its failure is said (exit code 1),
// its success told by done with the seconds it took.
int RunWithFile(const TOptions &options, const QString &name,
                const std::function<bool(const QString &file, QString *error)> &work,
                const std::function<void(const QString &file, const QString &seconds)> &done)
{
    QString file;
    if (!Start(options, name, true, Rights::Backup, &file))
        return 1;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!work(file, &error)) {
        Err() << error << Qt::endl;
        return 1;
    }
    // Elapsed milliseconds shown as seconds with one decimal: 2345 becomes "2.3".
    done(file, QString::number(timer.elapsed() / 1000.0, 'f', 1));
    return 0;
}
} // namespace

int BackupCommand(const TOptions &options)
{
    return RunWithFile(options, QStringLiteral("out"),
                       [](const QString &file, QString *error) {
                           return TBackup::BackupTo(TheDatabase(), file, error);
                       },
                       [](const QString &file, const QString &seconds) {
                           // Integer division gives whole kilobytes, so 1500 bytes shows as 1.
                           Out() << "备份操作执行成功: " << QDir::toNativeSeparators(file) << " ("
                                 << QFileInfo(file).size() / 1024 << " KB, " << seconds
                                 << " 秒)" << Qt::endl;
                       });
}

int RestoreCommand(const TOptions &options)
{
    return RunWithFile(options, QStringLiteral("from"),
                       [](const QString &file, QString *error) {
                           return TBackup::RestoreFrom(TheDatabase(), file, error);
                       },
                       [](const QString &, const QString &seconds) {
                           Out() << "恢复操作执行成功 (" << seconds << " 秒)" << Qt::endl;
                           // A restored backup from an older version gets an upgrade hint, but the
                           // exit code stays 0.
                           const int version = DatabaseVersion(TheDatabase());
                           if (version < TSchema::Standard().Version())
                               Out() << OlderDatabaseText(version)
                                     << " 请运行 openbuy-admin upgrade" << Qt::endl;
                       });
}

int UpgradeCommand(const TOptions &options)
{
    QString file;
    if (!Start(options, QStringLiteral("backup"), false, Rights::SaOnly, &file))
        return 1;
    TSchemaUpgrade upgrade(TheDatabase());
    // A database newer than the program is refused with exit 1.
    if (upgrade.From() > upgrade.To()) {
        Err() << NewerDatabaseText(upgrade.From()) << Qt::endl;
        return 1;
    }
    if (!upgrade.Needed()) {
        Out() << "数据库已是当前版本 " << upgrade.To() << ", 不需要升级" << Qt::endl;
        return 0;
    }
    // Without --backup, the file name comes from DefaultBackupFile for the current version.
    if (file.isEmpty())
        file = TSchemaUpgrade::DefaultBackupFile(TheDatabase(), upgrade.From());
    // The starting version is kept before Run so the final message can report it.
    const int from = upgrade.From();
    QString error;
    if (!upgrade.Run(file, &error)) {
        Err() << error << Qt::endl;
        return 1;
    }
    Out() << "升级前的数据库已备份到 " << QDir::toNativeSeparators(file) << Qt::endl
          << "数据库已从版本 " << from << " 升级到版本 " << upgrade.To() << Qt::endl;
    return 0;
}
