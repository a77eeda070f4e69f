#pragma once

#include <QString>
#include <QStringList>

class TDatabase;

// What one or more load clients did.
struct RClientReport
{
    int Saved = 0;          // new arrivals saved
    int Edited = 0;         // changes of the shared arrival saved
    int Outdated = 0;       // changes of the shared arrival refused: another client saved first
    int Failed = 0;         // saves that failed otherwise
    double Seconds = 0;     // the running time (of the longest client)
    QStringList Errors;     // the texts of the failures, the first few of each client
    QStringList Codes;      // the codes of the new arrivals

    void Add(const RClientReport &other);
};

// A workstation entering arrivals without pause, as several at once run against one database
// in the load test and the benchmark: new three-line arrivals of the master records the
// database holds, and now and then a line added to the shared arrival (the first one) the way
// a second operator editing it would: read it, pause, save it. Every save goes through the
// arrival's bill class as the window's does.
class TArrivalClient
{
public:
    TArrivalClient(TDatabase &database, int number);

    // Saves until seconds have passed; every editEvery-th turn (0: never) edits the shared
    // arrival instead of saving a new one.
    RClientReport Run(double seconds, int editEvery);

private:
    TDatabase &m_database;
    int m_number;
};

// The client as a process of its own, started by RunClientProcesses with the arguments
// "--arrival-client <connection> <number> <seconds> <editEvery>": connects, runs and writes
// its report to standard output.
bool IsClientProcess(int argc, char **argv);
int RunClientProcess(int argc, char **argv);

// Runs count clients of program (which answers IsClientProcess) at once on the database of
// connection and adds their reports up; false with the reason in error when a client did
// not run to its end.
bool RunClientProcesses(const QString &program, const QString &connection, int count,
                        double seconds, int editEvery, RClientReport &report, QString *error);
