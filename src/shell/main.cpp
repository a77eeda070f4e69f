#include "data/ui/MessageBoxes.h"
#include "reports/StandardTemplates.h"
#include "reports/ui/ReporterFrm.h"
#include "shell/Startup.h"
#include "shell/Windows.h"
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
    RegisterWindows(TheMall());
    InstallReportWindows();
    // A new database carries a standard template for every print site.
    RegisterStandardTemplates();
    TStartup startup(QApplication::arguments().mid(1));
    return startup.Run();
}
