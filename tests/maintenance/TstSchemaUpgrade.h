#pragma once

#include "support/TestSupport.h"

#include <QObject>

// The schema versions of the program's releases: an older database is brought to the
// current definition, all or nothing, after a backup; the console tool reports and upgrades.
class TstSchemaUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void newDatabaseIsCurrent();
    void firstReleaseUpgradesToCurrent();
    void rebuildKeepsRows();
    void failingStepChangesNothing_data();
    void failingStepChangesNothing();
    void malformedVersions_data();
    void malformedVersions();
    void consoleChecksAndUpgrades();
    void newerDatabaseIsRefused();
};
