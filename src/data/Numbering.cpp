#include "data/Numbering.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Exceptions.h"
#include "data/RecordSet.h"

namespace {
// Lock keys of every workstation agree: a fixed hash of the table's name, not Qt's seeded one.
int TableHash(const QString &table)
{
    quint32 hash = 2166136261u;
    for (const char c : table.toLower().toUtf8()) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return int(hash);
}

// The lock space of the program's key locks (two letters "OB"), apart from other users of
// the server's advisory locks.
constexpr int KeyLockSpace = 0x4f42;
} // namespace

void LockKeys(const QString &table, TDatabase &database)
{
    const QString sql = database.Dialect().KeyLockSql();
    if (sql.isEmpty() || !database.InTransaction())
        return;
    database.ExecCommand(sql, {DBParam(QStringLiteral("Space"), KeyLockSpace),
                               DBParam(QStringLiteral("Key"), TableHash(table))});
}

QString NextBillCode(const QString &prefix, const QString &table, TDatabase &database)
{
    LockKeys(table, database);
    // Both the search and the written code take the month from the server's clock, so
    // that two workstations whose clocks disagree at a month end number alike.
    const QString stem = prefix + database.ServerNow().toString(QStringLiteral("yyMM"));
    // Past 9999 the sequence grows a digit; the longest codes hold the greatest sequence.
    // The range keeps the read on the index of the code column (a pattern alone reads every
    // code of the table on either engine); the pattern keeps exactly the codes of the stem.
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select Code from %1 where Code>=:Low and Code<=:High and Code like "
                               ":Pattern order by length(Code) desc, Code desc limit 1")
                    .arg(table),
                {DBParam(QStringLiteral("Low"), stem + u'0'),
                 DBParam(QStringLiteral("High"), stem + QString(32, u'9')),
                 DBParam(QStringLiteral("Pattern"), stem + u'%')});
    const TDataSet *rows = set.DataSet();
    const QString last = rows->IsEmpty() ? QString() : rows->Field(0)->AsString();
    int sequence = 1;
    if (!last.isEmpty()) {
        bool ok = false;
        const QString digits = last.mid(stem.size());
        sequence = digits.toInt(&ok) + 1;
        if (!ok || digits.isEmpty())
            throw EConvertError(QStringLiteral("'%1' 不是有效的整数值").arg(digits));
    }
    return stem + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
}

int NewId(const QString &table, const QString &keyField, TDatabase &database)
{
    LockKeys(table, database);
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select max(%1) from %2").arg(keyField, table));
    return set.DataSet()->Field(0)->AsInteger() + 1;
}
