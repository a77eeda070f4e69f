/*
 * Turns the program's statement text into what each server runs, and keeps apart what differs
 * between the SQLite file and the PostgreSQL server. The base TDialect rewrites bracketed names,
 * ":Name" parameters and, where a dialect asks, "like". It also converts bound values and builds
 * quoted and LIKE literals. Each derived dialect opens and configures a connection, classifies
 * failures, maps schema column types, quotes names, and lists tables, columns and integrity
 * problems. Configure needs the connection that Open opened, since it reads the driver handle and
 * runs statements. The integrity checks run their selects through TDatabase::RunSelect and end
 * each one with FinishSelect.
 */
#include "data/Dialect.h"

#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/LibPq.h"
#include "data/PostgresRows.h"
#include "data/Utils.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {
// Names and parameters may begin with a letter (any script, as QChar judges it) or an underscore;
// digits count only after the first character.
bool IsNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}
} // namespace

// One pass copies sql into out.Sql and records each ":Name" in out.Params in order of appearance,
// one entry per "?", so a name used twice appears twice. With TPostgresDialect, "select * from
// [Goods] where id=:Id" becomes select * from "goods" where id=? with Params ["Id"].
TDialect::TStatement TDialect::Translate(const QString &sql) const
{
    TStatement out;
    QString &s = out.Sql;
    s.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        // A doubled quote stays inside the quoted run ('it''s' is one literal), so a ":x" or "["
        // inside quotes is never rewritten.
        if (c == u'\'' || c == u'"') {
            // Quoted text and quoted names pass unchanged.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For an unterminated quote j reaches n; the min keeps the copy inside sql and i
            // becomes n+1, which ends the loop.
            s += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment is copied up to its newline, which the plain-character branch then
            // copies, so parameters and brackets inside comments are left alone.
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            s += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u'[') {
            // Brackets do not nest: the first "]" closes the name, and a missing "]" raises an
            // error with the whole statement.
            const qsizetype end = sql.indexOf(u']', i);
            if (end < 0)
                throw EDatabaseError(QStringLiteral("语句中的 [ 没有对应的 ]\r\n") + sql);
            s += TranslateName(sql.mid(i, end - i + 1));
            i = end + 1;
        } else if (c == u':' && i + 1 < n && IsNameStart(sql[i + 1])
                   && (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < n && IsNameChar(sql[j]))
                ++j;
            out.Params.append(sql.mid(i + 1, j - i - 1));
            s += u'?';
            i = j;
        } else if (IsNameStart(c)) {
            qsizetype j = i + 1;
            while (j < n && IsNameChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            if (RewriteLike() && word.compare(u"like", Qt::CaseInsensitive) == 0
                && (i == 0 || !IsNameChar(sql[i - 1])))
                s += QLatin1String("ilike");
            else
                s += word;
            i = j;
        } else {
            s += c;
            ++i;
        }
    }
    return out;
}

// A null becomes a typeless QVariant whatever its type. A QDate is bound as its midnight through
// DateTimeText, and a bool as 1 or 0, which matches the smallint flag columns.
QVariant TDialect::BindValue(const QVariant &value) const
{
    if (value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return DateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return DateTimeText(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// Embedded single quotes are doubled, so "it's" gives 'it''s'.
QString TDialect::QuoteText(const QString &text) const
{
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    return u'\'' + escaped + u'\'';
}

namespace {
// Puts a backslash before "\", "%" and "_" so they match themselves; "50%_a" becomes "50\%\_a".
QString EscapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}
} // namespace

// "ab" gives '%ab%' escape '\'. On PostgreSQL the '\' literal is one backslash because Configure
// turns standard_conforming_strings on.
QString TDialect::LikeContains(const QString &text) const
{
    return QuoteText(u'%' + EscapeLike(text) + u'%') + QLatin1String(" escape '\\'");
}

QString TDialect::LikePrefix(const QString &text) const
{
    return QuoteText(EscapeLike(text) + u'%') + QLatin1String(" escape '\\'");
}

// ---- SQLite -----------------------------------------------------------------------------

QString TSqliteDialect::DateLiteral(const QDate &date) const
{
    // Dates are stored as "yyyy-MM-dd hh:mm:ss": the literal names midnight in that form.
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1String(" 00:00:00'");
}

// datetime() returns local time as "yyyy-MM-dd hh:mm:ss" text, the same form as the stored dates.
QString TSqliteDialect::ServerNowSql() const
{
    return QStringLiteral("select datetime('now', 'localtime')");
}

namespace {
// year(), month() and day() of a stored date text, as the statements use them.
void DatePart(sqlite3_context *context, int argc, sqlite3_value **argv, int from, int length)
{
    // A SQL NULL argument, or a call with the wrong number of arguments, gives NULL.
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is fetched before its byte count, the order SQLite documents so the count matches
    // the converted text.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    // Text too short to hold the wanted digits gives NULL rather than reading past its end.
    if (!text || size < from + length) {
        sqlite3_result_null(context);
        return;
    }
    int value = 0;
    for (int i = from; i < from + length; ++i) {
        // Any non-digit in the range gives NULL. For a text in the "yyyy-MM-dd" form whose bytes 5
        // and 6 are "0" and "7", month() returns 7.
        if (text[i] < '0' || text[i] > '9') {
            sqlite3_result_null(context);
            return;
        }
        value = value * 10 + (text[i] - '0');
    }
    sqlite3_result_int(context, value);
}

// The offsets follow "yyyy-MM-dd": year at byte 0 (4 digits), month at byte 5 and day at byte 8 (2
// digits each).
void YearFunc(sqlite3_context *c, int argc, sqlite3_value **argv) { DatePart(c, argc, argv, 0, 4); }
void MonthFunc(sqlite3_context *c, int argc, sqlite3_value **argv) { DatePart(c, argc, argv, 5, 2); }
void DayFunc(sqlite3_context *c, int argc, sqlite3_value **argv) { DatePart(c, argc, argv, 8, 2); }
} // namespace

TDbFailure TSqliteDialect::Classify(const QSqlError &error) const
{
    // The driver hands over the primary result code; the message tells the constraints apart.
    const QString text = error.databaseText();
    // An empty or non-numeric native code converts to 0, which matches neither busy code, so the
    // message text decides.
    const int code = error.nativeErrorCode().toInt();
    if (text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return TDbFailure::Reference;
    if (text.contains(QLatin1String("UNIQUE constraint failed")))
        return TDbFailure::Duplicate;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED
        || text.contains(QLatin1String("database is locked")))
        return TDbFailure::Busy;
    return TDbFailure::Other;
}

void TSqliteDialect::Open(QSqlDatabase &db, const QString &connectionString) const
{
    const QString file = ConnectionStringProperty(connectionString, QStringLiteral("Data Source"));
    // The driver would create a missing file silently; a missing database is an error.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw EDatabaseError(QStringLiteral("数据库文件不存在: %1").arg(file));
    db.setDatabaseName(file);
    // The driver waits up to 30000 ms on a locked file before a statement fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    if (!db.open())
        throw EDatabaseError(db.lastError().text());
}

void TSqliteDialect::Configure(QSqlDatabase &db) const
{
    const QVariant handle = db.driver()->handle();
    // The driver handle wraps a sqlite3 pointer; the QVariant's data is read as a pointer to it.
    auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
    if (!sqlite)
        throw EDatabaseError(QStringLiteral("无法取得 SQLite 连接"));
    // SQLITE_DETERMINISTIC lets SQLite treat equal arguments as giving equal results, so the
    // functions may appear in indexes and constant expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(sqlite, "year", 1, flags, nullptr, YearFunc, nullptr, nullptr);
    sqlite3_create_function(sqlite, "month", 1, flags, nullptr, MonthFunc, nullptr, nullptr);
    sqlite3_create_function(sqlite, "day", 1, flags, nullptr, DayFunc, nullptr, nullptr);
    // A file that is not a database opens fine and fails at the first read: read now.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from sqlite_master")))
        throw EDatabaseError(q.lastError().text());
    // References are checked only where a connection asks for it, and on every one.
    if (!q.exec(QStringLiteral("pragma foreign_keys=on")))
        throw EDatabaseError(q.lastError().text());
    // The reports read the arrival lines more than once per query; with the default 2 MB page
    // cache every pass goes back to the file system. At most 64 MB, taken as pages are read.
    if (!q.exec(QStringLiteral("pragma cache_size=-65536")))
        throw EDatabaseError(q.lastError().text());
}

// SQLite accepts these names for their type affinity; the varchar length is not enforced by
// SQLite.
QString TSqliteDialect::ColumnType(const TSchema::TColumn &column) const
{
    using T = TSchema::TColumnType;
    switch (column.Type) {
    case T::Integer: return QStringLiteral("integer");
    case T::Float: return QStringLiteral("real");
    case T::Money: return QStringLiteral("numeric");
    case T::Text: return QStringLiteral("varchar(%1)").arg(column.Size);
    case T::Memo: return QStringLiteral("text");
    case T::DateTime: return QStringLiteral("datetime");
    case T::Boolean: return QStringLiteral("boolean");
    case T::Blob: return QStringLiteral("blob");
    case T::Variant: return QStringLiteral("text");
    }
    // An enum value outside the switch gives an empty type name.
    return QString();
}

QString TSqliteDialect::QuoteName(const QString &name) const
{
    return u'[' + name + u']';
}

// With autoincrement SQLite never reuses the key of a deleted row.
QString TSqliteDialect::AutoKeyColumn(const QString &name) const
{
    return QuoteName(name) + QStringLiteral(" integer primary key autoincrement");
}

namespace {
// Every row of a select as one text (columns joined by blanks); a failure, also one met while
// stepping through the rows, is the last row.
QStringList ReadRows(TDatabase &database, const QString &sql, bool *failed = nullptr)
{
    QStringList rows;
    if (failed)
        *failed = false;
    try {
        QSqlQuery &q = database.RunSelect(sql, {});
        while (q.next()) {
            QStringList cells;
            // Every column of a row goes into one blank-separated text, so a one-column select
            // yields one value per row.
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(u' ');
        }
        // next() returns false both at the end and on a failed step; only lastError tells them
        // apart.
        const QSqlError error = q.lastError();
        database.FinishSelect();
        if (error.isValid()) {
            // The server's own message is preferred, with Qt's combined text when the server gave
            // none.
            rows << (error.databaseText().isEmpty() ? error.text() : error.databaseText());
            if (failed)
                *failed = true;
        }
    } catch (const EDatabaseError &e) {
        // FinishSelect runs here too, so a failed select still releases the query before the next
        // check.
        database.FinishSelect();
        rows << e.Message();
        if (failed)
            *failed = true;
    }
    return rows;
}
} // namespace

QStringList TSqliteDialect::IntegrityProblems(TDatabase &database, const QStringList &) const
{
    // Reads every page of the file: tables, indexes and the free list.
    QStringList rows = ReadRows(database, QStringLiteral("pragma integrity_check"));
    // integrity_check returns the single row "ok" when nothing is wrong; otherwise each row
    // describes one problem.
    if (rows == QStringList{QStringLiteral("ok")})
        return {};
    return rows;
}

QString TSqliteDialect::ListTablesSql() const
{
    // Leaves out SQLite's internal tables such as sqlite_sequence, which autoincrement keys
    // create.
    return QStringLiteral("select lower(name) from sqlite_master where type='table' "
                          "and name not like 'sqlite%'");
}

QString TSqliteDialect::ListColumnsSql(const QString &table) const
{
    return QStringLiteral("select lower(name) from pragma_table_info(%1)").arg(QuoteText(table));
}

// ---- PostgreSQL -------------------------------------------------------------------------

QString TPostgresDialect::DateLiteral(const QDate &date) const
{
    // A date-only literal is read by a timestamp column as midnight.
    return u'\'' + date.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

QString TPostgresDialect::ServerNowSql() const
{
    // Precision 0 drops fractions of a second, matching the timestamp(0) columns.
    return QStringLiteral("select localtimestamp(0)");
}

TDbFailure TPostgresDialect::Classify(const QSqlError &error) const
{
    // The driver hands over the SQLSTATE of the failed statement.
    const QString state = error.nativeErrorCode();
    // 23503 and 23505 are the standard SQLSTATEs for foreign key and unique violations.
    if (state == QLatin1String("23503"))
        return TDbFailure::Reference;
    if (state == QLatin1String("23505"))
        return TDbFailure::Duplicate;
    // Serialization failure, deadlock, lock not available, statement time-out.
    for (const char *busy : {"40001", "40P01", "55P03", "57014"})
        if (state == QLatin1String(busy))
            return TDbFailure::Busy;
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
        return TDbFailure::Connection;
    // A connection that failed before any statement carries no SQLSTATE; Qt's error type
    // identifies it.
    if (state.isEmpty() && error.type() == QSqlError::ConnectionError)
        return TDbFailure::Connection;
    return TDbFailure::Other;
}

void TPostgresDialect::Open(QSqlDatabase &db, const QString &connectionString) const
{
    auto prop = [&](const char *name) {
        return ConnectionStringProperty(connectionString, QLatin1String(name));
    };
    db.setHostName(prop("Data Source"));
    const QString port = prop("Port");
    // Without a Port property the connection uses 5432, PostgreSQL's default port.
    db.setPort(port.isEmpty() ? 5432 : port.toInt());
    db.setDatabaseName(prop("Initial Catalog"));
    db.setUserName(prop("User ID"));
    db.setPassword(prop("Password"));
    // libpq reads connect_timeout in seconds.
    db.setConnectOptions(QStringLiteral("connect_timeout=120"));
    if (!db.open())
        throw EDatabaseError(db.lastError().text());
}

bool TPostgresDialect::ConnectionLost(const QSqlDatabase &db, const QSqlError &failure) const
{
    // A handle that is invalid or closed always counts as lost, whatever the failure.
    if (!db.isValid() || !db.isOpen())
        return true;
    // Connection failures (class 08) and the server's own shutdown of this backend (57P01 to
    // 57P03) end the session even when the client has not yet seen the socket close.
    const QString state = failure.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
        || state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return true;
    // The handle is read as a PGconn only when IsPostgresConnection accepts it. If LibPq() gives
    // no library, only a null connection counts as lost.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || !IsPostgresConnection(handle))
        return false;
    const PGconn *conn = *static_cast<PGconn *const *>(handle.data());
    const TLibPq *pq = LibPq();
    return !conn || (pq && pq->PQstatus(conn) == CONNECTION_BAD);
}

void TPostgresDialect::Configure(QSqlDatabase &db) const
{
    QSqlQuery q(db);
    // statement_timeout is in milliseconds, so a statement stops after five minutes with 57014,
    // which Classify treats as Busy. Notices below warning are not sent to the client.
    for (const char *sql : {"set statement_timeout = 300000", "set client_min_messages = warning",
                            "set standard_conforming_strings = on"}) {
        if (!q.exec(QLatin1String(sql)))
            throw EDatabaseError(q.lastError().text());
    }
}

QString TPostgresDialect::ColumnType(const TSchema::TColumn &column) const
{
    using T = TSchema::TColumnType;
    switch (column.Type) {
    case T::Integer: return QStringLiteral("integer");
    case T::Float: return QStringLiteral("double precision");
    // Money columns keep 19 digits, 4 of them after the point.
    case T::Money: return QStringLiteral("numeric(19,4)");
    case T::Text: return QStringLiteral("varchar(%1)").arg(column.Size);
    case T::Memo: return QStringLiteral("text");
    case T::DateTime: return QStringLiteral("timestamp(0) without time zone");
    // Flags are bound as 0/1 in both dialects.
    case T::Boolean: return QStringLiteral("smallint");
    case T::Blob: return QStringLiteral("bytea");
    case T::Variant: return QStringLiteral("text");
    }
    return QString();
}

QString TPostgresDialect::QuoteName(const QString &name) const
{
    // Unquoted names fold to lower case: quoted names are written the same way.
    return u'"' + name.toLower() + u'"';
}

QString TPostgresDialect::AutoKeyColumn(const QString &name) const
{
    // "By default" still lets an insert supply its own key value.
    return QuoteName(name) + QStringLiteral(" integer generated by default as identity primary key");
}

QString TPostgresDialect::TranslateName(const QString &bracketed) const
{
    // Drops the first and last characters, the brackets Translate found.
    return QuoteName(bracketed.mid(1, bracketed.size() - 2));
}

QString TPostgresDialect::KeyLockSql() const
{
    // The advisory lock is held until the transaction ends. :Space and :Key are bound through
    // Translate like any parameter.
    return QStringLiteral("select pg_advisory_xact_lock(:Space, :Key)");
}

QStringList TPostgresDialect::ExtraSchemaStatements() const
{
    QStringList list;
    // Gives PostgreSQL the year, month and day functions that SQLite gets in Configure; year(d)
    // returns extract(year from d) as an integer.
    for (const char *part : {"year", "month", "day"}) {
        list << QStringLiteral("create or replace function %1(d timestamp) returns integer "
                               "language sql immutable as $$ select extract(%1 from d)::integer $$")
                    .arg(QLatin1String(part));
    }
    return list;
}

QStringList TPostgresDialect::IntegrityProblems(TDatabase &database,
                                                const QStringList &tables) const
{
    QStringList problems;
    // An index left behind by a failed build is in the catalogue but not used or kept up.
    for (const QString &index : ReadRows(database, QStringLiteral(
             "select c.relname from pg_index i join pg_class c on c.oid=i.indexrelid "
             "join pg_namespace n on n.oid=c.relnamespace "
             "where n.nspname=current_schema() and not (i.indisvalid and i.indisready)")))
        problems << QStringLiteral("索引 %1 无效, 需要重建 (reindex)").arg(index);
    // Every page of every table read once: a damaged page fails the read.
    for (const QString &table : tables) {
        bool failed = false;
        const QStringList rows = ReadRows(
            database, QStringLiteral("select count(*) from %1").arg(QuoteName(table)), &failed);
        if (failed)
            problems << QStringLiteral("表 %1 读不出来: %2").arg(table, rows.last());
    }
    // Where the server has the checking extension, the indexes and pages are checked as well.
    if (ReadRows(database, QStringLiteral("select 1 from pg_extension where extname='amcheck'"))
            .isEmpty())
        return problems;
    bool failed = false;
    // One statement checks every valid btree index of the schema; it stops at the first error,
    // which becomes the last row.
    const QStringList rows = ReadRows(database, QStringLiteral(
        "select bt_index_check(c.oid) from pg_index i "
        "join pg_class c on c.oid=i.indexrelid join pg_am a on a.oid=c.relam "
        "join pg_namespace n on n.oid=c.relnamespace "
        "where a.amname='btree' and n.nspname=current_schema() and i.indisvalid"), &failed);
    if (failed)
        problems << QStringLiteral("索引检查: %1").arg(rows.last());
    return problems;
}

QString TPostgresDialect::ListTablesSql() const
{
    // Only tables of the current schema are listed, lowered to match the names QuoteName writes.
    return QStringLiteral("select lower(table_name) from information_schema.tables "
                          "where table_schema = current_schema()");
}

QString TPostgresDialect::ListColumnsSql(const QString &table) const
{
    // The table name is lowered because PostgreSQL stores the folded names that QuoteName writes.
    return QStringLiteral("select lower(column_name) from information_schema.columns "
                          "where table_schema = current_schema() and table_name = %1")
        .arg(QuoteText(table.toLower()));
}
