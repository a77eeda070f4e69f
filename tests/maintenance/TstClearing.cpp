#include "maintenance/TstClearing.h"

#include "data/Database.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/Statistician.h"

#include <QTest>

using namespace MaintenanceFixture;

namespace {
TDatabase &Db()
{
    return TheDatabase();
}

int Rows(const QString &table)
{
    return Count(Db(), QStringLiteral("select count(*) from %1").arg(table));
}

// The tables that clearing must leave as they are, with their row counts.
QStringList KeptCounts(const QStringList &tables)
{
    QStringList counts;
    for (const QString &t : tables)
        counts << QStringLiteral("%1=%2").arg(t).arg(Rows(t));
    return counts;
}
} // namespace

void TstClearing::init()
{
    m_databases = std::make_unique<TTestDatabase>();
    m_databases->CreateFull();
    FillSample(Db());
    // One row in a sales and a stock table, which the business clearing keeps.
    Db().ExecCommand("insert into sale(Id, Code) values(1, 'S1')");
    Db().ExecCommand("insert into putin(Id, Code) values(1, 'P1')");
    Db().ExecCommand("insert into syscols(F02, F06) values(1, 'x')");
    Db().ExecCommand("update [operator] set EmployeeId = 1");
}

void TstClearing::cleanup()
{
    m_databases.reset();
}

void TstClearing::businessDataOnly()
{
    const QStringList keep = {"ware", "supplier", "suppwares", "employee", "sale", "putin",
                              "unit", "operator"};
    const QStringList before = KeptCounts(keep);
    QVERIFY2(Rows("buy") > 0 && Rows("payment") > 0,
             qPrintable(QString("%1 %2").arg(Rows("buy")).arg(Rows("payment"))));
    QString error;
    QVERIFY2(ClearData(false, &error), qPrintable(error));
    for (const QString &table : TStatistician::PurchaseTables())
        QVERIFY2(Rows(table) == 0, qPrintable(table));
    QCOMPARE(TStatistician::PurchaseTables().size(), 20);
    QCOMPARE(KeptCounts(keep), before);
}

void TstClearing::allData()
{
    const QStringList keep = {"unit", "operator", "keyvalue", "syscols", "report", "backup",
                              "costing", "buytype"};
    const QStringList before = KeptCounts(keep);
    QString error;
    QVERIFY2(ClearData(true, &error), qPrintable(error));
    for (const QStringList *list :
         {&TStatistician::PurchaseTables(), &TStatistician::SalesTables(),
          &TStatistician::StockTables(), &TStatistician::MasterTables()})
        for (const QString &table : *list)
            QVERIFY2(Rows(table) == 0, qPrintable(table));
    QCOMPARE(KeptCounts(keep), before);
    // Operators stay, without the employee that is gone; no supplier price outlives its goods.
    QCOMPARE(Count(Db(), "select count(*) from [operator] where EmployeeId is not null"), 0);
    QCOMPARE(Rows("suppwares"), 0);
}

void TstClearing::failureDeletesNothing()
{
    // The last stock table is missing: the clearing fails at its statement and every table
    // the statements before it emptied is as it was.
    Db().ExecCommand("drop table regulate");
    const QStringList tables = {"buy", "buydl", "payment", "sale", "putin", "ware", "supplier"};
    const QStringList before = KeptCounts(tables);
    QString error;
    QVERIFY(!ClearData(true, &error));
    QVERIFY2(error.contains("regulate"), qPrintable(error));
    QCOMPARE(KeptCounts(tables), before);
    QVERIFY(!Db().InTransaction());
}
