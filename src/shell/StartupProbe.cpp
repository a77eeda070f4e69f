/*
 * Times start-up against a monotonic origin. Mark appends each step's milliseconds to Marks.
 * QuitAfterFirstPaint attaches a TFirstPaint to the window; once the first paint has been handled,
 * it records that time, writes Report to standard output and exits the event loop with code 0.
 */
#include "shell/StartupProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <cstdio>

namespace {
// Sees the first paint of one window; the report follows once the paint has reached the
// screen, that is after the event that painted has been handled.
class TFirstPaint : public QObject
{
public:
    TFirstPaint(QWidget *window, std::function<void()> painted)
        : QObject(window), m_painted(std::move(painted))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            // The filter is removed on the first paint, so it fires only once. The zero-delay
            // timer defers the report until the paint event is done, and the helper, a child of
            // the window, then deletes itself.
            QTimer::singleShot(0, this, [this] {
                m_painted();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_painted;
};
} // namespace

bool TStartupProbe::Requested()
{
    return !qEnvironmentVariableIsEmpty(Variable);
}

qint64 TStartupProbe::Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 TStartupProbe::OriginFromEnvironment()
{
    bool ok = false;
    const qint64 origin = qEnvironmentVariable(Variable).toLongLong(&ok);
    // A launch is a moment ago (a minute at most): anything else counts from now.
    const qint64 now = Now();
    // Example: a launch at 5e9 ns with now at 20e9 keeps 5e9 (15 s ago). A value that can't be
    // parsed, lies ahead of now or is 60 s or older gives 0, and the constructor then counts from
    // Now().
    return ok && origin > 0 && origin <= now && now - origin < 60'000'000'000LL ? origin : 0;
}

TStartupProbe::TStartupProbe(qint64 origin) : m_origin(origin > 0 ? origin : Now()) {}

double TStartupProbe::Elapsed() const
{
    return double(Now() - m_origin) / 1e6;
}

void TStartupProbe::Mark(const QString &step)
{
    Marks.append({step, Elapsed()});
}

void TStartupProbe::QuitAfterFirstPaint(QWidget *window)
{
    if (!window)
        return;
    new TFirstPaint(window, [this] {
        m_painted = Elapsed();
        const QByteArray report = Report().toUtf8();
        std::fwrite(report.constData(), 1, size_t(report.size()), stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

QString TStartupProbe::Report() const
{
    QString text;
    for (const auto &[step, ms] : Marks)
        text += QStringLiteral("step %1 %2\n").arg(step).arg(ms, 0, 'f', 2);
    if (Painted())
        text += QStringLiteral("painted %1\n").arg(m_painted, 0, 'f', 2);
    return text;
}
