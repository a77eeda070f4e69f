#include "maintenance/Backup.h"

#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/FileUseLock.h"
#include "data/RecordSet.h"
#include "data/SafeFile.h"
#include "data/Schema.h"
#include "maintenance/SchemaUpgrade.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QStandardPaths>

#include <sqlite3.h>

namespace {
const QString BackupFailed =
    QStringLiteral("备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.");
const QString RestoreFailed =
    QStringLiteral("恢复时,复制文件失败,请检查数据文件是否正在使用.");

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString Detailed(const QString &message, const QString &detail)
{
    return detail.isEmpty() ? message : message + QStringLiteral("\r\n") + detail;
}

// ---- SQLite -----------------------------------------------------------------------------

sqlite3 *HandleOf(TDatabase &database)
{
    const QVariant handle = database.Connection().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

// One sqlite3 connection of our own, closed when it goes.
struct TSqliteFile
{
    sqlite3 *Db = nullptr;
    ~TSqliteFile() { sqlite3_close_v2(Db); }
    bool Open(const QString &file, int flags, QString *error)
    {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &Db, flags, nullptr)
            != SQLITE_OK) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(Db));
            return false;
        }
        sqlite3_busy_timeout(Db, 30000);
        return true;
    }
    // The first value of a statement's first row as text; empty when none.
    QString Scalar(const char *sql) const
    {
        sqlite3_stmt *stmt = nullptr;
        QString value;
        if (sqlite3_prepare_v2(Db, sql, -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            value = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return value;
    }
};

// Copies every page of source into dest in one step, so that the copy is one consistent
// state of the source. A writer of another program that holds the source is waited for.
bool CopyPages(sqlite3 *dest, sqlite3 *source, QString *error)
{
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup)
        return Fail(error, QString::fromUtf8(sqlite3_errmsg(dest)));
    const QDeadlineTimer deadline(30000);
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired())
            sqlite3_sleep(50);
        else if (rc != SQLITE_DONE && rc != SQLITE_OK)
            break;
    } while (rc != SQLITE_DONE);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return Fail(error, QString::fromUtf8(sqlite3_errstr(rc)));
    return true;
}

bool BackupSqlite(TDatabase &database, const QString &file, QString *error)
{
    sqlite3 *source = HandleOf(database);
    if (!source)
        return Fail(error, Detailed(BackupFailed, QStringLiteral("数据库没有连接")));
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    QString why;
    bool ok = false;
    {
        TSqliteFile dest;
        ok = dest.Open(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &why)
            && CopyPages(dest.Db, source, &why);
    }
    ok = ok && ReplaceFile(part, file, &why);
    if (!ok) {
        QFile::remove(part);
        return Fail(error, Detailed(BackupFailed, why));
    }
    return true;
}

// Whether a file is a database that this program can restore: intact, with this program's
// tables, at a version not newer than the program's. The texts name the backup it came from.
bool CheckSqliteBackup(const QString &file, const QString &backupFile, QString *error)
{
    const QString shown = QDir::toNativeSeparators(backupFile);
    TSqliteFile backup;
    QString why;
    if (!backup.Open(file, SQLITE_OPEN_READONLY, &why))
        return Fail(error, Detailed(RestoreFailed, why));
    const QString check = backup.Scalar("pragma quick_check");
    if (check != QLatin1String("ok"))
        return Fail(error, QStringLiteral("文件 %1 不是完好的备份文件: %2")
                               .arg(shown,
                                    !check.isEmpty() ? check
                                    : sqlite3_errcode(backup.Db) == SQLITE_NOTADB
                                        ? QStringLiteral("不是数据库文件")
                                        : QString::fromUtf8(sqlite3_errmsg(backup.Db))));
    if (backup.Scalar("select count(*) from sqlite_master where type='table' "
                      "and lower(name) in ('buy', 'operator', 'ware')")
        != QLatin1String("3"))
        return Fail(error, QStringLiteral("文件 %1 不是本系统的备份文件").arg(shown));
    const bool versioned = backup.Scalar("select count(*) from sqlite_master where "
                                         "type='table' and lower(name)='dbversion'")
        == QLatin1String("1");
    const int version = versioned ? backup.Scalar("select max(Version) from dbversion").toInt()
                                  : 1;
    if (version > TSchema::Standard().Version())
        return Fail(error, NewerDatabaseText(version));
    return true;
}

bool RestoreSqlite(TDatabase &database, const QString &file, QString *error)
{
    if (!QFileInfo(file).isFile())
        return Fail(error, Detailed(RestoreFailed, QStringLiteral("备份文件 %1 不存在")
                                                       .arg(QDir::toNativeSeparators(file))));
    const QString dataFile = database.DataSource();
    // Our own statements must not outlive the tables they were prepared on; closing also lets
    // go of this program's share of the file.
    database.SetConnected(false);
    const auto reconnect = [&database](QString *why) {
        return database.TryConnect(database.ConnectionString(), why) && database.Connected();
    };
    // Another program or the console tool on the file would go on with what it read before:
    // restore only while nobody else uses it, and keep others out until the file is replaced.
    TFileUseLock lock(dataFile);
    if (!lock.TryLockExclusive(nullptr)) {
        QString ignored;
        reconnect(&ignored);
        return Fail(error, QStringLiteral("数据库文件 %1 正在被其他程序使用, 不能恢复.\r\n"
                                          "请先关闭使用它的其他程序 (包括 openbuy-admin), "
                                          "再进行恢复.")
                               .arg(QDir::toNativeSeparators(dataFile)));
    }
    // The backup is read once, into a new file beside the data file; that copy is checked and
    // then replaces the data file in one rename. A damaged or foreign backup, or a failure
    // half-way, leaves the data file as it was, and the old pages need no journal.
    const QString copy = TempFileBeside(dataFile);
    QString why;
    bool ok = false;
    {
        TSqliteFile backup;
        TSqliteFile dest;
        ok = backup.Open(file, SQLITE_OPEN_READONLY, &why)
            && dest.Open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &why)
            && CopyPages(dest.Db, backup.Db, &why);
    }
    // A copy that failed on the backup's pages is told as the backup's fault.
    const bool valid = CheckSqliteBackup(ok ? copy : file, file, error);
    if (ok && valid) {
        // The file keeps who may read and write it (a folder shared by several users).
        QFile::setPermissions(copy, QFile::permissions(dataFile));
        ok = ReplaceFile(copy, dataFile, &why);
    } else {
        QFile::remove(copy);
    }
    QFile::remove(copy + QStringLiteral("-journal"));
    lock.Unlock();
    QString reconnected;
    const bool connected = reconnect(&reconnected);
    if (!valid)
        return false;
    if (!ok)
        return Fail(error, Detailed(RestoreFailed, why));
    if (!connected)
        return Fail(error, reconnected);
    return true;
}

// ---- PostgreSQL -------------------------------------------------------------------------

struct TPgTool
{
    TDatabase &Database;
    QString Error;

    QStringList ServerArgs() const
    {
        QStringList args{QStringLiteral("--no-password")};
        const QString host = Database.ConnectionProperty(QStringLiteral("Data Source"));
        const QString port = Database.ConnectionProperty(QStringLiteral("Port"));
        const QString user = Database.ConnectionProperty(QStringLiteral("User ID"));
        if (!host.isEmpty())
            args << QStringLiteral("--host=") + host;
        args << QStringLiteral("--port=") + (port.isEmpty() ? QStringLiteral("5432") : port);
        if (!user.isEmpty())
            args << QStringLiteral("--username=") + user;
        return args;
    }
    QString DatabaseName() const
    {
        return Database.ConnectionProperty(QStringLiteral("Initial Catalog"));
    }
    // Runs one of the server's client programs; its own message when it fails.
    bool Run(const QString &name, const QStringList &args, QByteArray *output = nullptr)
    {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty()) {
            Error = QStringLiteral("没有找到 PostgreSQL 的 %1 程序, 请安装 postgresql-client 软件包")
                        .arg(name);
            return false;
        }
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString password = Database.ConnectionProperty(QStringLiteral("Password"));
        if (!password.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), password);
        env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("30"));
        process.setProcessEnvironment(env);
        process.start(program, args);
        if (!process.waitForStarted() || !process.waitForFinished(-1)) {
            Error = QStringLiteral("%1: %2").arg(name, process.errorString());
            return false;
        }
        if (output)
            *output = process.readAllStandardOutput();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            Error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            if (Error.isEmpty())
                Error = QStringLiteral("%1 退出码 %2").arg(name).arg(process.exitCode());
            return false;
        }
        return true;
    }
};

bool BackupPostgres(TDatabase &database, const QString &file, QString *error)
{
    TPgTool tool{database, {}};
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    const bool ok = tool.Run(QStringLiteral("pg_dump"),
                             tool.ServerArgs() << QStringLiteral("--format=custom")
                                               << QStringLiteral("--file=") + part
                                               << tool.DatabaseName())
        && ReplaceFile(part, file, &tool.Error);
    if (!ok) {
        QFile::remove(part);
        return Fail(error, QStringLiteral("备份失败:\r\n") + tool.Error);
    }
    return true;
}

// The schema version a dump holds: the rows of its dbversion table (1 without one).
int DumpVersion(TPgTool &tool, const QString &file, bool *ok)
{
    QByteArray listing;
    *ok = tool.Run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, &listing);
    if (!*ok)
        return 0;
    const QString toc = QString::fromUtf8(listing);
    *ok = toc.contains(QLatin1String(" TABLE public buy "))
        || toc.contains(QLatin1String(" TABLE buy "));
    if (!*ok || !toc.contains(QLatin1String(" dbversion ")))
        return 1;
    QByteArray data;
    *ok = tool.Run(QStringLiteral("pg_restore"),
                   {QStringLiteral("--data-only"), QStringLiteral("--table=dbversion"),
                    QStringLiteral("--file=-"), file},
                   &data);
    int version = 1;
    bool rows = false;
    for (const QByteArray &line : data.split('\n')) {
        if (line.startsWith("COPY "))
            rows = true;
        else if (line == "\\.")
            rows = false;
        else if (rows)
            version = std::max(version, line.split('\t').value(0).toInt());
    }
    return version;
}

int OtherConnections(TDatabase &database)
{
    TRecordSet set(database);
    // Client connections only: the server's own workers (autovacuum after a large save) come
    // and go by themselves and must not block a restore.
    set.OpenSQL(QStringLiteral("select count(*) from pg_stat_activity "
                               "where datname = current_database() and pid <> pg_backend_pid() "
                               "and backend_type = 'client backend'"));
    return set.DataSet()->Field(0)->AsInteger();
}

bool RestorePostgres(TDatabase &database, const QString &file, QString *error)
{
    if (!QFileInfo(file).isFile())
        return Fail(error, QStringLiteral("备份文件 %1 不存在").arg(QDir::toNativeSeparators(file)));
    TPgTool tool{database, {}};
    bool valid = false;
    const int version = DumpVersion(tool, file, &valid);
    if (!valid)
        return Fail(error, QStringLiteral("文件 %1 不是本系统的备份文件%2")
                               .arg(QDir::toNativeSeparators(file),
                                    tool.Error.isEmpty() ? QString()
                                                         : QStringLiteral(":\r\n") + tool.Error));
    if (version > TSchema::Standard().Version())
        return Fail(error, NewerDatabaseText(version));
    if (const int others = OtherConnections(database); others > 0)
        return Fail(error, QStringLiteral("还有 %1 个其他连接正在使用数据库 %2, 不能恢复.\r\n"
                                          "请让其他工作站先退出本系统, 再进行恢复.")
                               .arg(others)
                               .arg(tool.DatabaseName()));
    database.SetConnected(false);
    // One transaction: a restore that fails half-way leaves the database as it was.
    const bool ok = tool.Run(QStringLiteral("pg_restore"),
                             tool.ServerArgs() << QStringLiteral("--dbname=") + tool.DatabaseName()
                                               << QStringLiteral("--clean")
                                               << QStringLiteral("--if-exists")
                                               << QStringLiteral("--no-owner")
                                               << QStringLiteral("--no-privileges")
                                               << QStringLiteral("--single-transaction")
                                               << QStringLiteral("--exit-on-error") << file);
    QString reconnect;
    database.TryConnect(database.ConnectionString(), &reconnect);
    if (!ok)
        return Fail(error, QStringLiteral("恢复失败:\r\n") + tool.Error);
    if (!database.Connected())
        return Fail(error, reconnect);
    return true;
}
} // namespace

bool TBackup::BackupTo(TDatabase &database, const QString &file, QString *error)
{
    if (database.InTransaction())
        return Fail(error, QStringLiteral("正在保存数据, 请稍后再备份."));
    if (file.trimmed().isEmpty())
        return Fail(error, Detailed(BackupFailed, QStringLiteral("没有指定备份文件")));
    return database.IsSqlServer() ? BackupPostgres(database, file, error)
                                  : BackupSqlite(database, file, error);
}

bool TBackup::RestoreFrom(TDatabase &database, const QString &file, QString *error)
{
    if (database.InTransaction())
        return Fail(error, QStringLiteral("正在保存数据, 请稍后再恢复."));
    return database.IsSqlServer() ? RestorePostgres(database, file, error)
                                  : RestoreSqlite(database, file, error);
}
