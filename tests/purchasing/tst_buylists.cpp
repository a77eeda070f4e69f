/*
 * Checks the purchase lists (bill sums, line details, payment gathering, average prices and
 * grouped summaries) against one small fixture that initTestCase builds once for every test. Each
 * data-driven test sets one criterion on the list's Where() dataset by field name, runs Query()
 * and turns the rows into a compact string to compare with the expected text. Bills appear as
 * letters through Letter, which maps the Ids that Save produced, so the expected strings do not
 * depend on generated keys or codes. Only details() changes the shared data, and it refills its
 * invoice and inspection rows on every run.
 */
#include "purchasing/TestObjects.h"
#include "support/Outcome.h"
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "config/Settings.h"
#include "data/Database.h"
#include "purchasing/BuyAprice.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyBillSums.h"
#include "purchasing/BuyDetails.h"
#include "purchasing/BuyGathering.h"
#include "purchasing/BuySums.h"

#include <QRegularExpression>
#include <QtTest>

// A small fixture whose every figure is worked out by hand:
//   categories 1. 五金 > 1.1. 螺丝; 2. 电子
//   goods 1 螺丝M3 (1.1.), 2 O'Brien 电阻 (2.), 3 胶带 (none), 4 扳手 (1., never arrived)
//   A  2026-03-01 arrival, supplier 1, audited:  g1 2 × 10 = 20, g2 1 × 5 = 5      total 25
//   B  2026-03-05 return,  supplier 2:           g1 1 × 12 = 12                      total 12
//   C  2026-03-05 arrival, supplier 1:           g3 4 × 2.5 = 10, g1 1 × 11 = 11    total 21
//   payments: A paid 20 with 5 discount (settled), C paid 10.
class TstBuyLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A fresh full schema comes first; the saves below run as operator sa, so the login is set
        // before any bill is stored.
        m_db.CreateFull();
        TheOperator().Clear();
        TheOperator().LoginId = QStringLiteral("sa");
        TDatabase &db = TheDatabase();
        // Category codes carry the tree: '1.1.' sits under '1.' through PrtId 1, and PrtId 0 marks
        // a top-level category.
        db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                   "values(1, '1.', '五金', 1, 0)");
        db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                   "values(2, '1.1.', '螺丝', 2, 1)");
        db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                   "values(3, '2.', '电子', 3, 0)");
        db.ExecSQL("insert into ware(Id, ClassId, Code, Name) values(1, 2, 'W001', '螺丝M3')");
        // The doubled quote is SQL escaping, so the stored name is O'Brien; the quote criteria
        // rely on that apostrophe.
        db.ExecSQL("insert into ware(Id, ClassId, Code, Name) "
                   "values(2, 3, 'W002', 'O''Brien 电阻')");
        // Goods 3 gets no ClassId and forms the null-category group: "- - 4 10" in the summaries
        // and the single row left by the sys-nulled filter.
        db.ExecSQL("insert into ware(Id, Code, Name) values(3, 'W003', '胶带')");
        // Goods 4 is never received, so it shows up only where every goods item is listed, with
        // all sums null.
        db.ExecSQL("insert into ware(Id, ClassId, Code, Name) values(4, 1, 'W004', '扳手')");
        db.ExecSQL("insert into supplier(Id, Name) values(1, '东方五金')");
        db.ExecSQL("insert into supplier(Id, Name) values(2, '南方电子')");
        // The type argument is 1 for an arrival and 2 for a return; each returned bill carries the
        // Id, Code and line dlIds used later.
        m_a = Save(1, 1, QDate(2026, 3, 1), {{1, 2, 10}, {2, 1, 5}});
        m_b = Save(2, 2, QDate(2026, 3, 5), {{1, 1, 12}});
        m_c = Save(1, 1, QDate(2026, 3, 5), {{3, 4, 2.5}, {1, 1, 11}});
        // A is reloaded before the audit; after it only A matches CheckStatus true.
        RBuy a;
        TBuyBill2::Load(m_a.Id, a);
        QVERIFY(TBuyBill2::Check(a));
        // Payment lines point at bills by code, so they must follow the saves. A's balance becomes
        // 25 − 20 − 5 = 0 and C's becomes 21 − 10 = 11.
        db.ExecSQL("insert into payment(Id, Code, Sign) values(1, 'FK26030001', 1)");
        db.ExecSQL("insert into paymentdl(dlId, MastId, BuyCode, dlPayFund, dlDisFund) "
                   "values(1, 1, :Code, 20, 5)", {DBParam("Code", m_a.Code)});
        db.ExecSQL("insert into paymentdl(dlId, MastId, BuyCode, dlPayFund) "
                   "values(2, 1, :Code, 10)", {DBParam("Code", m_c.Code)});
    }
    void cleanupTestCase() { TheOperator().Clear(); }

    // The detail and price lists show every column they show, the goods attributes and the
    // line's colour, size and properties included, under its Chinese caption (the labels).
    void captionsOfTheLists()
    {
        // Caption() and the lists' labels are compared under the same loaded settings.
        LoadCommonSettings();
        TBuyDetails details;
        TBuyAprice aprice;
        QCOMPARE(details.F("WareS02")->Label(), Caption(QStringLiteral("WareS02")));
        QCOMPARE(details.F("WareColor")->Label(), Caption(QStringLiteral("WareColorLabel")));
        // WareSFld is zero-based, so index 11 is the twelfth attribute, whose caption key is
        // WareS12.
        QCOMPARE(aprice.WareSFld[11]->Label(), Caption(QStringLiteral("WareS12")));
        // \p{Han} matches any CJK ideograph. Every field offered to the operator needs at least
        // one in its label; the literal "ID" is the single exception.
        static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
        for (TDataSet *data : {details.DataSet(), aprice.DataSet()})
            for (const TField *field : data->Fields())
                if (field->OfferedToOperator())
                    QVERIFY2(chinese.match(field->Label()).hasMatch() || field->Label() == "ID",
                             qPrintable(field->FieldName + u'=' + field->Label()));
    }

    // The total column always holds the whole bill's total, while qty, fund and line count cover
    // only the matching lines. B is a return, so all its figures are negative.
    void billSums_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QVariant>("value");
        // Per listed bill: code letter, total, qty, fund, line count.
        QTest::addColumn<QString>("expected");
        QTest::newRow("all, returns negative")
            << "" << QVariant() << "A 25 3 25 2|B -12 -1 -12 1|C 21 5 21 2";
        // Goods 1 only: A keeps its total 25 but shows 2 × 10 = 20 over one line, and C shows 1 ×
        // 11 = 11.
        QTest::newRow("goods item") << "WareId" << QVariant(1) << "A 25 2 20 1|B -12 -1 -12 1|"
                                                                  "C 21 1 11 1";
        // "1." takes in its subtree "1.1.", so goods 1 matches; goods 4 in "1." has no lines to
        // add.
        QTest::newRow("category with subtree") << "CataCode" << QVariant("1.")
                                               << "A 25 2 20 1|B -12 -1 -12 1|C 21 1 11 1";
        QTest::newRow("category") << "CataCode" << QVariant("2.") << "A 25 1 5 1";
        QTest::newRow("name with quote") << "WareS02" << QVariant("O'Brien") << "A 25 1 5 1";
        // A code fragment matches inside the code: "003" finds W003, 4 × 2.5 = 10 on bill C.
        QTest::newRow("code fragment") << "WareS01" << QVariant("003") << "C 21 4 10 1";
        QTest::newRow("audited") << "CheckStatus" << QVariant(true) << "A 25 3 25 2";
        QTest::newRow("unaudited") << "CheckStatus" << QVariant(false)
                                   << "B -12 -1 -12 1|C 21 5 21 2";
        QTest::newRow("supplier") << "SupplierId" << QVariant(2) << "B -12 -1 -12 1";
        // From 03-02 with no upper bound, A (03-01) is excluded and B and C (03-05) remain.
        QTest::newRow("from date") << "BeginDate" << QVariant(QDateTime(QDate(2026, 3, 2),
                                                                        QTime(0, 0)))
                                   << "B -12 -1 -12 1|C 21 5 21 2";
        QTest::newRow("return type") << "TypeId" << QVariant(2) << "B -12 -1 -12 1";
    }
    void billSums()
    {
        QFETCH(QString, criterion);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        TBuyBillSums sums;
        // An empty criterion leaves every field unset, which lists all three bills.
        if (!criterion.isEmpty())
            sums.Where()->DataSet()->FieldByName(criterion)->SetValue(value);
        sums.Query();
        TDataSet *d = sums.DataSet();
        // Sorting on Id puts the rows in save order, A, B, C, as the expected strings list them.
        d->SetSortText(QStringLiteral("Id"));
        QStringList rows;
        for (d->First(); !d->Eof(); d->Next())
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(Letter(sums.IdFld->AsInteger()))
                        .arg(sums.TotalFundFld->AsFloat()).arg(sums.QtyFld->AsFloat())
                        .arg(sums.FundFld->AsFloat()).arg(sums.DetailCountFld->AsInteger());
        QCOMPARE(rows.join(u'|'), expected);
    }

    // Lines come sorted by dlId, which follows save order, so C's goods 3 line comes before its
    // goods 1 line.
    void details_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QVariant>("value");
        // Per line: bill letter, goods, signed qty, signed fund.
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "" << QVariant()
                             << "A1 2 20|A2 1 5|B1 -1 -12|C3 4 10|C1 1 11";
        QTest::newRow("category 1.") << "CataCode" << QVariant("1.")
                                     << "A1 2 20|B1 -1 -12|C1 1 11";
        QTest::newRow("name with quote") << "WareS02" << QVariant("o'brien") << "A2 1 5";
        // No fixture line refers to an order, and 0 acts as a real value rather than "no
        // criterion", so nothing matches.
        QTest::newRow("order link 0 matches nothing") << "OrdlId" << QVariant(0) << "";
        // InvType 0 keeps lines on an invoice; only C's first line, goods 3, is linked below.
        QTest::newRow("invoiced") << "InvType" << QVariant(0) << "C3 4 10";
        // QuaType 1 keeps lines inspected with rejects (A's goods 2 line, 1 rejected); QuaType 3
        // keeps the lines never inspected.
        QTest::newRow("inspected with rejects") << "QuaType" << QVariant(1) << "A2 1 5";
        QTest::newRow("not inspected") << "QuaType" << QVariant(3)
                                       << "A1 2 20|B1 -1 -12|C3 4 10|C1 1 11";
    }
    void details()
    {
        QFETCH(QString, criterion);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        TDatabase &db = TheDatabase();
        // Each data row empties and refills the invoice and inspection tables, so links do not
        // pile up across rows. Detail rows are deleted before the invoice master.
        db.ExecSQL("delete from buinvfrmdl");
        db.ExecSQL("delete from buinvfrm");
        db.ExecSQL("delete from buqualifrmdl");
        db.ExecSQL("insert into buinvfrm(Id, Code, InvNo) values(1, 'IV1', 'NO.8')");
        // The invoice line points at C's first line, goods 3, through the dlId that Save returned.
        db.ExecSQL("insert into buinvfrmdl(dlId, MastId, BuydlId) values(1, 1, :Id)",
                   {DBParam("Id", m_c.Lines[0].dlId)});
        db.ExecSQL("insert into buqualifrmdl(dlId, MastId, BuydlId, UnQty) values(1, 1, :Id, 1)",
                   {DBParam("Id", m_a.Lines[1].dlId)});
        TBuyDetails details;
        if (!criterion.isEmpty())
            details.Where()->DataSet()->FieldByName(criterion)->SetValue(value);
        details.Query();
        TDataSet *d = details.DataSet();
        d->SetSortText(QStringLiteral("dlId"));
        QStringList rows;
        for (d->First(); !d->Eof(); d->Next()) {
            const RBuyDetail r = details.AsData();
            // The bill letter and the goods Id are joined with no space, for example "A2" for A's
            // goods 2 line.
            rows << QStringLiteral("%1%2 %3 %4").arg(Letter(r.Id)).arg(r.WareId)
                        .arg(r.Qty.toDouble()).arg(r.Fund.toDouble());
            // Invoiced rows must also carry the invoice number from the linked invoice.
            if (criterion == QLatin1String("InvType"))
                QCOMPARE(r.InvNo, QStringLiteral("NO.8"));
        }
        QCOMPARE(rows.join(u'|'), expected);
    }

    // The balance is total − paid − discount: A 25 − 20 − 5 = 0, C 21 − 10 − 0 = 11, and B, which
    // no payment names, keeps −12.
    void gathering_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("openOnly");
        // Per bill: letter, total, paid, discount, balance.
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "" << QVariant() << false
                             << "A 25 20 5 0|B -12 0 0 -12|C 21 10 0 11";
        // Only A is settled with balance 0, so open-only drops it.
        QTest::newRow("open only") << "" << QVariant() << true << "B -12 0 0 -12|C 21 10 0 11";
        QTest::newRow("one supplier") << "SupplierId" << QVariant(1) << false
                                      << "A 25 20 5 0|C 21 10 0 11";
        // Only A holds a goods 2 line, and its row still shows the whole bill's payments.
        QTest::newRow("category") << "CataCode" << QVariant("2.") << false << "A 25 20 5 0";
    }
    void gathering()
    {
        QFETCH(QString, criterion);
        QFETCH(QVariant, value);
        QFETCH(bool, openOnly);
        QFETCH(QString, expected);
        TBuyGathering g;
        if (!criterion.isEmpty())
            g.Where()->DataSet()->FieldByName(criterion)->SetValue(value);
        g.Query();
        // ShowOpenOnly is called after Query; with true it removes A from the rows read.
        g.ShowOpenOnly(openOnly);
        QStringList rows;
        // There is no explicit sort here; the expected strings take the list's own order to be A,
        // B, C.
        TDataSet *d = g.DataSet();
        for (d->First(); !d->Eof(); d->Next()) {
            const RBuyGathering r = g.AsData();
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(Letter(r.Id)).arg(r.TotalFund)
                        .arg(r.PaymentFund).arg(r.DiscountFund).arg(r.BalanceFund);
        }
        QCOMPARE(rows.join(u'|'), expected);
        // B is among the rows only in the unfiltered run with all bills shown, so the Locate is
        // done just there.
        if (!openOnly && criterion.isEmpty()) {
            d->Locate(QStringLiteral("Id"), m_b.Id);
            // The row above shows B's payment as 0, yet the field itself must stay null.
            QVERIFY(g.PaymentFundFld->IsNull());      // no payment names it
        }
    }

    void aprice()
    {
        TBuyAprice prices;
        // The spy counts the OnProgress signals that Query emits.
        QSignalSpy progress(&prices, &TBuyAprice::OnProgress);
        prices.Query();
        // Four signals for four goods items, and the last one carries 4 in both arguments.
        QCOMPARE(progress.count(), 4);
        QCOMPARE(progress.last().at(0).toInt(), 4);
        QCOMPARE(progress.last().at(1).toInt(), 4);
        // Columns are goods, bills, fund, qty, average, latest price, latest date. Goods 1: bills
        // A, B and C give 3; fund 20 + 12 + 11 = 43; qty 4; 43 / 4 = 10.75; the latest price 11
        // comes from C. The return's 12 is added unsigned.
        QCOMPARE(Rows(prices),
                 QStringLiteral("1 3 43 4 10.75 11 2026-03-05|2 1 5 1 5 5 2026-03-01|"
                                "3 1 10 4 2.5 2.5 2026-03-05|4 - - - - - -"));
        // sys-nulled leaves goods 3, the one with no category; "1." leaves goods 1 and 4; sys-all
        // brings all four back.
        prices.FilterCategory(QStringLiteral("sys-nulled"));
        QCOMPARE(prices.DataSet()->RecordCount(), 1);
        prices.FilterCategory(QStringLiteral("1."));
        QCOMPARE(prices.DataSet()->RecordCount(), 2);
        prices.FilterCategory(QStringLiteral("sys-all"));
        QCOMPARE(prices.DataSet()->RecordCount(), 4);

        // With supplier 1 in "1.", goods 1 counts only A and C: 2 bills, 20 + 11 = 31, qty 3, and
        // 31 / 3 shown as 10.33333333. Goods 4 stays listed with nulls.
        prices.Where()->CataCodeFld->SetValue(QStringLiteral("1."));
        prices.Where()->SupplierIdFld->SetValue(1);
        prices.Query();
        // Criteria narrow the sums; the latest price stays the latest over all arrivals.
        QCOMPARE(Rows(prices), QStringLiteral("1 2 31 3 10.33333333 11 2026-03-05|"
                                              "4 - - - - - -"));

        // The name is changed behind the list, and RefreshWare(4) has to pick it up without a new
        // query.
        TheDatabase().ExecSQL("update ware set Name='扳手大号' where Id=4");
        prices.RefreshWare(4);
        // Index 1 is WareS02, the name. It is read without a Locate, so the refresh leaves the
        // current row on goods 4.
        QCOMPARE(prices.WareSFld[1]->AsString(), QStringLiteral("扳手大号"));
        // The refresh adds or removes no rows: the two rows from the last query remain.
        QCOMPARE(prices.DataSet()->RecordCount(), 2);
    }

    // The summaries sign quantities by the arrival type and recompute amounts from quantity
    // and price; arrivals without a department or buyer row drop out of those groupings.
    void summaries_data()
    {
        // The grouping is a TBuysumSet::TBy value stored as an int, and the criterion picks one of
        // the cases in summaries() (0 sets none).
        QTest::addColumn<int>("grouping");
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("rows");          // sorted, "|" between rows
        using S = TBuysumSet;
        // On 03-01, A gives qty 3 and fund 25. On 03-05, the signed return B (−1, −12) plus C (5,
        // 21) gives 4 and 9.
        QTest::newRow("day") << int(S::ByDay) << 0 << "2026-03-01 3 25|2026-03-05 4 9";
        QTest::newRow("day, from 03-02 (no upper bound)")
            << int(S::ByDay) << 1 << "2026-03-05 4 9";
        // The month row holds year, month and the key 202603, with 3 + 4 = 7 and 25 + 9 = 34.
        QTest::newRow("month: 202603") << int(S::ByMonth) << 0 << "2026 3 202603 7 34";
        // Supplier 1 covers A and C: 3 + 5 = 8 and 25 + 21 = 46. The department and buyer columns
        // are null.
        QTest::newRow("supplier") << int(S::BySupplier) << 0
                                  << "东方五金 - - 8 46|南方电子 - - -1 -12";
        QTest::newRow("supplier, audited only") << int(S::BySupplier) << 2
                                                << "东方五金 - - 3 25";
        // No fixture bill has a department or buyer, so these groupings return no rows at all.
        QTest::newRow("no department rows") << int(S::ByDept) << 0 << "";
        QTest::newRow("no buyer rows") << int(S::ByBuyman) << 0 << "";
        // W001 nets 2 − 1 + 1 = 2 in qty and 20 − 12 + 11 = 19 in fund, which averages 19 / 2 =
        // 9.5.
        QTest::newRow("goods: signed average")
            << int(S::ByWare) << 0
            << "W001 螺丝M3 2 19 9.5|W002 O'Brien 电阻 1 5 5|W003 胶带 4 10 2.5";
        // Supplier 2 leaves only return B: −12 / −1 gives a positive average of 12.
        QTest::newRow("goods: returned more than received")
            << int(S::ByWare) << 3 << "W001 螺丝M3 -1 -12 12";
        // From 03-02, W001 has B and C only: qty −1 + 1 = 0 and fund −12 + 11 = −1. A zero qty
        // leaves the average null.
        QTest::newRow("goods: lines summing to 0 have no average")
            << int(S::ByWare) << 1 << "W001 螺丝M3 0 -1 -|W003 胶带 4 10 2.5";
        // The rows sort as plain strings, so the null-category row "- -" comes first, because '-'
        // sorts before the CJK characters.
        QTest::newRow("category with its path")
            << int(S::ByWareClass) << 0
            << "- - 4 10|电子 \\电子\\ 1 5|螺丝 \\五金\\螺丝\\ 2 19";
        // "1." holds only 螺丝's goods that arrived; goods 4 sits in 五金 itself and never arrived.
        QTest::newRow("category criterion: the category and below")
            << int(S::ByWareClass) << 4 << "螺丝 \\五金\\螺丝\\ 2 19";
    }
    void summaries()
    {
        QFETCH(int, grouping);
        QFETCH(int, criterion);
        QFETCH(QString, rows);
        TBuyWhere where;
        switch (criterion) {
        case 1:
            where.BeginDateFld->SetValue(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
            break;
        case 2:
            where.CheckStatusFld->SetValue(true);
            break;
        case 3:
            where.SupplierIdFld->SetValue(2);
            break;
        case 4:
            where.CataCodeFld->SetValue(QStringLiteral("1."));
            break;
        }
        TBuysumSet sums{TBuysumSet::TBy(grouping)};
        sums.Query(where);
        QStringList found;
        TDataSet *d = sums.DataSet();
        for (d->First(); !d->Eof(); d->Next()) {
            QStringList cells;
            for (const TField *f : d->Fields()) {
                // The goods attributes beyond code and name are empty here.
                if (!f->Visible || (f->FieldName.startsWith(QLatin1String("WareS"))
                                    && f->FieldName > QLatin1String("WareS02")))
                    continue;
                // Nulls print as "-", dates as yyyy-MM-dd, strings as they are, and numbers with
                // up to 12 significant digits, so 9.5 prints as "9.5".
                cells << (f->IsNull() ? QStringLiteral("-")
                          : f->DataType() == TFieldType::DateTime
                              ? f->AsDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                          : f->IsString() ? f->AsString()
                                          : QString::number(f->AsFloat(), 'g', 12));
            }
            found << cells.join(u' ');
        }
        // Sorting makes the check independent of the order the set returns its rows in.
        found.sort();
        QCOMPARE(found.join(u'|'), rows);
    }

private:
    // One bill line as given to Save: goods Id, quantity and unit price.
    struct L { int ware; double qty; double price; };
    // Builds a new bill from TBuyBill2::NewBill with the type, supplier and midnight date, and
    // saves it. A failed save calls qFatal and stops the whole run, since every test needs the
    // fixture.
    static RBuy Save(int type, int supplier, QDate date, std::initializer_list<L> lines)
    {
        RBuy bill = TBuyBill2::NewBill();
        bill.TypeId = type;
        bill.SupplierId = supplier;
        bill.BizDate = QDateTime(date, QTime(0, 0));
        for (const L &l : lines) {
            RBuydl dl;
            dl.WareId = l.ware;
            dl.Qty = l.qty;
            dl.Price = l.price;
            bill.Lines << dl;
        }
        QString error;
        if (!Outcome(TBuyBill2::Save(bill), error))
            qFatal("%s", qPrintable(error));
        return bill;
    }
    QString Letter(int id) const
    {
        // Any Id outside the fixture prints as "?", which then fails the string comparison.
        return id == m_a.Id ? "A" : id == m_b.Id ? "B" : id == m_c.Id ? "C" : "?";
    }
    static QString Rows(TBuyAprice &p)
    {
        QStringList rows;
        TDataSet *d = p.DataSet();
        // Formats one cell: nulls as "-", dates as yyyy-MM-dd, and any other value as a number
        // with up to 12 significant digits.
        auto cell = [](const TField *f) {
            return f->IsNull() ? QStringLiteral("-")
                : f->DataType() == TFieldType::DateTime
                ? f->AsDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                : QString::number(f->AsFloat(), 'g', 12);
        };
        for (d->First(); !d->Eof(); d->Next())
            rows << QStringList{QString::number(p.WareIdFld->AsInteger()), cell(p.TbillFld),
                                cell(p.TfundFld), cell(p.TqtyFld), cell(p.ApriceFld),
                                cell(p.LpriceFld), cell(p.LdateFld)}.join(u' ');
        return rows.join(u'|');
    }

    // Owns the test database for the life of the object. m_a, m_b and m_c hold the fixture bills
    // as Save returned them.
    TTestDatabase m_db;
    RBuy m_a, m_b, m_c;
};

// Factory for the test runner, which receives the new object.
QObject *NewBuyListsTest()
{
    return new TstBuyLists;
}

#include "tst_buylists.moc"
