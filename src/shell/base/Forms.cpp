/*
 * Shared helpers for every window: the program font and style, where a new window opens, and
 * keeping it clear of other windows and inside its screen. PlaceAtCursor, ClearOf and FitInto work
 * only on the rectangles and points they are given. MoveToCursor, StepClearOfOthers and
 * FitIntoScreen feed them the live cursor, the other top-level windows and the screen, then move
 * the widget. FitIntoScreen fits twice: at once with an estimated frame, and again 150 ms later
 * with the real one.
 */
#include "shell/base/Forms.h"

#include "shell/base/HelpViewer.h"
#include "shell/base/ProgramStyle.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

QFont ProgramFont()
{
    // Chosen once, at the first call: the first installed family of the list wins, else the
    // default font, both at 9 point, so fonts installed later are not seen.
    static const QFont font = [] {
        const QStringList families = QFontDatabase::families();
        for (const char *name : {"宋体", "SimSun", "AR PL UMing CN", "WenQuanYi Micro Hei"}) {
            const QString family = QString::fromUtf8(name);
            if (families.contains(family)) {
                QFont f(family);
                f.setPointSize(9);
                return f;
            }
        }
        QFont f;
        f.setPointSize(9);
        return f;
    }();
    return font;
}

void InstallProgramLook()
{
    QApplication::setFont(ProgramFont());
    // A style that is already a TProgramStyle is kept, so a second call changes nothing.
    if (!dynamic_cast<TProgramStyle *>(QApplication::style()))
        QApplication::setStyle(new TProgramStyle);
}

QPoint PlaceAtCursor(const QSize &window, const QPoint &cursor, const QRect &screen)
{
    const int w = window.width();
    const int h = window.height();
    // cursor is relative to the screen area's top-left. Example: a 400×300 window at cursor (100,
    // 500) on a 1920×1040 area gives left -100, which becomes 20. Top is 350, kept because 350 +
    // 300 = 650 is within 990; the area's origin is added at the end.
    int left = cursor.x() - w / 2;
    if (left < 0)
        left = 20;
    else if (left > screen.width() - w - 20)
        left = screen.width() - w - 20;
    int top = cursor.y() - h / 2;
    if (top < 0)
        top = 20;
    else if (top + h > screen.height() - 50)
        top = screen.height() - h - 50;
    return {screen.left() + left, screen.top() + top};
}

void MoveToCursor(QWidget *window)
{
    const QPoint cursor = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(PlaceAtCursor(window->frameGeometry().size(), cursor - area.topLeft(), area));
}

QPoint ClearOf(QPoint start, const QList<QPoint> &taken, QPoint step)
{
    // Two corners count as one when their Manhattan distance is at most 8. Example: from (100,100)
    // with (104,102) taken, the distance is 6, so the window steps to (124,124); that is 42 away,
    // and it stops there.
    const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 8; };
    // Bounded: on a crowded screen the window stays where the last step put it.
    for (int steps = 0; steps < 20; ++steps) {
        if (std::none_of(taken.begin(), taken.end(), [&](QPoint p) { return near(p, start); }))
            break;
        start += step;
    }
    return start;
}

void StepClearOfOthers(QWidget *window)
{
    QList<QPoint> taken;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->isWindow())
            taken.append(top->frameGeometry().topLeft());
    const QPoint from = window->frameGeometry().topLeft();
    const QPoint to = ClearOf(from, taken);
    if (to != from)
        window->move(to);
}

QRect FitInto(const QRect &frame, const QRect &area)
{
    // The size is bounded first, so the moves below can always bring the whole frame inside.
    // Example: a 400×300 frame at (1800,0) in a 1920×1040 area reaches x 2199 and is moved back to
    // start at 1520.
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

namespace {
// A window manager's frame before it is known: borders and a title bar.
const QMargins EstimatedFrame(4, 28, 4, 4);

void FitNow(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect inner = window->geometry();
    QRect frame = window->frameGeometry();
    QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                     frame.right() - inner.right(), frame.bottom() - inner.bottom());
    // All-zero margins on a window that should have a frame mean the window manager has not framed
    // it yet, so the estimated frame is used.
    if (margins.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        margins = EstimatedFrame;
        frame = inner.marginsAdded(margins);
    }
    const QRect fitted = FitInto(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    if (fitted.size() != frame.size())
        window->resize(fitted.marginsRemoved(margins).size());
    window->move(fitted.topLeft());
}
} // namespace

void FitIntoScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    FitNow(window);
    // The real frame is known once the window manager has put the window up.
    QTimer::singleShot(150, window, [w = QPointer<QWidget>(window)] {
        if (w && w->isVisible())
            FitNow(w);
    });
}

void BringForward(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

Qt::Edges BorderAt(int x, int y, int w, int h)
{
    // Corners are tested first, in a 10-pixel square, so (2,2) is top-left rather than left. Plain
    // edges take 5 pixels: on a 300-wide window, x 296 is the right edge.
    if (x <= 9 && y <= 9)
        return Qt::TopEdge | Qt::LeftEdge;
    if (x > w - 10 && y < 10)
        return Qt::TopEdge | Qt::RightEdge;
    if (x > w - 10 && y > h - 10)
        return Qt::BottomEdge | Qt::RightEdge;
    if (x < 10 && y > h - 10)
        return Qt::BottomEdge | Qt::LeftEdge;
    if (x <= 4)
        return Qt::LeftEdge;
    if (y <= 4)
        return Qt::TopEdge;
    if (x > w - 5)
        return Qt::RightEdge;
    if (y > h - 5)
        return Qt::BottomEdge;
    return {};
}

QString HelpTopicOf(const QWidget *window)
{
    const QString name = window ? window->objectName() : QString();
    // "BuyBillFrm" gives "BuyBill"; a name of three characters or fewer is kept whole, and a null
    // window gives an empty topic.
    return name.size() > 3 ? name.left(name.size() - 3) : name;
}

void ShowHelpTopic(const QString &topic, QWidget *parent)
{
    THelpViewer::Open(topic, parent);
}
