#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>
#include <QVariant>

// A record that a link column of a row names and that the database does not hold: another
// workstation deleted it while the row was being edited.
struct TMissingLink
{
    QString Column;         // "SupplierId"
    QString Table;          // the table it names: "supplier"
    int Id = 0;

    // "供应商", or for the employee columns the role they name: "采购员".
    QString Caption() const;
};

// The missing records among those that the reference columns of table (the schema's ref
// columns) name in row, a statement's parameters by column name.
QList<TMissingLink> MissingLinks(TDatabase &database, const QString &table,
                                 const TDBParameters &row);
