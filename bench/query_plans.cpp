// The plan of every statement the program runs over the business tables, on the
// demonstration data at a scale (10 by default: 50,000 arrivals, 300,000 lines):
//   query_plans [connection] [--scale N] [--sql] [--markdown] [--only REGEX --runs N]
// Without a connection the SQLite file openbuy_plans_<N>.db in the temporary directory;
// with a PostgreSQL connection the database openbuy_plans_<N> on that server. Either is
// made with the demonstration data when it does not exist yet, and kept for the next run.
//
// The statements are not copies: the sets, finders, bills and master tables run as the
// windows run them, with one supplier, one year, one goods item, one bill, and every
// statement they send is caught on the connection (SQLite: the statement trace, each then
// given to "explain query plan" with its values; PostgreSQL: auto_explain with analyze and
// buffers, so the plan shown is the one that ran). Everything runs in one transaction that
// is rolled back: the database stays as made.
//
// Printed: per step its statements with their plans, then a summary line per statement
// with how each table is reached; a table of 1,000 rows or more read whole is marked
// "FULL". --markdown prints the summary as a table. --only runs the steps whose name
// matches; with --runs each of them runs that often and its best time is printed (for the
// lists and loads: a step that deletes cannot run twice).
#include "BenchSupport.h"

#include "config/Operator.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Messages.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/Statistics.h"
#include "data/Transaction.h"
#include "demo/DemoData.h"
#include "masterdata/CataAssignSet.h"
#include "masterdata/DeptSet.h"
#include "masterdata/EmployeeSet.h"
#include "masterdata/HouseSet.h"
#include "masterdata/ItemSet.h"
#include "masterdata/SupplierDocsSet.h"
#include "masterdata/SupplierSet.h"
#include "masterdata/SuppwareSet.h"
#include "masterdata/UnitSet.h"
#include "masterdata/WareCataSet.h"
#include "masterdata/WareSet.h"
#include "payables/OpenArrivals.h"
#include "payables/PaymentSet.h"
#include "payables/buInvBill2.h"
#include "payables/buInvSet.h"
#include "purchasing/BuyAprice.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyBillSums.h"
#include "purchasing/BuyDetails.h"
#include "purchasing/BuyGathering.h"
#include "purchasing/BuySums.h"
#include "purchasing/BuydlSet.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderProgress.h"
#include "purchasing/OrderSet.h"
#include "purchasing/OrderWareSums.h"
#include "reports/RepSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QTextStream>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {
// Shared by every print in this file; each Qt::endl also flushes it, so progress lines such as the
// fill time appear before a long step starts.
QTextStream out(stdout);

// ------------------------------------------------------------------ the database

bool Exists(TDatabase &db, const QString &table)
{
    // The name must match exactly as the schema reports it, since QStringList::contains compares
    // case-sensitively by default.
    return TSchema::ExistingTables(db).contains(table);
}

// The dialect quotes the name so the same text works on SQLite and PostgreSQL. The single count
// column is read as an integer. The catcher calls this for every standard table, so building it
// costs one count per table.
int RowCount(TDatabase &db, const QString &table)
{
    TRecordSet set(db);
    set.OpenSQL(QStringLiteral("select count(*) from %1").arg(db.Dialect().QuoteName(table)));
    return set.DataSet()->Field(0)->AsInteger();
}

// Connects to the plans' database of the scale, making it with the demonstration data when
// it is missing or empty.
void OpenPlansDatabase(const QString &server, int scale)
{
    // Everything later runs on this shared connection, including the record sets that are opened
    // without a database.
    TDatabase &db = TheDatabase();
    const QString name = QStringLiteral("openbuy_plans_%1").arg(scale);
    // The database name depends only on the scale. A database made earlier at a given scale is
    // found again by the same name.
    const QString connection = BenchConnection(server, name, false);
    QString error;
    // A failed connection ends the program, with the driver's message.
    if (!db.TryConnect(connection, &error))
        qFatal("cannot connect: %s", qPrintable(error));
    // A database that already has arrivals is reused as it stands and is never filled again. Only
    // a missing or empty "buy" table leads to the fill below.
    if (Exists(db, QStringLiteral("buy")) && RowCount(db, QStringLiteral("buy")) > 0)
        return;
    // When "buy" exists but is empty, the schema is already there, so only the fill runs.
    if (!Exists(db, QStringLiteral("buy")) && !TSchema::Standard().CreateDatabase(db, &error))
        qFatal("cannot create the database: %s", qPrintable(error));
    QElapsedTimer fill;
    fill.start();
    // The fill runs with the operator sa loaded.
    TheOperator().Load(QStringLiteral("sa"));
    // This is the same day that TSample's YearTo uses.
    TDemoData demo(db, QDate(2026, 11, 30));
    demo.Fill(scale);
    // The elapsed time is in milliseconds and is divided by 1000.0 before printing with one
    // decimal; for example, 83456 ms prints as "83.5 s".
    out << QStringLiteral("made %1 with the demonstration data at scale %2: %3 s")
               .arg(name).arg(scale).arg(fill.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
}

// ------------------------------------------------------------------ catching statements

// A statement as it ran, and its plan.
struct TStatement
{
    // This is the name of the first step that sent the statement. Later steps that send the same
    // text do not report it again.
    QString Step;
    // Only statements with a non-empty Shape get a number, so the numbers within a step have no
    // gaps.
    int Number = 0;             // within its step, from 1
    QString Sql;                // as sent (SQLite: with its values in place)
    QStringList Plan;           // the engine's lines
    // Holds "table: kind" parts joined by commas, with duplicates removed. It stays empty when the
    // plan reaches no standard table, and such statements are dropped.
    QString Shape;              // how each table is reached
    // Each entry reads "table (N rows)". Duplicates are removed in Describe.
    QStringList FullScans;      // large tables read whole
};

// Tables of this many rows or more count as large.
constexpr int LargeTable = 1000;

// The driver hands its native connection over as a QVariant holding a pointer. The type name must
// match exactly ("sqlite3*" or "pg_conn*"), and any other name stops the program. The data is a
// pointer to that pointer, so one dereference gives the connection.
template<class T>
T *Handle(TDatabase &db, const char *type)
{
    const QVariant handle = db.Connection().driver()->handle();
    if (qstrcmp(handle.typeName(), type) != 0)
        qFatal("no %s handle", type);
    return *static_cast<T *const *>(handle.data());
}

// Runs of whitespace collapse to single spaces and the ends are trimmed. This makes the same
// statement, sent with different line breaks or indentation, give one key.
QString Simplified(const QString &sql)
{
    return sql.simplified();
}

// Only statements that read or write tables have plans worth seeing.
bool PlannedStatement(const QString &sql)
{
    static const QRegularExpression verb(
        QStringLiteral("^\\s*(select|insert|update|delete|with)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return verb.match(sql).hasMatch();
}

// Used in this order: construct it, call Step once per piece of work, then read Statements and
// Times. m_caught and m_pgPlans are refilled on each step. m_seen lives across all steps, so each
// statement text is reported once, under the first step that sent it.
class TPlanCatcher
{
public:
    // Row counts are taken once, before any step runs, so "large" means large in the database as
    // made, not as the steps change it. On PostgreSQL, auto_explain is loaded into this session
    // with logging switched off (min_duration -1) until Start switches it on. Timing is off so
    // that analyze measures rows and buffers without timing each node. Any setting that fails
    // stops the program.
    explicit TPlanCatcher(TDatabase &db, const QString &only, int runs)
        : m_db(db), m_server(db.IsSqlServer()), m_runs(runs)
    {
        // With an empty filter m_only stays default-built with an empty pattern, and Step then
        // runs every step. A pattern that does not compile leaves isValid false, which also lets
        // every step run.
        if (!only.isEmpty())
            m_only = QRegularExpression(only);
        for (const TSchema::TTable &t : TSchema::Standard().Tables) {
            const int rows = RowCount(db, t.Name);
            // Keys are lower-cased so that the plans' table names, whatever their case, find their
            // counts.
            m_rows.insert(t.Name.toLower(), rows);
        }
        if (m_server) {
            PGconn *conn = Handle<PGconn>(db, "pg_conn*");
            for (const char *sql : {"load 'auto_explain'", "set auto_explain.log_analyze = on",
                                    "set auto_explain.log_buffers = on",
                                    "set auto_explain.log_timing = off",
                                    // the connection asks for warnings and errors only
                                    "set auto_explain.log_level = warning",
                                    "set auto_explain.log_format = text",
                                    "set auto_explain.log_min_duration = -1"}) {
                PGresult *r = PQexec(conn, sql);
                if (PQresultStatus(r) != PGRES_COMMAND_OK)
                    qFatal("%s: %s", sql, PQresultErrorMessage(r));
                PQclear(r);
            }
        }
    }

    // An unknown table gives 0, so it never counts as large.
    int Rows(const QString &table) const { return m_rows.value(table.toLower()); }

    // Runs one step of the workload and keeps the plans of the statements it sent that no
    // earlier step sent.
    void Step(const QString &name, const std::function<void()> &work)
    {
        // The filter is a search anywhere in the name, not a full match: "Save" selects every step
        // whose name contains Save.
        if (m_only.isValid() && !m_only.pattern().isEmpty() && !m_only.match(name).hasMatch())
            return;
        m_step = name;
        // Drops the statements of the previous step, so only this step's statements are considered
        // below.
        m_caught.clear();
        // Only this first run is traced. The timed runs below come after Stop and send no plans.
        Start();
        work();
        Stop();
        // Each timed run does the whole work again, against whatever the earlier runs left in the
        // open transaction.
        if (m_runs > 1) {
            // The start value is larger than any real time, so the first run always replaces it.
            // The time is in milliseconds: 2,345,678 ns gives 2.35.
            double best = 1e18;
            for (int i = 0; i < m_runs; ++i) {
                QElapsedTimer t;
                t.start();
                work();
                best = std::min(best, double(t.nsecsElapsed()) / 1e6);
            }
            m_times.append({name, best});
        }
        int number = 0;
        // Statements are visited in the order they were first sent, and m_seen skips those that an
        // earlier step already reported.
        for (const auto &[key, sql] : std::as_const(m_caught)) {
            if (m_seen.contains(key))
                continue;
            m_seen.insert(key);
            TStatement s;
            s.Step = name;
            s.Sql = sql;
            // PostgreSQL plans were caught as the statement ran. SQLite plans are made now, after
            // the work, from the statement with its values in place, inside the same transaction.
            s.Plan = m_server ? m_pgPlans.value(key) : SqlitePlan(sql);
            Describe(s);
            // An insert of values reads no table: nothing to plan.
            if (s.Shape.isEmpty())
                continue;
            // Numbering happens only after the shape check, so dropped statements take no number.
            s.Number = ++number;
            m_statements.append(s);
        }
        // Plans of statements skipped as already seen are discarded here as well, so nothing
        // carries into the next step.
        m_pgPlans.clear();
    }

    const QList<TStatement> &Statements() const { return m_statements; }
    const QList<std::pair<QString, double>> &Times() const { return m_times; }

private:
    // PostgreSQL: the notice receiver is installed first, with this catcher as its argument, and
    // the previous receiver is kept. Then min_duration 0 makes auto_explain report every
    // statement. The set itself runs while logging is still off, so it is not caught. SQLite:
    // SQLITE_TRACE_STMT calls SqliteTrace as each statement starts.
    void Start()
    {
        if (m_server) {
            PGconn *conn = Handle<PGconn>(m_db, "pg_conn*");
            m_oldReceiver = PQsetNoticeReceiver(conn, &TPlanCatcher::PgNotice, this);
            PQclear(PQexec(conn, "set auto_explain.log_min_duration = 0"));
        } else {
            sqlite3_trace_v2(Handle<sqlite3>(m_db, "sqlite3*"), SQLITE_TRACE_STMT,
                             &TPlanCatcher::SqliteTrace, this);
        }
    }

    // Works in the reverse order of Start. Logging is switched off while the catcher still
    // receives notices, and then the earlier receiver is put back. On SQLite, a mask of 0 removes
    // the trace.
    void Stop()
    {
        if (m_server) {
            PGconn *conn = Handle<PGconn>(m_db, "pg_conn*");
            PQclear(PQexec(conn, "set auto_explain.log_min_duration = -1"));
            PQsetNoticeReceiver(conn, m_oldReceiver, nullptr);
        } else {
            sqlite3_trace_v2(Handle<sqlite3>(m_db, "sqlite3*"), 0, nullptr, nullptr);
        }
    }

    // A linear search keeps only the first occurrence of a key and keeps the order in which
    // statements were sent.
    void Caught(const QString &key, const QString &sql)
    {
        for (const auto &c : std::as_const(m_caught))
            if (c.first == key)
                return;
        m_caught.append({key, sql});
    }

    // SQLite passes the statement text, or, for statements run by triggers, a comment starting
    // with "--"; those are skipped. The key comes from the text with its placeholders, so one
    // statement with different values is one key. The stored SQL has the values in place for
    // explain. sqlite3_expanded_sql returns memory from SQLite's allocator, which sqlite3_free
    // releases; it does nothing on null.
    static int SqliteTrace(unsigned, void *self, void *statement, void *text)
    {
        auto *catcher = static_cast<TPlanCatcher *>(self);
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        const QString sql = QString::fromUtf8(static_cast<const char *>(text));
        if (sql.startsWith(QLatin1String("--")) || !PlannedStatement(sql))
            return 0;
        char *expanded = sqlite3_expanded_sql(stmt);
        catcher->Caught(Simplified(sql), expanded ? QString::fromUtf8(expanded) : sql);
        sqlite3_free(expanded);
        return 0;
    }

    // auto_explain's warning: "duration: … plan:\nQuery Text: <sql>\n<plan lines>".
    static void PgNotice(void *self, const PGresult *result)
    {
        auto *catcher = static_cast<TPlanCatcher *>(self);
        const QString message = QString::fromUtf8(
            PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        const int at = message.indexOf(QLatin1String("Query Text: "));
        if (at < 0)
            return;
        // 12 is the length of "Query Text: ". The first line after it is the SQL and the rest are
        // the plan lines.
        QStringList lines = message.mid(at + 12).split(u'\n');
        QString sql = lines.takeFirst();
        // A statement the driver prepared shows as its PREPARE.
        static const QRegularExpression prepare(QStringLiteral("^PREPARE \\S+ AS "),
                                                QRegularExpression::CaseInsensitiveOption);
        // Removing the PREPARE prefix gives the same key as the text SQLite or a direct execution
        // would give.
        sql.remove(prepare);
        if (!PlannedStatement(sql))
            return;
        const QString key = Simplified(sql);
        // When a statement runs several times in one step, the plan of its first run is kept.
        if (!catcher->m_pgPlans.contains(key))
            catcher->m_pgPlans.insert(key, lines);
        catcher->Caught(key, sql);
    }

    // If "explain query plan" cannot be prepared, the plan is a single line with SQLite's error,
    // which then produces no shape.
    QStringList SqlitePlan(const QString &sql) const
    {
        sqlite3 *conn = Handle<sqlite3>(m_db, "sqlite3*");
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = (QStringLiteral("explain query plan ") + sql).toUtf8();
        if (sqlite3_prepare_v2(conn, text.constData(), int(text.size()), &stmt, nullptr)
            != SQLITE_OK)
            return {QStringLiteral("(no plan: %1)").arg(QString::fromUtf8(sqlite3_errmsg(conn)))};
        // id, parent, notused, detail: the tree drawn by indenting each line under its parent.
        QHash<int, int> depth;
        QStringList plan;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Columns 0 and 1 are the row's id and its parent's id. Parent 0 means the top level.
            const int id = sqlite3_column_int(stmt, 0);
            const int parent = sqlite3_column_int(stmt, 1);
            // Example: rows (2,0), (5,2) and (9,5) get levels 0, 1 and 2, indented by 0, 2 and 4
            // spaces. A parent that is not yet known counts as depth 0, so its child gets level 1.
            const int level = parent == 0 ? 0 : depth.value(parent) + 1;
            depth.insert(id, level);
            plan << QString(level * 2, u' ')
                        + QString::fromUtf8(
                            reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
        }
        sqlite3_finalize(stmt);
        return plan;
    }

    // The tables a statement names, by alias: "buydl d" and "buydl as d" give d → buydl.
    // The alias is looked at, not taken: in "RowVer from buy" the "from" starts the next.
    QHash<QString, QString> Aliases(const QString &sql) const
    {
        static const QRegularExpression source(
            QStringLiteral("(?:\\bfrom|\\bjoin|\\bupdate|\\binto|,)[\\s(]*\"?([A-Za-z_]\\w*)\"?"
                           "(?=(?:\\s+(?:as\\s+)?([A-Za-z_]\\w*))?)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QSet<QString> keywords{
            QStringLiteral("on"), QStringLiteral("where"), QStringLiteral("left"),
            QStringLiteral("inner"), QStringLiteral("join"), QStringLiteral("group"),
            QStringLiteral("order"), QStringLiteral("limit"), QStringLiteral("set"),
            QStringLiteral("values"), QStringLiteral("select"), QStringLiteral("union")};
        QHash<QString, QString> aliases;
        for (auto it = source.globalMatch(sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString table = m.captured(1).toLower();
            if (!m_rows.contains(table))
                continue;
            aliases.insert(table, table);
            const QString alias = m.captured(2).toLower();
            if (!alias.isEmpty() && !keywords.contains(alias))
                aliases.insert(alias, table);
        }
        return aliases;
    }

    // For example, "buydl (300000 rows)".
    QString Large(const QString &table) const
    {
        return QStringLiteral("%1 (%2 rows)").arg(table).arg(Rows(table));
    }

    // Duplicates are removed, so a table reached the same way twice in one plan shows once.
    void Describe(TStatement &s) const
    {
        QStringList parts;
        if (m_server)
            DescribePostgres(s, parts);
        else
            DescribeSqlite(s, parts);
        parts.removeDuplicates();
        s.Shape = parts.join(QStringLiteral(", "));
        s.FullScans.removeDuplicates();
    }

    // Reads SQLite's lines such as "SCAN d", "SEARCH d USING INDEX name (MastId=?)" or "SEARCH d
    // USING INTEGER PRIMARY KEY (rowid=?)". The name after the verb is the one the statement used,
    // so it is mapped back to its table through the aliases. Example: with d→buydl, "SEARCH d
    // USING INDEX x (MastId=?)" gives "buydl: x (MastId=?)".
    void DescribeSqlite(TStatement &s, QStringList &parts) const
    {
        const QHash<QString, QString> aliases = Aliases(s.Sql);
        static const QRegularExpression access(
            QStringLiteral("^(SCAN|SEARCH) (\\S+)(?: USING (.*))?$"));
        static const QRegularExpression index(
            QStringLiteral("(COVERING )?INDEX (\\S+)(?: \\((.*)\\))?"));
        for (const QString &line : std::as_const(s.Plan)) {
            const QRegularExpressionMatch m = access.match(line.trimmed());
            if (!m.hasMatch())
                continue;
            const QString table = aliases.value(m.captured(2).toLower());
            if (table.isEmpty())
                continue;               // a subquery's rows
            const bool search = m.captured(1) == QLatin1String("SEARCH");
            const QString how = m.captured(3);
            QString kind;
            // An automatic index is built for this one query, and building it reads the whole
            // table, so a large table counts as read whole even when the access is a SEARCH.
            if (how.contains(QLatin1String("AUTOMATIC"))) {
                kind = QStringLiteral("AUTO-INDEX");
                if (Rows(table) >= LargeTable)
                    s.FullScans << Large(table);
            } else if (search && how.isEmpty()) {
                kind = QStringLiteral("key (min/max)");     // the first or last row
            } else if (how.contains(QLatin1String("PRIMARY KEY"))) {
                // A SCAN over the primary key still reads every row, and a large table is marked
                // by the SCAN check below.
                kind = search ? QStringLiteral("key") : QStringLiteral("SCAN by key");
            } else if (const QRegularExpressionMatch i = index.match(how); i.hasMatch()) {
                const QString name = i.captured(2);
                // The key condition is shown only for a search. A scan through an index has no
                // condition and gets the "SCAN " prefix.
                kind = (i.captured(1).isEmpty() ? QString() : QStringLiteral("covering "))
                    + name + (search && !i.captured(3).isEmpty()
                                  ? QStringLiteral(" (%1)").arg(i.captured(3)) : QString());
                if (!search)
                    kind = QStringLiteral("SCAN ") + kind;
                // A range open at one end ("OrdlId>?": every row with a link) reads the
                // whole index.
                static const QRegularExpression open(QStringLiteral("^\\w+>\\?$"));
                // The pattern needs exactly one column followed by ">?", so a range closed at both
                // ends does not match.
                if (search && open.match(i.captured(3)).hasMatch()
                    && Rows(table) >= LargeTable)
                    s.FullScans << Large(table);
            } else {
                kind = QStringLiteral("SCAN");
            }
            // Every SCAN of a large table is marked, whether it goes through an index or not. A
            // mark repeated for an automatic index is removed later by removeDuplicates.
            if (!search && Rows(table) >= LargeTable)
                s.FullScans << Large(table);
            parts << QStringLiteral("%1: %2").arg(table, kind);
        }
    }

    // Reads text-format nodes such as "->  Index Scan using x on buydl d (actual rows=3 loops=2)".
    // The third capture is the table itself, not its alias, so no alias map is needed. A node
    // counts as keyed when one of its own detail lines, before the next "->", has an index or
    // recheck condition.
    void DescribePostgres(TStatement &s, QStringList &parts) const
    {
        static const QRegularExpression node(QStringLiteral(
            "(Seq Scan|Index Scan(?: Backward)?|Index Only Scan(?: Backward)?|Bitmap Heap Scan)"
            "(?: using (\\S+))? on (\\S+)"));
        static const QRegularExpression rows(QStringLiteral("actual rows=(\\d+) loops=(\\d+)"));
        for (int i = 0; i < s.Plan.size(); ++i) {
            const QString &line = s.Plan[i];
            const QRegularExpressionMatch m = node.match(line);
            if (!m.hasMatch())
                continue;
            const QString table = m.captured(3).toLower();
            if (!m_rows.contains(table))
                continue;
            // The node's own detail lines, down to the next node.
            bool condition = false;
            QString bitmapIndex;
            for (int j = i + 1; j < s.Plan.size() && !s.Plan[j].contains(QLatin1String("->"));
                 ++j)
                condition = condition || s.Plan[j].contains(QLatin1String("Index Cond:"))
                    || s.Plan[j].contains(QLatin1String("Recheck Cond:"));
            if (m.captured(1) == QLatin1String("Bitmap Heap Scan")) {
                for (int j = i + 1; j < s.Plan.size(); ++j)
                    if (const int at = s.Plan[j].indexOf(QLatin1String("Bitmap Index Scan on "));
                        at >= 0) {
                        // 21 is the length of "Bitmap Index Scan on ". The index name is the next
                        // word after it, taken from the first such line below this node.
                        bitmapIndex = s.Plan[j].mid(at + 21).section(u' ', 0, 0);
                        break;
                    }
            }
            QString kind;
            const QString type = m.captured(1);
            const QRegularExpressionMatch r = rows.match(line);
            // PostgreSQL's actual rows are per loop, so the product gives the rows read in total:
            // rows=3 with loops=2 prints " [6 rows]". A line without actual figures gives -1 and
            // no count is printed.
            const qint64 read = r.hasMatch()
                ? r.captured(1).toLongLong() * r.captured(2).toLongLong() : -1;
            if (type == QLatin1String("Seq Scan")) {
                kind = QStringLiteral("SCAN");
                if (Rows(table) >= LargeTable)
                    s.FullScans << Large(table);
            } else if (type == QLatin1String("Bitmap Heap Scan")) {
                kind = QStringLiteral("bitmap ") + bitmapIndex;
            } else {
                kind = (type.startsWith(QLatin1String("Index Only")) ? QStringLiteral("covering ")
                                                                      : QString())
                    + m.captured(2);
                // An index scan without a condition reads the whole index, for example to return
                // rows in index order, so it is marked as a scan and counts as full on a large
                // table.
                if (!condition) {
                    kind = QStringLiteral("SCAN ") + kind;
                    if (Rows(table) >= LargeTable)
                        s.FullScans << Large(table);
                }
            }
            if (read >= 0)
                kind += QStringLiteral(" [%1 rows]").arg(read);
            parts << QStringLiteral("%1: %2").arg(table, kind);
        }
    }

    // The connection that Start, Stop and SqlitePlan reach through Handle.
    TDatabase &m_db;
    bool m_server;
    // The number of timed repeats per step; values above 1 switch timing on.
    int m_runs = 1;
    QRegularExpression m_only;
    // Each entry holds a step name and its best time in milliseconds, in the order the steps ran.
    QList<std::pair<QString, double>> m_times;
    // Row counts by lower-case table name, taken when the catcher is built. They also decide which
    // names Aliases accepts as tables.
    QHash<QString, int> m_rows;
    QString m_step;
    // The key and SQL of each statement sent during the current step, without duplicates.
    QList<std::pair<QString, QString>> m_caught;
    // Keys already reported, across all steps.
    QSet<QString> m_seen;
    // The auto_explain plan lines of the current step, by key.
    QHash<QString, QStringList> m_pgPlans;
    QList<TStatement> m_statements;
    // Restored by Stop. It is null until the first step on PostgreSQL.
    PQnoticeReceiver m_oldReceiver = nullptr;
};

// ------------------------------------------------------------------ the workload

QDateTime Day(int y, int m, int d)
{
    // Midnight at the start of the day, as the date criteria are given.
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The record set is opened without naming a database. An empty result gives 0, which FindSample
// then treats as not found.
int Scalar(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    return set.DataSet()->IsEmpty() ? 0 : set.DataSet()->Field(0)->AsInteger();
}

// A failed result stops the program with its text, so a write step that fails cannot quietly make
// later steps meaningless.
void Require(const TResult &result, const QString &what)
{
    if (!result)
        qFatal("%s: %s", qPrintable(what), qPrintable(result.Text));
}

// One year, one supplier, one goods item: the criteria the windows are opened with most.
struct TSample
{
    // This value is replaced by FindSample with the supplier of the sample arrival.
    int Supplier = 7;
    int Ware = 0;
    int Arrival = 0;            // an audited arrival received against an order, paid, invoiced
    // The order the arrival's first linked line came from.
    int Order = 0;
    int OrderLine = 0;
    int Payment = 0;
    // The smallest invoice that holds one of the arrival's lines.
    int Invoice = 0;
    QString GoodsName;          // a part of a goods name
    QString Category;           // a category code
    // Together with YearTo this gives a range of twelve months ending on the day the demonstration
    // data is made up to.
    QDateTime YearFrom = Day(2025, 12, 1);
    QDateTime YearTo = Day(2026, 11, 30);
};

// One arrival is chosen and everything else is derived from it. It is the lowest id from the
// middle of the id range upward that is audited, has a line received against an order and
// invoiced, and has a payment naming its code. If no arrival qualifies, its id is 0 and the check
// at the end stops the program.
TSample FindSample()
{
    TSample s;
    // Half of the largest id: with ids up to 50,000 the search starts at 25,000.
    const int middle = Scalar(QStringLiteral("select max(Id) from buy")) / 2;
    s.Arrival = Scalar(QStringLiteral(
        "select min(m.Id) from buy m where m.Id>=%1 and m.CheckTime is not null and exists "
        "(select 1 from buydl d inner join buinvfrmdl i on i.BuydlId=d.dlId where "
        "d.MastId=m.Id and d.OrdlId is not null) and exists (select 1 from paymentdl p "
        "where p.BuyCode=m.Code)").arg(middle));
    s.Supplier = Scalar(QStringLiteral("select SupplierId from buy where Id=%1").arg(s.Arrival));
    s.OrderLine = Scalar(QStringLiteral("select min(OrdlId) from buydl where MastId=%1")
                             .arg(s.Arrival));
    s.Order = Scalar(QStringLiteral("select MastId from buorderfrmdl where dlId=%1")
                         .arg(s.OrderLine));
    s.Ware = Scalar(QStringLiteral("select min(WareId) from buydl where MastId=%1")
                        .arg(s.Arrival));
    s.Payment = Scalar(QStringLiteral("select min(p.MastId) from paymentdl p inner join buy b "
                                      "on b.Code=p.BuyCode where b.Id=%1").arg(s.Arrival));
    s.Invoice = Scalar(QStringLiteral("select min(i.MastId) from buinvfrmdl i inner join buydl d "
                                      "on d.dlId=i.BuydlId where d.MastId=%1").arg(s.Arrival));
    TRecordSet set;
    set.OpenSQL(QStringLiteral("select w.Name, c.Code from ware w left join wareclass c on "
                               "c.Id=w.ClassId where w.Id=%1").arg(s.Ware));
    // The first two characters of the goods name, used as a "contains" search.
    s.GoodsName = set.DataSet()->Field(0)->AsString().left(2);
    // The first segment of the category code with its dot, for example "03.12" gives "03.", so the
    // criterion reaches the whole top category.
    s.Category = set.DataSet()->Field(1)->AsString().section(u'.', 0, 0) + u'.';
    if (!s.Arrival || !s.Order || !s.Payment || !s.Invoice || !s.Ware)
        qFatal("the demonstration data lacks an arrival with order, payment and invoice");
    return s;
}

// Each step builds a fresh set and applies one criterion, just as a window does when it opens with
// that criterion. Because statements are reported only once, a criterion that sends the same text
// as an earlier one adds no new lines.
void Lists(TPlanCatcher &c, const TSample &s)
{
    // The arrival finder (TBuyBillSums), the arrival totals with payments (TBuyGathering,
    // also the payment picker), the detail lines (TBuyDetails, also the invoice picker).
    struct TCriteria
    {
        const char *Name;
        std::function<void(TBuyWhere *)> Set;
    };
    const TCriteria criteria[] = {
        {"all", [](TBuyWhere *) {}},
        {"one supplier", [&](TBuyWhere *w) { w->SupplierIdFld->SetValue(s.Supplier); }},
        {"one year", [&](TBuyWhere *w) {
             w->BeginDateFld->SetValue(s.YearFrom);
             w->EndDateFld->SetValue(s.YearTo);
         }},
        {"one goods item", [&](TBuyWhere *w) { w->WareIdFld->SetValue(s.Ware); }},
        {"goods name", [&](TBuyWhere *w) { w->WareS02Fld->SetValue(s.GoodsName); }},
        {"category", [&](TBuyWhere *w) { w->CataCodeFld->SetValue(s.Category); }},
        {"code", [&](TBuyWhere *w) { w->CodeFld->SetValue(QStringLiteral("AR2611")); }},
    };
    // The criteria are kept in one table so that the three lists below are run with the same seven
    // cases.
    for (const TCriteria &k : criteria) {
        c.Step(QStringLiteral("TBuyBillSums, %1").arg(QLatin1String(k.Name)), [&] {
            TBuyBillSums set;
            k.Set(set.Where());
            set.Query();
        });
    }
    for (const TCriteria &k : criteria) {
        c.Step(QStringLiteral("TBuyGathering, %1").arg(QLatin1String(k.Name)), [&] {
            TBuyGathering set;
            k.Set(set.Where());
            set.Query();
        });
    }
    for (const TCriteria &k : criteria) {
        c.Step(QStringLiteral("TBuyDetails, %1").arg(QLatin1String(k.Name)), [&] {
            TBuyDetails set;
            k.Set(set.Where());
            set.Query();
        });
    }
    // The arrival summaries, every grouping under each criterion.
    for (int by = TBuysumSet::ByDay; by <= TBuysumSet::ByWareClass; ++by) {
        for (const TCriteria &k : criteria) {
            c.Step(QStringLiteral("TBuysumSet %1, %2").arg(by).arg(QLatin1String(k.Name)), [&] {
                TBuysumSet set{TBuysumSet::TBy(by)};
                TBuyWhere where;
                k.Set(&where);
                set.Query(where);
            });
        }
    }
    // InvTypeFld 1 is the criterion that the invoice picker uses; Invoices below sets the same
    // one.
    c.Step(QStringLiteral("TBuyDetails, one supplier's lines not invoiced (invoice picker)"), [&] {
        TBuyDetails set;
        set.Where()->SupplierIdFld->SetValue(s.Supplier);
        set.Where()->InvTypeFld->SetValue(1);
        set.Query();
    });
    c.Step(QStringLiteral("TBuyDetails, one order line"), [&] {
        TBuyDetails set;
        set.Where()->OrdlIdFld->SetValue(s.OrderLine);
        set.Query();
    });
    c.Step(QStringLiteral("open arrivals of one supplier (payment picker)"), [&] {
        TBuyGathering set;
        QueryOpenArrivals(set, s.Supplier, QString());
    });
    c.Step(QStringLiteral("TBuyAprice, all goods"), [&] { TBuyAprice().Query(); });
    c.Step(QStringLiteral("TBuyAprice, one year"), [&] {
        TBuyAprice set;
        set.Where()->BeginDateFld->SetValue(s.YearFrom);
        set.Where()->EndDateFld->SetValue(s.YearTo);
        set.Query();
    });
    c.Step(QStringLiteral("TBuyAprice, one supplier"), [&] {
        TBuyAprice set;
        set.Where()->SupplierIdFld->SetValue(s.Supplier);
        set.Query();
    });
    // The one call goes through RefreshWare, not Query, so only the statements for a single goods
    // item are caught.
    c.Step(QStringLiteral("TBuyAprice, one goods item again"), [&] {
        TBuyAprice set;
        set.RefreshWare(s.Ware);
    });

    // Orders: the list, the execution line by line and per goods item.
    struct TOrderCriteria
    {
        const char *Name;
        std::function<void(TOrderWhere *)> Set;
    };
    // A second table with the same criteria plus a supplier's open lines, applied to the order
    // sets.
    const TOrderCriteria orderCriteria[] = {
        {"all", [](TOrderWhere *) {}},
        {"one supplier", [&](TOrderWhere *w) { w->SupplierIdFld->SetValue(s.Supplier); }},
        {"one year", [&](TOrderWhere *w) {
             w->BeginDateFld->SetValue(s.YearFrom);
             w->EndDateFld->SetValue(s.YearTo);
         }},
        {"one goods item", [&](TOrderWhere *w) { w->WareIdFld->SetValue(s.Ware); }},
        {"open lines of one supplier", [&](TOrderWhere *w) {
             w->SupplierIdFld->SetValue(s.Supplier);
             w->FinishedFld->SetValue(1);
         }},
    };
    for (const TOrderCriteria &k : orderCriteria) {
        c.Step(QStringLiteral("TOrderSet, %1").arg(QLatin1String(k.Name)), [&] {
            TOrderSet set;
            k.Set(set.Where());
            set.Query();
        });
    }
    for (const TOrderCriteria &k : orderCriteria) {
        c.Step(QStringLiteral("TOrderProgress, %1").arg(QLatin1String(k.Name)), [&] {
            TOrderProgress set;
            k.Set(set.Where());
            set.Query();
        });
    }
    c.Step(QStringLiteral("TOrderProgress, one supplier, per-line read"), [&] {
        TOrderProgress set;
        set.Where()->SupplierIdFld->SetValue(s.Supplier);
        // Correlated asks for the per-line way of reading arrivals, so it is its own step with its
        // own statements.
        set.Query(TOrderProgress::TArrivalRead::Correlated);
    });
    for (const TOrderCriteria &k : orderCriteria) {
        c.Step(QStringLiteral("TOrderWareSums, %1").arg(QLatin1String(k.Name)), [&] {
            TOrderWareSums set;
            k.Set(set.Where());
            set.Query();
        });
    }

    // Payables: the finders' lists.
    c.Step(QStringLiteral("TPaymentSet, all"), [&] { TPaymentSet().Query(); });
    c.Step(QStringLiteral("TPaymentSet, one year"), [&] {
        TPaymentSet set;
        set.Where()->BeginDateFld->SetValue(s.YearFrom);
        set.Where()->EndDateFld->SetValue(s.YearTo);
        set.Query();
    });
    c.Step(QStringLiteral("TbuInvSet, all"), [&] { TbuInvSet().Query(); });
    c.Step(QStringLiteral("TbuInvSet, one year"), [&] {
        TbuInvSet set;
        set.Where()->BeginDateFld->SetValue(s.YearFrom);
        set.Where()->EndDateFld->SetValue(s.YearTo);
        set.Query();
    });
    c.Step(QStringLiteral("TbuInvSet, one supplier"), [&] {
        TbuInvSet set;
        set.Where()->SupplierIdFld->SetValue(s.Supplier);
        set.Query();
    });
}

// The steps share state and must run in this order: the loaded bill feeds the checks, and the new
// arrival is saved, changed, audited and deleted in turn. Everything stays inside main's
// transaction.
void Arrivals(TPlanCatcher &c, const TSample &s)
{
    RBuy bill;
    c.Step(QStringLiteral("TBuyBill2::Load"), [&] {
        if (!TBuyBill2::Load(s.Arrival, bill))
            qFatal("arrival %d not loaded", s.Arrival);
    });
    c.Step(QStringLiteral("TBuyBill2 navigation"), [&] {
        int id = 0;
        TBuyBill2::PriorId(bill);
        TBuyBill2::NextId(bill);
        TBuyBill2::LastId(id);
    });
    // The sample arrival is paid and invoiced, so CheckDelete must refuse, or the program stops.
    c.Step(QStringLiteral("TBuyBill2::CheckDelete (paid, invoiced)"), [&] {
        if (TBuyBill2::CheckDelete(bill))
            qFatal("a paid arrival may be deleted");
    });
    c.Step(QStringLiteral("TBuydlSet::CheckLineDelete (invoiced line)"), [&] {
        TBuydlSet lines;
        lines.SetAsDatas(bill.Lines);
        QString text;
        lines.CheckLineDelete(text);
    });
    c.Step(QStringLiteral("TBuyBill2::Save, audited arrival (refused)"), [&] {
        // Only the copy is changed. The save is expected to be refused because the bill is
        // audited, and its result is not checked.
        RBuy changed = bill;
        changed.Note = QStringLiteral("plans");
        TBuyBill2::Save(changed);
    });
    ROrder order;
    if (!TOrderBill2::Load(s.Order, order))
        qFatal("order %d not loaded", s.Order);
    RBuy fresh;
    // FromOrder gives lines only for what is still open on the order.
    c.Step(QStringLiteral("TBuyBill2::FromOrder"), [&] { fresh = TBuyBill2::FromOrder(order); });
    // When the order is received in full, one unit per order line is received again by hand, with
    // the header taken from the order, so that the save below still has lines to write.
    if (fresh.Lines.isEmpty()) {
        // Received in full: receive its lines once more.
        for (const ROrderdl &l : order.Lines) {
            RBuydl line;
            line.WareId = l.WareId;
            line.Qty = 1;
            line.Price = l.Price;
            line.OrdlId = l.dlId;
            fresh.Lines << line;
        }
        fresh.SupplierId = order.SupplierId;
        fresh.DeptId = order.DeptId;
        fresh.BuymanId = order.BuymanId;
        fresh.TypeId = 1;
        fresh.BizDate = s.YearTo;
    }
    c.Step(QStringLiteral("TBuyBill2::OverArrivals"), [&] { TBuyBill2::OverArrivals(fresh); });
    c.Step(QStringLiteral("TBuyBill2::Save, new"), [&] {
        Require(TBuyBill2::Save(fresh), QStringLiteral("new arrival"));
    });
    c.Step(QStringLiteral("TBuyBill2::Save, changed, one line removed"), [&] {
        RBuy loaded;
        // The bill is reloaded so the change starts from what the save stored. It drops one line
        // only when more than one exists.
        TBuyBill2::Load(fresh.Id, loaded);
        loaded.Note = QStringLiteral("plans");
        if (loaded.Lines.size() > 1)
            loaded.Lines.removeLast();
        Require(TBuyBill2::Save(loaded), QStringLiteral("changed arrival"));
        // The following steps work on the bill as it was saved.
        fresh = loaded;
    });
    c.Step(QStringLiteral("TBuyBill2::Check, audit and back"), [&] {
        // The second call reverses the first, as the step name says.
        Require(TBuyBill2::Check(fresh), QStringLiteral("audit"));
        Require(TBuyBill2::Check(fresh), QStringLiteral("un-audit"));
    });
    c.Step(QStringLiteral("TBuyBill2::Delete"), [&] {
        Require(TBuyBill2::Delete(fresh), QStringLiteral("delete arrival"));
    });
}

// The new order is a copy of the sample order and is changed in place, without reloading, before
// it is audited and deleted.
void Orders(TPlanCatcher &c, const TSample &s)
{
    ROrder order;
    c.Step(QStringLiteral("TOrderBill2::Load"), [&] {
        if (!TOrderBill2::Load(s.Order, order))
            qFatal("order %d not loaded", s.Order);
    });
    c.Step(QStringLiteral("TOrderBill2::CheckDelete (received)"), [&] {
        TOrderBill2::CheckDelete(order);
    });
    c.Step(QStringLiteral("TOrderBill2::CheckLineDelete (received line)"), [&] {
        TOrderBill2::CheckLineDelete(s.OrderLine);
    });
    // The second call reopens the line, so the following steps see it as before.
    c.Step(QStringLiteral("TOrderProgress::CloseLine, close and open"), [&] {
        TOrderProgress::CloseLine(s.OrderLine, true);
        TOrderProgress::CloseLine(s.OrderLine, false);
    });
    ROrder fresh = TOrderBill2::Copy(order);
    c.Step(QStringLiteral("TOrderBill2::Save, new"), [&] {
        Require(TOrderBill2::Save(fresh), QStringLiteral("new order"));
    });
    c.Step(QStringLiteral("TOrderBill2::Save, changed, one line removed"), [&] {
        fresh.Note = QStringLiteral("plans");
        if (fresh.Lines.size() > 1)
            fresh.Lines.removeLast();
        Require(TOrderBill2::Save(fresh), QStringLiteral("changed order"));
    });
    c.Step(QStringLiteral("TOrderBill2::Check, audit and back"), [&] {
        Require(TOrderBill2::Check(fresh), QStringLiteral("audit"));
        Require(TOrderBill2::Check(fresh), QStringLiteral("un-audit"));
    });
    c.Step(QStringLiteral("TOrderBill2::Delete"), [&] {
        Require(TOrderBill2::Delete(fresh), QStringLiteral("delete order"));
    });
}

// The new payment is built outside any step, so the statements that find open arrivals are not
// caught here; they already ran in Lists' payment picker step. At most three arrivals with a
// balance of at least 1 are paid 0.01 each.
void Payments(TPlanCatcher &c, const TSample &s)
{
    RPayment bill;
    c.Step(QStringLiteral("TPaymentSet::Load"), [&] {
        if (!TPaymentSet::Load(s.Payment, bill))
            qFatal("payment %d not loaded", s.Payment);
    });
    RPayment fresh = TPaymentSet::NewBill();
    fresh.SupplierId = s.Supplier;
    fresh.BankId = 1;
    {
        TBuyGathering open;
        QueryOpenArrivals(open, s.Supplier, QString());
        for (TDataSet *d = open.DataSet(); !d->Eof() && fresh.Lines.size() < 3; d->Next()) {
            if (open.BalanceFundFld->AsFloat() < 1)
                continue;
            RPaymentdl l;
            l.BuyId = open.IdFld->AsInteger();
            l.BuyCode = open.CodeFld->AsString();
            l.dlPayFund = 0.01;
            fresh.Lines << l;
        }
    }
    if (fresh.Lines.isEmpty())
        qFatal("supplier %d has no open arrival", s.Supplier);
    c.Step(QStringLiteral("TPaymentSet::Save, new"), [&] {
        Require(TPaymentSet::Save(fresh), QStringLiteral("new payment"));
    });
    c.Step(QStringLiteral("TPaymentSet::Save, changed"), [&] {
        RPayment loaded;
        TPaymentSet::Load(fresh.Id, loaded);
        loaded.Note = QStringLiteral("plans");
        if (loaded.Lines.size() > 1)
            loaded.Lines.removeLast();
        Require(TPaymentSet::Save(loaded), QStringLiteral("changed payment"));
        fresh = loaded;
    });
    c.Step(QStringLiteral("TPaymentSet::Check, audit and back"), [&] {
        Require(TPaymentSet::Check(fresh), QStringLiteral("audit"));
        Require(TPaymentSet::Check(fresh), QStringLiteral("un-audit"));
    });
    c.Step(QStringLiteral("TPaymentSet::Delete"), [&] {
        Require(TPaymentSet::Delete(fresh), QStringLiteral("delete payment"));
    });
}

// Up to three lines of the supplier not yet invoiced, found with the invoice picker's criterion,
// become the lines of the new invoice.
void Invoices(TPlanCatcher &c, const TSample &s)
{
    RInv bill;
    c.Step(QStringLiteral("TbuInvBill2::Load"), [&] {
        if (!TbuInvBill2::Load(s.Invoice, bill))
            qFatal("invoice %d not loaded", s.Invoice);
    });
    RInv fresh = TbuInvBill2::NewBill();
    fresh.SupplierId = s.Supplier;
    {
        TBuyDetails open;
        open.Where()->SupplierIdFld->SetValue(s.Supplier);
        open.Where()->InvTypeFld->SetValue(1);
        open.Query();
        for (TDataSet *d = open.DataSet(); !d->Eof() && fresh.Lines.size() < 3; d->Next())
            fresh.Lines << TbuInvBill2::LineOf(open.AsData(), 1);
    }
    if (fresh.Lines.isEmpty())
        qFatal("supplier %d has no arrival line to invoice", s.Supplier);
    c.Step(QStringLiteral("TbuInvBill2::Save, new"), [&] {
        Require(TbuInvBill2::Save(fresh), QStringLiteral("new invoice"));
    });
    c.Step(QStringLiteral("TbuInvBill2::Save, changed"), [&] {
        RInv loaded;
        TbuInvBill2::Load(fresh.Id, loaded);
        loaded.Note = QStringLiteral("plans");
        if (loaded.Lines.size() > 1)
            loaded.Lines.removeLast();
        Require(TbuInvBill2::Save(loaded), QStringLiteral("changed invoice"));
        fresh = loaded;
    });
    c.Step(QStringLiteral("TbuInvBill2::Delete"), [&] {
        Require(TbuInvBill2::Delete(fresh), QStringLiteral("delete invoice"));
    });
}

// A list and one record by id, default 1, in one step.
template<class TSet>
void SmallMaster(TPlanCatcher &c, const char *name, int id = 1)
{
    c.Step(QStringLiteral("%1 list and record").arg(QLatin1String(name)), [&] {
        TSet set;
        set.LoadAll();
        TSet one;
        one.LoadById(id);
    });
}

// Changes to the sample goods item and supplier are rolled back with everything else. Their
// deletes are expected to be refused because both are in use, and their results are not checked.
void MasterData(TPlanCatcher &c, const TSample &s)
{
    c.Step(QStringLiteral("TWareSet::LoadAll (goods list, picker)"), [&] { TWareSet().LoadAll(); });
    c.Step(QStringLiteral("TWareSet::Load, name contains"), [&] {
        TWareSet set;
        set.Where()->WareNameFld->SetValue(s.GoodsName);
        set.Load();
    });
    c.Step(QStringLiteral("TWareSet::Load, category"), [&] {
        TWareSet set;
        set.Where()->CataCodeFld->SetValue(s.Category);
        set.Load();
    });
    RWare ware;
    c.Step(QStringLiteral("TWareSet::GetById"), [&] { TWareSet::GetById(s.Ware, ware); });
    c.Step(QStringLiteral("TWareSet::Save, changed"), [&] {
        ware.Note = QStringLiteral("plans");
        Require(TWareSet::Save(ware), QStringLiteral("goods save"));
    });
    c.Step(QStringLiteral("TWareSet::Delete (refused: in use)"), [&] {
        TWareSet::Delete(s.Ware);
    });
    c.Step(QStringLiteral("TWareSet price statistics"), [&] {
        TWareSet set;
        set.LoadById(s.Ware);
        set.LowestInPrice();
        set.LastInPrice();
    });
    c.Step(QStringLiteral("TWareSet::MoveToCategory"), [&] {
        TWareSet set;
        set.LoadById(s.Ware);
        RWareCata cata;
        TWareCataSet::GetById(Scalar(QStringLiteral("select ClassId from ware where Id=%1")
                                         .arg(s.Ware)), cata);
        // The goods item is moved into the category it already has.
        set.MoveToCategory(cata);
    });
    c.Step(QStringLiteral("TSupplierSet::LoadAll (list, lookups)"), [&] { TSupplierSet().LoadAll(); });
    RSupplier supplier;
    c.Step(QStringLiteral("TSupplierSet::GetById (also printing)"), [&] {
        TSupplierSet::GetById(s.Supplier, supplier);
    });
    c.Step(QStringLiteral("TSupplierSet::Save, changed"), [&] {
        supplier.Note = QStringLiteral("plans");
        Require(TSupplierSet::Save(supplier), QStringLiteral("supplier save"));
    });
    c.Step(QStringLiteral("TSupplierSet::Delete (refused: in use)"), [&] {
        TSupplierSet::Delete(s.Supplier);
    });
    c.Step(QStringLiteral("TSuppwareSet, one supplier's prices"), [&] {
        TSuppwareSet set;
        set.Where()->SupplierIdFld->SetValue(s.Supplier);
        set.Load();
    });
    c.Step(QStringLiteral("TSuppwareSet, one goods item's suppliers"), [&] {
        TSuppwareSet set;
        set.Where()->WareIdFld->SetValue(s.Ware);
        set.Load();
    });
    c.Step(QStringLiteral("TSuppwareSet, all"), [&] { TSuppwareSet().LoadAll(); });
    c.Step(QStringLiteral("TSupplierDocsSet, one supplier"), [&] {
        TSupplierDocsSet().LoadBySupplier(s.Supplier);
    });
    c.Step(QStringLiteral("TWareCataSet::LoadTree"), [&] { TWareCataSet().LoadTree(); });
    c.Step(QStringLiteral("TCataAssignSet"), [&] {
        TCataAssignSet::LoadAssignments();
        REmployee buyer;
        TCataAssignSet::BuyerOfWare(s.Ware, buyer);
    });
    SmallMaster<TEmployeeSet>(c, "TEmployeeSet");
    c.Step(QStringLiteral("TEmployeeSet::Delete (refused: in use)"), [&] { TEmployeeSet::Delete(1); });
    SmallMaster<TDeptSet>(c, "TDeptSet");
    SmallMaster<TBankSet>(c, "TBankSet");
    SmallMaster<TUnitSet>(c, "TUnitSet");
    SmallMaster<TbuOrderTypeSet>(c, "TbuOrderTypeSet");
    SmallMaster<TbuPlanTypeSet>(c, "TbuPlanTypeSet");
    SmallMaster<TShldoutItemSet>(c, "TShldoutItemSet");
    SmallMaster<THouseSet>(c, "THouseSet");
    c.Step(QStringLiteral("TRepSet, the arrival's templates"), [&] { TRepSet().Open(1); });
}

// Escapes the pipe so that a statement or plan containing one stays inside its Markdown cell.
QString Cell(QString text)
{
    return text.replace(u'|', QStringLiteral("\\|"));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Messages from the program's code go to the console, since no windows exist here.
    SetMessageLayer(std::make_unique<TConsoleMessages>());
    QString server;
    int scale = 10;
    bool showSql = false;
    bool markdown = false;
    QString only;
    int runs = 1;
    const QStringList args = app.arguments().mid(1);
    // Any argument that is not an option becomes the connection, and the last one wins. A scale
    // that is not a number reads as 0. Runs that are not a number read as 0 and are raised to 1.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = args[++i].toInt();
        else if (args[i] == QLatin1String("--sql"))
            showSql = true;
        else if (args[i] == QLatin1String("--markdown"))
            markdown = true;
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            server = args[i];
    }
    OpenPlansDatabase(server, scale);
    TDatabase &db = TheDatabase();
    // Loaded here as well, since OpenPlansDatabase loads the operator only when it fills the
    // database.
    TheOperator().Load(QStringLiteral("sa"));
    const bool postgres = db.IsSqlServer();
    out << "dialect: " << (postgres ? "PostgreSQL" : "SQLite") << ", scale " << scale
        << Qt::endl;

    // Built before the transaction, so its row counts describe the database as made.
    TPlanCatcher catcher(db, only, runs);
    const TSample sample = FindSample();
    out << QStringLiteral("sample: supplier %1, goods %2, arrival %3, order %4 (line %5), "
                          "payment %6, invoice %7, year %8 to %9")
               .arg(sample.Supplier).arg(sample.Ware).arg(sample.Arrival).arg(sample.Order)
               .arg(sample.OrderLine).arg(sample.Payment).arg(sample.Invoice)
               .arg(sample.YearFrom.date().toString(Qt::ISODate),
                    sample.YearTo.date().toString(Qt::ISODate))
        << Qt::endl;
    {
        // All steps share one transaction. Rows written by earlier steps are visible to later ones
        // and to SQLite's explain, and the explicit rollback leaves the database as it was made.
        TTransaction everything(db);
        Lists(catcher, sample);
        Arrivals(catcher, sample);
        Orders(catcher, sample);
        Payments(catcher, sample);
        Invoices(catcher, sample);
        MasterData(catcher, sample);
        everything.Rollback();
    }

    const QList<TStatement> &statements = catcher.Statements();
    if (!markdown) {
        QString step;
        for (const TStatement &s : statements) {
            if (s.Step != step) {
                step = s.Step;
                out << Qt::endl << "== " << step << Qt::endl;
            }
            // The SQL is cut to 160 characters unless --sql is given.
            out << "#" << s.Number << " " << (showSql ? s.Sql : s.Sql.left(160)) << Qt::endl;
            for (const QString &line : s.Plan)
                out << "    " << line << Qt::endl;
        }
        out << Qt::endl << "== summary" << Qt::endl;
    }
    // Counts statements, not tables: a statement reading two large tables whole counts once.
    int full = 0;
    if (markdown)
        out << "| statement | plan |" << Qt::endl << "|---|---|" << Qt::endl;
    for (const TStatement &s : statements) {
        const QString name = QStringLiteral("%1 #%2").arg(s.Step).arg(s.Number);
        const QString mark = s.FullScans.isEmpty()
            ? QString() : QStringLiteral(" FULL: ") + s.FullScans.join(QStringLiteral(", "));
        full += s.FullScans.isEmpty() ? 0 : 1;
        if (markdown)
            out << "| " << Cell(name) << " | " << Cell(s.Shape + mark) << " |" << Qt::endl;
        else
            out << name << ": " << s.Shape << mark << Qt::endl;
    }
    out << QStringLiteral("%1 statements, %2 reading a large table whole")
               .arg(statements.size()).arg(full) << Qt::endl;
    // The list is empty unless --runs is above 1.
    for (const auto &[step, ms] : catcher.Times())
        out << QStringLiteral("time: %1: %2 ms (best of %3)").arg(step).arg(ms, 0, 'f', 1)
                   .arg(runs) << Qt::endl;
    return 0;
}
