/*
 * Checks that reshaped statements of the purchasing lists and the invoice save's check give the
 * same rows as the shapes they replaced, on demonstration data filled once in initTestCase. Each
 * data-driven test applies one criteria lambda to the Where of the set under test, then builds the
 * old statement from that same Where, so both sides carry identical conditions. Rows are compared
 * either field by field through Compare and Same, which tolerate sums added in another order, or
 * as texts through RowTexts. Every comparison also requires a non-empty result, so two empty
 * answers never pass as equal.
 */
#include "purchasing/TestObjects.h"
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "demo/DemoData.h"
#include "data/Transaction.h"
#include "payables/buInvBill2.h"
#include "purchasing/BuyBillSums.h"
#include "purchasing/BuyGathering.h"
#include "purchasing/OrderProgress.h"
#include "purchasing/OrderSet.h"
#include "purchasing/OrderWareSums.h"

#include <QtTest>

#include <functional>

namespace {
// The finder's statement as first written: every joined line grouped by the header's
// columns. The statement in use must give the same rows.
QString GroupedJoinFinder(const TBuyWhere &where, const TDatabase &db)
{
    // Header and goods conditions land after "where 1=1", so each must start with its own " and";
    // with no criteria both are empty and every bill is read. The inner join drops bills without
    // lines, and count(*) counts their lines. There is no order by: Compare appends one.
    return QStringLiteral(
        "select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, "
        "m.SupplierId, p.Name as SupplierName, m.BuymanId, e.Name as BuymanName, m.TypeId, "
        "t.Name as TypeName, t.Sign*m.TotalFund as TotalFund, m.Note, "
        "sum(t.Sign*d.Qty) as Qty, sum(t.Sign*d.Qty*d.Price) as Fund, "
        "count(*) as DetailCount from (((((buy m inner join buydl d on m.Id=d.MastId) "
        "left join buytype t on m.TypeId=t.Id) left join departments h on m.DeptId=h.Id) "
        "left join supplier p on m.SupplierId=p.Id) left join employee e on m.BuymanId=e.Id) "
        "where 1=1%1 group by m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name, "
        "m.SupplierId, p.Name, m.BuymanId, e.Name, m.TypeId, t.Name, t.Sign*m.TotalFund, "
        "m.Note").arg(where.HeaderConditions(db) + where.GoodsConditions(db));
}

// The arrival totals as first written: every payment line summed per arrival code, the goods
// criteria asked bill by bill.
QString AllPaymentsGathering(const TBuyWhere &where, const TDatabase &db)
{
    // Goods conditions go inside the exists subquery (%1) and header conditions outside it (%2).
    // Payments are summed over all payment lines and left-joined by arrival code, so an arrival
    // with no payments gets null sums.
    return QStringLiteral(
        "select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, "
        "m.SupplierId, p.Name as SupplierName, m.BuymanId, e.Name as BuymanName, m.TypeId, "
        "t.Name as TypeName, t.Sign*m.TotalFund as TotalFund, m.Note, g.PaymentFund, "
        "g.DiscountFund from (((((buy m left join buytype t on m.TypeId=t.Id) "
        "left join departments h on m.DeptId=h.Id) left join employee e on m.BuymanId=e.Id) "
        "left join supplier p on m.SupplierId=p.Id) left join (select pd.BuyCode, "
        "sum(pm.Sign*pd.dlPayFund) as PaymentFund, sum(pm.Sign*pd.dlDisFund) as DiscountFund "
        "from paymentdl pd inner join payment pm on pd.MastId=pm.Id group by pd.BuyCode) g "
        "on g.BuyCode=m.Code) where exists (select 1 from buydl d where d.MastId=m.Id%1)%2 "
        "order by m.Id").arg(where.GoodsConditions(db), where.HeaderConditions(db));
}

// The invoice save's check as first written: joined to every other invoice line.
const char *AllLinesInvoiceCheck =
    "select d.dlId, b.dlId as Arrived, x.Code from (buinvfrmdl d left join buydl b "
    "on b.dlId=d.BuydlId) left join (select od.BuydlId, od.MastId, o.Code from buinvfrmdl "
    "od inner join buinvfrm o on o.Id=od.MastId) x on x.BuydlId=d.BuydlId and "
    "x.MastId<>d.MastId where d.MastId=:Id order by d.dlId";

// The rows of a select as texts, numbers to 9 significant digits (sums added up in another
// order), in the order given or sorted.
QStringList RowTexts(const QString &sql, const TDBParameters &params = {}, bool sorted = true)
{
    // Every column of every row is read by index.
    TRecordSet set;
    set.OpenSQL(sql, params);
    QStringList rows;
    TDataSet *d = set.DataSet();
    for (d->First(); !d->Eof(); d->Next()) {
        QStringList values;
        for (int c = 0; c < d->FieldCount(); ++c) {
            const QVariant v = d->Field(c)->Value();
            // A null is written as "null", so it differs from an empty string. Doubles keep 9
            // significant digits, so 1234.5678901 becomes "1234.56789" and last-bit differences
            // vanish.
            values << (v.isNull() ? QStringLiteral("null")
                       : v.typeId() == QMetaType::Double
                           ? QString::number(v.toDouble(), 'g', 9)
                           : v.toString());
        }
        rows << values.join(u'|');
    }
    // Sorting by default makes row order irrelevant. Callers passing false also compare the order.
    if (sorted)
        rows.sort();
    return rows;
}

// Criteria of the arrival lists, as the finders offer them.
void BuyCriteria()
{
    using TSet = std::function<void(TBuyWhere &)>;
    // Each row's value is a lambda that the tests apply to a set's Where before building any
    // statement.
    QTest::addColumn<TSet>("criteria");
    // No criterion, so both statements read every bill.
    QTest::newRow("all bills") << TSet([](TBuyWhere &) {});
    QTest::newRow("one supplier") << TSet([](TBuyWhere &w) { w.SupplierIdFld->SetValue(3); });
    QTest::newRow("a quarter") << TSet([](TBuyWhere &w) {
        // Both bounds are set at midnight.
        w.BeginDateFld->SetValue(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        w.EndDateFld->SetValue(QDateTime(QDate(2026, 6, 30), QTime(0, 0)));
    });
    QTest::newRow("one goods item") << TSet([](TBuyWhere &w) { w.WareIdFld->SetValue(5); });
    QTest::newRow("category in a quarter") << TSet([](TBuyWhere &w) {
        w.CataCodeFld->SetValue(QStringLiteral("1."));
        w.BeginDateFld->SetValue(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        w.EndDateFld->SetValue(QDateTime(QDate(2026, 6, 30), QTime(0, 0)));
    });
    QTest::newRow("goods name, audited") << TSet([](TBuyWhere &w) {
        w.WareS02Fld->SetValue(QStringLiteral("钢"));
        w.CheckStatusFld->SetValue(true);
    });
}

// Sums may be added up in another order: equal to the last few bits.
bool Same(const QVariant &a, const QVariant &b)
{
    // Two nulls match; a null never matches a value.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // Relative tolerance with a floor of 1. For x=1000, y=1000.0000005 the gap 5e-7 is within
        // 1e-6, so they match. Below 1 the bound is an absolute 1e-9.
        return std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(x));
    }
    return a == b;
}
} // namespace

// Statements reshaped for speed against the shapes they replace, on demonstration data.
class TstQueryShapes : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;

    // Sorts both sides by Id so rows line up by position. The new set is sorted in place.
    static void Compare(const QString &oldSql, TDataSet *now)
    {
        TRecordSet old;
        old.OpenSQL(oldSql + QStringLiteral(" order by m.Id"));
        now->SetSortText(QStringLiteral("Id"));
        TDataSet *o = old.DataSet();
        QCOMPARE(now->RecordCount(), o->RecordCount());
        // Without this, two empty results would pass.
        QVERIFY(o->RecordCount() > 0);
        for (int r = 0; r < o->RecordCount(); ++r) {
            for (int c = 0; c < o->FieldCount(); ++c) {
                // Old columns are found in the new set by name, so the new set may order its
                // columns differently.
                const TField *f = now->FieldByName(o->Field(c)->FieldName);
                const QVariant was = o->ValueAt(r, c);
                const QVariant is = now->ValueAt(r, f->Index());
                QVERIFY2(Same(was, is), qPrintable(QStringLiteral("row %1 %2: %3 / %4")
                    .arg(r).arg(f->FieldName, was.toString(), is.toString())));
            }
        }
    }

private slots:
    void initTestCase()
    {
        m_db.CreateFull();
        TheOperator().Load(QStringLiteral("sa"));
        TDemoData demo(TheDatabase(), QDate(2026, 11, 30));
        RDemoCounts counts = TDemoData::CountsOf(0);
        counts.Arrivals = 300;
        counts.PaymentEvery = 2;
        demo.Fill(counts, true);
    }
    void cleanupTestCase() { TheOperator().Clear(); }

    void finderSumsPerBill_data() { BuyCriteria(); }

    // Query runs before the old statement is built. Both use the same Where afterwards.
    void finderSumsPerBill()
    {
        QFETCH(std::function<void(TBuyWhere &)>, criteria);
        TBuyBillSums sums;
        criteria(*sums.Where());
        sums.Query();
        Compare(GroupedJoinFinder(*sums.Where(), TheDatabase()), sums.DataSet());
    }

    // Payments summed only for the chosen arrivals, chosen through their lines.
    void gatheringSumsChosenPayments_data() { BuyCriteria(); }
    void gatheringSumsChosenPayments()
    {
        QFETCH(std::function<void(TBuyWhere &)>, criteria);
        TBuyGathering gathering;
        criteria(*gathering.Where());
        // Compared unsorted: the new statement must also return rows in the old statement's m.Id
        // order.
        const QStringList now = RowTexts(gathering.QueryText(), {}, false);
        QVERIFY(!now.isEmpty());
        QCOMPARE(now, RowTexts(AllPaymentsGathering(*gathering.Where(), TheDatabase()), {},
                               false));
    }

    // The check of each invoice's lines, with another invoice naming some of the same
    // arrival lines (written past the check, as two workstations at once could).
    void invoiceCheckReadsItsOwnLines()
    {
        TTransaction rollback;
        TDatabase &db = TheDatabase();
        const int invoices = RowTexts(QStringLiteral("select Id from buinvfrm")).size();
        QVERIFY(invoices > 1);
        // Adds an invoice whose Id is one past the largest.
        db.ExecSQL(QStringLiteral(
            "insert into buinvfrm(Id, Code, Billman) select max(Id)+1, 'IV-TWICE', 'sa' "
            "from buinvfrm"));
        // Copies the lines of the lowest-numbered invoice into the new one, offsetting dlId by
        // 1000000. Two invoices then name the same arrival lines.
        db.ExecSQL(QStringLiteral(
            "insert into buinvfrmdl(dlId, MastId, BuydlId) select dlId+1000000, "
            "(select max(Id) from buinvfrm), BuydlId from buinvfrmdl where MastId="
            "(select min(MastId) from buinvfrmdl)"));
        int named = 0;
        // Sorted texts of every invoice Id, including the inserted one. Each is passed as the Id
        // parameter.
        for (const QString &id : RowTexts(QStringLiteral("select Id from buinvfrm"))) {
            const TDBParameters params{DBParam(QStringLiteral("Id"), id.toInt())};
            const QStringList now = RowTexts(TbuInvBill2::ArrivalLinesCheckSql(), params, false);
            QCOMPARE(now, RowTexts(QLatin1String(AllLinesInvoiceCheck), params, false));
            // Counts rows whose text holds "IV", as the inserted code "IV-TWICE" does, joined in
            // from the other invoice.
            named += int(now.filter(QStringLiteral("IV")).size());
        }
        // At least one check must have seen the other invoice, or the duplicate lines were never
        // exercised.
        QVERIFY(named > 0);
    }

    // The arrivals of the order lines the line criteria take, not of every order line.
    void orderListsReadChosenArrivals_data()
    {
        using TSet = std::function<void(TOrderWhere &)>;
        QTest::addColumn<TSet>("criteria");
        QTest::newRow("one goods item") << TSet([](TOrderWhere &w) { w.WareIdFld->SetValue(5); });
        QTest::newRow("category") << TSet([](TOrderWhere &w) {
            w.CataCodeFld->SetValue(QStringLiteral("1."));
        });
        QTest::newRow("goods name, audited") << TSet([](TOrderWhere &w) {
            w.WareS02Fld->SetValue(QStringLiteral("钢"));
            w.ChecksFld->SetValue(true);
        });
    }
    void orderListsReadChosenArrivals()
    {
        QFETCH(std::function<void(TOrderWhere &)>, criteria);
        TDatabase &db = TheDatabase();
        TOrderProgress progress;
        TOrderWareSums sums;
        TOrderSet list;
        // The same criteria go to all three sets, so the fragments taken from progress also match
        // the text of the other two.
        for (TOrderWhere *w : {progress.Where(), sums.Where(), list.Where()})
            criteria(*w);
        const QString header = progress.Where()->HeaderConditions(db);
        const QString lines = progress.Where()->LineConditions(db, false);
        const QString chosen = TOrderProgress::ArrivedSql(header, lines);
        const QString every = TOrderProgress::ArrivedSql(header);
        // As first written: the arrivals of every order line the header criteria take, and
        // the order list's open lines over every order those criteria take.
        const QString orders = QStringLiteral(
            " and m.Id in (select d.MastId from buorderfrmdl d where 1=1%1)").arg(lines);
        // Each old statement is derived from the new text by swapping the arrivals fragment back
        // and dropping the order-line subquery.
        for (const QString &now : {progress.QueryText(), sums.QueryText(), list.QueryText()}) {
            QString old = now;
            old.replace(chosen, every).remove(orders);
            // If neither fragment occurred in the text, the test would compare a statement with
            // itself.
            QVERIFY(old != now);
            const QStringList rows = RowTexts(now);
            QVERIFY(!rows.isEmpty());
            // Sorted comparison: the rewrite need not keep row order.
            QCOMPARE(rows, RowTexts(old));
        }
    }
};

// Gives a runner a new instance of this test object.
QObject *NewQueryShapesTest()
{
    return new TstQueryShapes;
}

#include "tst_queryshapes.moc"
