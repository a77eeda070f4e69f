#include "purchasing/TestObjects.h"
#include "support/Outcome.h"
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/RecordSet.h"
#include "demo/ArrivalClient.h"
#include "purchasing/BuyBill2.h"

#include <QCoreApplication>
#include <QSet>
#include <QtTest>

namespace {
int Count(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    return set.DataSet()->Field(0)->AsInteger();
}
} // namespace

// Several workstations on one database at once: processes of this executable save arrivals
// and change one shared arrival through the bill class, as the program's windows do.
class TstConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_db->CreateFull();
        TheOperator().Clear();
        TheOperator().LoginId = QStringLiteral("sa");
        TDatabase &db = TheDatabase();
        for (int i = 1; i <= 3; ++i) {
            for (const char *table : {"supplier", "employee", "departments"})
                db.ExecSQL(QStringLiteral("insert into %1(Id, Name) values(%2, '%1 %2')")
                               .arg(QLatin1String(table)).arg(i));
        }
        for (int i = 1; i <= 10; ++i)
            db.ExecSQL(QStringLiteral("insert into ware(Id, Code, Name) values(%1, 'W%1', 'G%1')")
                           .arg(i));
        RBuy shared = TBuyBill2::NewBill();
        shared.SupplierId = shared.DeptId = shared.BuymanId = 1;
        shared.Lines << RBuydl() << RBuydl();
        shared.Lines[0].WareId = 1;
        shared.Lines[0].Qty = 1;
        shared.Lines[1].WareId = 2;
        shared.Lines[1].Qty = 2;
        QString error;
        QVERIFY2(Outcome(TBuyBill2::Save(shared, TheDatabase()), error), qPrintable(error));
        m_shared = shared.Id;
    }
    void cleanup()
    {
        m_db.reset();
        TheOperator().Clear();
    }

    // Four clients for a few seconds: every save either lands or, for the shared arrival
    // saved by another client since it was read, is refused; none fails, none is lost, no
    // code or key is given twice, and no line that one client added to the shared arrival
    // is removed by another's save.
    void clientsSaveWithoutLossOrCollision()
    {
        RClientReport report;
        QString error;
        QVERIFY2(RunClientProcesses(QCoreApplication::applicationFilePath(),
                                    m_db->ConnectionString(), 4, 4, 3, report, &error),
                 qPrintable(error));
        QVERIFY2(report.Failed == 0, qPrintable(report.Errors.join(QStringLiteral("\n"))));
        QVERIFY(report.Saved > 0);
        QVERIFY(report.Edited > 0);
        QVERIFY2(report.Outdated > 0, "no change made from an old version was refused");
        QCOMPARE(Count(QStringLiteral("select count(*) from buy")), 1 + report.Saved);
        QCOMPARE(Count(QStringLiteral("select count(distinct Code) from buy")), 1 + report.Saved);
        const QSet<QString> codes(report.Codes.begin(), report.Codes.end());
        QCOMPARE(codes.size(), report.Saved);
        QCOMPARE(Count(QStringLiteral("select count(*) from buydl where MastId=%1")
                           .arg(m_shared)), 2 + report.Edited);
        QCOMPARE(Count(QStringLiteral("select count(*) from buydl")),
                 2 + report.Edited + 3 * report.Saved);
        QCOMPARE(Count(QStringLiteral("select RowVer from buy where Id=%1").arg(m_shared)),
                 1 + report.Edited);
        qInfo("%s: %d arrivals saved, %d changes of the shared one, %d refused as outdated",
              qPrintable(TTestDatabase::Dialect()), report.Saved, report.Edited,
              report.Outdated);
    }

private:
    std::unique_ptr<TTestDatabase> m_db;
    int m_shared = 0;
};

QObject *NewConcurrencyTest()
{
    return new TstConcurrency;
}

#include "tst_concurrency.moc"
