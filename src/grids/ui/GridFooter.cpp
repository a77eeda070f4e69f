/*
 * Draws the strip under the grid's rows with the grid's FooterText for each column. Each cell is
 * placed from the grid's horizontal header, so the footer follows scrolling, moving and resizing
 * of columns. ToolTipAt offers a text only when it is wider than the room Room leaves in its cell,
 * which is the same test that makes paintEvent elide it.
 */
#include "grids/ui/GridFooter.h"

#include "grids/ui/ksDBGrid.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

TGridFooter::TGridFooter(TksDBGrid *grid) : QWidget(grid), m_grid(grid)
{
    // An opaque window-coloured background under the cells.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

QRect TGridFooter::Cell(int logical) const
{
    const QHeaderView *header = m_grid->horizontalHeader();
    // A hidden column gives a null rect, and paintEvent skips it.
    if (header->isSectionHidden(logical))
        return {};
    // Starts one pixel down, below the line paintEvent draws along the top; x is the section's
    // viewport position, so the cell scrolls with the header.
    return QRect(header->sectionViewportPosition(logical), 1, header->sectionSize(logical),
                 height() - 1);
}

QString TGridFooter::ToolTipAt(const QPoint &pos) const
{
    const int logical = m_grid->horizontalHeader()->logicalIndexAt(pos.x());
    // -1 past the last column: no tool tip.
    if (logical < 0)
        return {};
    const QString text = m_grid->FooterText(logical);
    // A cell 80 wide leaves 74 pixels of room (2 on the left, 4 on the right), so a text 90 pixels
    // wide gets the tool tip.
    if (text.isEmpty() || fontMetrics().horizontalAdvance(text) <= Room(Cell(logical)).width())
        return {};
    return text;
}

bool TGridFooter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void TGridFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QHeaderView *header = m_grid->horizontalHeader();
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    // Visual order; cells scrolled wholly outside the widget are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const QRect cell = Cell(logical);
        if (cell.isNull() || cell.right() < 0 || cell.left() > width())
            continue;
        p.setPen(palette().color(QPalette::Mid));
        // Each cell has a separator line at its right edge.
        p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        const QString text = m_grid->FooterText(logical);
        if (text.isEmpty())
            continue;
        p.setPen(palette().color(QPalette::WindowText));
        // A sum wider than its column is cut with an ellipsis as the cells are (clipped at
        // the left it would read as a smaller number); its tool tip shows it whole.
        const QRect room = Room(cell);
        p.drawText(room, Qt::AlignRight | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, room.width()));
    }
}
