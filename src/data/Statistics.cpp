#include "data/Statistics.h"

#include "data/Database.h"

bool RefreshStatistics(TDatabase &database, const QString &table, QString *error)
{
    try {
        // SQLite reads a sample of each index instead of every row (a large file otherwise
        // takes seconds); PostgreSQL samples by itself.
        if (!database.IsSqlServer())
            database.ExecCommand(QStringLiteral("pragma analysis_limit = 1000"));
        database.ExecCommand(table.isEmpty() ? QStringLiteral("analyze")
                                             : QStringLiteral("analyze ") + table);
    } catch (const EDatabaseError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    return true;
}
