#pragma once

class QWidget;
class Tmall;

// Registers the maintenance windows with the launcher ("OpenBackup", "OpenInitData",
// "OpenUpgrade") and installs the import wizard of the master lists.
void RegisterMaintenanceWindows(Tmall &mall);
