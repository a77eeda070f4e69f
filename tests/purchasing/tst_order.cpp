/*
 * Tests purchase orders: saving and reloading through TOrderBill2, line amounts derived in
 * TOrderdlSet, saves refused after another connection changed the order, deletes blocked by
 * arrivals, and the lists TOrderProgress, TOrderSet and TOrderWareSums. init builds a fresh
 * database for each test with two suppliers, one department and buyer, three categories and three
 * goods. The helpers save orders and arrivals against that data and stop the run if a save fails.
 * Arrival lines refer to order lines through OrdlId, and a buordercom row marks an order line as
 * closed. The expected arrived, due and completion figures are worked out from those two sources.
 */
#include "purchasing/TestObjects.h"
#include "support/Outcome.h"
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/RecordSet.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderProgress.h"
#include "purchasing/OrderSet.h"
#include "purchasing/OrderWareSums.h"
#include "purchasing/OrderdlSet.h"

#include <QtTest>

namespace {
// Clears the operator before setting login and rights, so nothing from an earlier login carries
// over. By default the rights string is empty.
void LoginAs(const QString &login, const QString &rights = QString())
{
    TheOperator().Clear();
    TheOperator().LoginId = login;
    TheOperator().Rights = rights;
}

// Reads the first column of the first row as an integer; it is meant for count(*) queries.
int Count(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    return set.DataSet()->Field(0)->AsInteger();
}

// A discount of 1 means full price, and passing QVariant() gives a line with no discount at all.
ROrderdl OrderLine(int wareId, const QVariant &qty, const QVariant &price,
                   const QVariant &discount = 1)
{
    ROrderdl l;
    l.WareId = wareId;
    l.Qty = qty;
    l.Price = price;
    l.Discount = discount;
    return l;
}

// Every order gets the same department, buyer, tax rate 13, payment method and note.
// arrivalFromOrder checks that FromOrder copies them. With audited set, the saved order is also
// audited, and a failed audit stops the run.
ROrder SavedOrder(const ROrderdls &lines, int supplierId = 1, bool audited = false)
{
    ROrder order = TOrderBill2::NewBill();
    order.SupplierId = supplierId;
    order.DeptId = 1;
    order.BuymanId = 1;
    order.TaxRate = 13;
    order.Paymethod = QStringLiteral("月结");
    order.Note = QStringLiteral("首批");
    order.Lines = lines;
    QString error;
    if (!Outcome(TOrderBill2::Save(order), error))
        qFatal("order save failed: %s", qPrintable(error));
    if (audited && !TOrderBill2::Check(order))
        qFatal("order audit failed");
    return order;
}

// An arrival of the type (1 arrival, 2 return) against order lines: (dlId, quantity).
RBuy Receive(const QList<std::pair<int, double>> &lines, int type = 1,
             const QDateTime &date = QDateTime(QDate(2026, 3, 5), QTime(0, 0)))
{
    // Every arrival line is goods 1 at price 1 whatever the order line holds; the tests count by
    // the order line linked through OrdlId. A return is type 2 with a positive quantity.
    RBuy bill = TBuyBill2::NewBill();
    bill.TypeId = type;
    bill.BizDate = date;
    bill.SupplierId = 1;
    bill.DeptId = 1;
    bill.BuymanId = 1;
    for (const auto &[dlId, qty] : lines) {
        RBuydl l;
        l.WareId = 1;
        l.Qty = qty;
        l.Price = 1;
        l.OrdlId = dlId;
        bill.Lines << l;
    }
    QString error;
    if (!Outcome(TBuyBill2::Save(bill), error))
        qFatal("arrival save failed: %s", qPrintable(error));
    return bill;
}

void Close(int dlId)
{
    // Closing a line only inserts its mark; deleteRefusedWhileReceivedAgainst shows the mark
    // outlives the order.
    TheDatabase().ExecSQL(QStringLiteral("insert into buordercom(OrdlId) values(%1)").arg(dlId));
}

// Null or the same number.
bool Same(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, a null never equals a number, and two numbers are compared as doubles.
    return a.isNull() == b.isNull() && (a.isNull() || a.toDouble() == b.toDouble());
}

// One row per line of the set, for comparing two reads: every column.
QStringList Rows(const TOrderProgress &set)
{
    // Nulls print as "<null>", so a null and an empty string stay apart when two reads are
    // compared.
    QStringList rows;
    TDataSet *d = set.DataSet();
    for (d->First(); !d->Eof(); d->Next()) {
        QStringList values;
        for (TField *f : d->Fields())
            values << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
        rows << values.join(u'|');
    }
    return rows;
}
} // namespace

class TstOrder : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new database for each test, so keys start again from 1; concurrentChangesFailTheSave
        // relies on that by naming dlId 2.
        m_db = std::make_unique<TTestDatabase>();
        m_db->CreateFull();
        LoginAs(QStringLiteral("sa"));
        TDatabase &db = TheDatabase();
        db.ExecSQL("insert into supplier(Id, Name) values(1, '东方五金')");
        db.ExecSQL("insert into supplier(Id, Name) values(2, '南方电子')");
        db.ExecSQL("insert into departments(Id, Name) values(1, '采购部')");
        db.ExecSQL("insert into employee(Id, Name) values(1, '王采购')");
        db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                   "values(1, '1.', '五金', 1, 0)");
        db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                   "values(2, '1.2.', '螺丝', 2, 1)");
        // '1.21.' does not start with '1.2.', because the fourth character is '1' and not '.', so
        // the "1.2." criterion leaves goods 3 out.
        db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                   "values(3, '1.21.', '铆钉', 3, 1)");
        // Goods i belongs to category i, so goods 1 is in 1., goods 2 in 1.2. and goods 3 in 1.21.
        for (int i = 1; i <= 3; ++i)
            db.ExecSQL(QStringLiteral("insert into ware(Id, ClassId, Code, Name, Unit) "
                                      "values(%1, %1, 'W00%1', '货品%1', '个')").arg(i));
    }
    void cleanup()
    {
        m_db.reset();
        LoginAs(QString());
    }

    void saveLoadAndKeepLinesById()
    {
        // 2 × 10 = 20; 3 × 0.125 = 0.375, stored as 0.38; 1 × 0 gives a null amount. The total is
        // 20 + 0.38 = 20.38.
        ROrder order = SavedOrder({OrderLine(1, 2, 10), OrderLine(2, 3, 0.125, QVariant()),
                                   OrderLine(3, 1, 0)});
        // The code is OD, the server's yyMM, and a four-digit sequence; the first order of the
        // month gets 0001.
        const QString yymm = TheDatabase().ServerNow().toString(QStringLiteral("yyMM"));
        QCOMPARE(order.Code, QStringLiteral("OD") + yymm + QStringLiteral("0001"));
        QCOMPARE(order.Billman, QStringLiteral("sa"));
        // Amounts leave the discount out; 0 is stored as null; the total sums them.
        QCOMPARE(order.TotalFund.toDouble(), 20.38);

        ROrder loaded;
        QVERIFY(TOrderBill2::Load(order.Id, loaded));
        QCOMPARE(loaded.SupplierName, QStringLiteral("东方五金"));
        QCOMPARE(loaded.TypeName, QStringLiteral("常规订单"));
        QCOMPARE(loaded.Paymethod, QStringLiteral("月结"));
        QCOMPARE(loaded.TaxRate, 13);
        QCOMPARE(loaded.Lines.size(), 3);
        QCOMPARE(loaded.Lines[1].WareS[1], QStringLiteral("货品2"));
        QCOMPARE(loaded.Lines[1].Fund.toDouble(), 0.38);
        QVERIFY(loaded.Lines[1].Discount.isNull());
        QVERIFY(loaded.Lines[2].Fund.isNull());
        QVERIFY(loaded.Lines[0].PlandlId.isNull());

        // One line changed, one removed, one added: the kept line keeps its key.
        const int keptId = loaded.Lines[0].dlId;
        // After the edit: 3 × 10 = 30, the goods 2 line is removed, the goods 3 line stays at 0,
        // and 4 × 1 is added. That makes three lines totalling 34.
        loaded.Lines[0].Qty = 3;
        loaded.Lines.removeAt(1);
        loaded.Lines << OrderLine(3, 4, 1);
        QString error;
        QVERIFY2(Outcome(TOrderBill2::Save(loaded), error), qPrintable(error));
        ROrder again;
        QVERIFY(TOrderBill2::Load(order.Id, again));
        QCOMPARE(again.Lines.size(), 3);
        // The kept line is updated in place and not deleted and reinserted, so its dlId survives.
        QCOMPARE(again.Lines[0].dlId, keptId);
        QCOMPARE(again.TotalFund.toDouble(), 34.0);

        // Only the author changes or deletes an order.
        LoginAs(QStringLiteral("li"), QStringLiteral(",1055,"));
        QVERIFY(!Outcome(TOrderBill2::Save(again), error));
        QCOMPARE(error, QStringLiteral("操作员li不是单据的编制人sa,不允许修改."));
        QVERIFY(!Outcome(TOrderBill2::Delete(again), error));
        QCOMPARE(error, QStringLiteral("操作员li不是单据的编制人sa,不允许删除."));
    }

    void lineSetDerivesAmounts()
    {
        TOrderdlSet set;
        // Quantity and price are rounded to 8 decimals (1.12345679, 2.0). The amount 1.12345679 ×
        // 2 ignores the 0.9 discount and rounds to 2.25. A price of 0 leaves the amount null.
        set.SetAsDatas({OrderLine(1, 1.123456789, 2.000000004, 0.9), OrderLine(2, 2, 0)});
        const ROrderdls lines = set.AsDatas();
        QCOMPARE(lines[0].Qty.toDouble(), 1.12345679);
        QCOMPARE(lines[0].Price.toDouble(), 2.0);
        QCOMPARE(lines[0].Fund.toDouble(), 2.25);
        QCOMPARE(lines[0].Discount.toDouble(), 0.9);
        QVERIFY(lines[1].Fund.isNull());
        // Editing the price of the last line and posting recomputes its amount: 2 × 1.5 = 3.
        set.DataSet()->Last();
        set.DataSet()->Edit();
        set.PriceFld->SetValue(1.5);
        set.DataSet()->Post();
        QCOMPARE(set.FundFld->AsFloat(), 3.0);
    }

    // Another workstation changed the order's lines between load and save.
    void concurrentChangesFailTheSave_data()
    {
        // A statement is run on a second connection; in the receive row an arrival is saved
        // instead, against the line that the save goes on to remove.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("receive");
        QTest::addColumn<QString>("message");
        // dlId 2 is the order's second line, the one whose quantity the save changes to 6.
        QTest::newRow("line deleted") << "delete from buorderfrmdl where dlId=2" << false
                                      << "细表第2行更新未返回正确标识,原因未知.";
        QTest::newRow("removed line received meanwhile") << QString() << true
                                                         << QString();
        QTest::newRow("audited") << "update buorderfrm set Checkman='wang', "
                                    "CheckTime='2026-03-04 08:09:10'" << false
                                 << "单据已经被用户wang在2026-03-04 08:09:10时审核.";
    }
    void concurrentChangesFailTheSave()
    {
        QFETCH(QString, statement);
        QFETCH(bool, receive);
        QFETCH(QString, message);
        ROrder order = SavedOrder({OrderLine(1, 10, 1), OrderLine(2, 5, 1), OrderLine(3, 1, 1)});
        // A separate connection to the same database plays the other workstation.
        TDatabase second;
        QString connectError;
        QVERIFY2(second.TryConnect(m_db->ConnectionString(), &connectError),
                 qPrintable(connectError));
        QString expected = message;
        // The expected refusal names the arrival's generated code, so it can only be built after
        // the arrival is saved.
        if (receive) {
            const RBuy arrival = Receive({{order.Lines[2].dlId, 1}});
            expected = QStringLiteral("收货单%1已引用此订单记录,不能删除; "
                                      "除非先删除收货单上的记录\r\n").arg(arrival.Code);
        } else {
            second.ExecSQL(statement);
        }
        ROrder changed = order;
        changed.Lines[1].Qty = 6;
        changed.Lines.removeLast();
        QString error;
        QVERIFY(!Outcome(TOrderBill2::Save(changed), error));
        QCOMPARE(error, expected);
        // After the refusal, no transaction is left open and no line has quantity 6, so nothing
        // from the failed save was kept.
        QVERIFY(!TheDatabase().InTransaction());
        QCOMPARE(Count(QStringLiteral("select count(*) from buorderfrmdl where Qty=6")), 0);
    }

    void deleteRefusedWhileReceivedAgainst()
    {
        ROrder order = SavedOrder({OrderLine(1, 10, 1), OrderLine(2, 5, 1)});
        Close(order.Lines[1].dlId);
        const RBuy arrival = Receive({{order.Lines[0].dlId, 4}});
        QString text;
        QVERIFY(!Outcome(TOrderBill2::CheckDelete(order), text));
        QCOMPARE(text, QStringLiteral("收货单%1已经引用本订单明细,不允许删除,"
                                      "除非先删除相应的收货单记录.").arg(arrival.Code));
        QVERIFY(!Outcome(TOrderBill2::CheckLineDelete(order.Lines[0].dlId), text));
        QVERIFY(text.startsWith(QStringLiteral("收货单%1已引用此订单记录").arg(arrival.Code)));
        // A closed line without arrivals may be deleted; only the received line blocks.
        QVERIFY(Outcome(TOrderBill2::CheckLineDelete(order.Lines[1].dlId), text));
        QVERIFY(!Outcome(TOrderBill2::Delete(order), text));
        // The refused Delete keeps both lines.
        QCOMPARE(Count(QStringLiteral("select count(*) from buorderfrmdl")), 2);

        // Without the arrival the order goes; the closing mark of its line stays.
        QVERIFY(Outcome(TBuyBill2::Delete(arrival), text));
        QVERIFY2(Outcome(TOrderBill2::Delete(order), text), qPrintable(text));
        QCOMPARE(Count(QStringLiteral("select count(*) from buorderfrm")), 0);
        QCOMPARE(Count(QStringLiteral("select count(*) from buordercom")), 1);
    }

    void lostAuditIsSilent()
    {
        ROrder order = SavedOrder({OrderLine(1, 1, 1)});
        ROrder stale = order;
        // The copy was taken before the audit. Auditing it again fails with empty text, so the
        // caller has no message to show.
        QVERIFY(TOrderBill2::Check(order));
        QString text;
        QVERIFY(!Outcome(TOrderBill2::Check(stale), text));
        QVERIFY(text.isEmpty());
    }

    // The execution of one order line of 10 under the arrivals and closing given.
    void execution_data()
    {
        QTest::addColumn<QList<double>>("arrivals");   // negative: a return
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QVariant>("arrived");
        QTest::addColumn<QVariant>("due");
        QTest::addColumn<QString>("flag");
        const QVariant null;
        // An order line of 10. Arrived is the net of arrivals and returns, and due is 10 minus
        // arrived. A net of 0 arrived and a due of 0 both show as null, an over-arrival gives a
        // negative due, and a closing mark sets 中止.
        QTest::newRow("nothing arrived: empty, not 0") << QList<double>{} << false << null
                                                       << QVariant(10.0) << "";
        QTest::newRow("4 in, 1 returned") << QList<double>{4, -1} << false << QVariant(3.0)
                                          << QVariant(7.0) << "";
        QTest::newRow("all arrived") << QList<double>{6, 4} << false << QVariant(10.0) << null
                                     << "√";
        QTest::newRow("over-arrived") << QList<double>{12} << false << QVariant(12.0)
                                      << QVariant(-2.0) << "√";
        QTest::newRow("returned in full: 0 shows empty") << QList<double>{2, -2} << false
                                                         << null << QVariant(10.0) << "";
        QTest::newRow("closed with 5 due") << QList<double>{5} << true << QVariant(5.0)
                                           << QVariant(5.0) << "中止";
    }
    void execution()
    {
        QFETCH(QList<double>, arrivals);
        QFETCH(bool, closed);
        QFETCH(QVariant, arrived);
        QFETCH(QVariant, due);
        QFETCH(QString, flag);
        const ROrder order = SavedOrder({OrderLine(1, 10, 2.5, 0.8)}, 1, true);
        const int line = order.Lines[0].dlId;
        // Returns reach Receive as positive quantities of type 2; their sign comes from the type.
        for (double qty : arrivals)
            Receive({{line, qty < 0 ? -qty : qty}}, qty < 0 ? 2 : 1);
        if (closed)
            Close(line);
        // Both arrival reads must give the same figures for every case.
        for (auto read : {TOrderProgress::TArrivalRead::Correlated,
                          TOrderProgress::TArrivalRead::Grouped}) {
            TOrderProgress set;
            set.Query(read);
            QCOMPARE(set.DataSet()->RecordCount(), 1);
            const ROrderProgress row = set.AsData();
            QVERIFY(Same(row.CompleteQty, arrived));
            QVERIFY(Same(row.ResidualQty, due));
            QCOMPARE(row.ComFlag, flag);
            // 10 × 2.5 × 0.8 = 20: the progress row applies the discount that the order's own line
            // amount leaves out.
            QCOMPARE(row.Fund.toDouble(), 20.0);
            QCOMPARE(row.Code, order.Code);
            QCOMPARE(row.SupplierName, QStringLiteral("东方五金"));
            QCOMPARE(row.CataCode, QStringLiteral("1."));
            // The arrival date is null exactly when nothing was received.
            QCOMPARE(row.ArrDate.isNull(), arrivals.isEmpty());
        }
    }

    // Both reads give the same rows, under every criterion that the reads treat apart.
    void readsAgree_data()
    {
        QTest::addColumn<int>("finished");
        QTest::addColumn<int>("rows");
        // Six lines in all. Open (1): first 10 with 4 − 1 = 3, first 4 with none, second 1 with
        // none. Finished (2): first 5 with 5, second 3 with 5. Closed (3): second 8.
        QTest::newRow("all") << 0 << 6;
        QTest::newRow("未完成") << 1 << 3;
        QTest::newRow("已完成") << 2 << 2;
        QTest::newRow("已中止") << 3 << 1;
    }
    void readsAgree()
    {
        QFETCH(int, finished);
        QFETCH(int, rows);
        const ROrder first = SavedOrder({OrderLine(1, 10, 1), OrderLine(2, 5, 1, QVariant()),
                                         OrderLine(3, 4, 1)});
        const ROrder second = SavedOrder({OrderLine(1, 3, 2), OrderLine(2, 8, 1),
                                          OrderLine(3, 1, 1)}, 2);
        // One arrival covers lines of both orders, including the supplier 2 order.
        Receive({{first.Lines[0].dlId, 4}, {first.Lines[1].dlId, 5}, {second.Lines[0].dlId, 5}});
        Receive({{first.Lines[0].dlId, 1}}, 2);
        Close(second.Lines[1].dlId);
        TOrderProgress correlated;
        TOrderProgress grouped;
        // Both sets get the same criterion before they run.
        for (TOrderProgress *set : {&correlated, &grouped})
            if (finished)
                set->Where()->FinishedFld->SetValue(finished);
        correlated.Query(TOrderProgress::TArrivalRead::Correlated);
        grouped.Query(TOrderProgress::TArrivalRead::Grouped);
        QCOMPARE(grouped.DataSet()->RecordCount(), rows);
        // Every column of every row must match, in the same order.
        QCOMPARE(Rows(grouped), Rows(correlated));
    }

    void toggleCloseAndWareTotals()
    {
        const ROrder order = SavedOrder({OrderLine(1, 10, 1), OrderLine(1, 4, 1),
                                         OrderLine(1, 2, 1), OrderLine(2, 1, 1)});
        // Lines of goods 1 at 10, 4 and 2, and goods 2 at 1. The arrivals leave 5/10 and 0/4 open,
        // 3/2 over-arrived, and 0/1 open, so three lines are unfinished.
        Receive({{order.Lines[0].dlId, 5}, {order.Lines[2].dlId, 3}});
        TOrderProgress set;
        set.Where()->FinishedFld->SetValue(1);
        set.Query();
        QCOMPARE(set.DataSet()->RecordCount(), 3);
        QVERIFY(set.DataSet()->Locate(QStringLiteral("OrderdlId"), order.Lines[0].dlId));
        // Closing the current line writes one buordercom row and shows 中止 at once.
        QVERIFY(set.ToggleClose());
        QCOMPARE(set.ComFlagFld->AsString(), QStringLiteral("中止"));
        QCOMPARE(Count(QStringLiteral("select count(*) from buordercom")), 1);

        TOrderProgress all;
        all.Query();
        // For goods 1: ordered 10 + 4 + 2 = 16; arrived 5 + 3 = 8; closed 10 − 5 = 5 left on the
        // closed line; open 4 due; over 2 − 3 = −1.
        const TOrderWareTotals t = all.WareTotals(1);
        QCOMPARE(all.DataSet()->RecordCount(), 3);     // filtered on the goods item
        QCOMPARE(t.Ordered, 16.0);
        QCOMPARE(t.Arrived, 8.0);
        QCOMPARE(t.Closed, 5.0);
        QCOMPARE(t.Open, 4.0);
        QCOMPARE(t.Over, -1.0);

        // Closed meanwhile by another workstation: nothing changes here.
        QVERIFY(all.DataSet()->Locate(QStringLiteral("OrderdlId"), order.Lines[1].dlId));
        Close(order.Lines[1].dlId);
        // The line was closed from outside after it was read. ToggleClose returns false and leaves
        // the row's closing Id null, not refreshed.
        QVERIFY(!all.ToggleClose());
        QVERIFY(all.ComIdFld->IsNull());

        // Reopening brings the line back to the open list.
        set.Query();
        // Both 4-lines are now closed, so only the goods 2 line is still open.
        QCOMPARE(set.DataSet()->RecordCount(), 1);
        TOrderProgress closed;
        closed.Where()->FinishedFld->SetValue(3);
        closed.Query();
        QVERIFY(closed.DataSet()->Locate(QStringLiteral("OrderdlId"), order.Lines[0].dlId));
        // Reopening removes the mark: the flag clears, and the next open query shows the 10-line
        // again beside goods 2.
        QVERIFY(closed.ToggleClose());
        QVERIFY(closed.ComFlagFld->AsString().isEmpty());
        set.Query();
        QCOMPARE(set.DataSet()->RecordCount(), 2);
    }

    void criteriaSelectLines_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("rows");
        // One unaudited supplier 1 order (goods 1 to 3, old code PO-7, first line noted o'k) and
        // one audited supplier 2 order with goods 2.
        QTest::newRow("supplier") << "SupplierId" << QVariant(2) << 1;
        QTest::newRow("category and below") << "CataCode" << QVariant("1.2.") << 2;
        QTest::newRow("category is a prefix of codes") << "CataCode" << QVariant("1.21.") << 1;
        // The fragment 品2 matches 货品2 on both orders.
        QTest::newRow("goods name") << "WareS02" << QVariant("品2") << 2;
        QTest::newRow("line remark, quote") << "dlNote" << QVariant("o'k") << 1;
        QTest::newRow("not audited") << "Checks" << QVariant(false) << 3;
        // UserCode matches the old code PO-7 set on the first order, which has three lines.
        QTest::newRow("the operator's number") << "UserCode" << QVariant("PO-7") << 3;
    }
    void criteriaSelectLines()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, rows);
        ROrderdls lines{OrderLine(1, 1, 1), OrderLine(2, 1, 1), OrderLine(3, 1, 1)};
        lines[0].dlNote = QStringLiteral("o'k");
        ROrder order = TOrderBill2::NewBill();
        order.SupplierId = 1;
        order.OldCode = QStringLiteral("PO-7");
        order.Lines = lines;
        QString error;
        QVERIFY(Outcome(TOrderBill2::Save(order), error));
        SavedOrder({OrderLine(2, 1, 1)}, 2, true);
        TOrderProgress progress;
        progress.Where()->DataSet()->FieldByName(field)->SetValue(value);
        progress.Query();
        QCOMPARE(progress.DataSet()->RecordCount(), rows);
    }

    void orderListSumsAndCompletion()
    {
        // done: 10 × 2 × 0.5 = 10, plus a line of 4 with no discount. open: 10 at 1 plus 2 at 1.
        const ROrder done = SavedOrder({OrderLine(1, 10, 2, 0.5), OrderLine(2, 4, 1, QVariant())});
        const ROrder open = SavedOrder({OrderLine(1, 10, 1), OrderLine(3, 2, 1)});
        Receive({{done.Lines[0].dlId, 10}, {open.Lines[0].dlId, 10}});
        Close(done.Lines[1].dlId);
        TOrderSet list;
        list.Query();
        // Qty 10 + 4 = 14, fund 10 from the discounted line only, and total 10 × 2 + 4 × 1 = 24
        // without discount. done is √ because one line arrived in full and the other is closed.
        QCOMPARE(list.DataSet()->RecordCount(), 2);
        QVERIFY(list.DataSet()->Locate(QStringLiteral("Id"), done.Id));
        QCOMPARE(list.DetailCountFld->AsInteger(), 2);
        QCOMPARE(list.QtyFld->AsFloat(), 14.0);
        QCOMPARE(list.FundFld->AsFloat(), 10.0);       // the line without discount adds nothing
        QCOMPARE(list.TotalFundFld->AsFloat(), 24.0);
        QCOMPARE(list.ComFlagFld->AsString(), QStringLiteral("√"));
        QVERIFY(list.DataSet()->Locate(QStringLiteral("Id"), open.Id));
        QVERIFY(list.ComFlagFld->AsString().isEmpty());

        // Line criteria narrow the sums, not the completion, which is the whole order's.
        list.Where()->WareIdFld->SetValue(1);
        list.Query();
        QVERIFY(list.DataSet()->Locate(QStringLiteral("Id"), open.Id));
        // Only open's goods 1 line is counted, and it arrived in full, yet the flag stays empty
        // because the goods 3 line is still due.
        QCOMPARE(list.QtyFld->AsFloat(), 10.0);
        QVERIFY(list.ComFlagFld->AsString().isEmpty());
    }

    void goodsSummary()
    {
        ROrderdls lines{OrderLine(1, 10, 2), OrderLine(1, 5, 2), OrderLine(2, 3, 1),
                        OrderLine(3, 2, 1)};
        lines[1].WareColor = QStringLiteral("红");
        const ROrder order = SavedOrder(lines);
        Receive({{order.Lines[0].dlId, 12}, {order.Lines[1].dlId, 1}, {order.Lines[3].dlId, 2}});
        Close(order.Lines[1].dlId);
        TOrderWareSums sums;
        sums.Query();
        // Goods 1 gives two rows, plain and 红, beside goods 2 and 3.
        QCOMPARE(sums.DataSet()->RecordCount(), 4);
        TDataSet *d = sums.DataSet();
        for (d->First(); !d->Eof(); d->Next()) {
            if (sums.WareIdFld->AsInteger() != 1)
                continue;
            // Per goods item over its attribute combinations.
            QCOMPARE(sums.BuyQtyFld->AsFloat(), 13.0);
            QCOMPARE(sums.TerminateQtyFld->AsFloat(), 4.0);
            QCOMPARE(sums.OverQtyFld->AsFloat(), -2.0);
            QCOMPARE(sums.ResidualQtyFld->AsFloat(), 0.0);
            QVERIFY(sums.BuyFundFld->IsNull());
        }
        QVERIFY(d->Locate(QStringLiteral("WareId"), 2));
        // Goods 2 has none received: 3 × 1 = 3 ordered and all 3 still due, with no over-quantity.
        QCOMPARE(sums.OrderFundFld->AsFloat(), 3.0);
        QCOMPARE(sums.ResidualQtyFld->AsFloat(), 3.0);
        QVERIFY(sums.OverQtyFld->IsNull());

        sums.Where()->FinishedFld->SetValue(1);
        sums.Query();
        // Only goods 2 is still unfinished; goods 3 arrived in full.
        QCOMPARE(sums.DataSet()->RecordCount(), 1);
        QCOMPARE(sums.WareIdFld->AsInteger(), 2);

        // Clear drops the finished criterion, so only the category applies: "1.2." keeps goods 2
        // and leaves out goods 3 in "1.21.".
        sums.Where()->Clear();
        sums.Where()->CataCodeFld->SetValue(QStringLiteral("1.2."));
        sums.Query();
        QCOMPARE(sums.DataSet()->RecordCount(), 1);
    }

    void arrivalFromOrder()
    {
        ROrder order = SavedOrder({OrderLine(1, 10, 2.5, 0.8), OrderLine(2, 5, 1),
                                   OrderLine(3, 4, 3, QVariant())}, 1, true);
        Receive({{order.Lines[0].dlId, 4}, {order.Lines[1].dlId, 5}});
        QVERIFY(TOrderBill2::Load(order.Id, order));
        // A new unsaved bill (Id 0) that takes the order's supplier, tax rate and note.
        RBuy bill = TBuyBill2::FromOrder(order);
        QCOMPARE(bill.Id, 0);
        QCOMPARE(bill.SupplierId, 1);
        QCOMPARE(bill.TaxRate, 13);
        QCOMPARE(bill.Note, QStringLiteral("首批"));
        // What is still due, at the price after discount; the complete line is left out.
        QCOMPARE(bill.Lines.size(), 2);
        QCOMPARE(bill.Lines[0].Qty.toDouble(), 6.0);
        QCOMPARE(bill.Lines[0].Price.toDouble(), 2.0);
        QCOMPARE(bill.Lines[0].OrdlId.toInt(), order.Lines[0].dlId);
        QCOMPARE(bill.Lines[0].OrderCode, order.Code);
        QCOMPARE(bill.Lines[0].WareS[1], QStringLiteral("货品1"));
        QCOMPARE(bill.Lines[1].Price.toDouble(), 3.0);
        QCOMPARE(bill.TotalFund.toDouble(), 24.0);
        QString error;
        QVERIFY2(Outcome(TBuyBill2::Save(bill), error), qPrintable(error));
        // Once the suggested arrival is saved, nothing is due, and a new suggestion has no lines.
        QVERIFY(TBuyBill2::FromOrder(order).Lines.isEmpty());

        TOrderProgress set;
        set.Query();
        ROrderProgresses rows;
        for (set.DataSet()->First(); !set.DataSet()->Eof(); set.DataSet()->Next())
            rows << set.AsData();
        const RBuy fromLines = TBuyBill2::FromOrderLines(rows);
        // From progress rows, every row gives a line, complete ones included, with department 1
        // and a total of 0.
        QCOMPARE(fromLines.Lines.size(), 3);
        QCOMPARE(fromLines.DeptId, 1);
        QCOMPARE(fromLines.TotalFund.toDouble(), 0.0);
        QVERIFY(TBuyBill2::FromOrderLines({}).Lines.isEmpty());
    }

private:
    // Rebuilt in init and released in cleanup, so each test runs on its own database.
    std::unique_ptr<TTestDatabase> m_db;
};

QObject *NewOrderTest()
{
    // Factory for the test runner, which receives the new object.
    return new TstOrder;
}

#include "tst_order.moc"
