// Arrival and order benchmarks on 50,000 arrivals with 300,000 lines and as many orders
// (the demonstration data at scale 10, the same generator as "openbuy-admin demo --scale
// 10"): each figure is set against the same result computed by one plain SQL query through
// Qt SQL in the same run (for Save, the same statements run raw).
// The arrival report window is measured as the operator meets it: 查找 over every line until
// its grid has painted them (offscreen without a display).
//   bench_purchasing [connection]   (default: a new SQLite file in the temporary directory)
// With a PostgreSQL connection a database openbuy_bench_buy is created on that server.
#include "BenchSupport.h"
#include "config/Operator.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Numbering.h"
#include "data/Schema.h"
#include "payables/PaymentSet.h"
#include "purchasing/BuyAprice.h"
#include "purchasing/BuyDetails.h"
#include "purchasing/BuyBill2.h"
#include "purchasing/BuyBillSums.h"
#include "purchasing/BuyGathering.h"
#include "purchasing/OrderBill2.h"
#include "purchasing/OrderProgress.h"
#include "purchasing/OrderWareSums.h"
#include "purchasing/ui/BuyReportsFrm.h"
#include "grids/ui/ksDBGrid.h"
#include "masterdata/WareCaptions.h"
#include "demo/DemoData.h"

#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {
// Bills and LinesPerBill only feed the line that reports the fill. How much data there is comes
// from the generator's scale, so editing these changes the printed counts, not the rows.
constexpr int Bills = 50000;
constexpr int LinesPerBill = 6;
// Bounds the ware ids of the fifty-line bills and orders: k * 97 % Goods + 1 stays in 1..Goods.
// For example, k = 49 gives 4753 % 5000 + 1 = 4754. Because 97 shares no factor with 5000 and k
// stays below 50, the fifty ids are all distinct.
constexpr int Goods = 5000;

// Re-prepares the shared query on every call, so any earlier result on it is dropped. Values bind
// positionally in list order and must match the statement's "?" count. Any failure aborts the
// process with the driver error followed by the statement text.
void Exec(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text() + sql));
}

// The demonstration data at scale 10: 50,000 arrivals of six lines, 5,000 goods, 200
// suppliers, a payment and an invoice for every audited arrival, dated up to a fixed day.
void Fill(TDatabase &db)
{
    // The last day given here must match the end of the one-year ranges queried later in
    // BenchOrders and TBuyDetails; otherwise those figures cover less data than intended.
    TDemoData demo(db, QDate(2026, 11, 30));
    demo.Fill(10);
    // Refreshes the planner statistics after the bulk fill, so the timed queries run with plans
    // suited to the loaded volume.
    db.ExecCommand(QStringLiteral("analyze"));
}

// Line k has quantity k + 1 and price 2.5 + k. The first line is therefore 1 × 2.5 = 2.5 and the
// last is 50 × 51.5 = 2575.
RBuy FiftyLineBill()
{
    RBuy bill = TBuyBill2::NewBill();
    bill.SupplierId = 1;
    bill.DeptId = 1;
    bill.BuymanId = 1;
    for (int k = 0; k < 50; ++k) {
        RBuydl l;
        l.WareId = k * 97 % Goods + 1;
        l.Qty = 1 + k;
        l.Price = 2.5 + k;
        bill.Lines << l;
    }
    return bill;
}

// The statements Save runs, through Qt SQL with positional binding.
void RawSave(TDatabase &db, const RBuy &bill)
{
    // Runs in one transaction, like the set's save. On an empty table max(Id) is NULL, toInt gives
    // 0, and the new id is 1.
    QSqlQuery q(db.Connection());
    db.BeginTrans();
    Exec(q, QStringLiteral("select max(Id) from buy"), {});
    q.next();
    const int id = q.value(0).toInt() + 1;
    const QString code = NextBillCode(QStringLiteral("AR"), QStringLiteral("buy"), db);
    // The header total is summed here from quantity times price, because the raw path has no model
    // to compute it.
    double total = 0;
    for (const RBuydl &l : bill.Lines)
        total += l.Qty.toDouble() * l.Price.toDouble();
    Exec(q, QStringLiteral("insert into buy( Code, OldCode, SupplierId, BuymanId, BizDate, "
                           "DeptId, TypeId, TaxRate, TotalFund, Billman, BillTime, Note, "
                           "Id)values"
                           "(?,?,?,?,?,?,?,?,?,?,?,?,?)"),
         {code, bill.OldCode, bill.SupplierId, bill.BuymanId, bill.BizDate, bill.DeptId,
          bill.TypeId, bill.TaxRate, total, bill.Billman, QDateTime::currentDateTime(),
          bill.Note, id});
    // For a freshly numbered bill this matches no rows. It is still executed so that the raw path
    // issues the same statements as the save it is measured against.
    Exec(q, QStringLiteral("delete from buydl where MastId=%1 and dlId not in (0)").arg(id), {});
    // Line ids continue from the table-wide maximum. ++dlId increments before each bind, so the
    // first line gets max + 1 and the fiftieth gets max + 50.
    Exec(q, QStringLiteral("select max(dlId) from buydl"), {});
    q.next();
    int dlId = q.value(0).toInt();
    const QString insert = QStringLiteral(
        "insert into buydl(MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Tax, Fund, "
        "dlNote, OrdlId, PlandlId, AppdlId, dlId)values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // A second query is prepared once and executed for each line, so the insert is parsed a single
    // time; the header query above is reused for the other statements.
    QSqlQuery ins(db.Connection());
    ins.prepare(insert);
    // An int-typed null, so the driver binds OrdlId, PlandlId and AppdlId as typed NULLs rather
    // than untyped invalid values.
    const QVariant nullId(QMetaType(QMetaType::Int));
    for (const RBuydl &l : bill.Lines) {
        const double fund = l.Qty.toDouble() * l.Price.toDouble();
        // Tax is bound as 0 and Fund as this line's quantity times price, in the column order of
        // the insert.
        for (const QVariant &v : QVariantList{id, l.WareId, l.WareColor, l.WareSize, l.WareProp,
                                              l.Qty, l.Price, 0, fund, l.dlNote, nullId, nullId,
                                              nullId, ++dlId})
            ins.addBindValue(v);
        if (!ins.exec())
            qFatal("%s", qPrintable(ins.lastError().text()));
    }
    db.CommitTrans();
}

// A payment settling one cent of each of 50 arrivals (open ones, so that it may).
RPayment FiftyLinePayment(TDatabase &db)
{
    // Supplier 7 must have enough open arrivals for the loop below; if not, the benchmark aborts.
    RPayment pay = TPaymentSet::NewBill(db);
    pay.SupplierId = 7;
    pay.BankId = 1;
    pay.HandmanId = 1;
    TBuyGathering open;
    open.Where()->SupplierIdFld->SetValue(pay.SupplierId);
    open.Query();
    // The open-only filter is applied after Query, so the loop walks only the open arrivals of the
    // result just read.
    open.ShowOpenOnly(true);
    for (TDataSet *d = open.DataSet(); !d->Eof() && pay.Lines.size() < 50; d->Next()) {
        // Each of the nine set saves takes another cent from the same fifty arrivals. A balance of
        // at least 1 leaves room for all of them, and arrivals below it are skipped.
        if (open.BalanceFundFld->AsFloat() < 1)
            continue;
        RPaymentdl l;
        l.BuyId = open.IdFld->AsInteger();
        l.BuyCode = open.CodeFld->AsString();
        l.dlPayFund = 0.01;
        pay.Lines << l;
    }
    // With fewer than fifty lines, the set and raw figures would describe a different workload
    // than the label says, so the run stops.
    if (pay.Lines.size() < 50)
        qFatal("only %d open arrivals", int(pay.Lines.size()));
    return pay;
}

// The statements a payment's save runs as its bill model writes them, raw.
void RawPaymentSave(TDatabase &db, const RPayment &pay)
{
    // Mirrors the payment model's statements. PayFund is bound as 0.5, the sum of fifty lines of
    // 0.01. DeptId, Prefund and OtherFund are bound as NULL, DisFund as 0 and Sign as 1.
    QSqlQuery q(db.Connection());
    db.BeginTrans();
    Exec(q, QStringLiteral("select max(Id) from payment"), {});
    q.next();
    const int id = q.value(0).toInt() + 1;
    const QString code = NextBillCode(QStringLiteral("FK"), QStringLiteral("payment"), db);
    Exec(q, QStringLiteral("insert into payment(Code,BizDate,SupplierId,DeptId,Prefund,OtherFund,"
                           "BankId,PayFund,DisFund,Sign,HandmanId,Billman,BillTime,Note,Id)"
                           "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
         {code, pay.BizDate, pay.SupplierId, QVariant(), QVariant(), QVariant(), pay.BankId,
          0.5, 0, 1, pay.HandmanId, pay.Billman, QDateTime::currentDateTime(), QString(), id});
    // As in RawSave, this delete matches nothing for a new id and is executed only to keep the
    // statement sequence alike.
    Exec(q, QStringLiteral("delete from paymentdl where MastId=%1 and dlId not in (-1, -2)")
                .arg(id), {});
    Exec(q, QStringLiteral("select max(dlId) from paymentdl"), {});
    q.next();
    int dlId = q.value(0).toInt();
    QSqlQuery ins(db.Connection());
    ins.prepare(QStringLiteral("insert into paymentdl(MastId, BuyId, BuyCode, dlPayFund, "
                               "dlDisFund, dlNote, dlId)values(?,?,?,?,?,?,?)"));
    for (const RPaymentdl &l : pay.Lines) {
        for (const QVariant &v : QVariantList{id, l.BuyId, l.BuyCode, l.dlPayFund, QVariant(),
                                              QString(), ++dlId})
            ins.addBindValue(v);
        if (!ins.exec())
            qFatal("%s", qPrintable(ins.lastError().text()));
    }
    db.CommitTrans();
}

// Formats one Markdown table row, with the ratio as set time over raw time. For example, 12.0 and
// 8.0 ms give "| what | 12.0 ms | 8.0 ms | 1.50 |".
QString Line(const QString &what, double setMs, double rawMs)
{
    return QStringLiteral("| %1 | %2 ms | %3 ms | %4 |").arg(what).arg(setMs, 0, 'f', 1)
        .arg(rawMs, 0, 'f', 1).arg(setMs / rawMs, 0, 'f', 2);
}
} // namespace

// ------------------------------------------------------------------ orders

namespace {
// Builds the same fifty ware, quantity and price values as FiftyLineBill, adding a Discount of 1
// on each line.
ROrder FiftyLineOrder()
{
    ROrder order = TOrderBill2::NewBill();
    order.SupplierId = 1;
    order.DeptId = 1;
    order.BuymanId = 1;
    for (int k = 0; k < 50; ++k) {
        ROrderdl l;
        l.WareId = k * 97 % Goods + 1;
        l.Qty = 1 + k;
        l.Price = 2.5 + k;
        l.Discount = 1;
        order.Lines << l;
    }
    return order;
}

// The statements an order's Save runs, through Qt SQL with positional binding.
void RawOrderSave(TDatabase &db, const ROrder &order)
{
    QSqlQuery q(db.Connection());
    db.BeginTrans();
    Exec(q, QStringLiteral("select max(Id) from buorderfrm"), {});
    q.next();
    const int id = q.value(0).toInt() + 1;
    const QString code = NextBillCode(QStringLiteral("OD"), QStringLiteral("buorderfrm"), db);
    // The total ignores Discount, as does each line's Fund below; both are plain quantity times
    // price.
    double total = 0;
    for (const ROrderdl &l : order.Lines)
        total += l.Qty.toDouble() * l.Price.toDouble();
    Exec(q, QStringLiteral("insert into buorderfrm( Code, OldCode, SupplierId, BuymanId, "
                           "BizDate, DeptId, TaxRate, TimeLimit, TypeId, TotalFund, Paymethod, "
                           "Billman, BillTime, Note, Id)values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
         {code, order.OldCode, order.SupplierId, order.BuymanId, order.BizDate, order.DeptId,
          order.TaxRate, order.TimeLimit, order.TypeId, total, order.Paymethod, order.Billman,
          QDateTime::currentDateTime(), order.Note, id});
    // Looks up arrivals linked to the order's lines. Its result is never read, and for a new order
    // it is empty; it runs so that the raw path matches the save's work.
    Exec(q, QStringLiteral("select bm.Code from ((buorderfrmdl o inner join buydl b on "
                           "o.dlId=b.OrdlId) inner join buy bm on bm.Id=b.MastId) "
                           "where o.MastId=?"), {id});
    Exec(q, QStringLiteral("delete from buorderfrmdl where MastId=%1 and dlId not in (0)")
                .arg(id), {});
    Exec(q, QStringLiteral("select max(dlId) from buorderfrmdl"), {});
    q.next();
    int dlId = q.value(0).toInt();
    QSqlQuery ins(db.Connection());
    ins.prepare(QStringLiteral(
        "insert into buorderfrmdl(MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, "
        "Discount, Fund, dlNote, PlandlId, AppdlId, dlId)values(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QVariant nullId(QMetaType(QMetaType::Int));
    for (const ROrderdl &l : order.Lines) {
        const double fund = l.Qty.toDouble() * l.Price.toDouble();
        for (const QVariant &v : QVariantList{id, l.WareId, l.WareColor, l.WareSize, l.WareProp,
                                              l.Qty, l.Price, l.Discount, fund, l.dlNote,
                                              nullId, nullId, ++dlId})
            ins.addBindValue(v);
        if (!ins.exec())
            qFatal("%s", qPrintable(ins.lastError().text()));
    }
    db.CommitTrans();
}

} // namespace

// Compares order saving, loading, the order execution list and the goods summary with plain SQL.
// The order matters: the loads read the last order the set saved, and the summary's figures are
// then cross-checked against the execution lines' totals for each goods item.
void BenchOrders(TDatabase &db, QTextStream &out)
{
    const ROrder fifty = FiftyLineOrder();
    double saveMs = 1e18, rawSaveMs = 1e18;
    int savedId = 0;
    // Each round times one raw save and then one set save, and keeps the minimum of each across
    // nine rounds. Alternating means both paths see tables of similar size and similar cache
    // state.
    for (int i = 0; i < 9; ++i) {
        rawSaveMs = std::min(rawSaveMs, BestMs(1, [&] { RawOrderSave(db, fifty); }));
        saveMs = std::min(saveMs, BestMs(1, [&] {
            ROrder order = fifty;
            if (const TResult saved = TOrderBill2::Save(order); !saved)
                qFatal("%s", qPrintable(saved.Text));
            // Keeps the id from the last set save; the Load timings below read that bill, so it
            // must have saved fifty lines.
            savedId = order.Id;
        }));
    }
    out << Line(QStringLiteral("Save, new 50-line order"), saveMs, rawSaveMs) << Qt::endl;
    const QString headerSql = QStringLiteral(
        "select i.*, h.Name as DeptName, p.Name as SupplierName, e.Name as BuymanName, "
        "t.Name as TypeName from ((((buorderfrm i left join departments h on i.DeptId=h.Id) "
        "left join supplier p on i.SupplierId=p.Id) left join employee e on i.BuymanId=e.Id) "
        "left join buordertype t on i.TypeId=t.Id) where i.Id=?");
    const QString linesSql = QStringLiteral(
        "SELECT d.*, am.Code as AppCode, pm.Code as PlanCode, %1 FROM (((((buorderfrmdl AS d "
        "INNER JOIN ware AS w ON d.WareId=w.Id) left join buappfrmdl ad on ad.dlId=d.AppdlId) "
        "left join buappfrm am on am.Id=ad.MastId) left join buplanfrmdl pd on "
        "pd.dlId=d.PlandlId) left join buplanfrm pm on pm.Id=pd.MastId) where d.MastId=? "
        "order by d.dlId").arg(WareCaptions::SelectList());
    // Best of twenty runs of the two selects that a bill load needs: the header with its names,
    // and the lines with the ware captions.
    const double rawLoad = BestMs(20, [&] {
        QtRows(db, headerSql, {savedId});
        QtRows(db, linesSql, {savedId});
    });
    const double load = BestMs(20, [&] {
        ROrder order;
        if (!TOrderBill2::Load(savedId, order) || order.Lines.size() != 50)
            qFatal("order load failed: %d", savedId);
    });
    out << Line(QStringLiteral("Load, 50-line order"), load, rawLoad) << Qt::endl;

    using TRead = TOrderProgress::TArrivalRead;
    // Supplier 0 leaves the criterion unset, so that pass covers every supplier's lines.
    for (int supplier : {0, 7}) {
        TOrderProgress progress;
        if (supplier)
            progress.Where()->SupplierIdFld->SetValue(supplier);
        // The plain statement: the grouped join, without the set's completion of each row.
        const QString sql = progress.QueryText(TRead::Grouped);
        int rows = 0;
        const double raw = BestMs(3, [&] { rows = QtRows(db, sql); });
        const QString what = supplier ? QStringLiteral("one supplier")
                                      : QStringLiteral("all lines");
        for (TRead read : {TRead::Correlated, TRead::Grouped}) {
            // The same progress set is queried again for each mode, so each timing includes
            // replacing the rows of the previous read.
            const double set = BestMs(3, [&] { progress.Query(read); });
            if (progress.DataSet()->RecordCount() != rows)
                qFatal("order progress: %d rows, plain SQL %d", progress.DataSet()->RecordCount(),
                       rows);
            out << Line(QStringLiteral("TOrderProgress, %1, %2 read (%3 rows)")
                            .arg(what, read == TRead::Grouped ? QStringLiteral("grouped")
                                                              : QStringLiteral("per-line"))
                            .arg(rows), set, raw) << Qt::endl;
        }
    }
    {
        TOrderWareSums sums;
        // Fixes a one-year range whose end agrees with the day the demonstration data runs up to.
        sums.Where()->BeginDateFld->SetValue(QDateTime(QDate(2025, 12, 1), QTime(0, 0)));
        sums.Where()->EndDateFld->SetValue(QDateTime(QDate(2026, 11, 30), QTime(0, 0)));
        const QString sql = sums.QueryText();
        int rows = 0;
        const double raw = BestMs(3, [&] { rows = QtRows(db, sql); });
        const double set = BestMs(3, [&] { sums.Query(); });
        if (sums.DataSet()->RecordCount() != rows)
            qFatal("goods summary: %d rows, plain SQL %d", sums.DataSet()->RecordCount(), rows);
        out << Line(QStringLiteral("TOrderWareSums, one year (%1 rows)").arg(rows), set, raw)
            << Qt::endl;
        // The grouped execution per goods item agrees with the order execution's lines.
        TOrderProgress lines;
        // Copies the summary's criteria, so both computations cover the same dates and suppliers.
        lines.Where()->Assign(*sums.Where());
        QElapsedTimer perLine;
        perLine.start();
        // A single timed run rather than a best of three, using the default read mode; this figure
        // is printed for reference and is not part of a ratio.
        lines.Query();
        const QHash<int, TOrderWareTotals> totals = lines.TotalsByWare();
        out << QStringLiteral("(the same from the order execution's lines: %1 ms)")
                   .arg(perLine.elapsed()) << Qt::endl;
        // Quantities are compared as doubles with an absolute tolerance of 1e-6, so rounding left
        // by summation does not trip the check.
        const auto same = [](double a, const TField *f) {
            return std::abs(a - f->AsFloat()) < 1e-6;
        };
        for (TDataSet *d = sums.DataSet(); !d->Eof(); d->Next()) {
            // A goods item missing from the hash yields a default-constructed totals value, so its
            // summary row is compared against those defaults.
            const TOrderWareTotals t = totals.value(sums.WareIdFld->AsInteger());
            if (!same(t.Arrived, sums.BuyQtyFld) || !same(t.Open, sums.ResidualQtyFld)
                || !same(t.Closed, sums.TerminateQtyFld) || !same(t.Over, sums.OverQtyFld))
                qFatal("goods summary of goods %d differs from the order execution",
                       sums.WareIdFld->AsInteger());
        }
    }
}

// Fills the demonstration data and then prints Markdown rows for arrival save and load, the
// arrival lists, the report window, payment save and the orders, in that order.
int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so offscreen must be set before it.
    // This happens only when neither a display nor an explicit platform is given.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageLayer(std::make_unique<TConsoleMessages>());
    QTextStream out(stdout);
    CreateBenchDatabase(argc, argv, QStringLiteral("buy"));
    TDatabase &db = TheDatabase();
    TheOperator().LoginId = QStringLiteral("sa");
    out << "dialect: " << (db.IsSqlServer() ? "PostgreSQL" : "SQLite") << Qt::endl;

    QElapsedTimer fill;
    fill.start();
    Fill(db);
    // The arrival and line counts printed here come from the constants, not from counting the
    // filled rows.
    out << QStringLiteral("fill %1 arrivals, %2 lines: %3 s").arg(Bills)
               .arg(Bills * LinesPerBill).arg(fill.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    out << "| operation | set | plain SQL | ratio |" << Qt::endl
        << "|---|---|---|---|" << Qt::endl;

    // Save: best of 9 new 50-line bills each way, alternating.
    const RBuy fifty = FiftyLineBill();
    double saveMs = 1e18, rawSaveMs = 1e18;
    int savedId = 0;
    for (int i = 0; i < 9; ++i) {
        // The same alternation as in BenchOrders; savedId ends as the last arrival saved through
        // TBuyBill2.
        rawSaveMs = std::min(rawSaveMs, BestMs(1, [&] { RawSave(db, fifty); }));
        saveMs = std::min(saveMs, BestMs(1, [&] {
            RBuy bill = fifty;
            if (const TResult saved = TBuyBill2::Save(bill); !saved)
                qFatal("%s", qPrintable(saved.Text));
            savedId = bill.Id;
        }));
    }
    out << Line(QStringLiteral("Save, new 50-line arrival"), saveMs, rawSaveMs) << Qt::endl;

    const QString headerSql = QStringLiteral(
        "select i.*, h.Name as DeptName, t.Name as TypeName, p.Name as SupplierName, e.Name as "
        "BuymanName from ((((buy i left join departments h on i.DeptId=h.Id) left join supplier p "
        "on i.SupplierId=p.Id) left join employee e on i.BuymanId=e.Id) left join buytype t on "
        "i.TypeId=t.Id) where i.Id=?");
    const QString linesSql = QStringLiteral(
        "SELECT d.*, am.Code as AppCode, om.Code as OrderCode, pm.Code as PlanCode, w.Code as "
        "WareS01, w.Name as WareS02, w.LookId as WareS03, w.PartNo as WareS04, "
        "w.Brand as WareS05, w.Package as WareS06, w.Barcode as WareS07, w.S08 as WareS08, "
        "w.S09 as WareS09, w.S10 as "
        "WareS10, w.S11 as WareS11, w.Unit as WareS12 FROM (((((((buydl AS d INNER JOIN ware AS w "
        "ON d.WareId=w.Id) left join buorderfrmdl od on od.dlId=d.OrdlId) left join buorderfrm om "
        "on om.Id=od.MastId) left join buappfrmdl ad on ad.dlId=d.AppdlId) left join buappfrm am "
        "on am.Id=ad.MastId) left join buplanfrmdl pd on pd.dlId=d.PlandlId) left join buplanfrm "
        "pm on pm.Id=pd.MastId) where d.MastId=? order by d.dlId");
    // Best of twenty runs of the header and line selects, the same two reads that the set's Load
    // is timed against.
    const double rawLoad = BestMs(20, [&] {
        QtRows(db, headerSql, {savedId});
        QtRows(db, linesSql, {savedId});
    });
    const double load = BestMs(20, [&] {
        RBuy bill;
        if (!TBuyBill2::Load(savedId, bill))
            qFatal("load failed: %d", savedId);
        if (bill.Lines.size() != 50)
            qFatal("load failed: %d lines", int(bill.Lines.size()));
    });
    out << Line(QStringLiteral("Load, 50-line arrival"), load, rawLoad) << Qt::endl;

    // The lists: each set against its statement read through Qt SQL and the C API.
    out << ReadHeader() << Qt::endl;
    {
        TBuyBillSums sums;
        // MeasureRead is given the set's own statement, so the raw figures read exactly the text
        // the set executes.
        const TReadFigures f = MeasureRead(db, sums.QueryText(), 3, [&] { sums.Query(); });
        out << ReadLine(QStringLiteral("TBuyBillSums, all bills (the finder)"), f) << Qt::endl;
    }
    // Supplier 7 first, then with no supplier criterion for the whole table.
    for (int supplier : {7, 0}) {
        TBuyGathering g;
        if (supplier)
            g.Where()->SupplierIdFld->SetValue(supplier);
        const TReadFigures f = MeasureRead(db, g.QueryText(), 3, [&] { g.Query(); });
        out << ReadLine(supplier ? QStringLiteral("TBuyGathering, one supplier")
                                 : QStringLiteral("TBuyGathering, all suppliers"), f)
            << Qt::endl;
    }
    for (bool year : {true, false}) {
        // The arrival detail list with its invoice columns: a year, and every line.
        TBuyDetails details;
        // Only the year pass sets dates; the other pass reads every arrival line.
        if (year) {
            details.Where()->BeginDateFld->SetValue(QDateTime(QDate(2025, 12, 1), QTime()));
            details.Where()->EndDateFld->SetValue(QDateTime(QDate(2026, 11, 30), QTime()));
        }
        const QString sql = details.QueryText();
        const TReadFigures f = MeasureRead(db, sql, 3, [&] { details.Query(); });
        out << ReadLine(year ? QStringLiteral("TBuyDetails, one year")
                             : QStringLiteral("TBuyDetails, every line"), f) << Qt::endl;
        if (!year) {
            // Closing first releases the rows from the timed runs, so the heap difference counts
            // only this one query's rows. For example, 30,000,000 bytes over 300,000 rows is
            // printed as 100.
            details.Close();
            const qint64 before = HeapInUse();
            details.Query();
            const double perRow = double(HeapInUse() - before) / f.Rows;
            out << QStringLiteral("TBuyDetails memory per row: %1 bytes (%2 columns), "
                                  "its text %3 bytes").arg(perRow, 0, 'f', 0)
                       .arg(details.DataSet()->FieldCount())
                       .arg(TextBytesPerRow(db, sql), 0, 'f', 0)
                << Qt::endl;
        }
    }
    {
        // The report window over every line: 查找 until the grid has painted the rows.
        TBuyReportsFrm window;
        // The window is shown and its events processed before measuring, so its creation and first
        // paint stay outside the timed runs.
        window.show();
        QApplication::processEvents();
        const QString sql = window.Lines()->QueryText();
        int listed = 0;
        const TReadFigures f = MeasureRead(db, sql, 3, [&] {
            // The click runs the search. The forced repaint paints the visible rows synchronously,
            // and processEvents handles what the click queued, so each run ends with the rows on
            // screen.
            window.btnQuery->click();
            window.Grid()->viewport()->repaint();
            QApplication::processEvents();
            listed = window.Result()->RecordCount();
        });
        // The window must list as many lines as the raw read returned; otherwise the timing would
        // not cover every line.
        if (listed != f.Rows)
            qFatal("the report window listed %d of %d lines", listed, f.Rows);
        out << ReadLine(QStringLiteral("收货明细表 window, 查找 every line"), f) << Qt::endl;
    }
    {
        TBuyAprice prices;
        const TReadFigures f = MeasureRead(db, prices.QueryText(), 3, [&] { prices.Query(); });
        out << ReadLine(QStringLiteral("TBuyAprice, all goods"), f) << Qt::endl;
    }
    {
        // Save: best of 9 new 50-line payments each way, alternating; the set's save also
        // locks and checks the 50 arrivals it settles.
        out << "| operation | set | plain SQL | ratio |" << Qt::endl
            << "|---|---|---|---|" << Qt::endl;
        // Built once, so every save settles the same fifty arrivals. Each set save works on its
        // own copy of fifty.
        const RPayment fifty = FiftyLinePayment(db);
        double set = 1e18, raw = 1e18;
        for (int i = 0; i < 9; ++i) {
            raw = std::min(raw, BestMs(1, [&] { RawPaymentSave(db, fifty); }));
            set = std::min(set, BestMs(1, [&] {
                RPayment pay = fifty;
                if (const TResult saved = TPaymentSet::Save(pay); !saved)
                    qFatal("%s", qPrintable(saved.Text));
            }));
        }
        out << Line(QStringLiteral("Save, new 50-line payment"), set, raw) << Qt::endl;
    }
    // The orders are measured last, after all the arrival figures are written, and print their
    // rows into the table headed just above.
    BenchOrders(db, out);
    return 0;
}
