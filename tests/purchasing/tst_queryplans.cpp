#include "purchasing/TestObjects.h"
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "demo/DemoData.h"
#include "payables/PaymentSet.h"
#include "payables/buInvBill2.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyDetails.h"
#include "purchasing/BuyGathering.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderProgress.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>

namespace {
// The tables that grow with the business: read whole, they cost what a bill or one
// supplier's list should not.
const QStringList LargeTables{
    QStringLiteral("buy"),        QStringLiteral("buydl"),       QStringLiteral("buorderfrm"),
    QStringLiteral("buorderfrmdl"), QStringLiteral("payment"),   QStringLiteral("paymentdl"),
    QStringLiteral("buinvfrm"),   QStringLiteral("buinvfrmdl")};

// The names a statement gives the large tables: "buydl d" and "buydl as d" name it d.
QSet<QString> LargeNames(const QString &sql)
{
    static const QRegularExpression source(
        QStringLiteral("(?:\\bfrom|\\bjoin|,)[\\s(]*([A-Za-z_]\\w*)(?=(?:\\s+(?:as\\s+)?"
                       "([A-Za-z_]\\w*))?)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (auto it = source.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!LargeTables.contains(m.captured(1).toLower()))
            continue;
        names << m.captured(1).toLower();
        if (!m.captured(2).isEmpty())
            names << m.captured(2).toLower();
    }
    return names;
}

// The lines of SQLite's plan that read a large table whole: a scan, a temporary index made
// for the statement, or a range open at one end ("OrdlId>?" is every line with a link).
QStringList WholeReads(const QString &sql, const TDBParameters &params)
{
    const QSet<QString> large = LargeNames(sql);
    static const QRegularExpression read(QStringLiteral(
        "^(SCAN|SEARCH) (\\S+)(?: USING (?:(AUTOMATIC)|.*\\((\\w+)>\\?\\)$))?"));
    TRecordSet plan;
    plan.OpenSQL(QStringLiteral("explain query plan ") + sql, params);
    QStringList whole;
    for (TDataSet *d = plan.DataSet(); !d->Eof(); d->Next()) {
        const QString line = d->FieldByName(QStringLiteral("detail"))->AsString();
        const QRegularExpressionMatch m = read.match(line);
        if (!m.hasMatch() || !large.contains(m.captured(2).toLower()))
            continue;
        const bool scan = m.captured(1) == QLatin1String("SCAN");
        if (scan || !m.captured(3).isEmpty() || !m.captured(4).isEmpty())
            whole << line;
    }
    return whole;
}
} // namespace

// The statements of one bill, one supplier, one goods item keep to the indexes on the
// demonstration data after ANALYZE (SQLite; PostgreSQL's plans are printed by
// bench/query_plans.cpp): a changed statement or a lost index that reads a large table
// whole fails here, not at a customer with 50,000 arrivals.
class TstQueryPlans : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;

private slots:
    void initTestCase()
    {
        if (TTestDatabase::IsPostgres())
            QSKIP("SQLite's plans");
        m_db.CreateFull();
        TheOperator().Load(QStringLiteral("sa"));
        TDemoData demo(TheDatabase(), QDate(2026, 11, 30));
        RDemoCounts counts = TDemoData::CountsOf(1);
        counts.Arrivals = 1500;
        demo.Fill(counts, true);
    }
    void cleanupTestCase() { TheOperator().Clear(); }

    void keepsToIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<TDBParameters>("params");
        const auto id = [](const char *name) {
            return TDBParameters{DBParam(QLatin1String(name), 7)};
        };
        QTest::newRow("arrival header") << TBuyBill2::Decl().HeaderSelect << id("Id");
        QTest::newRow("arrival lines") << TBuyBill2::Decl().LinesSelect << id("MastId");
        QTest::newRow("order header") << TOrderBill2::Decl().HeaderSelect << id("Id");
        QTest::newRow("order lines") << TOrderBill2::Decl().LinesSelect << id("MastId");
        QTest::newRow("payment header") << TPaymentSet::Decl().HeaderSelect << id("Id");
        QTest::newRow("payment lines") << TPaymentSet::Decl().LinesSelect << id("MastId");
        QTest::newRow("invoice header") << TbuInvBill2::Decl().HeaderSelect << id("Id");
        QTest::newRow("invoice lines") << TbuInvBill2::Decl().LinesSelect << id("MastId");
        QTest::newRow("invoice save's check") << TbuInvBill2::ArrivalLinesCheckSql() << id("Id");

        const auto gathering = [](const std::function<void(TBuyWhere &)> &criteria) {
            TBuyGathering set;
            criteria(*set.Where());
            return set.QueryText();
        };
        QTest::newRow("open arrivals of one supplier")
            << gathering([](TBuyWhere &w) { w.SupplierIdFld->SetValue(3); }) << TDBParameters();
        QTest::newRow("arrival totals of one goods item")
            << gathering([](TBuyWhere &w) { w.WareIdFld->SetValue(5); }) << TDBParameters();
        const auto details = [](const std::function<void(TBuyWhere &)> &criteria) {
            TBuyDetails set;
            criteria(*set.Where());
            return set.QueryText();
        };
        QTest::newRow("arrival lines of one supplier")
            << details([](TBuyWhere &w) { w.SupplierIdFld->SetValue(3); }) << TDBParameters();
        QTest::newRow("arrival lines of one goods item")
            << details([](TBuyWhere &w) { w.WareIdFld->SetValue(5); }) << TDBParameters();
        const auto progress = [](const std::function<void(TOrderWhere &)> &criteria) {
            TOrderProgress set;
            criteria(*set.Where());
            return set.QueryText();
        };
        // (One supplier's execution is left out: at this size SQLite rightly reads the orders
        // in date order rather than sort a twentieth of them.)
        QTest::newRow("order execution of one goods item")
            << progress([](TOrderWhere &w) { w.WareIdFld->SetValue(5); }) << TDBParameters();
    }
    void keepsToIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(TDBParameters, params);
        const QStringList whole = WholeReads(sql, params);
        QVERIFY2(whole.isEmpty(), qPrintable(whole.join(QStringLiteral("; "))));
    }

    // The check itself: a statement that reads a table whole is found.
    void findsWholeReads()
    {
        QCOMPARE(WholeReads(QStringLiteral("select * from buydl d where d.dlNote=:Note"),
                            {DBParam(QStringLiteral("Note"), QStringLiteral("x"))})
                     .size(), 1);
        QCOMPARE(WholeReads(QStringLiteral("select OrdlId from buydl where OrdlId is not null "
                                           "and Qty>1"), {}).size(), 1);
        QVERIFY(WholeReads(QStringLiteral("select * from buydl where MastId=7"), {}).isEmpty());
    }
};

QObject *NewQueryPlansTest()
{
    return new TstQueryPlans;
}

#include "tst_queryplans.moc"
