/*
 * Helpers for the maintenance tests, which compare a database before and after a backup, restore
 * or upgrade by reading it as sorted or ordered text. AllRows and Structure both go through Lines,
 * which runs one query and renders each result row as cells joined by '|'. FillSample and
 * CreateFirstRelease build the databases under test, and CreateFirstRelease also connects
 * TheDatabase to its new database. Admin runs the console tool as a separate process against a
 * connection string.
 */
#include "maintenance/MaintenanceFixture.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "support/TestSupport.h"
#include "demo/DemoData.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace MaintenanceFixture {

namespace {
// Walks the data set from first row to end. A null cell becomes "<null>" so it differs from an
// empty string; a row of 1, null and "x" yields "1|<null>|x".
QStringList Lines(TDatabase &database, const QString &sql)
{
    TRecordSet set(database);
    set.OpenSQL(sql);
    QStringList lines;
    TDataSet *d = set.DataSet();
    for (d->First(); !d->Eof(); d->Next()) {
        QStringList cells;
        for (TField *f : d->Fields())
            cells << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
        lines << cells.join(u'|');
    }
    return lines;
}
} // namespace

QStringList AllRows(TDatabase &database)
{
    QStringList rows;
    // Goes by the tables of the standard definition in their listed order, not by what the
    // database holds.
    for (const TSchema::TTable &table : TSchema::Standard().Tables) {
        QStringList columns;
        for (const TSchema::TColumn &c : table.Columns)
            columns << QStringLiteral("[%1]").arg(c.Name);
        // Ordering by every column gives the same line order on each read, whatever the storage
        // order. For columns Id and Name of supplier the query is "select [Id],[Name] from
        // [supplier] order by [Id],[Name]".
        const QStringList lines = Lines(database, QStringLiteral("select %1 from [%2] order by %1")
                                                      .arg(columns.join(u','), table.Name));
        for (const QString &line : lines)
            rows << table.Name + QStringLiteral(": ") + line;
    }
    return rows;
}

QStringList Structure(TDatabase &database)
{
    QStringList lines;
    // This branch reads information_schema and pg_indexes and produces three kinds of line. One
    // per column gives its type, length (0 when none), nullability and default. One per index
    // gives the definition after USING. One per primary key lists its columns in key order.
    // Indexes named ending in pkey are left out because the key lines cover them.
    if (database.IsSqlServer()) {
        lines << Lines(database,
                       "select table_name || '.' || column_name || ' ' || data_type || ' ' || "
                       "coalesce(character_maximum_length, 0) || ' ' || is_nullable || ' ' || "
                       "coalesce(column_default, '') from information_schema.columns "
                       "where table_schema = current_schema()");
        lines << Lines(database, "select 'index ' || indexname || ' ' || "
                                 "regexp_replace(indexdef, '^.* USING ', '') from pg_indexes "
                                 "where schemaname = current_schema() "
                                 "and indexname not like '%pkey'");
        lines << Lines(database, "select 'key ' || tc.table_name || ' ' || string_agg("
                                 "kc.column_name, ',' order by kc.ordinal_position) from "
                                 "information_schema.table_constraints tc join "
                                 "information_schema.key_column_usage kc on kc.constraint_name "
                                 "= tc.constraint_name and kc.table_schema = tc.table_schema "
                                 "where tc.constraint_type = 'PRIMARY KEY' and tc.table_schema "
                                 "= current_schema() group by tc.table_name");
    } else {
        for (const QString &table : TSchema::ExistingTables(database))
            lines << Lines(database, QStringLiteral("select '%1.' || lower(name) || ' ' || type "
                                                    "|| ' ' || \"notnull\" || ' ' || "
                                                    "coalesce(dflt_value, '') || ' ' || pk from "
                                                    "pragma_table_info('%1')")
                                         .arg(table));
        lines << Lines(database, "select 'index ' || lower(name) || ' ' || lower(tbl_name) from "
                                 "sqlite_master where type = 'index' and name not like "
                                 "'sqlite_autoindex%'");
    }
    // Sorting removes any dependence on catalog order, so two databases of the same structure give
    // equal lists.
    lines.sort();
    return lines;
}

int Count(TDatabase &database, const QString &sql)
{
    TRecordSet set(database);
    set.OpenSQL(sql);
    // Reads the first column of the current first row, so the query must return a single number
    // such as a count.
    return set.DataSet()->Field(0)->AsInteger();
}

void FillSample(TDatabase &database)
{
    // The demonstration audits arrivals as the system operator.
    TheOperator().Load(QStringLiteral("sa"));
    TDemoData demo(database, QDate(2013, 1, 16));
    // The master data of a small company (fewer goods leave suppliers without enough to
    // quote), with fewer arrivals written as the benchmarks write theirs, payments included.
    RDemoCounts counts = TDemoData::CountsOf(0);
    // Starts from the counts of set 0 and replaces only the arrival figures.
    counts.Arrivals = 40;
    counts.LinesPerArrival = 6;
    counts.PaymentEvery = 3;
    demo.Fill(counts, true);
    // The explicit length keeps the zero byte and what follows it, which a length taken from the C
    // string would cut off.
    const QByteArray bytes("\x00\x01\xff\xfe scan", 10);
    // The name and notes mix quotes, CJK text, CR LF, a tab and a character outside the BMP, and
    // the bytes go in the separate list. A copy that mangles escaping, encoding or binary data
    // therefore changes AllRows.
    database.ExecSQL(QStringLiteral("insert into supplierdocs(dlId, SupplierId, BizDate, DocName, "
                                    "DocData, dlNotes)values(1, 1, :BizDate, :DocName, :DocData, "
                                    ":Notes)"),
                     {DBParam(QStringLiteral("BizDate"), QDateTime(QDate(2013, 1, 16),
                                                                   QTime(8, 30, 5))),
                      DBParam(QStringLiteral("DocName"), QStringLiteral("营业执照 'A' \"B\"")),
                      DBParam(QStringLiteral("Notes"), QStringLiteral("第一行\r\n第二行\t😀"))},
                     {xDBParam(QStringLiteral("DocData"), &bytes)});
}

QString CreateFirstRelease(TTestDatabase &databases)
{
    const QString connection = databases.CreateEmpty();
    TDatabase &db = TheDatabase();
    QString error;
    // A failed connection, like a missing fixture file below, ends the whole test process through
    // qFatal.
    if (!db.TryConnect(connection, &error))
        qFatal("%s", qPrintable(error));
    const auto read = [](const QString &name) {
        QFile file(Fixture(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no fixture %s", qPrintable(file.fileName()));
        return QString::fromUtf8(file.readAll());
    };
    const TSchema first = TSchema::Parse(read(QStringLiteral("openbuy-v1.schema")),
                                         read(QStringLiteral("rows-v1.sql")));
    // The tables, their seed rows and the extra supplier, goods item and backup plan are written
    // under one transaction, committed after the last statement.
    TTransaction transaction(db);
    for (const QString &sql : first.CreateStatements(db.Dialect()))
        db.ExecCommand(sql);
    for (const QString &sql : first.Rows)
        db.ExecCommand(sql);
    db.ExecCommand("insert into supplier(Id, Name, LookId) values(1, '东方五金', 'DFWJ')");
    db.ExecCommand("insert into ware(Id, Code, Name, Unit) values(7, 'A-1', '螺丝刀', '把')");
    db.ExecCommand("update [backup] set TypeId=2, BackDir='/srv/bak/'");
    transaction.Commit();
    return connection;
}

TRun Admin(const QString &connection, const QStringList &args)
{
    QProcess p;
    // The delivered sa (empty password) unless the call logs in as someone else.
    QStringList login;
    // Any argument containing "--user", even inside another value, turns off the default sa login.
    if (!args.join(u' ').contains(QLatin1String("--user")))
        login = {QStringLiteral("--user=sa"), QStringLiteral("--password=")};
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/openbuy-admin"),
            QStringList{QStringLiteral("--connection=") + connection} + login + args);
    // Waits up to 600000 ms, ten minutes. A crashed or killed process reports -1 instead of its
    // exit code.
    p.waitForFinished(600000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString Fixture(const QString &name)
{
    // The macro is a string literal joined with "/" at compile time, so the name is relative to
    // that directory.
    return QStringLiteral(OPENBUY_FIXTURES "/") + name;
}
} // namespace MaintenanceFixture
