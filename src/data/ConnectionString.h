#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Connection strings are "Name=Value;" pairs. Names match whole and without regard to case
// (a login "support" is not the "Port"); a value holding ';', a quote or outer blanks is
// written between double quotes, an inner double quote doubled. Unquoted values read as
// they always did: up to the next ';', outer blanks dropped.
using TConnectionPairs = QList<QPair<QString, QString>>;

TConnectionPairs ParseConnectionString(const QString &connectionString);
QString JoinConnectionString(const TConnectionPairs &pairs);
// "Provider=…;Data Source=…" → the value of the first pair of that name; empty when missing.
QString ConnectionStringProperty(const QString &connectionString, const QString &name);
// The value as it is written after "Name=": quoted when it has to be.
QString QuoteConnectionValue(const QString &value);
