// Several workstations saving arrivals at once: 1, 4 and 8 clients, each a process of its
// own that saves new three-line arrivals through the bill class without pause, for 60 s each
// (OPENBUY_BENCH_SECONDS; 10 s on a SQLite file). Reported: saves per second, failed saves,
// saves lost (reported saved but not stored) and duplicate codes. Against it, the same rows
// written by the same number of clients straight through Qt SQL (the same key lock and
// max+1 reads, no bill class) for a quarter of the time.
//
//   bench_concurrency                 on a new SQLite file in the temporary directory
//   bench_concurrency "<connection>"  on PostgreSQL (a database openbuy_bench_conc is made)
#include "BenchSupport.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "demo/ArrivalClient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <vector>

namespace {
// When this is the first argument and at least three more follow, main runs this process as a
// single plain SQL client.
constexpr const char *RawSwitch = "--raw-client";

// Returns the first column of the first row as an integer, as used for counts.
int Scalar(TDatabase &db, const QString &sql)
{
    TRecordSet set(db);
    set.OpenSQL(sql);
    return set.DataSet()->Field(0)->AsInteger();
}

// Makes wares 1 to 200 and suppliers, employees and departments 1 to 10. These are exactly the id
// ranges the plain client draws from at random.
void Fixture(TDatabase &db)
{
    for (int i = 1; i <= 200; ++i) {
        db.ExecSQL(QStringLiteral("insert into ware(Id, Code, Name) values(%1, 'W%1', 'G%1')")
                       .arg(i));
        if (i <= 10)
            for (const char *table : {"supplier", "employee", "departments"})
                db.ExecSQL(QStringLiteral("insert into %1(Id, Name) values(%2, '%1 %2')")
                               .arg(QLatin1String(table)).arg(i));
    }
}

// Binds the values by position and throws EDatabaseError on failure, so that RunRawClient's catch
// rolls the save back and counts it as failed.
void Exec(QSqlQuery &q, const QString &sql, const QVariantList &values = {})
{
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw EDatabaseError(q.lastError().text());
}

// Returns a null QVariant when there is no row. On an empty buy table, max(Id) is null, toInt
// gives 0, and the first id is 1.
QVariant First(QSqlQuery &q, const QString &sql, const QVariantList &values = {})
{
    Exec(q, sql, values);
    return q.next() ? q.value(0) : QVariant();
}

// The same rows as the bill class writes for a new arrival, straight through Qt SQL.
int RunRawClient(const QString &connection, int number, double seconds)
{
    // Only the provider PostgreSQL, in any letter case, selects QPSQL; every other provider is
    // opened as a SQLite file.
    const bool server = ConnectionStringProperty(connection, QStringLiteral("Provider"))
                            .compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(server ? "QPSQL" : "QSQLITE", "raw");
    const auto prop = [&](const char *name) {
        return ConnectionStringProperty(connection, QLatin1String(name));
    };
    if (server) {
        db.setHostName(prop("Data Source"));
        db.setPort(prop("Port").toInt());
        db.setDatabaseName(prop("Initial Catalog"));
        db.setUserName(prop("User ID"));
        db.setPassword(prop("Password"));
    } else {
        db.setDatabaseName(prop("Data Source"));
        // Makes a locked SQLite file wait up to 30000 ms for the lock instead of failing the save
        // at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
    }
    QTextStream out(stdout);
    if (!db.open()) {
        out << "error " << db.lastError().text() << Qt::endl;
        return 1;
    }
    // Each client gets its own fixed seed, 7 plus its number, so runs repeat the same choices.
    QRandomGenerator random(quint32(7 + number));
    QSqlQuery q(db);
    // The code stem is "AR" followed by the two-digit year and month.
    const QString stem = QStringLiteral("AR") + QDate::currentDate().toString("yyMM");
    int saved = 0, failed = 0;
    QElapsedTimer clock;
    clock.start();
    // A save already started is allowed to finish, so the reported seconds can run slightly past
    // the limit.
    while (clock.elapsed() < seconds * 1000) {
        try {
            // On SQLite, "begin immediate" takes the write lock at once, so the max reads below
            // cannot interleave with another client's insert. On PostgreSQL, the advisory lock
            // does the same job.
            Exec(q, server ? QStringLiteral("begin") : QStringLiteral("begin immediate"));
            if (server)
                Exec(q, QStringLiteral("select pg_advisory_xact_lock(1, 1)"));
            const int id = First(q, QStringLiteral("select max(Id) from buy")).toInt() + 1;
            const QString last = First(q, QStringLiteral("select max(Code) from buy where Code "
                                                         "like ?"), {stem + u'%'}).toString();
            // Continues the highest code in the stem with a four-digit counter: after stem+"0041"
            // comes stem+"0042", and on an empty table it is stem+"0001".
            const QString code = stem + QStringLiteral("%1").arg(
                last.isEmpty() ? 1 : last.mid(stem.size()).toInt() + 1, 4, 10, QLatin1Char('0'));
            // TotalFund is 100, which equals the three lines of Fund 50 inserted below.
            Exec(q, QStringLiteral("insert into buy(Id, Code, SupplierId, DeptId, BuymanId, "
                                   "BizDate, TypeId, TaxRate, TotalFund, Billman, BillTime, "
                                   "RowVer) values(?,?,?,?,?,?,1,0,?,'sa',?,1)"),
                 {id, code, 1 + int(random.bounded(10u)), 1 + int(random.bounded(10u)),
                  1 + int(random.bounded(10u)),
                  QDate::currentDate().toString("yyyy-MM-dd 00:00:00"), 100.0,
                  QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss")});
            // A second advisory lock guards the max(dlId) read for the line keys.
            if (server)
                Exec(q, QStringLiteral("select pg_advisory_xact_lock(1, 2)"));
            int dlId = First(q, QStringLiteral("select max(dlId) from buydl")).toInt();
            // dlId is incremented before each insert, so the three lines continue from the current
            // maximum.
            for (int i = 0; i < 3; ++i)
                Exec(q, QStringLiteral("insert into buydl(dlId, MastId, WareId, Qty, Price, Tax, "
                                       "Fund) values(?,?,?,?,?,0,?)"),
                     {++dlId, id, 1 + int(random.bounded(200u)), 2, 25.0, 50.0});
            Exec(q, QStringLiteral("commit"));
            ++saved;
        } catch (const EDatabaseError &) {
            // Runs the rollback directly instead of through Exec, so a failing rollback cannot
            // throw out of the catch.
            q.exec(QStringLiteral("rollback"));
            ++failed;
        }
    }
    // RunRawClients parses exactly these three "name value" lines.
    out << "saved " << saved << "\nfailed " << failed << "\nseconds "
        << double(clock.elapsed()) / 1000 << Qt::endl;
    return 0;
}

// The totals of all plain SQL clients in one run.
struct RRun
{
    int Saved = 0;
    int Failed = 0;
    double Seconds = 0;
};

// All processes are started before any is awaited, so the clients run at the same time. They are
// numbered from 1.
bool RunRawClients(const QString &connection, int count, double seconds, RRun &run)
{
    std::vector<std::unique_ptr<QProcess>> clients;
    for (int i = 0; i < count; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(RawSwitch), connection, QString::number(i + 1),
                  QString::number(seconds)});
        clients.push_back(std::move(p));
    }
    for (auto &p : clients) {
        // Each client is given its run time plus 120000 ms. A timeout or a nonzero exit code fails
        // the whole run.
        if (!p->waitForFinished(int(seconds * 1000) + 120000) || p->exitCode() != 0)
            return false;
        // Saved and failed counts are summed over the clients, while seconds takes the longest
        // client, so the rate is total saves over the longest duration.
        for (const QString &line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(QLatin1String("saved ")))
                run.Saved += line.mid(6).toInt();
            else if (line.startsWith(QLatin1String("failed ")))
                run.Failed += line.mid(7).toInt();
            else if (line.startsWith(QLatin1String("seconds ")))
                run.Seconds = std::max(run.Seconds, line.mid(8).toDouble());
        }
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    // A process started as a client does its client work and returns without making a database.
    if (IsClientProcess(argc, argv)) {
        QCoreApplication app(argc, argv);
        return RunClientProcess(argc, argv);
    }
    if (argc > 4 && qstrcmp(argv[1], RawSwitch) == 0) {
        QCoreApplication app(argc, argv);
        return RunRawClient(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                            QByteArray(argv[4]).toDouble());
    }
    QCoreApplication app(argc, argv);
    SetMessageLayer(std::make_unique<TConsoleMessages>());
    QTextStream out(stdout);
    QString file;
    CreateBenchDatabase(argc, argv, QStringLiteral("conc"), &file);
    TDatabase &db = TheDatabase();
    // The string of the benchmark database, which is handed to every client process.
    const QString connection = db.ConnectionString();
    QString error;
    Fixture(db);
    const bool server = db.IsSqlServer();
    // OPENBUY_BENCH_SECONDS overrides the run time; otherwise it is 60 s on a server and 10 s on
    // SQLite.
    const double seconds = qEnvironmentVariableIsSet("OPENBUY_BENCH_SECONDS")
        ? qEnvironmentVariable("OPENBUY_BENCH_SECONDS").toDouble() : server ? 60 : 10;
    out << "dialect: " << (server ? "PostgreSQL" : "SQLite") << ", " << seconds
        << " s per run" << Qt::endl
        << "| clients | saves/s | saved | failed | lost | duplicate codes | plain SQL saves/s "
           "| ratio |" << Qt::endl
        << "|---|---|---|---|---|---|---|---|" << Qt::endl;
    int failures = 0;
    for (const int clients : {1, 4, 8}) {
        const int before = Scalar(db, QStringLiteral("select count(*) from buy"));
        RClientReport report;
        if (!RunClientProcesses(QCoreApplication::applicationFilePath(), connection, clients,
                                seconds, 0, report, &error))
            qFatal("%s", qPrintable(error));
        // Rows actually added during this run. The lost column is saves reported minus rows
        // stored.
        const int stored = Scalar(db, QStringLiteral("select count(*) from buy")) - before;
        // Counted over the whole buy table, so it also covers rows from earlier runs and from the
        // plain SQL clients.
        const int duplicates = Scalar(db, QStringLiteral("select count(*) - count(distinct Code) "
                                                         "from buy"));
        RRun raw;
        // The plain SQL clients run for a quarter of the time. Only their rate is compared.
        if (!RunRawClients(connection, clients, seconds / 4, raw))
            qFatal("a plain SQL client did not finish");
        const double rate = report.Saved / report.Seconds;
        const double rawRate = raw.Saved / raw.Seconds;
        // The ratio is the plain rate over the bill-class rate: 40 against 20 saves/s shows
        // "2.00".
        out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |")
                   .arg(clients).arg(rate, 0, 'f', 1).arg(report.Saved).arg(report.Failed)
                   .arg(report.Saved - stored).arg(duplicates).arg(rawRate, 0, 'f', 1)
                   .arg(rawRate / rate, 0, 'f', 2)
            << Qt::endl;
        for (const QString &e : report.Errors)
            out << "  failure: " << e << Qt::endl;
        if (raw.Failed > 0)
            out << "  plain SQL failures: " << raw.Failed << Qt::endl;
        // Only the bill-class failures, lost saves and duplicates set a nonzero exit code; plain
        // SQL failures are only printed.
        failures += report.Failed + (report.Saved - stored) + duplicates;
    }
    // Disconnects before the SQLite file is removed.
    db.SetConnected(false);
    if (!file.isEmpty())
        QFile::remove(file);
    return failures == 0 ? 0 : 1;
}
