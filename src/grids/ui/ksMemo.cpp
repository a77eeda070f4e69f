/*
 * Colours the memo yellow when read-only and aqua otherwise while it has focus, white after;
 * pasted rich text arrives as plain.
 */
#include "grids/ui/ksMemo.h"

#include "grids/ui/ksFocusColor.h"

TksMemo::TksMemo(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
}

void TksMemo::focusInEvent(QFocusEvent *event)
{
    SetFocusColor(this, isReadOnly() ? FocusYellow : FocusAqua);
    QTextEdit::focusInEvent(event);
}

void TksMemo::focusOutEvent(QFocusEvent *event)
{
    SetFocusColor(this, Qt::white);
    QTextEdit::focusOutEvent(event);
}
