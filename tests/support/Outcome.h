#pragma once

#include "data/Result.h"

#include <QString>

// A class-level operation's outcome as a flag, its text in text (for QVERIFY2 and
// comparisons with the message a window would show).
inline bool Outcome(const TResult &result, QString &text)
{
    text = result.Text;
    return result.Ok;
}
