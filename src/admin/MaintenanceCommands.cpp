#include "admin/AdminSupport.h"

#include "data/Database.h"
#include "data/Rights.h"
#include "data/Schema.h"
#include "maintenance/Backup.h"
#include "maintenance/SchemaUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {
// The one named file argument of a command ("--out", "--from"); false after saying why.
bool FileArgument(const TOptions &options, const QString &name, bool required, QString *file)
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
    if (!file->isEmpty())
        *file = QFileInfo(*file).absoluteFilePath();
    return true;
}

QString Seconds(const QElapsedTimer &timer)
{
    return QString::number(timer.elapsed() / 1000.0, 'f', 1);
}
} // namespace

int BackupCommand(const TOptions &options)
{
    QString file;
    if (!FileArgument(options, QStringLiteral("out"), true, &file)
        || !ConnectOrSay(TheDatabase(), ConnectionOf(options))
        || !LoginForWork(options, {Rights::Backup}))
        return 1;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!TBackup::BackupTo(TheDatabase(), file, &error)) {
        Err() << error << Qt::endl;
        return 1;
    }
    Out() << "备份操作执行成功: " << QDir::toNativeSeparators(file) << " ("
          << QFileInfo(file).size() / 1024 << " KB, " << Seconds(timer) << " 秒)" << Qt::endl;
    return 0;
}

int RestoreCommand(const TOptions &options)
{
    QString file;
    if (!FileArgument(options, QStringLiteral("from"), true, &file)
        || !ConnectOrSay(TheDatabase(), ConnectionOf(options))
        || !LoginForWork(options, {Rights::Backup}))
        return 1;
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!TBackup::RestoreFrom(TheDatabase(), file, &error)) {
        Err() << error << Qt::endl;
        return 1;
    }
    Out() << "恢复操作执行成功 (" << Seconds(timer) << " 秒)" << Qt::endl;
    if (const int version = DatabaseVersion(TheDatabase()); version < TSchema::Standard().Version())
        Out() << OlderDatabaseText(version) << " 请运行 openbuy-admin upgrade" << Qt::endl;
    return 0;
}

int UpgradeCommand(const TOptions &options)
{
    QString file;
    if (!FileArgument(options, QStringLiteral("backup"), false, &file)
        || !ConnectOrSay(TheDatabase(), ConnectionOf(options))
        || !LoginForWork(options, {Rights::SaOnly}))
        return 1;
    TSchemaUpgrade upgrade(TheDatabase());
    if (upgrade.From() > upgrade.To()) {
        Err() << NewerDatabaseText(upgrade.From()) << Qt::endl;
        return 1;
    }
    if (!upgrade.Needed()) {
        Out() << "数据库已是当前版本 " << upgrade.To() << ", 不需要升级" << Qt::endl;
        return 0;
    }
    if (file.isEmpty())
        file = TSchemaUpgrade::DefaultBackupFile(TheDatabase(), upgrade.From());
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
