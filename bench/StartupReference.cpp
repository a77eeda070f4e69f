// The reference bench_startup holds the program against: an empty Qt Widgets program that
// shows a maximized empty main window and, after its first paint, writes the time since it was
// launched ("painted <ms>", after "step <name> <ms>" for the steps it shares with the program)
// and ends, measured the way the program's start-up probe measures.
// OPENBUY_STARTUP_PROBE holds the launch time in nanoseconds of the monotonic clock.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {
qint64 Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class TFirstPaint : public QObject
{
public:
    explicit TFirstPaint(qint64 origin) : m_origin(origin) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                std::printf("painted %.2f\n", double(Now() - m_origin) / 1e6);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    qint64 m_origin;
};
} // namespace

int main(int argc, char **argv)
{
    bool ok = false;
    qint64 origin = qEnvironmentVariable("OPENBUY_STARTUP_PROBE").toLongLong(&ok);
    if (!ok || origin <= 0)
        origin = Now();
    // The steps the program has too, in its words.
    const auto mark = [origin](const char *step) {
        std::printf("step %s %.2f\n", step, double(Now() - origin) / 1e6);
    };
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    QMainWindow window;
    TFirstPaint probe(origin);
    window.installEventFilter(&probe);
    window.showMaximized();
    mark("shown");
    return QApplication::exec();
}
