#include "maintenance/ui/MaintenanceWindows.h"

#include "shell/base/Mall.h"

void RegisterMaintenanceWindows(Tmall &mall)
{
    Q_UNUSED(mall);
}
