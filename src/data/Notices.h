#pragma once

#include <QString>

#include <functional>

// What the data layer tells the operator of its own accord: a connection that was lost and
// made again, a select the database refused, a set used before it was opened. The data layer
// only reports the text; what shows it is installed at start-up (the program: an information
// box; the console tool: standard error, the default), and a test collects the texts.
using TNoticeSink = std::function<void(const QString &text)>;

// Installs the sink and returns the previous one; an empty sink restores the default.
TNoticeSink SetNoticeSink(TNoticeSink sink);
// Hands the text to the sink.
void Notice(const QString &text);
