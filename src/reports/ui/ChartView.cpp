/*
 * Draws one series of points as bars, a line or a filled area, with a value axis and grid, labels
 * along the bottom and optional values above the points. SetSeries, Clear, SetMarksVisible and
 * SetBottomRange only store state and call update. All drawing is done by Draw, which both
 * paintEvent and Print call, so the screen and the printed page share one layout. The value range
 * is worked out from the points at each draw, and the bottom range is too unless SetBottomRange
 * fixed it.
 */
#include "reports/ui/ChartView.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {
// A step of 1, 2 or 5 times a power of ten that gives about the wanted number of ticks.
double NiceStep(double span, int ticks)
{
    if (span <= 0)
        return 1;
    // For span 130 over 6 ticks, raw is about 21.7 and power is 10. Neither 10 nor 20 reaches raw,
    // so the step is 50.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}
} // namespace

TChartView::TChartView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(320, 200);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TChartView::SetSeries(TKind kind, const QColor &color, const QList<TPoint> &points)
{
    m_kind = kind;
    m_color = color;
    m_points = points;
    update();
}

void TChartView::Clear()
{
    m_points.clear();
    update();
}

void TChartView::SetMarksVisible(bool visible)
{
    m_marks = visible;
    update();
}

void TChartView::SetBottomRange(double from, double to)
{
    m_fixedBottom = true;
    m_from = from;
    // A reversed or empty range becomes one unit wide, so px never divides by zero.
    m_to = to > from ? to : from + 1;
    update();
}

void TChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, rect());
}

void TChartView::Draw(QPainter &painter, const QRect &area) const
{
    const QFontMetrics fm = painter.fontMetrics();
    const int line = fm.height();
    // The value range always includes 0, so bars stand on the axis.
    double low = 0, high = 0;
    for (const TPoint &p : m_points) {
        low = std::min(low, p.Y);
        high = std::max(high, p.Y);
    }
    // Equal values, such as all zero, get a span of 1 so that py can divide.
    if (high == low)
        high = low + 1;
    const double step = NiceStep(high - low, 6);
    // The range is rounded outwards to whole steps: values from -3 to 37 give step 10, so the axis
    // runs from -10 to 40.
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    double from = m_from, to = m_to;
    if (!m_fixedBottom) {
        // The X range comes from the points; `to` starts at from + 1, so a single point still has
        // a unit of width.
        from = m_points.isEmpty() ? 0 : m_points.first().X;
        to = from + 1;
        for (const TPoint &p : m_points) {
            from = std::min(from, p.X);
            to = std::max(to, p.X);
        }
        // Room for half a bar or a little air on either side.
        const double pad = m_points.size() > 1 ? (to - from) / (m_points.size() - 1) / 2 : 0.5;
        from -= pad;
        to += pad;
    }
    int widest = 0;
    // The widest tick label sets the left margin. The half-step slack keeps the top tick in spite
    // of rounding in the repeated additions.
    for (double v = low; v <= high + step / 2; v += step)
        widest = std::max(widest, fm.horizontalAdvance(QLocale().toString(v, 'g', 10)));
    // The left margin holds the tick labels plus 14 pixels; one line is left at the top and right,
    // and two lines plus 8 pixels at the bottom for the labels.
    const QRect plot = area.adjusted(widest + 14, line,
                                     -line, -(line * 2 + 8));
    // Too small an area draws nothing past the axis labels, not even the axes.
    if (plot.width() < 20 || plot.height() < 20)
        return;
    const auto px = [&](double x) { return plot.left() + (x - from) / (to - from) * plot.width(); };
    const auto py = [&](double y) {
        return plot.bottom() - (y - low) / (high - low) * plot.height();
    };

    // The value axis with its grid.
    painter.setPen(QPen(QColor(220, 220, 220), 1));
    for (double v = low; v <= high + step / 2; v += step)
        painter.drawLine(QPointF(plot.left(), py(v)), QPointF(plot.right(), py(v)));
    painter.setPen(palette().color(QPalette::Text));
    for (double v = low; v <= high + step / 2; v += step)
        painter.drawText(QRectF(area.left(), py(v) - line / 2.0, plot.left() - area.left() - 6,
                                line),
                         Qt::AlignRight | Qt::AlignVCenter, QLocale().toString(v, 'g', 10));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    if (m_points.isEmpty())
        return;

    // The labels along the bottom, each where it does not run into the one before.
    const int room = std::max(1, plot.width() / int(m_points.size()));
    // The leftmost x the next label may start at. A label that would overlap is skipped, so 8
    // pixels always separate the labels; each is capped at 160 pixels and elided.
    double free = area.left();
    for (const TPoint &p : m_points) {
        const int width = std::min(fm.horizontalAdvance(p.Label), 160);
        const double left = px(p.X) - width / 2.0;
        if (left < free)
            continue;
        painter.drawText(QRectF(left, plot.bottom() + 4, width, line),
                         Qt::AlignHCenter | Qt::AlignTop,
                         fm.elidedText(p.Label, Qt::ElideRight, width));
        free = left + width + 8;
    }

    // The baseline is the y of 0 within the value range; bars and the filled area start from it.
    const double zero = py(std::clamp(0.0, low, high));
    if (m_kind == Bars) {
        // Bars take 60% of one X unit in pixels, and at least one pixel.
        const double width = std::max(1.0, plot.width() / (to - from) * 0.6);
        for (const TPoint &p : m_points) {
            // Each bar runs between its value and the baseline, so negative values hang below it.
            const QRectF bar(px(p.X) - width / 2, std::min(py(p.Y), zero), width,
                             std::abs(py(p.Y) - zero));
            painter.fillRect(bar, m_color);
            painter.setPen(m_color.darker(150));
            painter.drawRect(bar);
        }
    } else {
        QPainterPath path;
        for (int i = 0; i < m_points.size(); ++i) {
            const QPointF at(px(m_points[i].X), py(m_points[i].Y));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        if (m_kind == Area) {
            QPainterPath filled = path;
            // The area closes down to the baseline under the last point, then the first.
            filled.lineTo(px(m_points.last().X), zero);
            filled.lineTo(px(m_points.first().X), zero);
            filled.closeSubpath();
            painter.fillPath(filled, m_color);
        }
        painter.setPen(QPen(m_kind == Area ? m_color.darker(150) : m_color, 2));
        painter.drawPath(path);
    }
    // Values above the points only where they fit side by side.
    int widestMark = 0;
    if (m_marks)
        for (const TPoint &p : m_points)
            widestMark = std::max(widestMark, fm.horizontalAdvance(QLocale().toString(p.Y, 'g', 10)));
    // Values are drawn only when the widest one fits the per-point room with 4 pixels to spare;
    // otherwise none are drawn.
    if (m_marks && widestMark + 4 <= room) {
        painter.setPen(palette().color(QPalette::Text));
        for (const TPoint &p : m_points)
            painter.drawText(QRectF(px(p.X) - 60, std::min(py(p.Y), zero) - line - 2, 120, line),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QLocale().toString(p.Y, 'g', 10));
    }
}

void TChartView::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter(&printer);
    // Drawn at the widget's size, scaled to the page.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The largest uniform factor that fits the widget's size into the printable rectangle, keeping
    // its proportions.
    const double scale = std::min(double(page.width()) / width(), double(page.height()) / height());
    painter.scale(scale, scale);
    Draw(painter, QRect(0, 0, width(), height()));
    painter.end();
    QApplication::restoreOverrideCursor();
}
