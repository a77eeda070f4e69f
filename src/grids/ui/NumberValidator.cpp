/*
 * Checks what may be typed into a number editor. ForField picks integer or decimal mode and the
 * limits. validate checks each change against a pattern, then the sign rule, then the limits.
 * LimitMessage words a refusal. validate leaves in m_outOfRange whether its last Invalid came from
 * the limits, for the editor to read after QLineEdit reports rejected input.
 */
#include "grids/ui/NumberValidator.h"

#include "data/Field.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {
// Integers a double holds exactly.
constexpr double ExactInteger = 9007199254740991.0;     // 2^53 - 1

QString NumberText(double value)
{
    // Whole values print without decimals and others with two: 1000000 gives "1000000" and 0.5
    // gives "0.50".
    return QString::number(value, 'f', value == std::trunc(value) ? 0 : 2);
}
} // namespace

TNumberValidator::TNumberValidator(bool decimals, double minimum, double maximum,
                                   QObject *parent)
    : QValidator(parent), m_decimals(decimals), m_min(minimum), m_max(maximum)
{
}

TNumberValidator *TNumberValidator::ForField(const TField &field, QObject *parent)
{
    const bool integer = field.DataType() == TFieldType::Integer
        || field.DataType() == TFieldType::LargeInt;
    double min = field.MinValue;
    double max = field.MaxValue;
    // Two zero limits count as none set. Integer then takes the int range; every other type,
    // LargeInt included, takes ±(2^53 - 1).
    if (min == 0 && max == 0) {
        if (field.DataType() == TFieldType::Integer) {
            min = std::numeric_limits<int>::min();
            max = std::numeric_limits<int>::max();
        } else {
            min = -ExactInteger;
            max = ExactInteger;
        }
    }
    return new TNumberValidator(!integer, min, max, parent);
}

bool TNumberValidator::Incomplete(const QString &text)
{
    const QString t = text.trimmed();
    return t == u'-' || t == u'.' || t == QLatin1String("-.");
}

QValidator::State TNumberValidator::validate(QString &input, int &) const
{
    // Reset on every call, so the flag only ever describes the text just checked.
    m_outOfRange = false;
    // An empty box is acceptable; ValueOf reads it as NULL.
    if (input.isEmpty())
        return Acceptable;
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]*(\\.[0-9]*)?$"));
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]*$"));
    if (!(m_decimals ? decimal : integer).match(input).hasMatch())
        return Invalid;
    // Any minus sign is refused outright when the lower limit is zero or more.
    if (input.startsWith(u'-') && m_min >= 0)
        return Invalid;
    // "-", "." or "-." wait as Intermediate, so typing can go on to a number.
    if (Incomplete(input))
        return Intermediate;
    bool ok = false;
    const double value = input.toDouble(&ok);
    if (!ok)
        return Invalid;
    // With a maximum of 1000, typing "10000" sets the flag and returns Invalid, so the keystroke
    // is refused and the editor can say why.
    if (value < m_min || value > m_max) {
        m_outOfRange = true;
        return Invalid;
    }
    return Acceptable;
}

QString TNumberValidator::LimitMessage(const QString &caption) const
{
    return QStringLiteral("%1只能是 %2 到 %3 之间的数").arg(caption, NumberText(m_min),
                                                        NumberText(m_max));
}
