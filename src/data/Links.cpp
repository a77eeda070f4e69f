/*
 * Finds the records that a row's reference columns name but their tables no longer hold, and
 * captions them for messages.
 */
#include "data/Links.h"

#include "data/RecordSet.h"
#include "data/Schema.h"
#include "data/TableCaptions.h"

#include <QHash>

QString TMissingLink::Caption() const
{
    static const QHash<QString, QString> roles{
        {QStringLiteral("buymanid"), QStringLiteral("采购员")},
        {QStringLiteral("handmanid"), QStringLiteral("经手人")},
        {QStringLiteral("appmanid"), QStringLiteral("申请人")},
    };
    // Columns other than the three employee roles fall back to the caption of the table they name.
    return roles.value(Column.toLower(), TableCaption(Table));
}

QList<TMissingLink> MissingLinks(TDatabase &database, const QString &table,
                                 const TDBParameters &row)
{
    QList<TMissingLink> missing;
    for (const TSchema::TReference &r : TSchema::Standard().ReferencesOf(table)) {
        for (const TDBParameter &p : row) {
            // Null, zero and negative ids name no record and are not checked.
            if (p.Name.compare(r.Column, Qt::CaseInsensitive) != 0 || p.Value.isNull()
                || p.Value.toInt() <= 0)
                continue;
            TRecordSet set(database);
            set.OpenSQL(QStringLiteral("select count(*) from %1 where %2=:Id")
                            .arg(r.RefTable, r.RefKey),
                        {DBParam(QStringLiteral("Id"), p.Value.toInt())});
            // One count query runs per matching parameter; a count of zero marks the id as
            // missing.
            if (set.DataSet()->Field(0)->AsInteger() == 0)
                missing.append({r.Column, r.RefTable, p.Value.toInt()});
        }
    }
    return missing;
}
