/*
 * Lays out captioned editors on a grid in pairs of columns. Logical column c puts its label in
 * grid column 2c and its widget in grid column 2c+1. m_row and m_column track the next free cell.
 * AddWidget wraps to a new row when a span does not fit, and Advance moves down a row once the
 * current row is full.
 */
#include "masterdata/ui/EditorForm.h"

#include "grids/ui/ksEdit.h"
#include "grids/ui/ksMemo.h"
#include "shell/base/ProgramStyle.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

TEditorForm::TEditorForm(QWidget *parent, int columns)
    : m_parent(parent), m_layout(new QGridLayout(parent)), m_columns(columns)
{
    m_layout->setHorizontalSpacing(6);
    m_layout->setVerticalSpacing(6);
    for (int c = 0; c < columns; ++c) {
        // Only the widget columns stretch. From the second logical column on, the label column is
        // at least 70 pixels wide.
        m_layout->setColumnStretch(c * 2 + 1, 1);
        if (c > 0)
            m_layout->setColumnMinimumWidth(c * 2, 70);
    }
}

TksEdit *TEditorForm::AddEdit(const QString &caption, const QString &name, int maxLength)
{
    auto *edit = new TksEdit(m_parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    // Wide enough for twelve full-width characters of the edit's font.
    edit->setMinimumWidth(QFontMetrics(edit->font()).horizontalAdvance(u'中') * 12);
    AddWidget(caption, edit);
    return edit;
}

TksEdit *TEditorForm::AddNumber(const QString &caption, const QString &name)
{
    TksEdit *edit = AddEdit(caption, name, 0);
    edit->SetEditType(TEditType::etNumber);
    edit->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

TksMemo *TEditorForm::AddMemo(const QString &caption, const QString &name, int lines)
{
    auto *memo = new TksMemo(m_parent);
    memo->setObjectName(name);
    memo->setTabChangesFocus(true);
    // Example: 3 lines with a line height of 16 give a height of 58.
    memo->setFixedHeight(TProgramStyle::TextLineHeight(memo->font()) * lines + 10);
    // A memo always starts on a fresh row and spans every column.
    NewRow();
    QLabel *label = AddWidget(caption, memo, m_columns);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setContentsMargins(0, 4, 0, 0);
    return memo;
}

QLabel *TEditorForm::AddWidget(const QString &caption, QWidget *widget, int span)
{
    // Example with 2 columns: at column 1, a span of 2 gives 3 > 2, so the widget starts a new
    // row.
    if (m_column + span > m_columns)
        NewRow();
    auto *label = new QLabel(caption, m_parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(widget);
    m_layout->addWidget(label, m_row, m_column * 2);
    // The widget covers span*2-1 grid columns, taking in the label cells of the extra columns.
    // Span 2 covers grid columns 1 to 3.
    m_layout->addWidget(widget, m_row, m_column * 2 + 1, 1, span * 2 - 1);
    Advance(span);
    return label;
}

void TEditorForm::NewRow()
{
    // At column 0 the row is still empty, so no blank row is inserted.
    if (m_column > 0) {
        ++m_row;
        m_column = 0;
    }
}

void TEditorForm::Advance(int span)
{
    m_column += span;
    if (m_column >= m_columns) {
        ++m_row;
        m_column = 0;
    }
}
