/*
 * Loads the PostgreSQL client library once and resolves each listed function into one shared table
 * of pointers.
 */
#include "data/LibPq.h"

#include <QLibrary>

namespace {
TLibPq *Load()
{
    // Asks for major version 5; the static objects live until program end, so the resolved
    // pointers stay valid.
    static QLibrary library(QStringLiteral("pq"), 5);
    if (!library.load())
        return nullptr;
    static TLibPq functions;
    bool complete = true;
#define OPENBUY_LIBPQ_RESOLVE(name)                                                            \
    functions.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));            \
    complete = complete && functions.name;
    OPENBUY_LIBPQ_FUNCTIONS(OPENBUY_LIBPQ_RESOLVE)
#undef OPENBUY_LIBPQ_RESOLVE
    return complete ? &functions : nullptr;
}
} // namespace

const TLibPq *LibPq()
{
    // Initialised on the first call only: a failed load is not retried, and every later call
    // returns null.
    static TLibPq *const functions = Load();
    return functions;
}
