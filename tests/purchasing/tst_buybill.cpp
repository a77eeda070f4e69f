/*
 * Exercises the arrival bill store end to end on a full test database. It covers numbering and
 * keys on save, derived line amounts, line deletion, the audit cycle, conflicts made through a
 * second connection, delete rules, navigation and copying. init seeds a supplier, a department and
 * an employee with Id 1, plus wares 1 to 3, so saved bills resolve their names on load. Results of
 * Save, Check and Delete go through Outcome, which fills the error text on failure.
 */
#include "purchasing/TestObjects.h"
#include "support/Outcome.h"
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/RecordSet.h"
#include "data/Utils.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyTypeSet.h"
#include "purchasing/BuydlSet.h"

#include <QtTest>

namespace {
// The error text Save returns when a stored line it expects to update is not there, as with a
// made-up dlId or a line deleted through another connection.
const QString InsertFailed = QStringLiteral("主表insert未返回正确标识,原因未知.");

// Rights are a comma-delimited list; the default leaves the operator with none.
void LoginAs(const QString &login, const QString &rights = QString())
{
    TheOperator().Clear();
    TheOperator().LoginId = login;
    TheOperator().Rights = rights;
}

// Returns the first column of the first row, or a null QVariant when the query yields no row; db
// lets reads go through a second connection.
QVariant Scalar(const QString &sql, TDatabase &db = TheDatabase())
{
    TRecordSet set(db);
    set.OpenSQL(sql);
    return set.DataSet()->IsEmpty() ? QVariant() : set.DataSet()->Field(0)->Value();
}

// An empty result gives a null QVariant, which toInt turns into 0.
int Count(const QString &sql)
{
    return Scalar(sql).toInt();
}

RBuydl Line(int wareId, const QVariant &qty, const QVariant &price)
{
    RBuydl l;
    l.WareId = wareId;
    l.Qty = qty;
    l.Price = price;
    return l;
}

// Line amounts: 2×10=20, 3×0.125=0.375 rounded to 0.38, and 1×7.5=7.5, for a total of 27.88.
RBuy ThreeLineBill()
{
    RBuy bill = TBuyBill2::NewBill();
    bill.SupplierId = 1;
    bill.DeptId = 1;
    bill.BuymanId = 1;
    bill.Note = QStringLiteral("首批");
    bill.Lines << Line(1, 2, 10) << Line(2, 3, 0.125) << Line(3, 1, 7.5);
    return bill;
}

// qFatal stops the whole run, because a helper that returns a value cannot use QVERIFY.
RBuy SavedBill()
{
    RBuy bill = ThreeLineBill();
    QString error;
    if (!Outcome(TBuyBill2::Save(bill), error))
        qFatal("save failed: %s", qPrintable(error));
    return bill;
}
} // namespace

class TstBuyBill : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_db->CreateFull();
        LoginAs(QStringLiteral("sa"));
        TDatabase &db = TheDatabase();
        // The supplier, department, buyer and wares match the ids that ThreeLineBill and Line use,
        // so Load can fill in their names.
        db.ExecSQL("insert into supplier(Id, Name) values(1, '东方五金')");
        db.ExecSQL("insert into departments(Id, Name) values(1, '采购部')");
        db.ExecSQL("insert into employee(Id, Name) values(1, '王采购')");
        for (int i = 1; i <= 3; ++i)
            db.ExecSQL(QStringLiteral("insert into ware(Id, Code, Name, Unit) "
                                      "values(%1, 'W00%1', '货品%1', '个')").arg(i));
    }
    void cleanup()
    {
        m_db.reset();
        LoginAs(QString());
    }

    void newBillGetsCodeAndKeys()
    {
        RBuy bill = ThreeLineBill();
        QString error;
        QVERIFY2(Outcome(TBuyBill2::Save(bill), error), qPrintable(error));
        const QString yymm = TheDatabase().ServerNow().toString(QStringLiteral("yyMM"));
        // Codes are AR, then the server's yyMM, then a four-digit sequence within that month: the
        // first bill gets 0001 and the second 0002.
        QCOMPARE(bill.Code, QStringLiteral("AR") + yymm + QStringLiteral("0001"));
        QCOMPARE(bill.Id, 1);
        QVERIFY(!bill.BillTime.isNull());
        QCOMPARE(bill.Billman, QStringLiteral("sa"));
        QCOMPARE(bill.Lines[0].dlId, 1);
        QCOMPARE(bill.Lines[1].dlId, 2);
        QCOMPARE(bill.Lines[2].dlId, 3);
        QCOMPARE(bill.TotalFund.toDouble(), 27.88);     // 20 + 0.38 + 7.5

        RBuy second = ThreeLineBill();
        QVERIFY(Outcome(TBuyBill2::Save(second), error));
        QCOMPARE(second.Code, QStringLiteral("AR") + yymm + QStringLiteral("0002"));
        // Line ids continue across bills, so the second bill's first line is 4.
        QCOMPARE(second.Lines[0].dlId, 4);

        // Load fills in the joined names, the default type's name and each line's derived amount;
        // an unknown id returns false.
        RBuy loaded;
        QVERIFY(TBuyBill2::Load(bill.Id, loaded));
        QCOMPARE(loaded.Code, bill.Code);
        QCOMPARE(loaded.SupplierName, QStringLiteral("东方五金"));
        QCOMPARE(loaded.DeptName, QStringLiteral("采购部"));
        QCOMPARE(loaded.BuymanName, QStringLiteral("王采购"));
        QCOMPARE(loaded.TypeName, QStringLiteral("采购收货"));
        QCOMPARE(loaded.Note, QStringLiteral("首批"));
        QCOMPARE(loaded.Lines.size(), 3);
        QCOMPARE(loaded.Lines[1].WareS[1], QStringLiteral("货品2"));
        QCOMPARE(loaded.Lines[1].Fund.toDouble(), 0.38);
        QVERIFY(loaded.Lines[1].OrdlId.isNull());
        QVERIFY(!TBuyBill2::Load(99, loaded));
    }

    // The columns give the input quantity, price and tax rate, followed by the expected amount,
    // net price and net amount; a null means empty.
    void lineDerivation_data()
    {
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<int>("tax");
        QTest::addColumn<QVariant>("fund");
        QTest::addColumn<QVariant>("purePrice");
        QTest::addColumn<QVariant>("pureFund");
        const QVariant null;
        // Amounts round to two places with halves away from zero: 3×0.125=0.375 gives 0.38, and
        // -0.375 gives -0.38.
        QTest::newRow("half rounds up") << QVariant(3) << QVariant(0.125) << 0
                                        << QVariant(0.38) << QVariant(0.125) << QVariant(0.38);
        QTest::newRow("negative half away") << QVariant(-3) << QVariant(0.125) << 0
                                            << QVariant(-0.38) << QVariant(0.125)
                                            << QVariant(-0.38);
        // 1×1.005 must give 1.01, even though 1.005 has no exact binary form and plain rounding of
        // the double would give 1.00.
        QTest::newRow("1.005 stays a half") << QVariant(1) << QVariant(1.005) << 0
                                            << QVariant(1.01) << QVariant(1.005)
                                            << QVariant(1.01);
        // A zero price makes the amounts null rather than zero, while the net price stays 0.
        QTest::newRow("price 0: amount null") << QVariant(2) << QVariant(0) << 0 << null
                                              << QVariant(0) << null;
        // Without a quantity the amounts are null, and the net price still follows the price.
        QTest::newRow("empty quantity") << null << QVariant(4) << 0 << null << QVariant(4)
                                        << null;
        // Inputs are rounded to eight places: price 2.000000004 becomes 2.0 and quantity
        // 1.12345679, and the amount 2.24691358 rounds to 2.25.
        QTest::newRow("eight decimals") << QVariant(1.123456789) << QVariant(2.000000004) << 0
                                        << QVariant(2.25) << QVariant(2.0) << QVariant(2.25);
        // The price includes tax: 117/1.17 gives a net price of 100, so the amount is 2×117=234
        // and the net amount 2×100=200.
        QTest::newRow("tax 17") << QVariant(2) << QVariant(117) << 17 << QVariant(234)
                                << QVariant(100) << QVariant(200);
    }
    void lineDerivation()
    {
        QFETCH(QVariant, qty);
        QFETCH(QVariant, price);
        QFETCH(int, tax);
        QFETCH(QVariant, fund);
        QFETCH(QVariant, purePrice);
        QFETCH(QVariant, pureFund);
        TBuydlSet set;
        RBuydl l = Line(1, qty, price);
        l.Tax = tax;
        set.SetAsDatas({l});
        const RBuydl got = set.AsDatas().value(0);
        // Two values are equal when both are null, or both are set and close. Adding 1.0 keeps
        // qFuzzyCompare usable for values at or near zero, where it would otherwise fail.
        auto same = [](const QVariant &a, const QVariant &b) {
            return a.isNull() == b.isNull() && (a.isNull() || qFuzzyCompare(
                1.0 + a.toDouble(), 1.0 + b.toDouble()));
        };
        QVERIFY2(same(got.Fund, fund), qPrintable(got.Fund.toString()));
        QVERIFY2(same(got.PurePrice, purePrice), qPrintable(got.PurePrice.toString()));
        QVERIFY2(same(got.PureFund, pureFund), qPrintable(got.PureFund.toString()));
        if (!qty.isNull())
            QCOMPARE(got.Qty.toDouble(), RoundTo8(qty.toDouble()));
    }

    void taxRateRewritesEveryLine()
    {
        TBuydlSet set;
        set.SetAsDatas({Line(1, 2, 117), Line(2, 1, 11.7)});
        set.DataSet()->Last();
        // SetTaxRate writes the rate on every line and recomputes the net values, leaving the
        // cursor where it was, on row 2.
        set.SetTaxRate(17);
        QCOMPARE(set.DataSet()->RecNo(), 2);
        const RBuydls lines = set.AsDatas();
        QCOMPARE(lines[0].Tax.toInt(), 17);
        // The net price is 117/1.17=100 per unit, 200 for two; the second line is 11.7/1.17=10.
        QCOMPARE(lines[0].PurePrice.toDouble(), 100.0);
        QCOMPARE(lines[0].PureFund.toDouble(), 200.0);
        QCOMPARE(lines[1].PurePrice.toDouble(), 10.0);
        // Editing one row recomputes it on post.
        set.DataSet()->First();
        set.DataSet()->Edit();
        set.QtyFld->SetValue(3);
        set.DataSet()->Post();
        // Quantity 3 at 117 gives 351, and 3×100 net gives 300.
        QCOMPARE(set.FundFld->AsFloat(), 351.0);
        QCOMPARE(set.PureFundFld->AsFloat(), 300.0);
    }

    void zeroAmountStoredAsNull()
    {
        RBuy bill = ThreeLineBill();
        // A zero price must reach the table as a null Fund, while the bill total still sums the
        // other lines: 0.38+7.5=7.88.
        bill.Lines[0].Price = 0;
        QString error;
        QVERIFY(Outcome(TBuyBill2::Save(bill), error));
        QVERIFY(Scalar(QStringLiteral("select Fund from buydl where dlId=%1")
                           .arg(bill.Lines[0].dlId)).isNull());
        QCOMPARE(Scalar(QStringLiteral("select Fund from buydl where dlId=%1")
                            .arg(bill.Lines[1].dlId)).toDouble(), 0.38);
        QCOMPARE(Scalar(QStringLiteral("select TotalFund from buy")).toDouble(), 7.88);
    }

    void removedLinesAreDeleted()
    {
        RBuy bill = SavedBill();
        const int kept0 = bill.Lines[0].dlId;
        const int kept2 = bill.Lines[2].dlId;
        // The middle line is dropped and a new one appended. Saved lines keep their ids, the
        // dropped line is deleted, and the new line gets 4 rather than the freed 2.
        bill.Lines.removeAt(1);
        bill.Lines << Line(2, 1, 1);
        QString error;
        QVERIFY2(Outcome(TBuyBill2::Save(bill), error), qPrintable(error));
        RBuy loaded;
        QVERIFY(TBuyBill2::Load(bill.Id, loaded));
        QCOMPARE(loaded.Lines.size(), 3);
        QCOMPARE(loaded.Lines[0].dlId, kept0);
        QCOMPARE(loaded.Lines[1].dlId, kept2);
        QCOMPARE(loaded.Lines[2].dlId, 4);
        // Saving with no lines deletes every stored line and sets the total to 0.
        loaded.Lines.clear();
        QVERIFY(Outcome(TBuyBill2::Save(loaded), error));
        QCOMPARE(Count(QStringLiteral("select count(*) from buydl")), 0);
        QCOMPARE(Scalar(QStringLiteral("select TotalFund from buy")).toDouble(), 0.0);
    }

    void auditCycle()
    {
        TScriptedMessageScope messages;
        RBuy bill = SavedBill();
        // Check toggles the audit; on an unaudited bill it records this operator and the time.
        LoginAs(QStringLiteral("zhang"), QStringLiteral(",1017,"));
        QVERIFY(TBuyBill2::Check(bill));
        QCOMPARE(bill.Checkman, QStringLiteral("zhang"));
        QVERIFY(bill.Audited());
        const QString when = DateTimeText(bill.CheckTime.toDateTime());

        // Changes and deletion are refused, naming the auditor and the time.
        QString error;
        RBuy changed = bill;
        changed.Note = QStringLiteral("改");
        // While the bill is audited, a change by the auditor is refused, and so is a delete by the
        // creator; the stored lines and note stay as they were.
        QVERIFY(!Outcome(TBuyBill2::Save(changed), error));
        QCOMPARE(error, QStringLiteral("单据已经被用户zhang在%1时审核.").arg(when));
        LoginAs(QStringLiteral("sa"));
        QVERIFY(!Outcome(TBuyBill2::Delete(bill), error));
        QCOMPARE(error, QStringLiteral("单据已经被其他用户zhang审核,不允许删除."));
        QCOMPARE(Count(QStringLiteral("select count(*) from buydl")), 3);
        QCOMPARE(Scalar(QStringLiteral("select Note from buy")).toString(),
                 QStringLiteral("首批"));

        // Only the auditor un-audits.
        QVERIFY(!Outcome(TBuyBill2::Check(bill), error));
        // sa is not the auditor, so Check on the audited bill is refused.
        QCOMPARE(error, QStringLiteral("不能反审核该单据,因为您不是该单据的审核人."));
        LoginAs(QStringLiteral("zhang"), QStringLiteral(",1017,"));
        // The auditor's second Check clears Checkman and CheckTime in both the record and the
        // table, after which the change refused earlier saves.
        QVERIFY(TBuyBill2::Check(bill));
        QVERIFY(bill.Checkman.isEmpty());
        QVERIFY(!bill.Audited());
        QCOMPARE(Scalar(QStringLiteral("select Checkman from buy")).toString(), QString());
        QVERIFY(Scalar(QStringLiteral("select CheckTime from buy")).isNull());
        QVERIFY(Outcome(TBuyBill2::Save(changed), error));

        // Without the right nothing happens after the refusal.
        LoginAs(QStringLiteral("li"));
        QVERIFY_THROWS_EXCEPTION(EAbort, TBuyBill2::Check(bill));
        QVERIFY(Scalar(QStringLiteral("select CheckTime from buy")).isNull());
    }

    void staleAuditDoesNotOverwrite()
    {
        TScriptedMessageScope messages;
        RBuy bill = SavedBill();
        // stale keeps the bill as it was before the audit.
        RBuy stale = bill;
        LoginAs(QStringLiteral("zhang"), QStringLiteral(",1017,"));
        QVERIFY(TBuyBill2::Check(bill));
        LoginAs(QStringLiteral("sa"));
        QString error;
        // Checking the stale copy fails with no error text and no message, and the stored auditor
        // stays zhang.
        QVERIFY(!Outcome(TBuyBill2::Check(stale), error));
        QCOMPARE(error, QString());                   // the window says it in its kind's words
        QCOMPARE(messages->Messages.size(), 0);
        QCOMPARE(Scalar(QStringLiteral("select Checkman from buy")).toString(),
                 QStringLiteral("zhang"));
    }

    void otherConnectionConflicts_data()
    {
        // Each row runs a statement through a second connection after the bill is saved, and gives
        // the message the following save must fail with.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << "delete from buy" << "单据已经被删除.";
        QTest::newRow("audited")
            << "update buy set Checkman='wang', CheckTime='2026-03-04 08:09:10'"
            << "单据已经被用户wang在2026-03-04 08:09:10时审核.";
        // Changing the stored billman makes the save refuse, naming the operator and the new
        // billman.
        QTest::newRow("author changed") << "update buy set Billman='wang'"
                                        << "操作员sa不是单据的编制人wang,不允许修改.";
        QTest::newRow("line removed") << "delete from buydl where dlId=2"
                                      << InsertFailed;
    }
    void otherConnectionConflicts()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        RBuy bill = SavedBill();
        // A separate connection to the same database makes the conflicting change outside the
        // connection that saves.
        TDatabase second;
        QString connectError;
        QVERIFY2(second.TryConnect(m_db->ConnectionString(), &connectError),
                 qPrintable(connectError));
        second.ExecSQL(statement);
        // A snapshot taken through the second connection; comparing it after the failed save shows
        // that nothing of the save was written.
        const QString before = HeaderAndLines(second);

        RBuy changed = bill;
        changed.Note = QStringLiteral("第二次");
        changed.Lines[0].Qty = 5;
        changed.Lines << Line(3, 1, 1);
        QString error;
        QVERIFY(!Outcome(TBuyBill2::Save(changed), error));
        QCOMPARE(error, message);
        QCOMPARE(HeaderAndLines(second), before);
        QVERIFY(!TheDatabase().InTransaction());
    }

    void deleteOnlyByCreator()
    {
        RBuy bill = SavedBill();
        // li has rights ",1017," but did not create the bill, so the delete is refused with both
        // names given and the lines stay.
        LoginAs(QStringLiteral("li"), QStringLiteral(",1017,"));
        QString error;
        QVERIFY(!Outcome(TBuyBill2::Delete(bill), error));
        QCOMPARE(error, QStringLiteral("操作员li不是单据的编制人sa,不允许删除."));
        QCOMPARE(Count(QStringLiteral("select count(*) from buydl")), 3);
        // Any operator may change an unaudited arrival.
        bill.Note = QStringLiteral("李改");
        QVERIFY2(Outcome(TBuyBill2::Save(bill), error), qPrintable(error));
        LoginAs(QStringLiteral("sa"));
        // The creator's delete removes the header and lines; deleting the same bill again reports
        // that it is already gone.
        QVERIFY2(Outcome(TBuyBill2::Delete(bill), error), qPrintable(error));
        QCOMPARE(Count(QStringLiteral("select count(*) from buy")), 0);
        QCOMPARE(Count(QStringLiteral("select count(*) from buydl")), 0);
        QVERIFY(!Outcome(TBuyBill2::Delete(bill), error));
        QCOMPARE(error, QStringLiteral("记录已经被其他用户删除."));
    }

    void referencedLinesRefuseDelete()
    {
        RBuy bill = SavedBill();
        TDatabase &db = TheDatabase();
        db.ExecSQL("insert into buinvfrm(Id, Code) values(1, 'IV26030001')");
        db.ExecSQL("insert into buinvfrmdl(dlId, MastId, BuydlId) values(1, 1, 2)");
        QString text;
        QVERIFY(!Outcome(TBuyBill2::CheckDelete(bill), text));
        const QString invoice = QStringLiteral(
            "发票单IV26030001已经引用本单明细,不允许删除,除非先删除相应的发票记录.\r\n");
        QCOMPARE(text, invoice);
        // Once a quality document also references the line, its text comes first and the invoice
        // text follows.
        db.ExecSQL("insert into buqualifrm(Id, Code) values(1, 'QA26030001')");
        db.ExecSQL("insert into buqualifrmdl(dlId, MastId, BuydlId) values(1, 1, 2)");
        QVERIFY(!Outcome(TBuyBill2::CheckDelete(bill), text));
        QCOMPARE(text, QStringLiteral("质检单QA26030001已经引用本单明细,不允许删除,"
                                      "除非先删除相应的质检记录.\r\n") + invoice);
        QVERIFY(!Outcome(TBuyBill2::Delete(bill), text));
        QCOMPARE(Count(QStringLiteral("select count(*) from buydl")), 3);

        TBuydlSet lines;
        lines.SetAsDatas(bill.Lines);
        // Checked per line, the first line has no references and may be deleted. The second is
        // refused with both references, in wording different from the bill-level text.
        lines.DataSet()->First();
        QVERIFY(lines.CheckLineDelete(text));
        lines.DataSet()->Next();
        QVERIFY(!lines.CheckLineDelete(text));
        QCOMPARE(text, QStringLiteral("质检单QA26030001已引用此记录，不能删除；除非先删除质检单上的"
                                      "记录\r\n发票单IV26030001已引用此记录，不能删除；除非先"
                                      "删除发票单上的记录\r\n"));
    }

    void failingLineRollsBackHeader()
    {
        RBuy bill = ThreeLineBill();
        bill.Lines[2].dlId = 77;        // names a line that is not stored
        QString error;
        // The update of an unstored line id fails after the header was inserted. The whole save
        // rolls back, and bill.Id returns to 0.
        QVERIFY(!Outcome(TBuyBill2::Save(bill), error));
        QCOMPARE(error, InsertFailed);
        QCOMPARE(bill.Id, 0);
        QCOMPARE(Count(QStringLiteral("select count(*) from buy")), 0);
        QCOMPARE(Count(QStringLiteral("select count(*) from buydl")), 0);
        // The numbering is not used up by the failed save.
        bill.Lines[2].dlId = 0;
        QVERIFY(Outcome(TBuyBill2::Save(bill), error));
        // With the line id cleared, the save succeeds and takes the first number, 0001.
        QVERIFY(bill.Code.endsWith(QStringLiteral("0001")));
    }

    void navigationAndCopy()
    {
        int last = 0;
        // LastId returns false on an empty table, and PriorId and NextId give 0 past either end.
        QVERIFY(!TBuyBill2::LastId(last));
        const RBuy a = SavedBill();
        const RBuy b = SavedBill();
        const RBuy c = SavedBill();
        QVERIFY(TBuyBill2::LastId(last));
        QCOMPARE(last, c.Id);
        QCOMPARE(TBuyBill2::PriorId(b), a.Id);
        QCOMPARE(TBuyBill2::NextId(b), c.Id);
        QCOMPARE(TBuyBill2::PriorId(a), 0);
        QCOMPARE(TBuyBill2::NextId(c), 0);

        // Copy keeps the lines but clears the id, code, audit and line ids, so saving it makes a
        // new bill. Nine lines are already stored, so the copy's first line gets 10.
        RBuy copy = TBuyBill2::Copy(c);
        QCOMPARE(copy.Id, 0);
        QVERIFY(copy.Code.isEmpty());
        QVERIFY(!copy.Audited());
        QCOMPARE(copy.Lines.size(), 3);
        QCOMPARE(copy.Lines[0].dlId, 0);
        QString error;
        QVERIFY(Outcome(TBuyBill2::Save(copy), error));
        QCOMPARE(copy.Lines[0].dlId, 10);
    }

    void typeSet()
    {
        TBuyTypeSet types;
        types.Query();
        // CreateFull provides two types, the first with Id 1, and the name field carries its
        // display label.
        QCOMPARE(types.DataSet()->RecordCount(), 2);
        QCOMPARE(types.AsData().Id, 1);
        QCOMPARE(types.NameFld->DisplayLabel, QStringLiteral("类别"));
    }

private:
    // Rounds to eight places, the precision lineDerivation expects for stored quantities.
    static double RoundTo8(double v) { return RoundTo(v, 8); }
    // The left join keeps a header that has no lines, and ordering by dlId keeps the text stable
    // between reads. The trailing buydl count catches lines left without a header.
    static QString HeaderAndLines(TDatabase &db)
    {
        TRecordSet set(db);
        set.OpenSQL(QStringLiteral("select m.Id, m.Note, m.Checkman, m.Billman, d.dlId, d.Qty "
                                   "from buy m left join buydl d on d.MastId=m.Id "
                                   "order by d.dlId"));
        QStringList rows;
        TDataSet *d = set.DataSet();
        for (d->First(); !d->Eof(); d->Next()) {
            QStringList cells;
            for (TField *f : d->Fields())
                cells << f->AsString();
            rows << cells.join(u'|');
        }
        rows << QString::number(Scalar(QStringLiteral("select count(*) from buydl"), db).toInt());
        return rows.join(u'\n');
    }

    std::unique_ptr<TTestDatabase> m_db;
};

QObject *NewBuyBillTest()
{
    return new TstBuyBill;
}

#include "tst_buybill.moc"
