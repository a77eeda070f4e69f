#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QWidget;

// Measuring the start-up (bench_startup): with OPENBUY_STARTUP_PROBE in the environment the
// program notes when each start-up step ends and, right after the main window's first paint,
// writes the times to standard output and ends its event loop. The variable holds the moment
// the program was launched, in nanoseconds of the monotonic clock, so that the times include
// loading the program; any other value counts from the probe's making. The login is not
// touched: it runs as always (the benchmark passes a login on the command line), and a login
// the probe would have to ask for ends the program instead.
class TStartupProbe
{
public:
    static constexpr const char *Variable = "OPENBUY_STARTUP_PROBE";
    // Whether the environment asks for the probe.
    static bool Requested();

    // The origin in nanoseconds of the monotonic clock; 0 for now.
    explicit TStartupProbe(qint64 origin = 0);
    // The origin the environment gives (0 when it holds no launch time).
    static qint64 OriginFromEnvironment();
    static qint64 Now();

    // The end of a step, in milliseconds since the origin.
    void Mark(const QString &step);
    // Once the window has painted for the first time: the report, then the event loops end.
    void QuitAfterFirstPaint(QWidget *window);
    bool Painted() const { return m_painted >= 0; }

    // "step <name> <ms>" per step, then "painted <ms>" once painted.
    QString Report() const;
    QList<QPair<QString, double>> Marks;

private:
    double Elapsed() const;
    qint64 m_origin;
    double m_painted = -1;
};
