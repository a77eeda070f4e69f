#pragma once

#include "support/TestSupport.h"

#include <QObject>
#include <QStringList>

// The console tool run as a process: demonstration data, printing a stored arrival,
// exporting master lists, and its refusals.
class TstAdmin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void demoCounts_data();
    void demoCounts();
    void demoArrivalsAreConsistent();
    void demoOrdersShowEveryCase();
    void demoRefusesDatabaseWithData();
    void demoIsDeterministic();
    void demoScaleWritesInBulk();
    void demoStoppedPartWayLeavesNothing();
    void printArrival();
    void printOrder();
    void exportOrderProgress();
    void demoPayablesAreConsistent();
    void printPaymentAndInvoice_data();
    void printPaymentAndInvoice();
    void exportOpenArrivals();
    void exportSuppliers_data();
    void exportSuppliers();
    void exportGoodsUsesLabels();
    void loginAndRights_data();
    void loginAndRights();
    void helpNamesTheRights();
    void checkFindsDamage();
    void checkOptimizeRefreshesStatistics();
    void badArguments_data();
    void badArguments();

private:
    struct TRun
    {
        int ExitCode = -1;
        QString Out;
        QString Err;
    };
    TRun Run(const QStringList &args, const QByteArray &input = QByteArray()) const;
    // The tool on that database, logged in as sa.
    TRun Admin(const QString &connection, const QStringList &args) const;
    // A new, empty database (no tables) filled by "demo"; its connection string.
    QString NewDemoDatabase(const QStringList &extra = {});
    void ConnectTo(const QString &connection);

    TTestDatabase m_databases;
    QString m_demo;             // the database every test reads, filled once
};
