#pragma once

#include <QDate>
#include <QString>

// The automatic-backup plan of the one [backup] row.
struct RBackupPlan
{
    enum TType { None = 0, EveryExit = 1, Mondays = 2, FirstOfMonth = 3 };
    int TypeId = None;
    QString BackDir;            // ends with a path separator (empty: no folder chosen)

    // Reads the row; a database without it reads as no plan.
    static RBackupPlan Read();
    // Writes the row (the folder gets its final separator); raises on a failed statement.
    void Write() const;

    // "%sbak%s.bak": the folder, "bak", the date as yyyymmdd.
    QString FileFor(const QDate &date) const;
    // Whether the plan backs up on an exit on that date.
    bool DueOn(const QDate &date) const;
    // The folder with a final separator, "/" or "\" as it already uses.
    static QString WithSeparator(const QString &dir);
};

// The automatic backup at exit: backs up the connected database when the plan says so on
// that date. False with the reason when a due backup failed; file is the backup written.
bool RunAutoBackup(const QDate &today, QString *file, QString *error);
