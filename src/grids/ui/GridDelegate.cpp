/*
 * Draws and edits the cells of a TksDBGrid. The grid supplies the data set, the cell styles, the
 * current cell and whether it is editing. Editors are frameless line edits: ellipsis columns get a
 * TEllipsisEdit with its own button, and numeric fields get a TNumberValidator. When no editor is
 * open, the ellipsis button is painted on the current cell, and editorEvent turns clicks on it
 * into EditButtonClick. Typed text becomes a value through ValueOf and the field's conversion, and
 * any EConvertError goes to Refuse; its m_refusing flag lets eventFilter swallow the focus-out and
 * hide events that the message box causes.
 */
#include "grids/ui/GridDelegate.h"

#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "data/Messages.h"
#include "data/Utils.h"
#include "grids/ui/NumberValidator.h"
#include "grids/ui/ksDBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>

// The grid is both the Qt parent and the source of everything the delegate asks about.
TGridDelegate::TGridDelegate(TksDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

namespace {
// Used for the editor's right text margin and for ButtonRect, so the editor's real button and the
// painted one take the same strip of the cell.
constexpr int ButtonWidth = 18;
const QString EllipsisText = QStringLiteral("...");

// The editor of an ellipsis column: the text and, at its right end, the button.
class TEllipsisEdit : public QLineEdit
{
public:
    explicit TEllipsisEdit(QWidget *parent) : QLineEdit(parent)
    {
        // A child of the edit, so it is destroyed with the editor; NoFocus keeps the focus in the
        // text when the button is clicked.
        m_button = new QToolButton(this);
        m_button->setText(EllipsisText);
        m_button->setToolTip(QStringLiteral("选择"));
        m_button->setCursor(Qt::ArrowCursor);
        m_button->setFocusPolicy(Qt::NoFocus);
        // The right margin keeps typed text from running under the button.
        setTextMargins(0, 0, ButtonWidth, 0);
    }
    QToolButton *Button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        // After every resize the button is placed over the right-hand strip of the edit's own
        // rect.
        m_button->setGeometry(TGridDelegate::ButtonRect(rect()));
    }

private:
    QToolButton *m_button;
};

// The text an editor starts from: numbers in full precision, without thousands separators.
QString EditText(const QVariant &value)
{
    // Doubles get up to 15 significant digits and no separators, e.g. 1234567.5 gives "1234567.5".
    // A datetime at midnight shows its date only (DateText), any other time uses DateTimeText, and
    // a bool shows as 是/否. setModelData compares against this same text to detect an untouched
    // cell.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().time() == QTime(0, 0) ? DateText(value.toDateTime())
                                                        : DateTimeText(value.toDateTime());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    return value.toString();
}
} // namespace

void TGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class fills the option from the model first; the grid then adjusts it for this
    // cell.
    QStyledItemDelegate::initStyleOption(option, index);
    m_grid->CellStyle(index, option);
}

QWidget *TGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    // Null when the grid has no data set; such an editor gets no number handling.
    TField *field = m_grid->DataSet() ? m_grid->DataSet()->Field(index.column()) : nullptr;
    QLineEdit *editor = nullptr;
    if (TField *ellipsis = EllipsisField(index)) {
        auto *edit = new TEllipsisEdit(parent);
        // The lambda keeps the field pointer found now, and the grid is the context object, so the
        // connection goes away with the grid.
        connect(edit->Button(), &QToolButton::clicked, m_grid, [grid = m_grid, ellipsis] {
            emit grid->EditButtonClick(ellipsis);
        });
        editor = edit;
    } else {
        editor = new QLineEdit(parent);
    }
    editor->setFrame(false);
    if (field && field->IsNumeric()) {
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The validator is parented to the editor and is destroyed with it.
        TNumberValidator *validator = TNumberValidator::ForField(*field, editor);
        editor->setValidator(validator);
        const QString caption = field->Label();
        // inputRejected fires for every refused keystroke, but only a refusal caused by the limits
        // is put into words. The caption is captured when the editor is created.
        connect(editor, &QLineEdit::inputRejected, editor, [this, editor, validator, caption] {
            if (validator->RefusedByLimits())
                Refuse(editor, validator->LimitMessage(caption));
        });
    }
    // The first keystroke puts the row into its edit state, so that moving off the row
    // hands the typed value over (and posts it) before the cursor leaves.
    connect(editor, &QLineEdit::textEdited, m_grid, &TksDBGrid::EditorTextEdited);
    return editor;
}

QRect TGridDelegate::ButtonRect(const QRect &cell)
{
    // A cell at x 100 with width 80 (right edge 179) gives a button from 162 to 179, 18 pixels
    // wide, flush with the right edge.
    return QRect(cell.right() - ButtonWidth + 1, cell.top(), ButtonWidth, cell.height());
}

TField *TGridDelegate::EllipsisField(const QModelIndex &index) const
{
    TDataSet *ds = m_grid->DataSet();
    // An invalid index or a column past the field count has no field, so it has no button.
    if (!ds || !index.isValid() || index.column() >= ds->FieldCount())
        return nullptr;
    TField *field = ds->Field(index.column());
    return m_grid->HasEllipsisButton(field) ? field : nullptr;
}

bool TGridDelegate::DrawsButton(const QModelIndex &index) const
{
    // Shown only on the current cell and only while the grid is not editing, since an open editor
    // shows its own button.
    return index == m_grid->currentIndex() && !m_grid->Editing() && EllipsisField(index);
}

void TGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    // The cell is painted first; the button is drawn over its right strip.
    QStyledItemDelegate::paint(painter, option, index);
    if (!DrawsButton(index))
        return;
    QStyleOptionButton button;
    button.rect = ButtonRect(option.rect);
    button.text = EllipsisText;
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    // The grid's own style is used when there is a widget, so the button matches it; otherwise the
    // application style is used.
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

bool TGridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    // Mouse events on a drawn button return true, so the base class never opens an editor for
    // them. A press or double click records the cell, and a release emits EditButtonClick only if
    // the press was on that same cell.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
         || type == QEvent::MouseButtonDblClick) && DrawsButton(index)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && ButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // A click on the button (pressed while it was shown) opens no editor.
            if (type != QEvent::MouseButtonRelease) {
                m_buttonDown = index;
            } else if (m_buttonDown == index) {
                m_buttonDown = QPersistentModelIndex();
                emit m_grid->EditButtonClick(EllipsisField(index));
            }
            return true;
        }
    }
    // A release anywhere else clears the record, so a press that was dragged off the button never
    // counts later.
    if (type == QEvent::MouseButtonRelease)
        m_buttonDown = QPersistentModelIndex();
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void TGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Every editor from createEditor is a QLineEdit, which makes this cast valid.
    static_cast<QLineEdit *>(editor)->setText(EditText(index.data(Qt::EditRole)));
}

QVariant TGridDelegate::ValueOf(const TField *field, const QString &text)
{
    // A blank, "-" or "." in a numeric field gives NULL. Other empty text gives NULL except in a
    // string field, which keeps "". For example, " " in a number gives NULL, "" in a date gives
    // NULL, and "" in a string gives "".
    if (field->IsNumeric() && (text.trimmed().isEmpty() || TNumberValidator::Incomplete(text)))
        return QVariant();
    return text.isEmpty() && !field->IsString() ? QVariant() : QVariant(text);
}

void TGridDelegate::Refuse(QWidget *editor, const QString &message) const
{
    // Guards against re-entry: while one refusal's message is up, any further check that fails
    // shows nothing more.
    if (m_refusing)
        return;
    m_refusing = true;
    // The destructor clears the flag on every way out of this function, including an exception
    // from ShowInfo.
    struct TReset { bool &flag; ~TReset() { flag = false; } } reset{m_refusing};
    ShowInfo(message);
    // The editor is null when called from setModelData; the focus goes back only to a visible
    // editor.
    if (editor && editor->isVisible())
        editor->setFocus();
}

bool TGridDelegate::Accepts(QWidget *editor, const QModelIndex &index)
{
    TDataSet *ds = m_grid->DataSet();
    auto *edit = qobject_cast<QLineEdit *>(editor);
    // Text that cannot be checked (no data set, not a line edit, or no field for the column) is
    // accepted.
    if (!ds || !edit || !index.isValid() || index.column() >= ds->FieldCount())
        return true;
    const TField *field = ds->Field(index.column());
    try {
        // The converted value is discarded; only whether Convert throws EConvertError matters.
        field->Convert(ValueOf(field, edit->text()));
    } catch (const EConvertError &error) {
        Refuse(editor, error.Message());
        return false;
    }
    return true;
}

bool TGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    // Events for objects that are not widgets go straight to the base filter.
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    // The refusal's own message box takes the focus: the editor stays as it is.
    if (m_refusing && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
        return true;
    // Return and Enter are always consumed, so the base filter never commits on its own; the grid
    // moves on only when FinishEditor returns true.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The value is handed over at once; then the grid moves as for Enter on a cell.
            if (m_grid->FinishEditor())
                m_grid->EditorEnter(key);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // A Tab whose text is refused is swallowed and the editor stays open; an accepted one
            // goes on to the base filter, which commits and moves.
            if (!Accepts(editor, m_grid->currentIndex()))
                return true;
            break;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void TGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    // An untouched cell is not written, so that leaving it does not start an edit.
    if (text == EditText(index.data(Qt::EditRole)))
        return;
    // The model's setData may throw EConvertError. It is caught here so that it never reaches the
    // view.
    const TField *field = m_grid->DataSet()->Field(index.column());
    try {
        model->setData(index, ValueOf(field, text));
    } catch (const EConvertError &error) {
        // The cell keeps its value; the view closes the editor as it always does.
        Refuse(nullptr, error.Message());
    }
}
