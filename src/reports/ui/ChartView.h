#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

// The program's small chart: one series of points drawn as bars, a line or a filled area
// over two axes, with the point labels along the bottom axis. What the report windows ask of
// a chart and no more.
class TChartView : public QWidget
{
    Q_OBJECT
public:
    enum TKind { Bars, Line, Area };
    struct TPoint
    {
        double X = 0;
        double Y = 0;
        QString Label;
    };

    explicit TChartView(QWidget *parent = nullptr);

    // Replaces the series; points are drawn in the order given (sort them first to keep X
    // ascending).
    void SetSeries(TKind kind, const QColor &color, const QList<TPoint> &points);
    void Clear();
    // Shows each point's value above it.
    void SetMarksVisible(bool visible);
    // A fixed bottom axis (from, to); without one it spans the points.
    void SetBottomRange(double from, double to);

    TKind Kind() const { return m_kind; }
    QColor Color() const { return m_color; }
    const QList<TPoint> &Points() const { return m_points; }

    // The chart on a printer the operator chooses.
    void Print();
    void Draw(QPainter &painter, const QRect &area) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TKind m_kind = Bars;
    QColor m_color = Qt::red;
    QList<TPoint> m_points;
    bool m_marks = false;
    bool m_fixedBottom = false;
    double m_from = 0, m_to = 1;
};
