#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class TField;
class TksDBGrid;

// Draws and edits the cells of a grid: colours from the grid and its owner, a text editor
// (number cells take only numbers within the field's limits; dates are typed as text and
// converted by the field), and the ellipsis button of the columns that have one: on the
// editor while the cell is edited, drawn on the current cell otherwise (read-only cells have
// no editor but keep the button). A value the field refuses is a plain message; it never
// escapes into the view, whose editors would then fall out of step.
class TGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TGridDelegate(TksDBGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Where the ellipsis button sits in a cell.
    static QRect ButtonRect(const QRect &cell);
    // Whether the editor's text is a value the cell's field takes; if not, says why (once)
    // and gives the editor the focus back.
    bool Accepts(QWidget *editor, const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TField *EllipsisField(const QModelIndex &index) const;
    // The current cell of an ellipsis column without an open editor.
    bool DrawsButton(const QModelIndex &index) const;
    // The value a text stands for in a field: NULL for an empty (or unfinished) number.
    static QVariant ValueOf(const TField *field, const QString &text);
    void Refuse(QWidget *editor, const QString &message) const;

    TksDBGrid *m_grid;
    QPersistentModelIndex m_buttonDown;     // the cell whose button the mouse pressed
    mutable bool m_refusing = false;        // a refusal's message is up
};
