#pragma once

// What every benchmark shares: its database, timing the best of several runs, the resident
// memory, and the two references a set is measured against: the same select read through
// Qt SQL, and through the engine's own C API on the same connection (the floor).
#include "data/Database.h"
#include "data/Dialect.h"

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>
#include <QVariantList>

#include <algorithm>

// The best of several runs, in milliseconds.
template<class F>
double BestMs(int runs, F &&f)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// The process's resident memory in KB (0 where /proc is missing).
long ResidentKb();
// The bytes the process has allocated and not freed (the allocator's count: memory kept for
// reuse after a free does not count).
qint64 HeapInUse();

// Connects TheDatabase to the connection given as the first argument, or to a new SQLite file
// of that name in the temporary directory (returned in file, to be removed at the end).
bool ConnectBenchDatabase(int argc, char **argv, const QString &fileName, QString *file,
                          QTextStream &out);

// The connection to the benchmark database name: a SQLite file name.db in the temporary
// directory (returned in file), or with a server's connection a database of that name on it,
// made when missing. fresh: the file or database is made anew. Any failure ends the process.
QString BenchConnection(const QString &server, const QString &name, bool fresh,
                        QString *file = nullptr);

// A new database with every table: a new SQLite file openbuy_bench_<name>.db in the temporary
// directory (returned in file), or with a PostgreSQL connection as the first argument a
// database openbuy_bench_<name> made anew on that server. TheDatabase connects to it; any
// failure ends the process.
void CreateBenchDatabase(int argc, char **argv, const QString &name, QString *file = nullptr);

// Reads every value of a select through Qt SQL (forward only, as the sets once read); the
// statement in the driver's form ('?' placeholders). Returns the row count.
int QtRows(TDatabase &db, const QString &sql, const QVariantList &params = {});
// The same statement written for TDatabase (bracketed names, like) read through the
// engine's C API on the connection's own handle: sqlite3 with each value by its type,
// libpq with the whole result in text form, numbers converted. Returns the row count.
int CApiRows(TDatabase &db, const QString &sql);
// The bytes of a row's values as the engine's client prints them, averaged over the result.
double TextBytesPerRow(TDatabase &db, const QString &sql);

// A select loaded by a set, timed against Qt SQL and the C API, interleaved, best of runs.
struct TReadFigures
{
    double Set = 0;
    double Qt = 0;
    double CApi = 0;
    int Rows = 0;
};
template<class Load>
TReadFigures MeasureRead(TDatabase &db, const QString &sql, int runs, Load &&load)
{
    TReadFigures f{1e18, 1e18, 1e18, 0};
    const QString driverSql = db.Dialect().Translate(sql).Sql;
    for (int i = 0; i < runs; ++i) {
        f.CApi = std::min(f.CApi, BestMs(1, [&] { f.Rows = CApiRows(db, sql); }));
        f.Qt = std::min(f.Qt, BestMs(1, [&] { QtRows(db, driverSql); }));
        f.Set = std::min(f.Set, BestMs(1, load));
    }
    return f;
}
// "| what | set ms | Qt SQL ms | C API ms | set / C API | set / Qt SQL |"
QString ReadLine(const QString &what, const TReadFigures &f);
QString ReadHeader();
