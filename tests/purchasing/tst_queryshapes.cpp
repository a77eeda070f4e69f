#include "purchasing/TestObjects.h"
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "demo/DemoData.h"
#include "purchasing/BuyBillSums.h"

#include <QtTest>

#include <functional>

namespace {
// The finder's statement as first written: every joined line grouped by the header's
// columns. The statement in use must give the same rows.
QString GroupedJoinFinder(const TBuyWhere &where, const TDatabase &db)
{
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

// Sums may be added up in another order: equal to the last few bits.
bool Same(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double) {
        const double x = a.toDouble();
        const double y = b.toDouble();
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

    static void Compare(const QString &oldSql, TDataSet *now)
    {
        TRecordSet old;
        old.OpenSQL(oldSql + QStringLiteral(" order by m.Id"));
        now->SetSortText(QStringLiteral("Id"));
        TDataSet *o = old.DataSet();
        QCOMPARE(now->RecordCount(), o->RecordCount());
        QVERIFY(o->RecordCount() > 0);
        for (int r = 0; r < o->RecordCount(); ++r) {
            for (int c = 0; c < o->FieldCount(); ++c) {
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

    void finderSumsPerBill_data()
    {
        using TSet = std::function<void(TBuyWhere &)>;
        QTest::addColumn<TSet>("criteria");
        QTest::newRow("all bills") << TSet([](TBuyWhere &) {});
        QTest::newRow("one supplier") << TSet([](TBuyWhere &w) { w.SupplierIdFld->SetValue(3); });
        QTest::newRow("a quarter") << TSet([](TBuyWhere &w) {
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

    void finderSumsPerBill()
    {
        QFETCH(std::function<void(TBuyWhere &)>, criteria);
        TBuyBillSums sums;
        criteria(*sums.Where());
        sums.Query();
        Compare(GroupedJoinFinder(*sums.Where(), TheDatabase()), sums.DataSet());
    }
};

QObject *NewQueryShapesTest()
{
    return new TstQueryShapes;
}

#include "tst_queryshapes.moc"
