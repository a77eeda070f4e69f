#pragma once

#include <QWidget>

class TksDBGrid;

// The footer row under the data rows: the live sum of every column marked for it, aligned
// with the columns as they scroll, move and resize. A sum too wide for its column shows
// whole as the tool tip of its cell.
class TGridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit TGridFooter(TksDBGrid *grid);

    // The whole sum at pos when its cell cuts it; empty otherwise.
    QString ToolTipAt(const QPoint &pos) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The cell of a column in the footer (null when hidden) and where its text goes.
    QRect Cell(int logical) const;
    static QRect Room(const QRect &cell) { return cell.adjusted(2, 0, -4, 0); }

    TksDBGrid *m_grid;
};
