/*
 * Implements the form line edit: typed reads and writes in which an empty box stands for 0 or
 * NULL, a focus colour that is saved and restored around the focus, and key filtering by edit
 * type. Reads throw EConvertError, built by Invalid, when the text does not parse. SetEditType
 * should come before SetLimits, since the validator's kind is fixed when SetLimits runs.
 */
#include "grids/ui/ksEdit.h"

#include "data/Exceptions.h"
#include "data/Messages.h"
#include "data/Utils.h"
#include "grids/ui/NumberValidator.h"

#include <QKeyEvent>
#include <QLocale>

TksEdit::TksEdit(QWidget *parent) : QLineEdit(parent) {}

void TksEdit::SetEditType(TEditType type)
{
    m_editType = type;
}

void TksEdit::SetLimits(double min, double max, const QString &caption)
{
    // The validator accepts decimals unless the box is etInteger at this moment. The message
    // appears only when the validator reports that the value broke the limits, not on other
    // rejected input.
    auto *validator = new TNumberValidator(m_editType != TEditType::etInteger, min, max, this);
    setValidator(validator);
    connect(this, &QLineEdit::inputRejected, this, [validator, caption] {
        if (validator->RefusedByLimits())
            ShowInfo(validator->LimitMessage(caption));
    });
}

namespace {
EConvertError Invalid(const QString &text, const char *what)
{
    // The message quotes the untrimmed text the operator sees, for example "abc" followed by the
    // reason.
    return EConvertError(u'"' + text + QStringLiteral("\" ") + QString::fromUtf8(what));
}
} // namespace

double TksEdit::AsDouble() const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw Invalid(text(), "不是有效的数字.");
    return v;
}

void TksEdit::SetAsDouble(double value)
{
    // Shortest round-trip form: 2.5 is shown as "2.5", with no trailing zeros.
    setText(value == 0.0 ? QString()
                         : QString::number(value, 'g', QLocale::FloatingPointShortest));
}

int TksEdit::AsInteger() const
{
    const QString t = text().trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw Invalid(text(), "不是有效的整数.");
    return v;
}

void TksEdit::SetAsInteger(int value)
{
    setText(value == 0 ? QString() : QString::number(value));
}

QDateTime TksEdit::ReadDate(bool withTime) const
{
    const QDateTime dt = ParseDateTime(text().trimmed());
    if (!dt.isValid())
        throw Invalid(text(), "不是有效的日期.");
    // Without time, the value is cut to midnight of the parsed day.
    return withTime ? dt : QDateTime(dt.date(), QTime(0, 0));
}

QVariant TksEdit::AsDate() const
{
    return text().trimmed().isEmpty() ? QVariant() : QVariant(ReadDate(false).date());
}

void TksEdit::SetAsDate(const QVariant &value)
{
    setText(value.isNull() ? QString() : DateText(value.toDate()));
}

QVariant TksEdit::AsDateTime() const
{
    return text().trimmed().isEmpty() ? QVariant() : QVariant(ReadDate(true));
}

void TksEdit::SetAsDateTime(const QVariant &value)
{
    setText(value.isNull() ? QString() : DateTimeText(value.toDateTime()));
}

QVariant TksEdit::AsVariant() const
{
    // Checked first so that an empty number box reads as NULL rather than the 0 that AsDouble
    // would return.
    if (text().trimmed().isEmpty())
        return QVariant();
    switch (m_editType) {
    case TEditType::etNumber: return AsDouble();
    case TEditType::etInteger: return AsInteger();
    default: return text();
    }
}

void TksEdit::SetAsVariant(const QVariant &value)
{
    if (value.isNull()) {
        clear();
        return;
    }
    switch (m_editType) {
    case TEditType::etNumber: SetAsDouble(value.toDouble()); break;
    case TEditType::etInteger: SetAsInteger(value.toInt()); break;
    default: setText(value.toString()); break;
    }
}

void TksEdit::focusInEvent(QFocusEvent *event)
{
    if (!ParentColor) {
        // The palette is saved before colouring so that focusOutEvent restores it exactly;
        // m_colored stays false when ParentColor is set, so nothing is restored then.
        m_saved = palette();
        m_colored = true;
        QPalette p = palette();
        p.setColor(QPalette::Base, isReadOnly() ? ColorOnReadOnly : ColorOnEnter);
        setPalette(p);
    }
    QLineEdit::focusInEvent(event);
}

void TksEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_colored) {
        setPalette(m_saved);
        m_colored = false;
    }
    QLineEdit::focusOutEvent(event);
}

// The rules look at the whole text, not at the caret: no sign, one point, no second
// leading zero.
bool TksEdit::Accepts(QChar c) const
{
    const QString t = text();
    switch (m_editType) {
    case TEditType::etInteger:
        return c.isDigit();
    case TEditType::etNumber:
        // A point needs at least one character before it and no other point; "" and "1.2" refuse
        // '.'.
        if (c == u'.')
            return !t.isEmpty() && !t.contains(u'.');
        // For example, with "0" a second '0' is refused, while with "0." it is accepted.
        if (c == u'0')
            return t.contains(u'.') || !t.startsWith(u'0');
        return c.isDigit();
    default:
        return true;
    }
}

void TksEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TabOnEnter) {
        // Shift+Enter moves back, like Shift+Tab.
        focusNextPrevChild(!event->modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    const QString typed = event->text();
    if (m_editType != TEditType::etFree && typed.size() == 1 && typed[0].isPrint()
        && !Accepts(typed[0])) {
        // The refused character is swallowed, not passed on; keys without a printable character,
        // such as Backspace and the arrows, still reach QLineEdit.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
