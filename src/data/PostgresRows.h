#pragma once

#include "data/RowReader.h"

#include <QSqlError>
#include <QVariantList>

class QSqlDatabase;

// Whether a driver handle is libpq's connection. Qt names the type as the compiler spells
// it ("pg_conn*", the struct behind the PGconn typedef); older releases said "PGconn*".
bool IsPostgresConnection(const QVariant &handle);

// Runs a select on the PostgreSQL driver's own connection through the client library, one
// row at a time (the whole result never sits in memory twice), and reads its text values
// straight into storage. Null when the driver hands out no connection; with failure set
// when the server refused the statement (its message and SQLSTATE, as the driver gives).
// Stopping before the last row cancels the rest outside a transaction and reads it away
// inside one (a cancel would end the transaction).
std::unique_ptr<TRowReader> RunPostgresSelect(const QSqlDatabase &db, const QString &sql,
                                              const QVariantList &values, bool inTransaction,
                                              QSqlError *failure);
