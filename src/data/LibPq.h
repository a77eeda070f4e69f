#pragma once

#include <libpq-fe.h>

// The PostgreSQL client library's functions the data layer calls itself (the fast row reader).
// The library is loaded at the first use, which comes after a server connection has been made
// through the Qt driver (that has loaded it already): a program working on a SQLite file never
// loads it nor the libraries it pulls in.
#define OPENBUY_LIBPQ_FUNCTIONS(X)                                                             \
    X(PQcancel) X(PQclear) X(PQerrorMessage) X(PQfmod) X(PQfname) X(PQfreeCancel)              \
    X(PQfreemem) X(PQfsize) X(PQftype) X(PQgetCancel) X(PQgetResult) X(PQgetisnull)            \
    X(PQgetlength) X(PQgetvalue) X(PQnfields) X(PQresultErrorField) X(PQresultErrorMessage)    \
    X(PQresultStatus) X(PQsendQueryParams) X(PQsetSingleRowMode) X(PQstatus)                   \
    X(PQunescapeBytea)

struct TLibPq
{
#define OPENBUY_LIBPQ_POINTER(name) decltype(&::name) name = nullptr;
    OPENBUY_LIBPQ_FUNCTIONS(OPENBUY_LIBPQ_POINTER)
#undef OPENBUY_LIBPQ_POINTER
};

// The loaded functions; null when the library or one of them cannot be found (the caller then
// reads through the Qt driver).
const TLibPq *LibPq();
