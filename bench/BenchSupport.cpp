/*
 * Provides the shared pieces of the benchmarks: connecting TheDatabase to a benchmark database,
 * reading process memory, and reading one select in two reference ways against which a record set
 * is timed. The database is either a SQLite file in the temporary directory or a PostgreSQL
 * database made on the server named by the first argument. QtRows reads through QSqlQuery on the
 * connection, while CApiRows and TextBytesPerRow take the native sqlite3 or libpq handle out of
 * that same connection and walk every value through SqliteRows or PostgresRows. ReadHeader and
 * ReadLine turn the timings into a Markdown table row.
 */
#include "BenchSupport.h"

#include "data/ConnectionString.h"
#include "data/RecordSet.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <malloc.h>
#include <unistd.h>

long ResidentKb()
{
    // Reads the second field of /proc/self/statm, the resident size in pages, and converts pages
    // to KB. With 4096-byte pages, 2500 pages give 2500 * 4 = 10000 KB. It returns 0 when the file
    // cannot be opened or has fewer than two fields.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

qint64 HeapInUse()
{
    // Adds the bytes in use in the main arena (uordblks) to the bytes in mmap'd blocks (hblkhd),
    // so large allocations that bypass the arena are counted too.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

bool ConnectBenchDatabase(int argc, char **argv, const QString &fileName, QString *file,
                          QTextStream &out)
{
    QString connection = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Cleared first, so the caller finds a file name only when this call made a SQLite file.
    file->clear();
    if (connection.isEmpty()) {
        *file = QDir::temp().filePath(fileName);
        // Removing the file and then opening it for writing leaves an empty file, so each run
        // starts without tables left by an earlier run.
        QFile::remove(*file);
        QFile(*file).open(QIODevice::WriteOnly);
        connection = QStringLiteral("Provider=SQLite;Data Source=") + *file;
    }
    QString error;
    if (TheDatabase().TryConnect(connection, &error))
        return true;
    out << "cannot connect: " << error << Qt::endl;
    return false;
}

QString BenchConnection(const QString &server, const QString &name, bool fresh, QString *file)
{
    // An empty server means SQLite: the database is just the file name.db, and opening it for
    // writing creates it empty when it is missing.
    if (server.isEmpty()) {
        const QString path = QDir::temp().filePath(name + QStringLiteral(".db"));
        if (fresh)
            QFile::remove(path);
        if (!QFile::exists(path))
            QFile(path).open(QIODevice::WriteOnly);
        if (file)
            *file = path;
        return QStringLiteral("Provider=SQLite;Data Source=") + path;
    }
    TDatabase &db = TheDatabase();
    QString error;
    // Connects to the server's own catalog first, because the benchmark database may not exist yet
    // and cannot be dropped while connected to it.
    if (!db.TryConnect(server, &error))
        qFatal("cannot connect: %s", qPrintable(error));
    if (fresh)
        db.ExecCommand(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    TRecordSet set(db);
    set.OpenSQL(QStringLiteral("select count(*) from pg_database where datname=:Name"),
                {DBParam(QStringLiteral("Name"), name)});
    // Creates the database only when pg_database has no row with that name, so a call that is not
    // fresh reuses an existing database.
    if (set.DataSet()->Field(0)->AsInteger() == 0)
        db.ExecCommand(QStringLiteral("create database %1").arg(name));
    QString connection = server;
    // Swaps the catalog in the connection string for the benchmark database. For example, "Initial
    // Catalog=postgres" becomes "Initial Catalog=openbuy_bench_conc".
    const QString catalog = ConnectionStringProperty(server, QStringLiteral("Initial Catalog"));
    connection.replace(QStringLiteral("Initial Catalog=") + catalog,
                       QStringLiteral("Initial Catalog=") + name);
    return connection;
}

void CreateBenchDatabase(int argc, char **argv, const QString &name, QString *file)
{
    TDatabase &db = TheDatabase();
    const QString server = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString connection =
        BenchConnection(server, QStringLiteral("openbuy_bench_") + name, true, file);
    QString error;
    // Reconnects TheDatabase, which BenchConnection left on the server's catalog, to the new
    // database before the standard schema is created in it.
    if (!db.TryConnect(connection, &error))
        qFatal("cannot connect: %s", qPrintable(error));
    if (!TSchema::Standard().CreateDatabase(db, &error))
        qFatal("cannot create the database: %s", qPrintable(error));
}

int QtRows(TDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db.Connection());
    q.setForwardOnly(true);
    // Reads floating values as double instead of the driver's default precision.
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    // On failure the process ends, and the message gives the driver error followed by the
    // statement.
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text() + sql));
    const int n = q.record().count();
    int rows = 0;
    qint64 sink = 0;
    // Checks every value for null so that every column of every row is actually fetched; the sink
    // is discarded.
    while (q.next()) {
        ++rows;
        for (int i = 0; i < n; ++i)
            sink += q.value(i).isNull() ? 0 : 1;
    }
    Q_UNUSED(sink);
    return rows;
}

namespace {
template<class T>
T *Handle(TDatabase &db, const char *type)
{
    // The driver handle is a QVariant holding the native pointer. Its type name must match
    // "sqlite3*" or "pg_conn*", and data() points at the stored pointer, which is why the result
    // is dereferenced once.
    const QVariant handle = db.Connection().driver()->handle();
    if (qstrcmp(handle.typeName(), type) != 0)
        qFatal("no %s handle", type);
    return *static_cast<T *const *>(handle.data());
}

// Every value of a select through sqlite3; each row's values handed to the visitor.
template<class Visit>
int SqliteRows(TDatabase &db, const QString &sql, Visit &&visit)
{
    sqlite3 *conn = Handle<sqlite3>(db, "sqlite3*");
    sqlite3_stmt *stmt = nullptr;
    // The statement is first translated to the dialect's SQL, just as TDatabase would run it, so
    // all three readers execute the same text.
    const QByteArray text = db.Dialect().Translate(sql).Sql.toUtf8();
    if (sqlite3_prepare_v2(conn, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(conn));
    const int n = sqlite3_column_count(stmt);
    int rows = 0;
    // Stepping stops at the first result that is not a row.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < n; ++i)
            visit(stmt, i);
    }
    sqlite3_finalize(stmt);
    return rows;
}

template<class Visit>
int PostgresRows(TDatabase &db, const QString &sql, Visit &&visit)
{
    PGconn *conn = Handle<PGconn>(db, "pg_conn*");
    // The lists run without parameters: no placeholder to number.
    const QByteArray text = db.Dialect().Translate(sql).Sql.toUtf8();
    // Runs with no parameters, and the final 0 asks for text results, so libpq fetches the whole
    // result into memory before the loop visits it cell by cell.
    PGresult *r = PQexecParams(conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        qFatal("%s", PQresultErrorMessage(r));
    const int rows = PQntuples(r);
    const int n = PQnfields(r);
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < n; ++i)
            visit(r, row, i);
    PQclear(r);
    return rows;
}
} // namespace

int CApiRows(TDatabase &db, const QString &sql)
{
    qint64 sink = 0;
    // Any connection that is not a server is read as SQLite.
    if (!db.IsSqlServer()) {
        return SqliteRows(db, sql, [&](sqlite3_stmt *s, int i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER: sink += sqlite3_column_int64(s, i); break;
            case SQLITE_FLOAT: sink += qint64(sqlite3_column_double(s, i)); break;
            case SQLITE_TEXT:
                // Adds the first byte of the text and its length, so the text is touched without
                // being copied.
                sink += *sqlite3_column_text(s, i) + sqlite3_column_bytes(s, i);
                break;
            case SQLITE_BLOB: sink += sqlite3_column_bytes(s, i); break;
            default: break;
            }
        });
    }
    std::vector<Oid> types;
    return PostgresRows(db, sql, [&](PGresult *r, int row, int i) {
        if (PQgetisnull(r, row, i))
            return;
        const char *v = PQgetvalue(r, row, i);
        const int length = PQgetlength(r, row, i);
        switch (PQftype(r, i)) {
        // Parses the text of the integer type codes into a number, so that libpq pays for the same
        // conversion the other readers do.
        case 20: case 21: case 23: {      // integers
            qint64 x = 0;
            std::from_chars(v, v + length, x);
            sink += x;
            break;
        }
        case 700: case 701: case 1700: {  // floating and numeric
            double x = 0;
            std::from_chars(v, v + length, x);
            sink += qint64(x);
            break;
        }
        default:
            // Other types add their first byte and their length.
            sink += *v + length;
            break;
        }
    });
}

double TextBytesPerRow(TDatabase &db, const QString &sql)
{
    qint64 bytes = 0;
    int rows;
    if (db.IsSqlServer())
        rows = PostgresRows(db, sql, [&](PGresult *r, int row, int i) {
            bytes += PQgetlength(r, row, i);
        });
    else
        rows = SqliteRows(db, sql, [&](sqlite3_stmt *s, int i) {
            // Asking sqlite3 for the byte count of a number makes it convert the value to text
            // first; an integer 1234 therefore counts 4 bytes.
            bytes += sqlite3_column_bytes(s, i);    // numbers in their text form
        });
    // Returns 0 for an empty result instead of dividing by zero.
    return rows ? double(bytes) / rows : 0;
}

QString ReadHeader()
{
    // The column order matches the arguments of ReadLine.
    return QStringLiteral("| read | set | Qt SQL | C API | set / C API | set / Qt SQL |\n"
                          "|---|---|---|---|---|---|");
}

QString ReadLine(const QString &what, const TReadFigures &f)
{
    // Times are shown with one decimal and ratios with two. A set at 120 ms against a C API at 40
    // ms shows "3.00" in the set / C API column.
    return QStringLiteral("| %1 (%2 rows) | %3 ms | %4 ms | %5 ms | %6 | %7 |")
        .arg(what).arg(f.Rows).arg(f.Set, 0, 'f', 1).arg(f.Qt, 0, 'f', 1).arg(f.CApi, 0, 'f', 1)
        .arg(f.Set / f.CApi, 0, 'f', 2).arg(f.Set / f.Qt, 0, 'f', 2);
}
