#include "config/ui/ConfigWindows.h"
#include "data/ui/MessageBoxes.h"
#include "masterdata/ui/MasterEditors.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "reports/StandardTemplates.h"
#include "reports/ui/ReporterFrm.h"
#include "shell/Startup.h"
#include "shell/base/Forms.h"
#include "shell/base/Mall.h"
#include "shell/ui/AppInfo.h"
#include "shell/ui/PubApplication.h"

#include <QApplication>

int main(int argc, char **argv)
{
    TPubApplication app(argc, argv);
    InstallProgramLook();
    InstallChineseTexts();
    InstallMessageBoxes(AppTitle());
    // The modules tell the launcher which windows they open before the main window asks.
    // The connection loop creates the single-user database when its file is missing.
    RegisterConfigWindows(TheMall());
    RegisterMasterWindows(TheMall());
    RegisterPurchasingWindows(TheMall());
    InstallReportWindows();
    // A new database carries a standard template for every print site.
    RegisterStandardTemplates();
    TStartup startup(QApplication::arguments().mid(1));
    return startup.Run();
}
