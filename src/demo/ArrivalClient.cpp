/*
 * Puts concurrent arrival-entry load on one database, either in-process through TArrivalClient or
 * as separate child processes. Run reads the key lists of suppliers, departments, employees, goods
 * and existing arrivals once. It then loops until the time is up, saving new three-line arrivals
 * through TBuyBill2. On every editEvery-th turn it instead appends a line to the lowest-Id
 * arrival, so that clients running at once collide on that bill. RunClientProcess is the child
 * side: it connects, runs one client and prints its report as "key value" lines.
 * RunClientProcesses starts count children, waits for each, parses those lines back and sums them
 * with RClientReport::Add.
 */
#include "demo/ArrivalClient.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/RecordSet.h"
#include "purchasing/BuyBill2.h"

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <vector>

namespace {
constexpr const char *ClientSwitch = "--arrival-client";
// Caps the stored error texts at five per client. Failed still counts every failure beyond that.
constexpr int ErrorsKept = 5;

// Keys come back in ascending Id order, so bills.first() is the same lowest-Id arrival in every
// client.
QList<int> Keys(TDatabase &database, const QString &table)
{
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select Id from %1 order by Id").arg(table));
    QList<int> keys;
    for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next())
        keys.append(d->Field(0)->AsInteger());
    return keys;
}

void Failed(RClientReport &report, const QString &text)
{
    ++report.Failed;
    // Only the first ErrorsKept texts are kept; later failures only raise the count.
    if (report.Errors.size() < ErrorsKept)
        report.Errors.append(text);
}
} // namespace

void RClientReport::Add(const RClientReport &other)
{
    Saved += other.Saved;
    Edited += other.Edited;
    Outdated += other.Outdated;
    Failed += other.Failed;
    // Clients run side by side, so the combined time is the longest single run, not the sum.
    // Errors are appended, so a combined report can hold up to five texts per client.
    Seconds = std::max(Seconds, other.Seconds);
    Errors += other.Errors;
    Codes += other.Codes;
}

TArrivalClient::TArrivalClient(TDatabase &database, int number)
    : m_database(database), m_number(number)
{
}

RClientReport TArrivalClient::Run(double seconds, int editEvery)
{
    RClientReport report;
    // The seed depends on the client number. Clients 3 and 4 draw different sequences, and every
    // run of client 3 draws the same one.
    QRandomGenerator random(quint32(20261211 + m_number));
    const QList<int> suppliers = Keys(m_database, QStringLiteral("supplier"));
    const QList<int> departments = Keys(m_database, QStringLiteral("departments"));
    const QList<int> buyers = Keys(m_database, QStringLiteral("employee"));
    const QList<int> goods = Keys(m_database, QStringLiteral("ware"));
    // An empty bill list is allowed. The edit branch then never runs, and every turn saves a new
    // arrival.
    const QList<int> bills = Keys(m_database, QStringLiteral("buy"));
    if (suppliers.isEmpty() || departments.isEmpty() || buyers.isEmpty() || goods.isEmpty()) {
        Failed(report, QStringLiteral("数据库中没有供应商、部门、职员或货品"));
        return report;
    }
    // The four lists checked above are non-empty, so bounded(size) always gives a valid index from
    // 0 to size-1.
    const auto pick = [&random](const QList<int> &keys) {
        return keys[int(random.bounded(quint32(keys.size())))];
    };
    const auto line = [&](RBuydl &l) {
        l.WareId = pick(goods);
        // Quantity is 1 to 50. Price is 0.5 to 200 in steps of 0.5: bounded(400) gives 0..399,
        // plus 1 gives 1..400, times 0.5 gives 0.5..200.
        l.Qty = 1 + int(random.bounded(50u));
        l.Price = 0.5 * (1 + int(random.bounded(400u)));
    };
    QElapsedTimer clock;
    clock.start();
    // The clock is checked only before each turn, so the last save can end after the limit. Turns
    // count from 1, so with editEvery = 4 the edits fall on turns 4, 8, 12 and so on.
    for (int turn = 1; clock.elapsed() < seconds * 1000; ++turn) {
        try {
            if (editEvery > 0 && turn % editEvery == 0 && !bills.isEmpty()) {
                RBuy shared;
                // The bill is reloaded on every edit turn so that it carries what is stored now. A
                // client that saved during the pause below makes this save come back Outdated.
                if (!TBuyBill2::Load(bills.first(), shared, m_database)) {
                    Failed(report, QStringLiteral("共用的收货单不见了"));
                    // continue still advances the turn and checks the clock again.
                    continue;
                }
                // The operator looks at the bill before changing it.
                QThread::msleep(5 + random.bounded(20u));
                shared.Lines.append(RBuydl());
                line(shared.Lines.last());
                // The result converts to true on success. When it is false, Outdated separates a
                // change refused because another client saved first from any other failure.
                const TResult saved = TBuyBill2::Save(shared, m_database);
                if (saved)
                    ++report.Edited;
                else if (saved.Outdated)
                    ++report.Outdated;
                else
                    Failed(report, saved.Text);
                continue;
            }
            // A new bill gets random master keys, a note naming the client, and three random
            // lines.
            RBuy bill = TBuyBill2::NewBill(m_database);
            bill.SupplierId = pick(suppliers);
            bill.DeptId = pick(departments);
            bill.BuymanId = pick(buyers);
            bill.Note = QStringLiteral("客户端%1").arg(m_number);
            for (int i = 0; i < 3; ++i) {
                bill.Lines.append(RBuydl());
                line(bill.Lines.last());
            }
            const TResult saved = TBuyBill2::Save(bill, m_database);
            if (saved) {
                ++report.Saved;
                // Records the code the bill holds after the save, one per arrival saved.
                report.Codes.append(bill.Code);
            } else {
                Failed(report, saved.Text);
            }
        } catch (const EOpenBuyError &e) {
            Failed(report, e.Message());
        }
    }
    // Reports the time actually used, which can exceed the requested seconds.
    report.Seconds = double(clock.elapsed()) / 1000;
    return report;
}

bool IsClientProcess(int argc, char **argv)
{
    // The switch counts only as the first argument.
    return argc > 1 && qstrcmp(argv[1], ClientSwitch) == 0;
}

int RunClientProcess(int argc, char **argv)
{
    QTextStream out(stdout);
    // Six arguments are needed: the program, the switch, the connection, the number, the seconds
    // and editEvery.
    if (argc < 6) {
        // Errors go to stdout like the report does. The parent sees the non-zero exit code and
        // copies this output into its error text.
        out << "error 参数不足" << Qt::endl;
        return 2;
    }
    QString error;
    if (!TheDatabase().TryConnect(QString::fromLocal8Bit(argv[2]), &error)) {
        out << "error " << error.simplified() << Qt::endl;
        return 1;
    }
    // Every save in this process runs under this login.
    TheOperator().LoginId = QStringLiteral("sa");
    // A non-numeric argument converts to 0. For editEvery, 0 means the client never edits.
    TArrivalClient client(TheDatabase(), QByteArray(argv[3]).toInt());
    const RClientReport r =
        client.Run(QByteArray(argv[4]).toDouble(), QByteArray(argv[5]).toInt());
    // One "key value" pair per line, in the form the parser in RunClientProcesses expects. Error
    // texts are simplified so that a multi-line message stays on a single line.
    out << "saved " << r.Saved << "\nedited " << r.Edited << "\noutdated " << r.Outdated
        << "\nfailed " << r.Failed << "\nseconds " << r.Seconds << '\n';
    for (const QString &e : r.Errors)
        out << "error " << e.simplified() << '\n';
    for (const QString &code : r.Codes)
        out << "code " << code << '\n';
    out.flush();
    return 0;
}

bool RunClientProcesses(const QString &program, const QString &connection, int count,
                        double seconds, int editEvery, RClientReport &report, QString *error)
{
    std::vector<std::unique_ptr<QProcess>> clients;
    for (int i = 0; i < count; ++i) {
        auto process = std::make_unique<QProcess>();
        // The child's stderr goes straight to the parent's stderr, so only stdout is read and
        // parsed.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // All children are started before any is waited for, so they run at the same time.
        process->start(program, {QString::fromLatin1(ClientSwitch), connection,
                                 QString::number(i + 1), QString::number(seconds),
                                 QString::number(editEvery)});
        clients.push_back(std::move(process));
    }
    bool ok = true;
    for (size_t i = 0; i < clients.size(); ++i) {
        QProcess &p = *clients[i];
        // Waits for the run time plus 180 s for connecting and the last turn. For example, 60 s
        // gives 240000 ms.
        const bool finished = p.waitForFinished(int(seconds * 1000) + 180000);
        const QString output = QString::fromUtf8(p.readAllStandardOutput());
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            // A child that is still running after the wait is killed. A finished child that exited
            // abnormally is not.
            if (!finished)
                p.kill();
            // Only the first failing client's text is kept in error.
            if (ok && error)
                *error = QStringLiteral("客户端 %1 没有正常结束: %2").arg(i + 1).arg(output);
            ok = false;
            // A failed client's report is left out of the sum. The remaining children are still
            // waited for and added.
            continue;
        }
        RClientReport r;
        for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
            // The key is the first word. The value is everything after the first space, so error
            // texts keep their inner spaces.
            const QString key = line.section(u' ', 0, 0);
            const QString value = line.section(u' ', 1);
            if (key == u"saved")
                r.Saved = value.toInt();
            else if (key == u"edited")
                r.Edited = value.toInt();
            else if (key == u"outdated")
                r.Outdated = value.toInt();
            else if (key == u"failed")
                r.Failed = value.toInt();
            else if (key == u"seconds")
                r.Seconds = value.toDouble();
            else if (key == u"error")
                r.Errors.append(value);
            else if (key == u"code")
                r.Codes.append(value);
        }
        // Lines with an unknown key are ignored. Lines with a known key but no numeric value add
        // 0.
        report.Add(r);
    }
    return ok;
}
