#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TDatabase;
class TSchema;

// The schema version the connected database is at: the greatest of dbversion, 1 without
// that table (the first release).
int DatabaseVersion(TDatabase &database);
// The refusal of a database that a newer release of the program has upgraded.
QString NewerDatabaseText(int version);
// The note on a database that this program must upgrade first.
QString OlderDatabaseText(int version);

// Brings a database of an older schema version to the program's: a backup first, then the
// steps of every later version (schema/versions.schema) in order, in one transaction, and
// a check that nothing of the definition is missing afterwards. Steps are additive: rows
// are kept.
class TSchemaUpgrade
{
public:
    explicit TSchemaUpgrade(TDatabase &database);
    TSchemaUpgrade(TDatabase &database, const TSchema &schema);

    int From() const { return m_from; }
    int To() const;
    bool Needed() const { return m_from < To(); }

    // Backs up into backupFile (none when it is empty), then upgrades. False with the
    // reason in error; the database is as it was then.
    bool Run(const QString &backupFile, QString *error);
    // Called before each step with the steps done and the number of steps.
    std::function<void(int done, int total)> OnProgress;

    // A new file name for the backup taken before an upgrade: beside the SQLite file, in
    // the program's data folder for a server database.
    static QString DefaultBackupFile(TDatabase &database, int fromVersion);

private:
    void RunSteps();
    QStringList StepStatements(int version, int step);
    TDatabase &m_database;
    const TSchema &m_schema;
    int m_from;
};
