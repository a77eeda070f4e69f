#include "maintenance/ui/MaintenanceWindows.h"

#include "maintenance/ui/BackupFrm.h"
#include "maintenance/ui/ClearDataFrm.h"
#include "maintenance/ui/DataImportFrm.h"
#include "maintenance/ui/UpgradeFrm.h"
#include "masterdata/ui/ViewList.h"
#include "shell/base/Mall.h"

void RegisterMaintenanceWindows(Tmall &mall)
{
    mall.Register(QStringLiteral("OpenBackup"), OpenBackupSettings);
    mall.Register(QStringLiteral("OpenInitData"), OpenClearData);
    mall.Register(QStringLiteral("OpenUpgrade"), OpenUpgrade);
    // The lists of goods, suppliers and employees import through the wizard (their 导入).
    ImportWizard() = RunImportWizard;
}
