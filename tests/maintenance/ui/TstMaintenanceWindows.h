#pragma once

#include "support/TestSupport.h"

#include <QObject>

#include <memory>

// The maintenance windows driven as an operator would: backup settings and restore, data
// clearing, the import wizard from a list's 导入, the upgrade window and its script editor.
class TstMaintenanceWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void backupSettingsAreStored();
    void backupAndRestoreFromTheWindow();
    void clearingAsksFirst_data();
    void clearingAsksFirst();
    void clearingBusinessData();
    void importWizardFromTheGoodsList();
    void importWizardStopsAtBadInput();
    void importCancelledWhileSaving_data();
    void importCancelledWhileSaving();
    void upgradeOnlyForSa();
    void scriptEditorKeepsEditsUntilSaved();
    void upgradeRunsTheScript_data();
    void upgradeRunsTheScript();
    void startupUpgradesAnOlderDatabase_data();
    void startupUpgradesAnOlderDatabase();
    void grabs();

private:
    std::unique_ptr<TTestDatabase> m_databases;
    std::unique_ptr<TScriptedMessageScope> m_messages;
    int m_restarts = 0;
};
