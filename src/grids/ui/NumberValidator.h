#pragma once

#include <QString>
#include <QValidator>

class TField;

// What a number box lets the operator type: digits, one decimal point where the number has
// decimals, a leading minus sign where the lower limit is below zero, and only values within
// the limits. Pasted text is checked as a whole. A refusal because of the limits is
// remembered, so that the box can say why; a refused character needs no words.
class TNumberValidator : public QValidator
{
    Q_OBJECT
public:
    TNumberValidator(bool decimals, double minimum, double maximum, QObject *parent = nullptr);
    // The limits and kind of a number field (its own, or what its type holds exactly).
    static TNumberValidator *ForField(const TField &field, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    bool RefusedByLimits() const { return m_outOfRange; }
    double Minimum() const { return m_min; }
    double Maximum() const { return m_max; }
    // "数量只能是 -1000000 到 1000000 之间的数" for a box captioned 数量.
    QString LimitMessage(const QString &caption) const;

    // Text that names no number yet ("-", "."), read as an empty box.
    static bool Incomplete(const QString &text);

private:
    bool m_decimals;
    double m_min;
    double m_max;
    mutable bool m_outOfRange = false;
};
