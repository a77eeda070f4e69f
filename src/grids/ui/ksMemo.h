#pragma once

#include <QTextEdit>

// The multi-line edit of every form: aqua while focused (yellow when read-only). Plain text
// only; a QTextEdit rather than a plain-text edit so that its lines take the spacing of the
// program's look.
class TksMemo : public QTextEdit
{
    Q_OBJECT
public:
    explicit TksMemo(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
