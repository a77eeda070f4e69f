#pragma once

#include <QString>
#include <QStringList>

class TDatabase;
class TTestDatabase;

// What the maintenance tests share: reading a whole database, its structure, and running the
// console tool.
namespace MaintenanceFixture {
// Every row of every table of the definition, as "table: values" lines in a stable order.
QStringList AllRows(TDatabase &database);
// The structure of the connected database: "table.column type …" and "index name" lines,
// sorted, in the terms of its dialect.
QStringList Structure(TDatabase &database);
int Count(TDatabase &database, const QString &sql);
// Fills the database with a small company's demonstration data, a supplier document with
// bytes and a text of every kind of character.
void FillSample(TDatabase &database);

// A database of the first release (its definition as it shipped, with a supplier, a goods
// item and a backup plan); TheDatabase connects to it. Its connection string.
QString CreateFirstRelease(TTestDatabase &databases);

struct TRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};
TRun Admin(const QString &connection, const QStringList &args);
QString Fixture(const QString &name);
} // namespace MaintenanceFixture
