/*
 * Tests the openbuy-admin console tool end to end. Each case starts the tool as a child process
 * against a test database, then checks its exit code, its messages and the files it writes against
 * what the database holds. initTestCase fills one demonstration database with the tool's demo
 * command and connects this process to it. Most tests read that database through Scalar, Count and
 * Rows. Tests that connect the process to another database switch back to the shared one as their
 * last step, and the operators created in loginAndRights stay in it for later rows.
 */
#include "admin/TstAdmin.h"

#include "config/Operator.h"
#include "data/RecordSet.h"
#include "data/Rights.h"
#include "data/Schema.h"
#include "data/Utils.h"
#include "demo/DemoData.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderProgress.h"
#include "support/Outcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Returns the first column of the result, or an invalid QVariant when the select yields no row.
QVariant Scalar(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    return set.DataSet()->IsEmpty() ? QVariant() : set.DataSet()->Field(0)->Value();
}

// An invalid or null value gives 0 through toInt, so a min() over no rows reads as 0, which
// printArrival's id > 0 check catches.
int Count(const QString &sql)
{
    return Scalar(sql).toInt();
}

// Every row of a select as one tab-joined text.
QStringList Rows(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    QStringList rows;
    TDataSet *d = set.DataSet();
    for (d->First(); !d->Eof(); d->Next()) {
        QStringList cells;
        for (TField *f : d->Fields())
            cells << f->AsString();
        // A whole row becomes one string, so lists of rows compare with a single QCOMPARE, as
        // demoIsDeterministic does.
        rows << cells.join(u'\t');
    }
    return rows;
}

// Waits at most one minute and returns whatever the program wrote to standard output, decoded as
// UTF-8. A program that never starts gives an empty text, and the callers' contains() checks then
// fail.
QString ProcessOutput(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The lines of a delimited export (GB18030), without the separator that ends every value.
QList<QStringList> ReadDelimited(const QString &path, QChar separator)
{
    QFile f(path);
    // A missing file gives no lines, so the caller's size check reports it.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder("GB18030");
    const QString text = decoder.decode(f.readAll());
    QList<QStringList> lines;
    // Lines end in CR LF, and SkipEmptyParts drops the empty piece after the last one.
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // A plain split does not honour quotes, so a quoted value holding the separator is split
        // too. For this reason exportOpenArrivals only reads the code column ahead of the amounts.
        QStringList cells = line.split(separator);
        // For example, "a,b," splits into a, b and an empty piece, and the empty piece is dropped.
        if (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        lines << cells;
    }
    return lines;
}

// The exact header line of the suppliers export, compared whole and in order for every format. The
// supplier name is the third caption, index 2.
const QStringList SupplierCaptions = {
    "ID", "助查码", "供应商名称", "联系人", "手机", "联系电话", "传真号码", "联系地址", "邮编",
    "网址", "电子信箱", "法人代表", "税号", "开户银行", "开户名称", "银行帐号", "供应内容",
    "信誉评价"};
} // namespace

// Starts the tool from the test program's own directory and writes input to its standard input.
// The channel is then closed, so a prompt that reads a password sees end of input after it. The
// wait lasts up to ten minutes. A crash gives exit code -1, which never equals the 0 or 1 the
// tests expect.
TstAdmin::TRun TstAdmin::Run(const QStringList &args, const QByteArray &input) const
{
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/openbuy-admin"), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(600000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TstAdmin::TRun TstAdmin::Admin(const QString &connection, const QStringList &args) const
{
    // As sa of a new database: an empty password.
    return Run(QStringList{QStringLiteral("--connection=") + connection,
                           QStringLiteral("--user=sa"), QStringLiteral("--password=")} + args);
}

// QVERIFY2 returns from this helper only, so a failed connection is recorded and the calling test
// goes on.
void TstAdmin::ConnectTo(const QString &connection)
{
    QString error;
    QVERIFY2(TheDatabase().TryConnect(connection, &error), qPrintable(error));
}

// Creates an empty database and runs demo on it, with extra options appended, such as --scale 1.
// On a non-zero exit the tool's error output is logged and an empty string is returned, and
// callers check for it before connecting.
QString TstAdmin::NewDemoDatabase(const QStringList &extra)
{
    const QString connection = m_databases.CreateEmpty();
    const TRun run = Admin(connection, QStringList{QStringLiteral("demo")} + extra);
    if (run.ExitCode != 0)
        qWarning("%s", qPrintable(run.Err));
    return run.ExitCode == 0 ? connection : QString();
}

void TstAdmin::initTestCase()
{
    // An empty database without tables: demo makes the tables first.
    m_demo = NewDemoDatabase();
    QVERIFY(!m_demo.isEmpty());
    ConnectTo(m_demo);
}

// Each row pairs a select returning one count with the number it must give. The non-zero rows are
// fixed sizes of the demonstration data. The zero rows count broken references and duplicates.
void TstAdmin::demoCounts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expected");
    QTest::newRow("suppliers") << "select count(*) from supplier" << 36;
    QTest::newRow("goods") << "select count(*) from ware" << 240;
    // Eight prices per supplier: 36 suppliers give 288 rows.
    QTest::newRow("supplier prices") << "select count(*) from suppwares" << 36 * 8;
    QTest::newRow("supplier prices without goods or supplier")
        << "select count(*) from suppwares p where p.WareId not in (select Id from ware) "
           "or p.SupplierId not in (select Id from supplier)" << 0;
    QTest::newRow("goods without category") << "select count(*) from ware where ClassId is null"
                                            << 0;
    // An arrival comes from an order when any of its lines carries an order line id. The two rows
    // that use this split the bills into 240 without and 44 with.
    const char *fromOrders = "exists (select 1 from buydl d where d.MastId=b.Id and "
                             "d.OrdlId is not null)";
    QTest::newRow("arrivals") << QStringLiteral("select count(*) from buy b where not %1")
                                     .arg(QLatin1String(fromOrders)) << 240;
    QTest::newRow("orders") << "select count(*) from buorderfrm" << 48;
    QTest::newRow("arrivals from orders")
        << QStringLiteral("select count(*) from buy b where %1").arg(QLatin1String(fromOrders))
        << 44;
    QTest::newRow("arrivals without lines")
        << "select count(*) from buy b where not exists (select 1 from buydl d "
           "where d.MastId=b.Id)" << 0;
    QTest::newRow("departments") << "select count(*) from departments" << 8;
    QTest::newRow("employees") << "select count(*) from employee" << 16;
    QTest::newRow("bank accounts") << "select count(*) from fn_bank" << 4;
    QTest::newRow("units") << "select count(*) from unit" << 18;
    QTest::newRow("categories without buyer")
        << "select count(*) from wareclass where BuymanId is null" << 0;
    // The pattern matches codes that hold at least four dots and end in a dot.
    QTest::newRow("four category levels")
        << "select count(*) from wareclass where Code like '%.%.%.%.'" << 4;
    QTest::newRow("duplicate bill codes")
        << "select count(*) from (select Code from buy group by Code having count(*)>1) x" << 0;
    QTest::newRow("duplicate supplier names")
        << "select count(*) from (select Name from supplier group by Name "
           "having count(*)>1) x" << 0;
    // CompanyName<>'' is false for null as well as for an empty name, so exactly one company row
    // has a name.
    QTest::newRow("company named") << "select count(*) from Company where CompanyName<>''" << 1;
}

void TstAdmin::demoCounts()
{
    QFETCH(QString, sql);
    QFETCH(int, expected);
    QCOMPARE(Count(sql), expected);
}

void TstAdmin::demoArrivalsAreConsistent()
{
    // Both states and both directions are there to be seen.
    QVERIFY(Count("select count(*) from buy where CheckTime is null") > 10);
    QVERIFY(Count("select count(*) from buy where CheckTime is not null") > 100);
    QVERIFY(Count("select count(*) from buy where TypeId=2") > 3);
    QVERIFY(Count("select count(distinct SupplierId) from buy") > 20);
    QCOMPARE(Count("select count(*) from buy where SupplierId not in (select Id from supplier) "
                   "or BuymanId not in (select Id from employee) "
                   "or DeptId not in (select Id from departments)"), 0);
    // Each arrival is loaded through the bill class, so the amounts checked are the ones the
    // program works with, not only the stored columns.
    const QStringList ids = Rows("select Id from buy order by Id");
    for (const QString &id : ids) {
        RBuy bill;
        QVERIFY2(TBuyBill2::Load(id.toInt(), bill), qPrintable(id));
        QVERIFY(!bill.Lines.isEmpty());
        for (const RBuydl &l : bill.Lines) {
            QVERIFY(l.Qty.toDouble() > 0);      // a return counts negative through its type
            // Each line's fund is quantity times price rounded to two places; for example, 3 at
            // 2.50 must carry 7.50. QCOMPARE on doubles compares with a relative tolerance.
            QCOMPARE(l.Fund.toDouble(), RoundTo(l.Qty.toDouble() * l.Price.toDouble(), 2));
        }
        // The stored total must equal the sum that TotalOf computes from the loaded lines.
        QCOMPARE(bill.TotalFund.toDouble(), TBuyBill2::TotalOf(bill.Lines));
        // A bill counts as audited exactly when it names a checker.
        QCOMPARE(bill.Audited(), !bill.Checkman.isEmpty());
    }
}

// The order execution of the demonstration data shows every case of a line.
void TstAdmin::demoOrdersShowEveryCase()
{
    TOrderProgress progress;
    progress.Query();
    QHash<QString, int> flags;
    int partial = 0;
    int over = 0;
    for (TDataSet *d = progress.DataSet(); !d->Eof(); d->Next()) {
        // Lines are tallied by their completion flag. An empty flag counts as an open line, √ as
        // complete and 中止 as closed, as the checks below name them.
        ++flags[progress.ComFlagFld->AsString()];
        const double arrived = progress.CompleteQtyFld->AsFloat();
        const double due = progress.ResidualQtyFld->AsFloat();
        // A line with something arrived and something still due counts as partly received. A
        // negative residual counts as over-received.
        partial += arrived > 0 && due > 0 ? 1 : 0;
        over += due < 0 ? 1 : 0;
    }
    const int unaudited = Count("select count(*) from buorderfrm where CheckTime is null");
    QVERIFY2(flags.value(QString()) > 5, "open lines");
    QVERIFY2(flags.value(QStringLiteral("√")) > 20, "complete lines");
    QVERIFY2(flags.value(QStringLiteral("中止")) > 0, "closed lines");
    QVERIFY2(partial > 0, "partly received lines");
    QVERIFY2(over > 0, "over-received lines");
    QVERIFY2(unaudited > 0, "unaudited orders");
}

void TstAdmin::demoRefusesDatabaseWithData()
{
    // A second demo on the filled database must exit with 1 and the refusal message. The counts
    // afterwards show that nothing was added.
    const TRun run = Admin(m_demo, {QStringLiteral("demo")});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY2(run.Err.contains(QStringLiteral("演示数据只能装入没有业务数据的数据库")),
             qPrintable(run.Err));
    QCOMPARE(Count("select count(*) from supplier"), 36);
    QCOMPARE(Count("select count(*) from buorderfrm"), 48);
}

void TstAdmin::demoIsDeterministic()
{
    // Each select orders by id, so two fills must give identical values row by row, not only equal
    // counts.
    const QString select[] = {
        "select Name, LookId, Linkman, Tel, Addr, BankId from supplier order by Id",
        "select Code, Name, PartNo, Brand, Barcode, InPrice from ware order by Id",
        "select SupplierId, BizDate, TypeId, TotalFund, Checkman from buy order by Id",
        "select MastId, WareId, Qty, Price from buydl order by dlId"};
    QList<QStringList> first;
    for (const QString &sql : select)
        first << Rows(sql);
    // A second database filled by the same command; the test connects to it for the comparison.
    const QString second = NewDemoDatabase();
    QVERIFY(!second.isEmpty());
    ConnectTo(second);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Rows(select[i]), first[i]);
    // Switching back lets the following tests read the shared database again.
    ConnectTo(m_demo);
}

void TstAdmin::demoStoppedPartWayLeavesNothing()
{
    // A fill stopped among the arrivals, after the master data and fifty bills were
    // written: nothing of it stays, and the next fill completes with the same rows as an
    // uninterrupted one.
    const char *tables[] = {"unit", "fn_bank", "departments", "employee", "wareclass",
                            "supplier", "ware", "suppwares", "buy", "buydl"};
    // The counts of the finished demo database, in table order, are the target for the refill
    // below.
    QStringList expected;
    for (const char *table : tables)
        expected << QString::number(Count(QStringLiteral("select count(*) from %1").arg(table)));
    const QString connection = m_databases.CreateEmpty();
    ConnectTo(connection);
    // The scope guard also runs when a failed check returns early. It clears the operator and
    // reconnects to the shared database.
    const auto restore = qScopeGuard([this] {
        TheOperator().Clear();
        ConnectTo(m_demo);
    });
    QString error;
    // The tables are created in this process rather than by the tool, so the fill runs here, where
    // its progress callback can throw.
    QVERIFY2(TSchema::Standard().CreateDatabase(TheDatabase(), &error), qPrintable(error));
    // As the console tool works: the administrator writes and audits.
    TheOperator().Load(QStringLiteral("sa"));
    TheOperator().LoginId = QStringLiteral("sa");
    // Whatever the new schema holds on its own is the state the interrupted fill must return to.
    QStringList empty;
    for (const char *table : tables)
        empty << QString::number(Count(QStringLiteral("select count(*) from %1").arg(table)));
    {
        TDemoData demo(TheDatabase());
        // The callback throws when the 收货单 step is reported, which stops Fill from the inside. The
        // block scope destroys the filler before the checks.
        demo.OnProgress = [](const QString &step, qint64, qint64) {
            if (step == QStringLiteral("收货单"))
                throw EOpenBuyError(QStringLiteral("中断"));
        };
        QVERIFY_THROWS_EXCEPTION(EOpenBuyError, demo.Fill(0));
    }
    // The throw must have ended the fill's transaction rather than leaving it open.
    QVERIFY(!TheDatabase().InTransaction());
    QStringList after;
    for (const char *table : tables)
        after << QString::number(Count(QStringLiteral("select count(*) from %1").arg(table)));
    // The master data and bills written before the throw must be gone as well.
    QCOMPARE(after, empty);
    // A new filler on the same database must reach the counts of the tool-made demo database.
    TDemoData again(TheDatabase());
    again.Fill(0);
    QStringList filled;
    for (const char *table : tables)
        filled << QString::number(Count(QStringLiteral("select count(*) from %1").arg(table)));
    QCOMPARE(filled, expected);
}

void TstAdmin::demoScaleWritesInBulk()
{
    // With --scale 1 the demo command writes the bulk data checked below: 5000 arrivals with 30000
    // lines, six per bill on average, 500 goods and 20 suppliers.
    const QString bulk = NewDemoDatabase({QStringLiteral("--scale"), QStringLiteral("1")});
    QVERIFY(!bulk.isEmpty());
    ConnectTo(bulk);
    QCOMPARE(Count("select count(*) from buy"), 5000);
    QCOMPARE(Count("select count(*) from buydl"), 30000);
    QCOMPARE(Count("select count(*) from ware"), 500);
    QCOMPARE(Count("select count(*) from supplier"), 20);
    // No arrival's total may differ from the sum of its lines' funds by more than 0.001.
    QCOMPARE(Count("select count(*) from buy b where abs(b.TotalFund - (select sum(d.Fund) "
                   "from buydl d where d.MastId=b.Id)) > 0.001"), 0);
    QCOMPARE(Count("select count(*) from (select Code from buy group by Code "
                   "having count(*)>1) x"), 0);
    // Payments settle existing audited arrivals by their code.
    QVERIFY(Count("select count(*) from paymentdl") > 500);
    // The left join leaves b null when no arrival matches both the code and the id. Its CheckTime
    // then reads null, so an unmatched payment line counts here just as one settling an unaudited
    // arrival does.
    QCOMPARE(Count("select count(*) from paymentdl p left join buy b on b.Code=p.BuyCode "
                   "and b.Id=p.BuyId where b.CheckTime is null"), 0);
    // The numbering goes on from what the bulk wrote: a bill saved now gets a new code.
    TheOperator().LoginId = QStringLiteral("sa");
    RBuy bill;
    // Bill 4321 is one of the 5000 written in bulk. Its copy is saved through the program's own
    // save path.
    QVERIFY(TBuyBill2::Load(4321, bill));
    RBuy copy = TBuyBill2::Copy(bill);
    QString error;
    QVERIFY2(Outcome(TBuyBill2::Save(copy), error), qPrintable(error));
    QCOMPARE(Count("select count(*) from buy where Code='" + copy.Code + "'"), 1);
    // Ids continue after the 5000 bulk bills, and the copy's code is unique, as the count above
    // shows.
    QCOMPARE(copy.Id, 5001);
    ConnectTo(m_demo);
}

void TstAdmin::printArrival()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("arrival.pdf"));
    // An arrival of several lines with an operator's delivery note number.
    const int id = Scalar("select min(b.Id) from buy b where b.OldCode<>'' and b.TypeId=1 and "
                          "(select count(*) from buydl d where d.MastId=b.Id)>=3").toInt();
    // min() gives null, and so 0, when the demo data has no such arrival.
    QVERIFY(id > 0);
    RBuy bill;
    QVERIFY(TBuyBill2::Load(id, bill));
    // --kind 1 prints an arrival, as the missing-arrival row of badArguments also shows. The PDF
    // is written into the temporary directory, which is deleted with dir.
    const TRun run = Admin(m_demo, {"print", "--kind", "1", "--id", QString::number(id),
                                    "--pdf", pdf});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    // pdftotext with "-" as its output writes the PDF's text to standard output, and the checks
    // search that text.
    const QString text = ProcessOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QString firstGoods = bill.Lines.first().WareS[1];
    // The amount in words comes from the stored total, so the printed words must match the bill's
    // own figure.
    for (const QString &s : {bill.Code, bill.OldCode, bill.SupplierName, bill.BuymanName,
                             firstGoods, QStringLiteral("品名"), QStringLiteral("采购收货单"),
                             AmountInWords(bill.TotalFund.toDouble())})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + text));
    // The supplier's own data comes from the supplier record.
    const QString linkman = Scalar(QStringLiteral("select Linkman from supplier where Id=%1")
                                       .arg(bill.SupplierId)).toString();
    QVERIFY2(text.contains(linkman), qPrintable(linkman));
}

void TstAdmin::printOrder()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    // The first audited order; --kind 0 prints an order.
    const int id = Scalar("select min(Id) from buorderfrm where CheckTime is not null").toInt();
    ROrder order;
    QVERIFY(TOrderBill2::Load(id, order));
    const TRun run = Admin(m_demo, {"print", "--kind", "0", "--id", QString::number(id),
                                    "--pdf", pdf});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    const QString text = ProcessOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Beside the code and supplier, the payment method and the 折扣 caption must appear on the
    // printout.
    for (const QString &s : {order.Code, order.SupplierName, order.Paymethod,
                             order.Lines.first().WareS[1], QStringLiteral("采购订单"),
                             QStringLiteral("付款方式"), QStringLiteral("折扣"),
                             AmountInWords(order.TotalFund.toDouble())})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + text));
}

// The order execution as the report window shows it: its captions, one supplier's open
// lines with what is still due.
void TstAdmin::exportOrderProgress()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("progress.csv"));
    // The lowest supplier id among the orders. --finished 1 selects the same rows as the report
    // object below with FinishedFld set to 1.
    const int supplier = Scalar("select min(SupplierId) from buorderfrm").toInt();
    const TRun run = Admin(m_demo, {"export", "--list", "order-progress", "--supplier",
                                    QString::number(supplier), "--finished", "1", "--format",
                                    "csv", "--out", out});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    const QList<QStringList> lines = ReadDelimited(out, u',');
    TOrderProgress open;
    open.Where()->SupplierIdFld->SetValue(supplier);
    open.Where()->FinishedFld->SetValue(1);
    open.Query();
    // One header line plus one line for each row of the same query run in this process.
    QCOMPARE(lines.size(), open.DataSet()->RecordCount() + 1);
    const QStringList captions = lines.first();
    for (const char *caption : {"编号", "供应商", "数量|订单", "数量|已到", "数量|未到", "完成"})
        QVERIFY2(captions.contains(QString::fromUtf8(caption)), caption);
    // An internal id column must stay out of the export.
    QVERIFY(!captions.contains(QStringLiteral("OrderdlId")));
    const int due = int(captions.indexOf(QStringLiteral("数量|未到")));
    // Every exported line of this filter has a positive quantity still due.
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY(lines[i].value(due).toDouble() > 0);
    // --finished 4 without a supplier must be refused with exit code 1 and a message on where
    // --finished applies.
    const TRun wrong = Admin(m_demo, {"export", "--list", "order-progress", "--finished", "4",
                                      "--format", "csv", "--out", out});
    QCOMPARE(wrong.ExitCode, 1);
    QVERIFY2(wrong.Err.contains(QStringLiteral("--finished 只用于")), qPrintable(wrong.Err));
}

void TstAdmin::demoPayablesAreConsistent()
{
    // Paid in full, in part, with a discount, in advance; invoiced, audited or not.
    QVERIFY(Count("select count(*) from payment") > 100);
    QVERIFY(Count("select count(*) from paymentdl where dlDisFund>0") > 10);
    QVERIFY(Count("select count(*) from payment where Prefund>0") > 3);
    QVERIFY(Count("select count(*) from payment where CheckTime is null") > 3);
    QVERIFY(Count("select count(*) from buinvfrm") > 100);
    // No arrival is settled beyond its amount, none invoiced twice, every line names a row.
    QCOMPARE(Count("select count(*) from buy b inner join buytype t on t.Id=b.TypeId where "
                   "abs((select sum(pm.Sign*(coalesce(d.dlPayFund,0)+coalesce(d.dlDisFund,0))) "
                   "from paymentdl d inner join payment pm on pm.Id=d.MastId where "
                   "d.BuyCode=b.Code)) > abs(t.Sign*b.TotalFund) + 0.001"), 0);
    // An arrival line appears in at most one invoice line.
    QCOMPARE(Count("select count(*) from (select BuydlId from buinvfrmdl group by BuydlId "
                   "having count(*)>1) x"), 0);
    QCOMPARE(Count("select count(*) from buinvfrmdl where BuydlId not in (select dlId from "
                   "buydl)"), 0);
    // Each invoice's total equals the sum of the funds of the arrival lines it lists.
    QCOMPARE(Count("select count(*) from buinvfrm m where abs(m.TotalFund - (select sum(b.Fund) "
                   "from buinvfrmdl d inner join buydl b on b.dlId=d.BuydlId where "
                   "d.MastId=m.Id)) > 0.001"), 0);
}

void TstAdmin::printPaymentAndInvoice_data()
{
    // kind 2 prints a payment and kind 7 an invoice. The first row of each select supplies the id,
    // code and supplier name.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sql");       // the bill, its code and its supplier's name
    QTest::addColumn<QString>("title");
    QTest::newRow("payment") << 2
        << "select m.Id, m.Code, s.Name from payment m inner join supplier s on "
           "s.Id=m.SupplierId where m.DisFund>0 order by m.Id" << "付款单";
    QTest::newRow("invoice") << 7
        << "select m.Id, m.Code, s.Name from buinvfrm m inner join supplier s on "
           "s.Id=m.SupplierId where (select count(*) from buinvfrmdl d where d.MastId=m.Id)>=3 "
           "order by m.Id" << "采购发票";
}

void TstAdmin::printPaymentAndInvoice()
{
    QFETCH(int, kind);
    QFETCH(QString, sql);
    QFETCH(QString, title);
    TRecordSet set;
    set.OpenSQL(sql);
    // The demo data must hold at least one matching bill.
    QVERIFY(!set.DataSet()->IsEmpty());
    const QString id = set.DataSet()->Field(0)->AsString();
    const QString code = set.DataSet()->Field(1)->AsString();
    const QString supplier = set.DataSet()->Field(2)->AsString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    const TRun run = Admin(m_demo, {"print", "--kind", QString::number(kind), "--id", id,
                                    "--pdf", pdf});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    // A long supplier name wraps in its cell.
    const QString text = ProcessOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                             .remove(u'\n');
    for (const QString &s : {code, supplier, title})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + text));
    // Only a payment must carry the 本次结算 text.
    if (kind == 2)
        QVERIFY2(text.contains(QStringLiteral("本次结算")), qPrintable(text));
}

void TstAdmin::exportOpenArrivals()
{
    const int supplier = Scalar("select min(SupplierId) from buy").toInt();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("open.csv"));
    // open-arrivals lists, for one supplier, the arrivals that still have an amount open.
    const TRun run = Admin(m_demo, {"export", "--list", "open-arrivals", "--supplier",
                                    QString::number(supplier), "--format", "csv", "--out", out});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    const QList<QStringList> lines = ReadDelimited(out, u',');
    QVERIFY(lines.size() > 1);
    const QStringList captions = lines.first();
    const int code = int(captions.indexOf(QStringLiteral("编号")));
    const int open = int(captions.indexOf(QStringLiteral("结余")));
    QVERIFY2(code >= 0 && open >= 0 && captions.contains(QStringLiteral("付款"))
                 && captions.contains(QStringLiteral("折扣")), qPrintable(captions.join(u',')));
    // The supplier chosen by --supplier is not repeated as a column.
    QVERIFY(!captions.contains(QStringLiteral("供应商")));
    // Every arrival of the supplier with something open, and the amount open.
    const QStringList expected = Rows(QStringLiteral(
        "select b.Code from buy b inner join buytype t on t.Id=b.TypeId where b.SupplierId=%1 "
        "and abs(t.Sign*b.TotalFund - coalesce((select sum(pm.Sign*(coalesce(d.dlPayFund,0)+"
        "coalesce(d.dlDisFund,0))) from paymentdl d inner join payment pm on pm.Id=d.MastId "
        "where d.BuyCode=b.Code),0)) > 0.00001 order by b.Id").arg(supplier));
    // The header line is not counted.
    QCOMPARE(int(lines.size()) - 1, int(expected.size()));
    // The code comes first, ahead of the amounts (a thousands separator is quoted).
    QCOMPARE(code, 0);
    // Lines must follow arrival id order, matched one to one with the select.
    for (int i = 1; i < lines.size(); ++i)
        QCOMPARE(lines[i].value(code), expected[i - 1]);
}

void TstAdmin::exportSuppliers_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << "csv";
    QTest::newRow("txt") << "txt";
    QTest::newRow("xlsx") << "xlsx";
}

void TstAdmin::exportSuppliers()
{
    QFETCH(QString, format);
    QTemporaryDir dir;
    // The file suffix is the format name itself.
    const QString out = dir.filePath(QStringLiteral("suppliers.") + format);
    const TRun run = Admin(m_demo, {"export", "--list", "suppliers", "--format", format,
                                    "--out", out});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    QList<QStringList> lines;
    // xlsx2csv prints the workbook as comma text, which is split here on commas and newlines
    // without quote handling.
    if (format == u"xlsx") {
        // Written as a real workbook: a spreadsheet reader opens it.
        const QString csv = ProcessOutput(QStringLiteral("xlsx2csv"), {out});
        for (const QString &line : csv.split(u'\n', Qt::SkipEmptyParts))
            lines << line.split(u',');
    } else {
        // csv is comma-separated and txt is tab-separated. Both are read as GB18030 with the
        // trailing separator dropped.
        lines = ReadDelimited(out, format == u"csv" ? u',' : u'\t');
    }
    // 36 suppliers plus the header line.
    QCOMPARE(lines.size(), 37);
    QCOMPARE(lines.first(), SupplierCaptions);
    const QStringList names = Rows("select Name from supplier order by Id");
    // Column 2 holds the supplier name, in id order.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(lines[i + 1].value(2), names[i]);
}

void TstAdmin::exportGoodsUsesLabels()
{
    // The operator renamed the goods name; the list window and the export say so.
    const QString labels = Scalar("select Vstr from keyvalue where KeyId=37").toString();
    TheDatabase().ExecSQL(QStringLiteral("update keyvalue set Vstr=:V where KeyId=37"),
                          {DBParam(QStringLiteral("V"),
                                   QString(labels).replace(QStringLiteral("WareS02=品名"),
                                                           QStringLiteral("WareS02=物料名称")))});
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("goods.csv"));
    const TRun run = Admin(m_demo, {"export", "--list", "goods", "--format", "csv", "--out", out});
    TheDatabase().ExecSQL(QStringLiteral("update keyvalue set Vstr=:V where KeyId=37"),
                          {DBParam(QStringLiteral("V"), labels)});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    const QList<QStringList> lines = ReadDelimited(out, u',');
    // 240 goods plus the header line.
    QCOMPARE(lines.size(), 241);
    const QStringList captions = lines.first();
    QVERIFY2(captions.contains(QStringLiteral("物料名称")), qPrintable(captions.join(u',')));
    QVERIFY(!captions.contains(QStringLiteral("品名")));
    QVERIFY(captions.contains(QStringLiteral("规格")));
    QVERIFY(!captions.contains(QStringLiteral("ClassId")));     // hidden columns stay out
    const int name = int(captions.indexOf(QStringLiteral("物料名称")));
    QSet<QString> stored;
    for (const QString &n : Rows("select Name from ware"))
        stored.insert(n);
    // Each exported name must be one stored in the database; a set ignores order and repeats.
    for (int i = 1; i < lines.size(); ++i)
        QVERIFY(stored.contains(lines[i].value(name)));
}

void TstAdmin::loginAndRights_data()
{
    QTest::addColumn<QStringList>("login");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QStringList exportSuppliers = {"export", "--list", "suppliers", "--format", "csv",
                                         "--out", "x.csv"};
    const QStringList exportGoods = {"export", "--list", "goods", "--format", "csv",
                                     "--out", "x.csv"};
    const QStringList print = {"print", "--kind", "1", "--id", "1", "--pdf", "x.pdf"};
    // The login is given as separate option and value, unlike the --user= form of other rows.
    // loginAndRights creates clerk with this password.
    const QStringList clerk = {"--user", "clerk", "--password", "Qi-7 密"};
    // Run's input comes through a pipe, so there is no terminal to prompt on, and commands that
    // need an operator are refused.
    QTest::newRow("nobody, no terminal") << QStringList() << exportSuppliers << 1
        << "这个命令要以操作员身份登录";
    QTest::newRow("no password, no terminal") << QStringList{"--user=sa"} << exportSuppliers
        << 1 << "这个命令要以操作员身份登录";
    // This password differs from the real one only in the case of its first letter.
    QTest::newRow("wrong password") << QStringList{"--user", "clerk", "--password", "qi-7 密"}
        << exportSuppliers << 1 << "登陆名或密码不对: clerk";
    QTest::newRow("unknown login") << QStringList{"--user=nobody", "--password="}
        << exportSuppliers << 1 << "登陆名或密码不对: nobody";
    QTest::newRow("export and list rights") << clerk << exportSuppliers << 0 << "";
    // The number in the refusal names the missing right, as the help text lists it. clerk holds
    // only DataExport and Suppliers.
    QTest::newRow("no right to the list") << clerk << exportGoods << 1
        << "对不起,您没有该功能的操作权限,请与管理员联系(1014).";
    QTest::newRow("open amounts are a payables report") << clerk
        << QStringList{"export", "--list", "open-arrivals", "--format", "csv", "--out", "x.csv"}
        << 1 << "对不起,您没有该功能的操作权限,请与管理员联系(1029).";
    QTest::newRow("no right to print") << clerk << print << 1
        << "对不起,您没有该功能的操作权限,请与管理员联系(10002).";
    QTest::newRow("demo only for sa") << clerk << QStringList{"demo"} << 1
        << "只有系统用户(sa)才能执行此操作.";
    // --password=- takes the password from standard input, where Run writes it followed by a
    // newline.
    QTest::newRow("password from standard input") << QStringList{"--user=clerk", "--password=-"}
        << exportSuppliers << 0 << "";
    // check runs without any login.
    QTest::newRow("check needs no login") << QStringList() << QStringList{"check"} << 0 << "";
    // Backup and restore need 备份设置, the upgrade sa; the right is checked before the file.
    const QStringList keeper = {"--user", "keeper", "--password", "Qi-7 密"};
    const QStringList backup = {"backup", "--out", "x.bak"};
    const QStringList restore = {"restore", "--from", "x.bak"};
    const QStringList upgrade = {"upgrade", "--backup", "x.bak"};
    QTest::newRow("no right to back up") << clerk << backup << 1
        << "对不起,您没有该功能的操作权限,请与管理员联系(10005).";
    // restore is refused with the same right number as backup.
    QTest::newRow("no right to restore") << clerk << restore << 1
        << "对不起,您没有该功能的操作权限,请与管理员联系(10005).";
    QTest::newRow("backup right") << keeper << backup << 0 << "";
    // keeper holds the backup right, but upgrade still needs sa.
    QTest::newRow("upgrade only for sa") << keeper << upgrade << 1
        << "只有系统用户(sa)才能执行此操作.";
}

void TstAdmin::loginAndRights()
{
    QFETCH(QStringList, login);
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Operators are created once per database. Later rows find them through OperatorExists and
    // skip creation, so every row sees these rights and the password written to standard input.
    const QList<std::pair<QString, QList<int>>> operators = {
        {QStringLiteral("clerk"), {Rights::DataExport, Rights::Suppliers}},
        {QStringLiteral("keeper"), {Rights::Backup}}};
    for (const auto &[name, rights] : operators) {
        if (OperatorExists(name))
            continue;
        ROperator op;
        op.LoginId = name;
        op.NewPassword = QStringLiteral("Qi-7 密");
        op.Rights = RightsText(rights);
        QString error;
        QVERIFY2(AddOperator(op, &error), qPrintable(error));
    }
    QTemporaryDir dir;
    // Relative names starting with x. are moved into this row's temporary directory, so a refusal
    // can be shown to have written nothing there.
    for (QString &a : command)
        if (a.startsWith(QLatin1String("x.")))
            a = dir.filePath(a);
    // The password line is sent on standard input to every row.
    const TRun run = Run(QStringList{QStringLiteral("--connection=") + m_demo} + login + command,
                         "Qi-7 密\n");
    QVERIFY2(run.ExitCode == exitCode, qPrintable(run.Out + run.Err));
    // An empty expected message matches any error output.
    QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
    if (exitCode != 0)
        QVERIFY(QDir(dir.path()).isEmpty());        // refused before anything is written
    else if (command.first() == u"backup")
        QVERIFY(QFileInfo(command.last()).size() > 0);
}

void TstAdmin::helpNamesTheRights()
{
    // --help runs without a connection or login and must name each login option and the rights
    // with their numbers.
    const TRun run = Run({QStringLiteral("--help")});
    QCOMPARE(run.ExitCode, 0);
    for (const char *text : {"--user", "--password", "打印 (10002)", "数据导出 (10004)",
                             "供应商资料设置 (1010)", "只有系统用户 sa", "不需登录"})
        QVERIFY2(run.Out.contains(QString::fromUtf8(text)), text);
}

void TstAdmin::checkOptimizeRefreshesStatistics()
{
    // check --optimize must succeed and report that the statistics were updated.
    const TRun run = Admin(m_demo, {QStringLiteral("check"), QStringLiteral("--optimize")});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
    QVERIFY(run.Out.contains(QStringLiteral("统计信息已更新")));
    // The planner's figures of the arrival lines are there, written by this analyze.
    ConnectTo(m_demo);
    // PostgreSQL records the last analyze in pg_stat_user_tables. SQLite writes analyze results to
    // sqlite_stat1, so a row for buydl exists after it.
    QVERIFY(Count(TTestDatabase::IsPostgres()
                      ? QStringLiteral("select count(*) from pg_stat_user_tables where "
                                       "relname='buydl' and last_analyze is not null")
                      : QStringLiteral("select count(*) from sqlite_stat1 where tbl='buydl'"))
            > 0);
    // An unknown check option prints the usage and exits with 1.
    const TRun wrong = Admin(m_demo, {QStringLiteral("check"), QStringLiteral("--fast")});
    QCOMPARE(wrong.ExitCode, 1);
    QVERIFY(wrong.Err.contains(QStringLiteral("用法")));
}

void TstAdmin::checkFindsDamage()
{
    const TRun healthy = Admin(m_demo, {QStringLiteral("check")});
    QVERIFY2(healthy.ExitCode == 0, qPrintable(healthy.Out + healthy.Err));
    QVERIFY(healthy.Out.contains(QStringLiteral("完整性检查通过")));

    // Every table is there, but the engine's own check finds the damage.
    TTestDatabase damagedDb;
    // A separate database on its own connection, created with every table, so the shared demo
    // database stays intact.
    TDatabase db;
    damagedDb.CreateFull(db);
    db.ExecCommand(QStringLiteral("create table scratch(a integer, b varchar(100))"));
    db.BeginTrans();
    // 3000 rows in one transaction. a is i mod 1000, so each value occurs three times, which the
    // unique index below cannot accept.
    for (int i = 0; i < 3000; ++i)
        db.ExecSQL(QStringLiteral("insert into scratch(a, b) values(:A, :B)"),
                   {DBParam(QStringLiteral("A"), i % 1000),
                    DBParam(QStringLiteral("B"), QStringLiteral("备注 %1").arg(i).repeated(4))});
    db.CommitTrans();
    QString expected;
    if (TTestDatabase::IsPostgres()) {
        // A unique index built beside the work and failed on duplicates stays, unusable.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.ExecCommand(QStringLiteral(
            "create unique index concurrently scratch_a on scratch(a)")));
        expected = QStringLiteral("损坏: 索引 scratch_a 无效");
        // Disconnecting before the tool runs keeps this connection out of its way.
        db.SetConnected(false);
    } else {
        db.ExecCommand(QStringLiteral("create index scratch_b on scratch(b)"));
        // The data source is the SQLite file, read before disconnecting.
        const QString file = db.DataSource();
        db.SetConnected(false);
        // Pages of the last table, overwritten as a failing disk would.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Writes 300 bytes of 0xff at every third 4096-byte block, from 40 to 31 blocks before the
        // end. For a 1000-block file that hits blocks 960, 963, 966 and 969.
        for (qint64 page = f.size() / 4096 - 40; page < f.size() / 4096 - 30; page += 3) {
            f.seek(page * 4096);
            f.write(QByteArray(300, '\xff'));
        }
        f.close();
        // On SQLite only the 损坏 prefix is required.
        expected = QStringLiteral("损坏: ");
    }
    const TRun run = Admin(damagedDb.ConnectionString(), {QStringLiteral("check")});
    // A damaged database must give exit code 1 and report the damage, and must not claim the
    // database is whole.
    QCOMPARE(run.ExitCode, 1);
    QVERIFY2(run.Out.contains(expected), qPrintable(run.Out + run.Err));
    QVERIFY2(run.Out.contains(QStringLiteral("数据库已损坏")), qPrintable(run.Out));
    QVERIFY(!run.Out.contains(QStringLiteral("数据库完整")));
}

void TstAdmin::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Each row must fail with exit code 1 and its message, and must write nothing into the
    // temporary directory.
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << "不认识的命令: frobnicate";
    QTest::newRow("unknown list")
        << QStringList{"export", "--list", "customers", "--format", "csv", "--out", "x.csv"}
        << "不认识的列表: customers";
    QTest::newRow("unknown format")
        << QStringList{"export", "--list", "goods", "--format", "pdf", "--out", "x.pdf"}
        << "不认识的导出格式: pdf";
    QTest::newRow("export without file")
        << QStringList{"export", "--list", "goods", "--format", "csv"} << "export 需要 --out";
    QTest::newRow("option without value")
        << QStringList{"export", "--list"} << "参数 --list 缺少取值";
    QTest::newRow("scale not a number")
        << QStringList{"demo", "--scale", "many"} << "--scale 应为 0 到 1000 的整数";
    QTest::newRow("print kind without id")
        << QStringList{"print", "--kind", "1", "--pdf", "x.pdf"} << "print --kind 需要 --id";
    QTest::newRow("print other kind")
        << QStringList{"print", "--kind", "3", "--id", "1", "--pdf", "x.pdf"}
        << "只能打印采购订单";
    QTest::newRow("missing arrival")
        << QStringList{"print", "--kind", "1", "--id", "999999", "--pdf", "x.pdf"}
        << "没有找到 Id 为 999999 的采购收货单";
}

void TstAdmin::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The x. names point into the temporary directory, so the final check can see whether anything
    // was written.
    for (QString &a : args)
        if (a.startsWith(QLatin1String("x.")))
            a = dir.filePath(a);
    const TRun run = Admin(m_demo, args);
    QCOMPARE(run.ExitCode, 1);
    QVERIFY2(run.Err.contains(message), qPrintable(run.Err));
    QVERIFY(QDir(dir.path()).isEmpty());        // nothing written
}
