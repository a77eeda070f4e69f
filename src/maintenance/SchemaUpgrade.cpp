/*
 * Finds the schema version a database is at and brings it to the definition's version. Run makes
 * its checks first: a newer database, an open transaction, and rows whose references a pending
 * step would break. It then takes the optional backup, turns SQLite's reference enforcement off
 * and calls RunSteps inside one transaction. RunSteps turns each step of every later version into
 * statements through StepStatements, which uses RebuildStatements for table rebuilds, and records
 * each finished version in dbversion. It then checks for missing objects and dangling references
 * before Run commits. m_from is read at construction and again after a successful run, so From and
 * Needed follow the database.
 */
#include "maintenance/SchemaUpgrade.h"

#include "config/Configer.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Exceptions.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "maintenance/Backup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// Without a dbversion table, or when the greatest Version reads as 0 or less, the answer is 1;
// rows 2, 3 and 5 give 5.
int DatabaseVersion(TDatabase &database)
{
    if (!TSchema::ExistingTables(database).contains(QLatin1String("dbversion")))
        return 1;
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select max(Version) from dbversion"));
    const int version = set.DataSet()->Field(0)->AsInteger();
    return version > 0 ? version : 1;
}

QString NewerDatabaseText(int version)
{
    // The program's version in the text is always the standard schema's, even for an upgrade built
    // on another schema.
    return QStringLiteral("数据库的版本 (%1) 比本程序的版本 (%2) 新, 本程序不能使用它.\r\n"
                          "请安装新版本的程序.")
        .arg(version)
        .arg(TSchema::Standard().Version());
}

QString OlderDatabaseText(int version)
{
    return QStringLiteral("数据库的版本 (%1) 早于本程序的版本 (%2), 需要先升级数据库.")
        .arg(version)
        .arg(TSchema::Standard().Version());
}

TSchemaUpgrade::TSchemaUpgrade(TDatabase &database)
    : TSchemaUpgrade(database, TSchema::Standard())
{
}

TSchemaUpgrade::TSchemaUpgrade(TDatabase &database, const TSchema &schema)
    : m_database(database), m_schema(schema), m_from(DatabaseVersion(database))
{
}

int TSchemaUpgrade::To() const
{
    return m_schema.Version();
}

// The name joins the base name, the version and a timestamp to the second, plus the backup
// extension: a SQLite file shop.db upgraded from version 3 gets shop-v3-<stamp> with that
// extension, in the folder of shop.db.
QString TSchemaUpgrade::DefaultBackupFile(TDatabase &database, int fromVersion)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    if (!database.IsSqlServer()) {
        const QFileInfo data(database.DataSource());
        return data.dir().filePath(QStringLiteral("%1-v%2-%3%4")
                                       .arg(data.completeBaseName())
                                       .arg(fromVersion)
                                       .arg(stamp, TBackup::Extension()));
    }
    // A server database has no file of its own: the backup goes into a backup folder of the
    // program directory, made if missing, and is named after the connection's Initial Catalog.
    const QDir dir(TConfiger::ProgramDir());
    dir.mkpath(QStringLiteral("backup"));
    return dir.filePath(QStringLiteral("backup/%1-v%2-%3%4")
                            .arg(database.ConnectionProperty(QStringLiteral("Initial Catalog")))
                            .arg(fromVersion)
                            .arg(stamp, TBackup::Extension()));
}

namespace {
// The first column of every row the dialect's column listing returns for the table, in its order.
QStringList ColumnsOf(TDatabase &database, const QString &table)
{
    TRecordSet set(database);
    set.OpenSQL(database.Dialect().ListColumnsSql(table));
    QStringList columns;
    for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next())
        columns.append(d->Field(0)->AsString());
    return columns;
}

// Table and columns joined by underscores and lower-cased: table Ware with columns Code and
// ClassId gives ix_ware_code_classid. AddIndex finds the index's statement by this name, so it
// must match the name the schema gives the index.
QString IndexName(const TSchema::TStep &step)
{
    return QStringLiteral("ix_%1_%2").arg(step.Table, step.Columns.join(u'_')).toLower();
}
} // namespace

// The table made again as defined under a new name, the rows it has now copied in, the old
// one dropped and the new one renamed, with its indexes.
QStringList TSchemaUpgrade::RebuildStatements(const TSchema::TTable &table)
{
    const TDialect &dialect = m_database.Dialect();
    // Only columns both defined and present are copied. A defined column counts as present when
    // its lower-cased name is in the listing. New columns get what the new definition gives them,
    // and columns no longer defined stay behind with the old table. For example, a definition of
    // Id, Name and Price against a table with id and name copies Id and Name.
    const QStringList existing = ColumnsOf(m_database, table.Name);
    QStringList kept;
    for (const TSchema::TColumn &c : table.Columns)
        if (existing.contains(c.Name.toLower()))
            kept.append(dialect.QuoteName(c.Name));
    const QString rebuilt = table.Name + QStringLiteral("_rebuilt");
    // The copy is made under name_rebuilt so the rows can be read while the old table still
    // exists.
    QStringList statements = m_schema.TableStatements(table, dialect, rebuilt);
    statements << QStringLiteral("insert into %1 (%2) select %2 from %3")
                      .arg(dialect.QuoteName(rebuilt), kept.join(QStringLiteral(", ")),
                           dialect.QuoteName(table.Name))
               << QStringLiteral("drop table %1").arg(dialect.QuoteName(table.Name))
               << QStringLiteral("alter table %1 rename to %2")
                      .arg(dialect.QuoteName(rebuilt), dialect.QuoteName(table.Name));
    // Indexes come last, after the drop and rename: they belong to the final table, and the old
    // table's indexes of the same names went with it.
    return statements + m_schema.IndexStatements(table, dialect);
}

// The statements of one step as the connected database needs them now: a rebuild keeps the
// columns the table has at that moment.
QStringList TSchemaUpgrade::StepStatements(int version, int index)
{
    using K = TSchema::TStep::TKind;
    // version and index are positions in Versions and Steps, not version numbers. Every kind but
    // Sql dereferences the step's table, so that table must be in the definition.
    const TSchema::TStep &step = m_schema.Versions[version].Steps[index];
    const TDialect &dialect = m_database.Dialect();
    const TSchema::TTable *table = m_schema.FindTable(step.Table);
    switch (step.Kind) {
    case K::AddTable:
        return m_schema.TableStatements(*table, dialect);
    case K::AddColumn:
        // Only the step's first column is added.
        return {QStringLiteral("alter table %1 add column %2")
                    .arg(dialect.QuoteName(table->Name),
                         m_schema.ColumnDefinition(*table->FindColumn(step.Columns[0]),
                                                   dialect))};
    case K::AddIndex: {
        // A table rebuilt by an earlier step was made as defined now, with this index.
        const QString name = dialect.QuoteName(IndexName(step));
        // Takes the definition's statement that names this index (the quoted name followed by a
        // space) and makes it conditional. It then does not fail when an earlier rebuild in the
        // run already made the index. An index the definition no longer has yields no statement.
        for (QString sql : m_schema.IndexStatements(*table, dialect)) {
            if (!sql.contains(name + u' '))
                continue;
            sql.replace(QLatin1String("create index "),
                        QLatin1String("create index if not exists "));
            sql.replace(QLatin1String("create unique index "),
                        QLatin1String("create unique index if not exists "));
            return {sql};
        }
        return {};
    }
    case K::Rebuild:
        return RebuildStatements(*table);
    case K::AddReferences: {
        // Ids of 0 or less meant "none" before; the references want null there.
        QStringList statements;
        // Each column that references this table is cleared in its own table. These updates come
        // before the constraint statements, so the old values cannot violate them.
        for (const TSchema::TReference &r : m_schema.ReferencesOf(table->Name))
            statements << QStringLiteral("update %1 set %2=null where %2<=0")
                              .arg(dialect.QuoteName(r.Table), dialect.QuoteName(r.Column));
        // SQLite cannot add a constraint to a table: the table is made again with them.
        if (dialect.InlineReferences())
            return statements + RebuildStatements(*table);
        return statements + m_schema.ReferenceStatements(dialect, table->Name);
    }
    case K::Sql: {
        // Server dialects count as postgresql, all others as sqlite. A step without a dialect runs
        // on both; a step for the other dialect is skipped.
        const QString name = dialect.IsServer() ? QStringLiteral("postgresql")
                                                : QStringLiteral("sqlite");
        if (step.Dialect.isEmpty() || step.Dialect == name)
            return {step.Sql};
        return {};
    }
    }
    return {};
}

// The tables of AddReferences steps in versions above the current one. Run needs them for the
// broken-reference check it makes before changing anything.
QStringList TSchemaUpgrade::PendingReferences() const
{
    QStringList tables;
    for (const TSchema::TVersion &v : m_schema.Versions)
        if (v.Number > m_from)
            for (const TSchema::TStep &step : v.Steps)
                if (step.Kind == TSchema::TStep::TKind::AddReferences)
                    tables.append(step.Table);
    return tables;
}

void TSchemaUpgrade::RunSteps()
{
    // total counts the steps of every pending version, so done runs from 0 to total across all
    // versions.
    int total = 0;
    for (const TSchema::TVersion &v : m_schema.Versions)
        if (v.Number > m_from)
            total += int(v.Steps.size());
    int done = 0;
    for (int v = 0; v < m_schema.Versions.size(); ++v) {
        const TSchema::TVersion &version = m_schema.Versions[v];
        if (version.Number <= m_from)
            continue;
        for (int s = 0; s < version.Steps.size(); ++s) {
            // done is the number of steps finished when a step starts, so the first call is (0,
            // total).
            if (OnProgress)
                OnProgress(done++, total);
            const QStringList statements = StepStatements(v, s);
            for (const QString &sql : statements) {
                try {
                    m_database.ExecCommand(sql);
                } catch (const EDatabaseError &e) {
                    // The failure is raised again with the version number and the step's line in
                    // the schema file, followed by the database's message.
                    throw EDatabaseError(QStringLiteral("升级到版本 %1 时失败 (versions.schema 第 "
                                                        "%2 行):\r\n%3")
                                             .arg(version.Number)
                                             .arg(version.Steps[s].Line)
                                             .arg(e.Message()));
                }
            }
        }
        // Each version's row is written after its own steps and inside the caller's transaction.
        m_database.ExecCommand(QStringLiteral("insert into dbversion(Version, UpgradeTime)"
                                              "values(:Version, :UpgradeTime)"),
                               {DBParam(QStringLiteral("Version"), version.Number),
                                DBParam(QStringLiteral("UpgradeTime"),
                                        QDateTime::currentDateTime())});
    }
    // The closing (total, total) comes before the checks, which can still fail the upgrade.
    if (OnProgress)
        OnProgress(total, total);
    // A change of the definition without its step is found here, not by a user's save.
    const QStringList missing = m_schema.MissingObjects(m_database);
    if (!missing.isEmpty())
        throw EDatabaseError(QStringLiteral("升级步骤不完整, 升级后数据库仍缺少:\r\n")
                             + missing.join(QStringLiteral("\r\n")));
    if (!m_database.IsSqlServer()) {
        TRecordSet check(m_database);
        check.OpenSQL(QStringLiteral("pragma foreign_key_check"));
        if (!check.DataSet()->IsEmpty())
            throw EDatabaseError(QStringLiteral("升级后表 %1 有 %2 行引用了不存在的记录")
                                     .arg(check.DataSet()->Field(0)->AsString())
                                     .arg(check.DataSet()->RecordCount()));
    }
}

bool TSchemaUpgrade::Run(const QString &backupFile, QString *error)
{
    // A newer database is refused before Needed, which would only report that no upgrade is due.
    if (m_from > To()) {
        if (error)
            *error = NewerDatabaseText(m_from);
        return false;
    }
    // An up-to-date database returns true without taking a backup.
    if (!Needed())
        return true;
    // The upgrade needs a transaction of its own, so it is refused inside a running one.
    if (m_database.InTransaction()) {
        if (error)
            *error = QStringLiteral("正在保存数据, 不能升级数据库.");
        return false;
    }
    // Rows naming a missing record would stop the upgrade half-way: they are listed for the
    // operator to mend first, and nothing is changed.
    const QStringList referring = PendingReferences();
    // The check is made only when some pending step adds references.
    if (const QStringList broken = referring.isEmpty()
            ? QStringList() : m_schema.BrokenReferences(m_database, referring);
        !broken.isEmpty()) {
        if (error)
            *error = QStringLiteral("以下记录引用了不存在的资料, 数据库没有升级. 请先修正这些记录:\r\n")
                   + broken.join(QStringLiteral("\r\n"));
        return false;
    }
    // An empty backupFile skips the backup. BackupTo writes its reason into error, and this
    // message is put in front of it.
    if (!backupFile.isEmpty() && !TBackup::BackupTo(m_database, backupFile, error)) {
        if (error)
            *error = QStringLiteral("升级前的备份没有成功, 数据库没有升级:\r\n") + *error;
        return false;
    }
    // SQLite checks references only outside a transaction's changes of tables: the rebuilt
    // tables are checked as a whole before the commit instead.
    bool foreignKeys = false;
    if (!m_database.IsSqlServer()) {
        TRecordSet pragma(m_database);
        pragma.OpenSQL(QStringLiteral("pragma foreign_keys"));
        foreignKeys = pragma.DataSet()->Field(0)->AsInteger() == 1;
        if (foreignKeys)
            m_database.ExecCommand(QStringLiteral("pragma foreign_keys=off"));
    }
    bool ok = true;
    try {
        TTransaction transaction(m_database);
        // RunSteps raises on any failure, so Commit is reached only when every step and every
        // check passed.
        RunSteps();
        transaction.Commit();
    } catch (const EOpenBuyError &e) {
        if (error)
            *error = e.Message();
        ok = false;
    }
    // Restored whether or not the upgrade succeeded.
    if (foreignKeys)
        m_database.ExecCommand(QStringLiteral("pragma foreign_keys=on"));
    // Read again after success, so From and Needed reflect the upgraded database.
    if (ok)
        m_from = DatabaseVersion(m_database);
    return ok;
}
