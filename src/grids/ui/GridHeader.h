#pragma once

#include <QHeaderView>

class TksDBGrid;

// The title row of a grid: draws the sort markers of every sorted column (with its rank when
// several columns sort) and remembers the modifiers of the last click.
//
// A caption "数量|订单" makes a two-level title: the upper text once over neighbouring
// columns with the same upper text, the lower text over the column itself; a caption
// without "|" then spans both levels.
class TGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit TGridHeader(TksDBGrid *grid);
    Qt::KeyboardModifiers LastModifiers() const { return m_modifiers; }

    // The height of one title level: 20 pixels, more when the font's characters need it.
    int LevelHeight() const;
    // Two when a shown column's caption has "|"; set again whenever columns change.
    int Levels() const { return m_levels; }
    void UpdateLevels();
    // The columns (logical, in visual order) under the upper band of this one's; just the
    // column itself when its caption has no "|".
    QList<int> BandOf(int logicalIndex) const;

    static QString UpperText(const QString &caption);
    static QString LowerText(const QString &caption);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString Caption(int logicalIndex) const;
    void PaintTitle(QPainter *painter, const QRect &rect, int logicalIndex,
                    const QString &text) const;
    void PaintSortMarker(QPainter *painter, const QRect &rect, int logicalIndex) const;

    TksDBGrid *m_grid;
    Qt::KeyboardModifiers m_modifiers;
    int m_levels = 1;
};
