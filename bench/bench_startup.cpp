// Start-up: the time from launching the program to its main window painted on screen, logged
// in as sa with the empty password on a database with the demonstration data, held against an
// empty Qt Widgets program that shows a maximized empty main window (openbuy_startup_reference).
//
// Both run on an X server of the benchmark's own (Xvfb), one after the other, interleaved,
// several times each. Each is launched with OPENBUY_STARTUP_PROBE holding the launch time (the
// monotonic clock in nanoseconds) and writes the time of its first paint since then; the
// program also writes the end of every start-up step. The program runs from a folder of its
// own (a link to the built program beside a cfg.ini and its database), so the database beside
// the built program is not touched.
//
// Without arguments the database is a SQLite file; with a PostgreSQL connection string as the
// first argument it is a new database openbuy_bench_startup on that server.
#include "BenchSupport.h"

#include "config/Configer.h"
#include "data/ConnectionString.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <unistd.h>

namespace {
constexpr int Runs = 7;
constexpr int RunTimeoutMs = 120000;
constexpr double Goal = 1.5;

QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

qint64 Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

// An X server of the benchmark's own, so that both programs meet the same quiet screen.
class TXServer
{
public:
    bool Start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        int display = 90;
        while (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            ++display;
        m_display = QStringLiteral(":%1").arg(display);
        m_server.setProgram(xvfb);
        m_server.setArguments({m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.start();
        if (!m_server.waitForStarted(5000))
            return false;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(50);
        // The socket shows before the server answers; a moment more.
        QThread::msleep(300);
        return QFileInfo::exists(socket) && m_server.state() == QProcess::Running;
    }
    ~TXServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(5000);
        }
    }
    QString Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

struct TRun
{
    bool Ok = false;
    double Painted = 0;
    QList<QPair<QString, double>> Steps;
    QString Output;
};

TRun Launch(const QString &program, const QStringList &arguments, const QString &dir,
            const QString &display)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setWorkingDirectory(dir);
    p.setProgram(program);
    p.setArguments(arguments);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 launched = Now();
    env.insert(QStringLiteral("OPENBUY_STARTUP_PROBE"), QString::number(launched));
    p.setProcessEnvironment(env);
    p.start();
    TRun run;
    if (!p.waitForFinished(RunTimeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        run.Output = QStringLiteral("no answer within %1 s").arg(RunTimeoutMs / 1000);
        return run;
    }
    run.Output = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &line : run.Output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u' ');
        if (parts.size() == 3 && parts[0] == QLatin1String("step"))
            run.Steps.append({parts[1], parts[2].toDouble()});
        else if (parts.size() == 2 && parts[0] == QLatin1String("painted")) {
            run.Painted = parts[1].toDouble();
            run.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        }
    }
    if (!run.Ok)
        run.Output += QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The built program in a folder of its own: a hard link (a copy on another file system).
bool PlaceProgram(const QString &bin, const QString &dir)
{
    const QString from = QDir(bin).filePath(QStringLiteral("openbuy"));
    const QString to = QDir(dir).filePath(QStringLiteral("openbuy"));
    // Not a symbolic link: the program would find its folder through it, the build's.
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
        || QFile::copy(from, to);
}

bool RunAdmin(const QString &bin, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QDir(bin).filePath(QStringLiteral("openbuy-admin")), arguments);
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        Out() << "openbuy-admin " << arguments.first() << " failed: "
              << QString::fromUtf8(p.readAll()) << Qt::endl;
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    const bool server = argc > 1;
    Out() << "Start-up to the painted main window (sa, empty password, demonstration data"
          << (server ? ", PostgreSQL" : ", SQLite") << ")" << Qt::endl;

    TXServer x;
    if (!x.Start()) {
        Out() << "skipped: no X server (Xvfb) could be started" << Qt::endl;
        return 0;
    }

    // Beside the build, so that the program can be linked there rather than copied.
    QTemporaryDir dir(QDir(bin).filePath(QStringLiteral("../startup-bench-XXXXXX")));
    if (!dir.isValid() || !PlaceProgram(bin, dir.path())) {
        Out() << "cannot place the program in a folder of its own" << Qt::endl;
        return 1;
    }
    QString connection;
    if (server) {
        CreateBenchDatabase(argc, argv, QStringLiteral("startup"));
        connection = TheDatabase().ConnectionString();
        TheDatabase().SetConnected(false);
        QSettings ini(dir.filePath(QStringLiteral("cfg.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("db/providerIdx"), 0);
        ini.setValue(QStringLiteral("db/ConnStr"), ScrambleToIni(connection));
    } else {
        connection = QStringLiteral("Provider=SQLite;Data Source=")
            + dir.filePath(QStringLiteral("openbuy.db"));
        QSettings ini(dir.filePath(QStringLiteral("cfg.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("db/providerIdx"), 1);
        ini.setValue(QStringLiteral("db/defaultCon"), 1);
    }
    QElapsedTimer filling;
    filling.start();
    if (!RunAdmin(bin, {QStringLiteral("demo"), QStringLiteral("--connection"), connection,
                        QStringLiteral("--user"), QStringLiteral("sa"),
                        QStringLiteral("--password"), QString()}))
        return 1;
    Out() << "demonstration data in " << filling.elapsed() / 1000 << " s; load average "
          << LoadAverage() << Qt::endl;

    const QString program = dir.filePath(QStringLiteral("openbuy"));
    const QString reference = QDir(bin).filePath(QStringLiteral("openbuy_startup_reference"));
    const QStringList login = {QStringLiteral("sa"), QString(), QStringLiteral("x")};
    // One of each first, not counted: the files come into memory.
    for (const TRun &warm : {Launch(reference, {}, dir.path(), x.Display()),
                             Launch(program, login, dir.path(), x.Display())})
        if (!warm.Ok) {
            Out() << "a start failed: " << warm.Output << Qt::endl;
            return 1;
        }
    QList<double> programTimes;
    QList<double> referenceTimes;
    QMap<QString, QList<double>> stepTimes;
    QMap<QString, QList<double>> referenceSteps;
    QStringList order;
    for (int i = 0; i < Runs; ++i) {
        const TRun ref = Launch(reference, {}, dir.path(), x.Display());
        const TRun run = Launch(program, login, dir.path(), x.Display());
        if (!ref.Ok || !run.Ok) {
            Out() << "a start failed: " << (ref.Ok ? run.Output : ref.Output) << Qt::endl;
            return 1;
        }
        referenceTimes << ref.Painted;
        for (const auto &[step, ms] : ref.Steps)
            referenceSteps[step] << ms;
        programTimes << run.Painted;
        for (const auto &[step, ms] : run.Steps) {
            if (!order.contains(step))
                order << step;
            stepTimes[step] << ms;
        }
    }

    const double median = Median(programTimes);
    const double empty = Median(referenceTimes);
    const double best = *std::min_element(programTimes.begin(), programTimes.end());
    const double bestEmpty = *std::min_element(referenceTimes.begin(), referenceTimes.end());
    Out() << Qt::endl
          << "| start to painted window | median ms | best ms |\n|---|---:|---:|\n"
          << QStringLiteral("| empty Qt main window | %1 | %2 |\n").arg(empty, 0, 'f', 1).arg(bestEmpty, 0, 'f', 1)
          << QStringLiteral("| OpenBuy | %1 | %2 |\n").arg(median, 0, 'f', 1).arg(best, 0, 'f', 1)
          << QStringLiteral("| ratio | %1 | %2 |\n").arg(median / empty, 0, 'f', 2).arg(best / bestEmpty, 0, 'f', 2)
          << Qt::endl
          << QStringLiteral("%1 runs each, interleaved; goal: within %2x (%3); load average %4")
                 .arg(Runs)
                 .arg(Goal)
                 .arg(median / empty <= Goal ? QStringLiteral("met") : QStringLiteral("not met"))
                 .arg(LoadAverage())
          << Qt::endl
          << Qt::endl
          << "| step ends | median ms since launch | step ms | empty window, ms since launch |\n"
             "|---|---:|---:|---:|\n";
    const auto referenceAt = [&](const QString &step) {
        return referenceSteps.contains(step)
            ? QString::number(Median(referenceSteps.value(step)), 'f', 1)
            : QString();
    };
    double previous = 0;
    for (const QString &step : order) {
        const double at = Median(stepTimes.value(step));
        Out() << QStringLiteral("| %1 | %2 | %3 | %4 |\n")
                     .arg(step)
                     .arg(at, 0, 'f', 1)
                     .arg(at - previous, 0, 'f', 1)
                     .arg(referenceAt(step));
        previous = at;
    }
    Out() << QStringLiteral("| painted | %1 | %2 | %3 |\n")
                 .arg(median, 0, 'f', 1)
                 .arg(median - previous, 0, 'f', 1)
                 .arg(empty, 0, 'f', 1)
          << Qt::endl;
    return 0;
}
