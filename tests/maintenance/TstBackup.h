#pragma once

#include "support/TestSupport.h"

#include <QObject>

// Backup and restore of the whole database through the engine (SQLite online backup,
// pg_dump / pg_restore), from the program and from the console tool, and their refusals.
class TstBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTripKeepsEveryRow();
    void backupSeesOnlyWhatOthersCommitted();
    void failedBackupKeepsTheOldFile();
    void refusedRestoreChangesNothing_data();
    void refusedRestoreChangesNothing();
    void restoreRefusedWhileOthersConnected();
    void consoleBackupAndRestore();
    void planDays_data();
    void planDays();
    void planFolder_data();
    void planFolder();
    void autoBackupOverwritesTheDaysFile();

private:
    TTestDatabase m_databases;
    QStringList m_filled;       // every row right after the sample was filled
};
