#pragma once

#include "data/Messages.h"
#include "data/Result.h"

// How every window tells an operation refused by its class (a bill or master record saved,
// deleted, audited; the category tree; the buyer assignment), so that the operator meets one
// form everywhere.

// For a record refused as outdated: the text and the question whether to read it again
// (what: the record asked about, "该单据", "该资料", "货品类别"). True when the operator agrees;
// the window then reads it again, and No keeps the input on screen.
bool AskReload(const QString &text, const QString &what);

// One box of the given kind with the refusal's text (none when the refusal is silent), or,
// for an outdated record, AskReload. True only when the window is to read the record again.
bool TellRefusal(const TResult &refused, const QString &what,
                 TMessageLayer::Kind kind = TMessageLayer::Kind::Error);
