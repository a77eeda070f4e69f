/*
 * Tests supplier payments that settle arrivals. It covers saving and loading a payment with its
 * totals, replacing its lines on a later save, and the open amounts the arrival picker shows. It
 * checks refusals of a settlement beyond an arrival, of an arrival change below what is settled,
 * and of deleted or paid arrivals. It also covers the author and audit rules, the table
 * declarations against the schema, and the running totals of the line set. Settle builds one
 * payment line against an arrival, NewPayment adds the seeded bank and handler, and Saved aborts
 * the run when a save fails. Each test gets a new fixture in init, so line ids and payment numbers
 * start again at 1.
 */
#include "payables/PayablesFixture.h"
#include "payables/TestObjects.h"
#include "support/Outcome.h"

#include "config/Operator.h"
#include "data/Rights.h"
#include "data/Schema.h"
#include "payables/PayablesTables.h"
#include "payables/PaymentSet.h"
#include "payables/PaymentdlSet.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyGathering.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
using F = TPayablesFixture;

// A discount left empty stays null on the line, and the loaded line reports it as null rather than
// 0.
RPaymentdl Settle(const RBuy &arrival, const QVariant &pay, const QVariant &discount = {})
{
    RPaymentdl l;
    l.BuyId = arrival.Id;
    l.BuyCode = arrival.Code;
    l.dlPayFund = pay;
    l.dlDisFund = discount;
    return l;
}

// Sign 1 pays the supplier; -1 is money coming back, which the open amounts add back to an
// arrival.
RPayment NewPayment(int supplierId, const RPaymentdls &lines, int sign = 1)
{
    RPayment p = TPaymentSet::NewBill();
    p.SupplierId = supplierId;
    p.BankId = 1;
    p.HandmanId = 1;
    p.Sign = sign;
    p.Lines = lines;
    return p;
}

// Takes the payment by value and returns it with the id and code the save filled in.
RPayment Saved(RPayment p)
{
    const TResult saved = TPaymentSet::Save(p);
    if (!saved)
        qFatal("payment not saved: %s", qPrintable(saved.Text));
    return p;
}

// The open amounts of one supplier's arrivals as the picker computes them, by code.
QMap<QString, double> OpenAmounts(int supplierId, bool openOnly)
{
    // The picker's query gives one row per arrival of the supplier with its balance. openOnly
    // keeps only arrivals still open, and the test below shows settled ones dropping out.
    TBuyGathering g;
    g.Where()->SupplierIdFld->SetValue(supplierId);
    g.Query();
    g.ShowOpenOnly(openOnly);
    QMap<QString, double> open;
    TDataSet *d = g.DataSet();
    // Codes are the map keys, so the result comes back sorted by code.
    for (d->First(); !d->Eof(); d->Next())
        open.insert(g.CodeFld->AsString(), g.BalanceFundFld->AsFloat());
    return open;
}
} // namespace

class TstPayment : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<TPayablesFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void saveAndLoadKeepsAmountsAndLines()
    {
        // Arrival a is 2 × 100 + 1 × 50 = 250. The return b counts as -80.
        const RBuy a = F::SaveArrival(1, {{2, 100}, {1, 50}});     // 250
        const RBuy b = F::SaveArrival(1, {{1, 80}}, 2);             // return: -80
        RPayment p = NewPayment(1, {Settle(a, 230, 20), Settle(b, -80)});
        p.Prefund = 100;
        p.Note = QStringLiteral("三月货款");
        QString error;
        QVERIFY2(Outcome(TPaymentSet::Save(p), error), qPrintable(error));
        const QString yymm = TheDatabase().ServerNow().toString(QStringLiteral("yyMM"));
        QCOMPARE(p.Code, QStringLiteral("FK") + yymm + QStringLiteral("0001"));
        // In the new database the lines are numbered 1 and 2, in the order held.
        QCOMPARE(p.Lines[0].dlId, 1);
        QCOMPARE(p.Lines[1].dlId, 2);

        RPayment loaded;
        QVERIFY(TPaymentSet::Load(p.Id, loaded));
        // Paid is 230 - 80 = 150, and 150 plus the 100 prefund makes the 250 total checked below.
        // The 20 discount goes to DisFund only.
        QCOMPARE(loaded.PayFund.toDouble(), 150.0);
        QCOMPARE(loaded.DisFund.toDouble(), 20.0);
        // 合计 leaves out the discount and counts the empty other amount as 0.
        QCOMPARE(loaded.TotalFund.toDouble(), 250.0);
        QVERIFY(loaded.OtherFund.isNull());
        QCOMPARE(loaded.SupplierName, QStringLiteral("东方五金"));
        QCOMPARE(loaded.BankName, QStringLiteral("基本户"));
        QCOMPARE(loaded.HandmanName, QStringLiteral("王采购"));
        QCOMPARE(loaded.Note, QStringLiteral("三月货款"));
        QCOMPARE(loaded.Lines.size(), 2);
        QCOMPARE(loaded.Lines[0].BuyCode, a.Code);
        QCOMPARE(loaded.Lines[0].Buyman, QStringLiteral("王采购"));
        // ShldFund is each arrival's own amount, negative for the return.
        QCOMPARE(loaded.Lines[0].ShldFund.toDouble(), 250.0);
        QCOMPARE(loaded.Lines[1].ShldFund.toDouble(), -80.0);
        QVERIFY(loaded.Lines[1].dlDisFund.isNull());
        QCOMPARE(loaded.Lines[0].BuyDate.toDate(), a.BizDate.toDate());

        // The finder's list computes the same total.
        TPaymentSet list;
        // No criteria are set, so the list holds the one payment.
        list.Query();
        QCOMPARE(list.DataSet()->RecordCount(), 1);
        QCOMPARE(list.DataSet()->FieldByName(QStringLiteral("TotalFund"))->AsFloat(), 250.0);
    }

    void savingKeepsTheLinesStillHeld()
    {
        const RBuy a = F::SaveArrival(1, {{1, 100}});
        const RBuy b = F::SaveArrival(1, {{1, 100}});
        const RBuy c = F::SaveArrival(1, {{1, 100}});
        RPayment p = Saved(NewPayment(1, {Settle(a, 10), Settle(b, 20), Settle(c, 30)}));
        p.Lines.removeAt(1);
        QString error;
        QVERIFY2(Outcome(TPaymentSet::Save(p), error), qPrintable(error));
        QCOMPARE(F::Count("select count(*) from paymentdl"), 2);
        QCOMPARE(F::Count("select count(*) from paymentdl where dlId in (1, 3)"), 2);
        QCOMPARE(F::Scalar("select PayFund from payment").toDouble(), 40.0);

        // An empty line list is saved too: every line row goes and both sums read 0.
        p.Lines.clear();
        QVERIFY(Outcome(TPaymentSet::Save(p), error));
        QCOMPARE(F::Count("select count(*) from paymentdl"), 0);
        QCOMPARE(F::Scalar("select PayFund from payment").toDouble(), 0.0);
        QCOMPARE(F::Scalar("select DisFund from payment").toDouble(), 0.0);
    }

    void openAmountsFollowPaymentsAndSigns()
    {
        const RBuy full = F::SaveArrival(1, {{2, 100}});            // 200
        const RBuy part = F::SaveArrival(1, {{1, 300}});            // 300
        const RBuy back = F::SaveArrival(1, {{1, 40}}, 2);          // -40
        const RBuy other = F::SaveArrival(2, {{1, 10}});
        // full is closed by 190 paid plus a 10 discount against its 200. part has 120 paid against
        // 300.
        Saved(NewPayment(1, {Settle(full, 190, 10), Settle(part, 120)}));
        // A payment 减少 (money back) reopens what it names.
        Saved(NewPayment(1, {Settle(part, 20)}, -1));
        // The return's -40 is settled by -15, leaving -25.
        Saved(NewPayment(1, {Settle(back, -15)}));

        const QMap<QString, double> all = OpenAmounts(1, false);
        QCOMPARE(all.size(), 3);
        // Here the settled arrival is listed with 0. The arrival of supplier 2 never appears.
        QCOMPARE(all.value(full.Code), 0.0);
        QCOMPARE(all.value(part.Code), 200.0);      // 300 - 120 + 20
        QCOMPARE(all.value(back.Code), -25.0);
        QVERIFY(!all.contains(other.Code));

        // Settled by payment and discount together: out of the picker's list.
        const QMap<QString, double> open = OpenAmounts(1, true);
        // full leaves the open list, while the return stays with its negative balance.
        QCOMPARE(open.keys(), (QList<QString>{part.Code, back.Code}));
    }

    void settlingBeyondAnArrivalIsRefused_data()
    {
        // Each row gives the arrival type, an amount settled before, this payment's pay, discount
        // and sign, and whether the save should pass. With the arrival at 100, 95 + 5 fits exactly
        // but 95.01 + 5 = 100.01 does not. After 60 earlier, 40 fits but 40.01 does not. A -1
        // payment of 150 after the full 100 saves, since money back only lowers what is settled. A
        // return of -100 takes -100 but not -100.5.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("earlier");    // settled by a payment saved before
        QTest::addColumn<double>("pay");
        QTest::addColumn<double>("discount");
        QTest::addColumn<int>("sign");
        QTest::addColumn<bool>("saved");
        // The arrival is 100 (type 1) or -100 (type 2, a return).
        QTest::newRow("exactly its amount") << 1 << 0.0 << 95.0 << 5.0 << 1 << true;
        QTest::newRow("one cent beyond") << 1 << 0.0 << 95.01 << 5.0 << 1 << false;
        QTest::newRow("beyond with what another saved") << 1 << 60.0 << 40.01 << 0.0 << 1
                                                        << false;
        QTest::newRow("the rest after another") << 1 << 60.0 << 40.0 << 0.0 << 1 << true;
        QTest::newRow("money back never over-settles") << 1 << 100.0 << 150.0 << 0.0 << -1
                                                       << true;
        QTest::newRow("return settled exactly") << 2 << 0.0 << -100.0 << 0.0 << 1 << true;
        QTest::newRow("return settled beyond") << 2 << 0.0 << -100.5 << 0.0 << 1 << false;
    }
    void settlingBeyondAnArrivalIsRefused()
    {
        QFETCH(int, type);
        QFETCH(double, earlier);
        QFETCH(double, pay);
        QFETCH(double, discount);
        QFETCH(int, sign);
        QFETCH(bool, saved);
        const RBuy a = F::SaveArrival(1, {{1, 100}}, type);
        // Zero means no earlier payment, so the payment count checked at the end is 1 or 0.
        if (earlier != 0)
            Saved(NewPayment(1, {Settle(a, earlier)}));
        const int before = F::Count("select count(*) from paymentdl");
        // A zero discount is passed as null, so the line without a discount is what gets checked.
        RPayment p = NewPayment(1, {Settle(a, pay, discount == 0 ? QVariant() : discount)}, sign);
        QString error;
        QCOMPARE(Outcome(TPaymentSet::Save(p), error), saved);
        if (saved) {
            QCOMPARE(F::Count("select count(*) from paymentdl"), before + 1);
            return;
        }
        QVERIFY2(error.startsWith(QStringLiteral("收货单%1金额").arg(a.Code)), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral(",不能保存.")), qPrintable(error));
        // Rolled back whole: neither header nor line stays.
        QCOMPARE(p.Id, 0);
        QCOMPARE(F::Count("select count(*) from paymentdl"), before);
        // Only the earlier payment, if there was one, remains in the table.
        QCOMPARE(F::Count("select count(*) from payment"), earlier != 0 ? 1 : 0);
    }

    void loweringAPaidArrivalIsRefused_data()
    {
        // Two payments settle the 100 arrival, each paying half of pay, with the second adding the
        // discount. The arrival's one line is then repriced. For type 1, 60 + 20 = 80 is settled,
        // so 79.99 is refused while 80 and 150 save. Emptied lines are refused against 60 settled.
        // Money back (sign -1) settles nothing, so lowering to 10 saves. For the return, -80
        // settled refuses 50 and allows 120.
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("pay");
        QTest::addColumn<double>("discount");
        QTest::addColumn<int>("sign");
        QTest::addColumn<QVariant>("price");     // the arrival's one line, 1 × price
        QTest::addColumn<bool>("saved");
        // The arrival is 100 (type 1) or -100 (type 2, a return); two payments settle it.
        QTest::newRow("lowered below the settled") << 1 << 60.0 << 20.0 << 1 << QVariant(79.99)
                                                   << false;
        QTest::newRow("lowered to the settled") << 1 << 60.0 << 20.0 << 1 << QVariant(80.0)
                                                << true;
        QTest::newRow("raised") << 1 << 60.0 << 20.0 << 1 << QVariant(150.0) << true;
        QTest::newRow("lines emptied") << 1 << 60.0 << 0.0 << 1 << QVariant() << false;
        QTest::newRow("money back only") << 1 << 30.0 << 0.0 << -1 << QVariant(10.0) << true;
        QTest::newRow("return lowered below the settled") << 2 << -80.0 << 0.0 << 1
                                                          << QVariant(50.0) << false;
        QTest::newRow("return raised") << 2 << -80.0 << 0.0 << 1 << QVariant(120.0) << true;
    }
    void loweringAPaidArrivalIsRefused()
    {
        QFETCH(int, type);
        QFETCH(double, pay);
        QFETCH(double, discount);
        QFETCH(int, sign);
        QFETCH(QVariant, price);
        QFETCH(bool, saved);
        RBuy a = F::SaveArrival(1, {{1, 100}}, type);
        const RPayment first = Saved(NewPayment(1, {Settle(a, pay / 2)}, sign));
        const RPayment second = Saved(NewPayment(
            1, {Settle(a, pay / 2, discount == 0 ? QVariant() : discount)}, sign));
        // Reloads the arrival, so the save starts from its stored state and line ids.
        QVERIFY(TBuyBill2::Load(a.Id, a));
        // With a null price, the line list is cleared instead of repriced.
        if (price.isNull())
            a.Lines.clear();
        else
            a.Lines[0].Price = price;
        QString error;
        QCOMPARE(Outcome(TBuyBill2::Save(a), error), saved);
        const double stored = F::Scalar(QStringLiteral("select TotalFund from buy where Id=%1")
                                            .arg(a.Id)).toDouble();
        if (saved) {
            // The stored total equals the price for returns too, so buy.TotalFund is kept
            // unsigned.
            QCOMPARE(stored, price.toDouble());
            return;
        }
        // The message names both payments, first then second.
        QVERIFY2(error.startsWith(QStringLiteral("付款单%1、%2已经结算本单")
                                      .arg(first.Code, second.Code)), qPrintable(error));
        QVERIFY2(error.endsWith(QStringLiteral(",不能保存,除非先修改相应的付款记录.")),
                 qPrintable(error));
        // Rolled back whole: the total and the line as they were.
        QCOMPARE(stored, 100.0);
        QCOMPARE(F::Count(QStringLiteral("select count(*) from buydl where MastId=%1")
                              .arg(a.Id)), 1);
    }

    void anArrivalDeletedMeanwhileIsNotSettled()
    {
        const RBuy a = F::SaveArrival(1, {{1, 100}});
        RPayment p = NewPayment(1, {Settle(a, 50)});
        // Another workstation deleted the arrival after the picker listed it.
        QString error;
        // The arrival is deleted after the payment line was built from it, as another workstation
        // would do.
        QVERIFY(Outcome(TBuyBill2::Delete(a), error));
        QVERIFY(!Outcome(TPaymentSet::Save(p), error));
        QCOMPARE(error, QStringLiteral("收货单%1已经被删除,不能结算.").arg(a.Code));
        // The refusal leaves no payment header behind.
        QCOMPARE(F::Count("select count(*) from payment"), 0);
    }

    void aPaidArrivalIsNotDeleted()
    {
        const RBuy a = F::SaveArrival(1, {{1, 100}});
        const RPayment p = Saved(NewPayment(1, {Settle(a, 30)}));
        QString error;
        // CheckDelete gives the refusal without deleting anything. Delete is refused too, and the
        // line stays.
        QVERIFY(!Outcome(TBuyBill2::CheckDelete(a), error));
        QCOMPARE(error, QStringLiteral("付款单%1已经结算本单,不允许删除,除非先删除相应的付款记录."
                                       "\r\n").arg(p.Code));
        QVERIFY(!Outcome(TBuyBill2::Delete(a), error));
        QCOMPARE(F::Count("select count(*) from buydl"), 1);

        // Once the payment is gone, the arrival can be deleted.
        QVERIFY(Outcome(TPaymentSet::Delete(p), error));
        QVERIFY2(Outcome(TBuyBill2::Delete(a), error), qPrintable(error));
    }

    void changesFollowAuthorAndAudit()
    {
        const RBuy a = F::SaveArrival(1, {{1, 100}});
        RPayment p = Saved(NewPayment(1, {Settle(a, 30)}));
        QString error;
        // Any operator may change a payment that is not audited; only the author deletes.
        F::LoginAs(QStringLiteral("clerk"), QStringLiteral(",%1,").arg(Rights::PaymentAudit));
        // Rights are a comma-wrapped list, and clerk holds only the payment audit right. The save
        // still passes, since the payment is not audited.
        p.Note = QStringLiteral("改");
        QVERIFY2(Outcome(TPaymentSet::Save(p), error), qPrintable(error));
        QVERIFY(!Outcome(TPaymentSet::Delete(p), error));
        QCOMPARE(error, QStringLiteral("操作员clerk不是单据的编制人sa,不允许删除."));

        // Check works as a toggle: this first call audits, recording clerk and the time on p.
        QVERIFY(Outcome(TPaymentSet::Check(p), error));
        QCOMPARE(p.Checkman, QStringLiteral("clerk"));
        QVERIFY(!p.CheckTime.isNull());
        // A copy taken after the audit is refused on save, and the message names the auditor.
        RPayment stale = p;
        QVERIFY(!Outcome(TPaymentSet::Save(stale), error));
        QVERIFY2(error.startsWith(QStringLiteral("单据已经被用户clerk在")), qPrintable(error));

        // Only the auditor takes the audit back; afterwards it counts as not audited.
        F::LoginAs(QStringLiteral("sa"));
        // sa is the author but not the auditor, so sa cannot take the audit back.
        QVERIFY(!Outcome(TPaymentSet::Check(p), error));
        QCOMPARE(error, QStringLiteral("不能反审核该单据,因为您不是该单据的审核人."));
        F::LoginAs(QStringLiteral("clerk"), QStringLiteral(",%1,").arg(Rights::PaymentAudit));
        // The second Check by the auditor clears the audit, leaving the stored auditor empty and
        // the time null.
        QVERIFY(Outcome(TPaymentSet::Check(p), error));
        QVERIFY(p.CheckTime.isNull());
        QCOMPARE(F::Scalar("select Checkman from payment").toString(), QString());
        QVERIFY(F::Scalar("select CheckTime from payment").isNull());
    }

    void declarationsAgreeWithTheSchema()
    {
        // Registers the payables table declarations before the registry is read.
        DeclarePayablesTables();
        int payables = 0;
        for (const TTableDecl *decl : TTableDecl::Registry()) {
            // Only tables whose names begin with payment or buinv are checked.
            if (!decl->Table().startsWith(QLatin1String("payment"))
                && !decl->Table().startsWith(QLatin1String("buinv")))
                continue;
            ++payables;
            const QStringList problems = decl->SchemaProblems(TSchema::Standard());
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        }
        // At least two tables must match, so a filter that matches nothing cannot pass unnoticed.
        QVERIFY(payables >= 2);
    }

    void lineSetKeepsRunningTotals()
    {
        TPaymentdlSet lines;
        // Counts the total-changed signal.
        QSignalSpy changed(&lines, &TPaymentdlSet::OnTotalfundChanged);
        RPaymentdls held;
        for (double pay : {300.0, 100.0, 50.5}) {
            RPaymentdl l;
            l.BuyCode = QStringLiteral("AR%1").arg(pay);
            l.dlPayFund = pay;
            l.dlDisFund = pay == 300.0 ? QVariant(20.0) : QVariant();
            held << l;
        }
        // 300 + 100 + 50.5 = 450.5 is paid, with 20 discount from the first line, and the whole
        // fill emits the signal once.
        lines.SetAsDatas(held);
        QCOMPARE(changed.count(), 1);           // once for the whole fill
        QCOMPARE(lines.Totalfund(), 450.5);
        QCOMPARE(lines.Disfund(), 20.0);
        TDataSet *d = lines.DataSet();
        d->First();
        // Deleting the 300 line takes its 20 discount with it, so 150.5 and 0 remain.
        d->Delete();
        QCOMPARE(lines.Totalfund(), 150.5);
        QCOMPARE(lines.Disfund(), 0.0);
        d->Edit();
        // The row edited here is the 100 line, as the total shows: 150.5 - 100 + 60 = 110.5.
        lines.dlPayFundFld->SetValue(60);
        d->Post();
        QCOMPARE(lines.Totalfund(), 110.5);
        QCOMPARE(lines.AsDatas().size(), 2);
    }

private:
    // Built in init and dropped in cleanup, so every test sees a new database.
    std::unique_ptr<TPayablesFixture> m_fixture;
};

// Handed to main through TestObjects.h.
QObject *NewPaymentTest()
{
    return new TstPayment;
}

#include "tst_payment.moc"
