#pragma once

class QWidget;
class Tmall;

// Registers the maintenance windows with the launcher (backup, clearing, upgrade, each with
// its right) and installs the import wizard of the master lists.
void RegisterMaintenanceWindows(Tmall &mall);
