/*
 * A horizontal header for TksDBGrid with one or two title levels. UpdateLevels scans the shown
 * captions for "|" and sets m_levels and the header's fixed height. At one level paintSection lets
 * QHeaderView draw. At two levels it splits each caption into an upper and a lower text, and draws
 * the upper text across the whole band that BandOf finds. Sort arrows and ranks come from the
 * grid's SortRank, SortDescending and SortMarkCount. mousePressEvent stores the modifiers of each
 * press before the base class handles it.
 */
#include "grids/ui/GridHeader.h"

#include "grids/ui/ksDBGrid.h"
#include "shell/base/ProgramStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

TGridHeader::TGridHeader(TksDBGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // One level to start with; UpdateLevels resets the height when the captions call for two.
    setFixedHeight(LevelHeight());
    setMinimumSectionSize(8);
    // A band's text is centred over all its columns: a resized or moved column moves it.
    const auto repaintBands = [this] {
        // Only two-level titles need this. A band's upper text spans several sections, so a change
        // to one section moves the whole band, and the whole viewport is repainted rather than
        // just one section.
        if (m_levels > 1)
            viewport()->update();
    };
    connect(this, &QHeaderView::sectionResized, this, repaintBands);
    connect(this, &QHeaderView::sectionMoved, this, repaintBands);
}

int TGridHeader::LevelHeight() const
{
    // Never less than 20 pixels.
    return std::max(20, TProgramStyle::RowHeight(font()));
}

QString TGridHeader::UpperText(const QString &caption)
{
    // Splits at the first "|". "数量|订单" gives upper "数量" and lower "订单"; a caption without "|" has
    // an empty upper text and is all lower text; any text after a second "|" stays in the lower
    // text.
    const qsizetype bar = caption.indexOf(u'|');
    return bar < 0 ? QString() : caption.left(bar);
}

QString TGridHeader::LowerText(const QString &caption)
{
    const qsizetype bar = caption.indexOf(u'|');
    return bar < 0 ? caption : caption.mid(bar + 1);
}

QString TGridHeader::Caption(int logicalIndex) const
{
    // Empty when the header has no model.
    return model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
}

void TGridHeader::UpdateLevels()
{
    int levels = 1;
    // Stops at the first shown caption that has "|"; hidden columns never raise the level count.
    for (int i = 0; i < count() && levels == 1; ++i)
        if (!isSectionHidden(i) && Caption(i).contains(u'|'))
            levels = 2;
    m_levels = levels;
    const int height = LevelHeight() * levels;
    // The height is set only when it differs; the repaint always happens, since captions may have
    // changed.
    if (this->height() != height || minimumHeight() != height)
        setFixedHeight(height);
    viewport()->update();
}

QList<int> TGridHeader::BandOf(int logicalIndex) const
{
    const QString upper = UpperText(Caption(logicalIndex));
    if (upper.isEmpty())
        return {logicalIndex};
    // Shown neighbours with the same upper text; hidden columns do not break a band.
    const auto sameBand = [&](int visual) {
        const int logical = this->logicalIndex(visual);
        return isSectionHidden(logical) || UpperText(Caption(logical)) == upper;
    };
    // Widens from this column's visual position in both directions while neighbours are hidden or
    // share the upper text. For example, with A "数量|订单", hidden B and C "数量|库存", then D "金额", the
    // band of A is A and C, and D stops it.
    int first = visualIndex(logicalIndex);
    int last = first;
    while (first > 0 && sameBand(first - 1))
        --first;
    while (last + 1 < count() && sameBand(last + 1))
        ++last;
    QList<int> band;
    // Hidden columns are left out, so the first and last entries are always shown sections.
    for (int v = first; v <= last; ++v)
        if (const int logical = this->logicalIndex(v); !isSectionHidden(logical))
            band.append(logical);
    return band;
}

void TGridHeader::mousePressEvent(QMouseEvent *event)
{
    m_modifiers = event->modifiers();
    QHeaderView::mousePressEvent(event);
}

void TGridHeader::PaintTitle(QPainter *painter, const QRect &rect, int logicalIndex,
                             const QString &text) const
{
    QStyleOptionHeader opt;
    // Header-wide state comes first. The section's own fields then replace it, with no sort
    // indicator, because PaintSortMarker draws its own. save and restore keep the style from
    // changing the painter for the later steps.
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.iconAlignment = Qt::AlignVCenter;
    opt.position = QStyleOptionHeader::Middle;
    opt.sortIndicator = QStyleOptionHeader::None;
    if (!isEnabled())
        opt.state &= ~QStyle::State_Enabled;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

void TGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QString caption = Caption(logicalIndex);
    if (m_levels == 1) {
        // The painter state is saved around the base drawing so that the sort marker starts from a
        // clean painter.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        PaintSortMarker(painter, rect, logicalIndex);
        return;
    }
    if (!caption.contains(u'|')) {
        PaintTitle(painter, rect, logicalIndex, caption);
        PaintSortMarker(painter, rect, logicalIndex);
        return;
    }
    // The upper band is drawn whole by each of its columns, so a repaint of any one of
    // them leaves it in one piece.
    const int upperHeight = rect.height() / 2;
    const QList<int> band = BandOf(logicalIndex);
    // The upper text is drawn over the band's full width, from the left of its first column to the
    // right end of its last. It is labelled with the first column.
    const int left = sectionViewportPosition(band.first());
    const int right = sectionViewportPosition(band.last()) + sectionSize(band.last());
    PaintTitle(painter, QRect(left, rect.top(), right - left, upperHeight), band.first(),
               UpperText(caption));
    const QRect lower(rect.left(), rect.top() + upperHeight, rect.width(),
                      rect.height() - upperHeight);
    PaintTitle(painter, lower, logicalIndex, LowerText(caption));
    PaintSortMarker(painter, lower, logicalIndex);
}

void TGridHeader::PaintSortMarker(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int rank = m_grid->SortRank(logicalIndex);
    // A negative rank means the column does not sort; sections narrower than 16 pixels get no
    // marker.
    if (rank < 0 || rect.width() < 16)
        return;
    const bool desc = m_grid->SortDescending(logicalIndex);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A triangle 8 pixels wide, centred 8 pixels in from the right edge: pointing down for
    // descending, up for ascending.
    const int cx = rect.right() - 8;
    const int cy = rect.center().y();
    QPolygon arrow;
    if (desc)
        arrow << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
    else
        arrow << QPoint(cx - 4, cy + 3) << QPoint(cx + 4, cy + 3) << QPoint(cx, cy - 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(64, 64, 64));
    painter->drawPolygon(arrow);
    // The rank appears only when several columns sort. It is 1-based (rank 0 shows "1") and sits
    // in a 10-pixel box left of the arrow.
    if (m_grid->SortMarkCount() > 1) {
        QFont f = painter->font();
        f.setPixelSize(9);
        painter->setFont(f);
        painter->setPen(QColor(64, 64, 64));
        painter->drawText(QRect(cx - 16, rect.top(), 10, rect.height()), Qt::AlignCenter,
                          QString::number(rank + 1));
    }
    painter->restore();
}
