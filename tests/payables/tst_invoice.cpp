/*
 * Tests invoices raised against a supplier's arrival lines. It covers saving, loading and
 * numbering them, how invoiced lines leave the picker and lock their arrival, and how lines
 * already taken or deleted are refused. It also covers the duplicate-line check and who may change
 * an invoice. A new fixture is built before each test and dropped after it, so invoice numbers
 * start again at 0001. NewInvoice fills each line's amount from the stored arrival line, as the
 * window holds it.
 */
#include "payables/PayablesFixture.h"
#include "payables/TestObjects.h"
#include "support/Outcome.h"

#include "config/Operator.h"
#include "payables/buInvBill2.h"
#include "payables/buInvSet.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyDetails.h"

#include <QtTest>

namespace {
using F = TPayablesFixture;

// The supplier's arrival lines as the invoice picker lists them (not invoiced) or as the
// arrival list's invoice criterion selects them (invoiced), by line id with invoice number.
QMap<int, QString> Lines(int supplierId, int invType)
{
    // invType 1 selects the lines not yet invoiced and 0 the invoiced ones, as the test below uses
    // them. The map is keyed by arrival line id.
    TBuyDetails details;
    details.Where()->SupplierIdFld->SetValue(supplierId);
    details.Where()->InvTypeFld->SetValue(invType);
    details.Query();
    QMap<int, QString> lines;
    for (TDataSet *d = details.DataSet(); !d->Eof(); d->Next())
        lines.insert(details.F("dlId")->AsInteger(), details.F("InvNo")->AsString());
    return lines;
}

RInvdl Line(int buydlId)
{
    RInvdl l;
    l.BuydlId = buydlId;
    return l;
}

// Supplier 1 and handler 1 are the fixture's seeded rows. The default number is what the list
// search below finds by its first four digits.
RInv NewInvoice(const QList<int> &buydlIds, const QString &no = QStringLiteral("00881234"))
{
    RInv inv = TbuInvBill2::NewBill();
    inv.SupplierId = 1;
    inv.HandmanId = 1;
    inv.InvNo = no;
    for (int id : buydlIds) {
        RInvdl l = Line(id);
        // What the window holds: the amount as the arrival line stores it.
        l.Fund = F::Scalar(QStringLiteral("select Fund from buydl where dlId=%1").arg(id));
        inv.Lines << l;
    }
    return inv;
}
} // namespace

class TstInvoice : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<TPayablesFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void invoicedLinesLeaveThePickerAndShowTheirInvoice()
    {
        const RBuy a = F::SaveArrival(1, {{2, 10.5}, {3, 0.125}});    // 21, 0.38
        const RBuy back = F::SaveArrival(1, {{1, 40}}, 2);            // a return of 40
        F::SaveArrival(2, {{1, 5}});
        // Supplier 2's arrival is not listed. Supplier 1 shows its two lines plus the return's
        // one.
        QCOMPARE(Lines(1, 1).size(), 3);
        // The total to come is 21 + 0.38 + 40 = 61.38, with the return's 40 added rather than
        // subtracted.
        RInv inv = NewInvoice({a.Lines[0].dlId, a.Lines[1].dlId, back.Lines[0].dlId});
        QString error;
        QVERIFY2(Outcome(TbuInvBill2::Save(inv), error), qPrintable(error));
        const QString yymm = TheDatabase().ServerNow().toString(QStringLiteral("yyMM"));
        // The first invoice of the month by the server's clock: IV, the year and month, then 0001.
        QCOMPARE(inv.Code, QStringLiteral("IV") + yymm + QStringLiteral("0001"));
        // The amount counts the return's line unsigned.
        QCOMPARE(F::Scalar("select TotalFund from buinvfrm").toDouble(), 61.38);

        RInv loaded;
        QVERIFY(TbuInvBill2::Load(inv.Id, loaded));
        QCOMPARE(loaded.SupplierName, QStringLiteral("东方五金"));
        QCOMPARE(loaded.HandmanName, QStringLiteral("王采购"));
        QCOMPARE(loaded.Lines.size(), 3);
        QCOMPARE(loaded.Lines[0].WareS[1], QStringLiteral("货品1"));
        QCOMPARE(loaded.Lines[1].Qty.toDouble(), 3.0);
        QCOMPARE(loaded.Lines[1].Fund.toDouble(), 0.38);
        QCOMPARE(loaded.Lines[2].Qty.toDouble(), 1.0);
        QCOMPARE(loaded.Lines[2].Fund.toDouble(), 40.0);

        // All three lines have left the picker and appear under the invoiced criterion with the
        // invoice number.
        QVERIFY(Lines(1, 1).isEmpty());
        const QMap<int, QString> invoiced = Lines(1, 0);
        QCOMPARE(invoiced.size(), 3);
        QCOMPARE(invoiced.value(a.Lines[0].dlId), QStringLiteral("00881234"));

        // An invoiced arrival keeps its lines: a save that drops one is refused, and so is
        // a delete until the invoice is gone.
        RBuy fewer = a;
        // The dropped line is on the invoice, so the save is refused and the arrival keeps both
        // its lines.
        fewer.Lines.removeLast();
        QVERIFY(!Outcome(TBuyBill2::Save(fewer), error));
        QCOMPARE(error, QStringLiteral("发票单%1已引用此记录，不能删除；除非先删除发票单上的记录"
                                       "\r\n").arg(inv.Code));
        QCOMPARE(F::Count(QStringLiteral("select count(*) from buydl where MastId=%1").arg(a.Id)),
                 2);
        QVERIFY(!Outcome(TBuyBill2::Delete(a), error));
        QCOMPARE(error, QStringLiteral("发票单%1已经引用本单明细,不允许删除,除非先删除相应的发票记录."
                                       "\r\n").arg(inv.Code));
        // Deleting the invoice returns its lines to the picker, after which the arrival can be
        // deleted.
        QVERIFY(Outcome(TbuInvBill2::Delete(loaded), error));
        QCOMPARE(Lines(1, 1).size(), 3);
        QVERIFY(Outcome(TBuyBill2::Delete(a), error));
    }

    // Rows are numbered from 1 and each duplicate pair is reported from both sides. An empty list
    // gives one problem.
    void lineProblems_data()
    {
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("none") << QList<int>{} << QStringList{"明细不能为空,至少需要添加一条记录"};
        QTest::newRow("distinct") << QList<int>{4, 5, 6} << QStringList{};
        QTest::newRow("one twice") << QList<int>{4, 4}
                                   << QStringList{"明细第 1 行与第 2 行的记录重复.",
                                                  "明细第 2 行与第 1 行的记录重复."};
        QTest::newRow("apart") << QList<int>{7, 8, 7}
                               << QStringList{"明细第 1 行与第 3 行的记录重复.",
                                              "明细第 3 行与第 1 行的记录重复."};
    }
    void lineProblems()
    {
        QFETCH(QList<int>, lines);
        QFETCH(QStringList, problems);
        RInvdls held;
        for (int id : lines)
            held << Line(id);
        // Ids 4 to 8 exist in no table, so LineProblems judges only the held lines themselves.
        QCOMPARE(TbuInvBill2::LineProblems(held), problems);
    }

    // What another workstation did between the pick and the save: the arrival line was
    // invoiced or deleted. Nothing of the save stays.
    void arrivalLinesTakenMeanwhileAreRefused()
    {
        const RBuy a = F::SaveArrival(1, {{1, 10}, {1, 20}});
        RInv first = NewInvoice({a.Lines[1].dlId}, QStringLiteral("A1"));
        RInv second = NewInvoice({a.Lines[0].dlId, a.Lines[1].dlId}, QStringLiteral("B2"));
        QString error;
        QVERIFY(Outcome(TbuInvBill2::Save(first), error));
        // The refusal names the row of the second invoice and the invoice that took it. The counts
        // show the second left neither a header nor a line.
        QVERIFY(!Outcome(TbuInvBill2::Save(second), error));
        QCOMPARE(error, QStringLiteral("明细第 2 行的收货记录已经开在发票%1上.").arg(first.Code));
        QCOMPARE(F::Count("select count(*) from buinvfrm"), 1);
        QCOMPARE(F::Count("select count(*) from buinvfrmdl"), 1);

        RBuy changed = a;
        changed.Lines.removeFirst();
        // The arrival's first line is on no invoice, so the arrival may drop it.
        QVERIFY(Outcome(TBuyBill2::Save(changed), error));
        RInv third = NewInvoice({}, QStringLiteral("C3"));
        // Added without an amount, since the arrival line no longer exists to read it from.
        third.Lines << Line(a.Lines[0].dlId);
        QVERIFY(!Outcome(TbuInvBill2::Save(third), error));
        QCOMPARE(error, QStringLiteral("明细第 1 行的收货记录已经被删除."));
    }

    void onlyTheAuthorChangesAnInvoice()
    {
        const RBuy a = F::SaveArrival(1, {{1, 10}});
        RInv inv = NewInvoice({a.Lines[0].dlId});
        QString error;
        QVERIFY(Outcome(TbuInvBill2::Save(inv), error));
        // clerk has no rights and is not the author, so the change is refused; sa as the author
        // then saves it.
        F::LoginAs(QStringLiteral("clerk"));
        inv.Note = QStringLiteral("改");
        QVERIFY(!Outcome(TbuInvBill2::Save(inv), error));
        QCOMPARE(error, QStringLiteral("操作员clerk不是单据的编制人sa,不允许修改."));
        F::LoginAs(QStringLiteral("sa"));
        QVERIFY(Outcome(TbuInvBill2::Save(inv), error));

        TbuInvSet list;
        // 0088 finds the invoice numbered 00881234, so the number criterion matches part of a
        // number. False keeps the list to invoices not audited.
        list.Where()->InvNoFld->SetValue(QStringLiteral("0088"));
        list.Where()->CheckStatusFld->SetValue(false);
        list.Query();
        QCOMPARE(list.DataSet()->RecordCount(), 1);
        QCOMPARE(list.DataSet()->FieldByName(QStringLiteral("Note"))->AsString(),
                 QStringLiteral("改"));
    }

private:
    // Rebuilt in init and dropped in cleanup, so every test sees a new database.
    std::unique_ptr<TPayablesFixture> m_fixture;
};

// Handed to main through TestObjects.h.
QObject *NewInvoiceTest()
{
    return new TstInvoice;
}

#include "tst_invoice.moc"
