#include "maintenance/ui/MaintenanceWindows.h"

#include "maintenance/ui/BackupFrm.h"
#include "maintenance/ui/ClearDataFrm.h"
#include "maintenance/ui/DataImportFrm.h"
#include "maintenance/ui/UpgradeFrm.h"
#include "data/Rights.h"
#include "masterdata/ui/ViewList.h"
#include "shell/base/Mall.h"

void RegisterMaintenanceWindows(Tmall &mall)
{
    // Each opens a modal dialog that has run by the time the launcher gets its answer.
    const auto modal = [](void (*open)(QWidget *)) {
        return [open](QWidget *owner) -> QWidget * {
            open(owner);
            return nullptr;
        };
    };
    mall.Register(WindowIds::Backup, Rights::Backup, modal(OpenBackupSettings));
    mall.Register(WindowIds::InitData, Rights::DataClearing, modal(OpenClearData));
    mall.Register(WindowIds::Upgrade, Rights::SaOnly, modal(OpenUpgrade));
    // The lists of goods, suppliers and employees import through the wizard (their 导入).
    ImportWizard() = RunImportWizard;
}
