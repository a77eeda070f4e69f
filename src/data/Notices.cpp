/*
 * Holds one process-wide notice sink, which starts as a writer to standard error; SetNoticeSink
 * swaps it and Notice hands each text to whichever sink is installed.
 */
#include "data/Notices.h"

#include <cstdio>

namespace {
void ToStandardError(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.trimmed().toLocal8Bit().constData());
}

TNoticeSink &Sink()
{
    static TNoticeSink sink = ToStandardError;
    return sink;
}
} // namespace

TNoticeSink SetNoticeSink(TNoticeSink sink)
{
    TNoticeSink previous = std::move(Sink());
    Sink() = sink ? std::move(sink) : TNoticeSink(ToStandardError);
    return previous;
}

void Notice(const QString &text)
{
    Sink()(text);
}
