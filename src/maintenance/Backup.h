#pragma once

#include <QString>

class TDatabase;

// Backs up and restores the whole database of a connection. The SQLite file is copied page by
// page through the engine's online backup, which reads one consistent state while other
// programs keep working on the file (never a copy of the file itself); PostgreSQL is dumped
// and restored by the server's own tools (pg_dump in its custom format, pg_restore).
// Each returns false with the reason in error; nothing is changed by a failed operation.
class TBackup
{
public:
    // Writes the backup into file, replacing a file of that name only when the backup is
    // complete.
    static bool BackupTo(TDatabase &database, const QString &file, QString *error);
    // Replaces the database with the backup. Refused while another program (SQLite) or
    // another connection (PostgreSQL) uses the database, and for a file that is no backup
    // of this program's database or that a newer release made. The connection is open again
    // afterwards, also after a failure.
    static bool RestoreFrom(TDatabase &database, const QString &file, QString *error);

    // The file extension of backups, with the dot.
    static QString Extension() { return QStringLiteral(".bak"); }
};
