#pragma once

#include "data/Database.h"

#include <QString>

// Keys and codes are the greatest stored value plus one, read inside the saving transaction.
// Both take the table's key lock first, held until that transaction ends: a second
// workstation numbering the same table waits and then reads past the first one's rows.

// The next bill code of a table for the current month: prefix + yymm + a sequence of at
// least four digits ("AR13010001"). Called inside the saving transaction.
QString NextBillCode(const QString &prefix, const QString &table,
                     TDatabase &database = TheDatabase());

// A new key: the greatest value of the key column plus one (1 for an empty table).
int NewId(const QString &table, const QString &keyField = QStringLiteral("Id"),
          TDatabase &database = TheDatabase());

// Takes the key lock of a table for the rest of the transaction (nothing outside one, and
// nothing where the transaction holds the whole database).
void LockKeys(const QString &table, TDatabase &database = TheDatabase());
