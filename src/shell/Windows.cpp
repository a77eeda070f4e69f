/*
 * Registers each module's windows with the launcher, in the order config, master data, purchasing,
 * payables and maintenance.
 */
#include "shell/Windows.h"

#include "config/ui/ConfigWindows.h"
#include "maintenance/ui/MaintenanceWindows.h"
#include "masterdata/ui/MasterEditors.h"
#include "payables/ui/PayablesWindows.h"
#include "purchasing/ui/PurchasingWindows.h"

void RegisterWindows(Tmall &mall)
{
    RegisterConfigWindows(mall);
    RegisterMasterWindows(mall);
    RegisterPurchasingWindows(mall);
    RegisterPayablesWindows(mall);
    RegisterMaintenanceWindows(mall);
}
