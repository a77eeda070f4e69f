#include "data/ui/MessageBoxes.h"
#include "reports/StandardTemplates.h"
#include "reports/ui/ReporterFrm.h"
#include "shell/Startup.h"
#include "shell/StartupProbe.h"
#include "shell/Windows.h"
#include "shell/base/Forms.h"
#include "shell/base/Mall.h"
#include "shell/ui/AppInfo.h"
#include "shell/ui/MainBuFrm.h"
#include "shell/ui/PubApplication.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // Only bench_startup asks for the probe; without it nothing below changes.
    std::unique_ptr<TStartupProbe> probe;
    if (TStartupProbe::Requested())
        probe = std::make_unique<TStartupProbe>(TStartupProbe::OriginFromEnvironment());
    const auto mark = [&probe](const char *step) {
        if (probe)
            probe->Mark(QString::fromLatin1(step));
    };
    mark("main");
    TPubApplication app(argc, argv);
    mark("application");
    InstallProgramLook();
    mark("look");
    InstallChineseTexts();
    mark("translations");
    InstallMessageBoxes(AppTitle());
    // The modules tell the launcher which windows they open before the main window asks.
    // The connection loop creates the single-user database when its file is missing.
    RegisterWindows(TheMall());
    InstallReportWindows();
    mark("windows");
    // A new database carries a standard template for every print site.
    RegisterStandardTemplates();
    mark("templates");
    TStartup startup(QApplication::arguments().mid(1));
    if (!probe)
        return startup.Run();

    startup.OnStep = [&](const QString &step) {
        probe->Mark(step);
        if (step == QLatin1String("mainform"))
            probe->QuitAfterFirstPaint(startup.MainForm());
    };
    // The probe measures a login given on the command line; it never asks for one.
    startup.LoginDialog = [](QWidget *) {
        std::fputs("login refused\n", stdout);
        return false;
    };
    if (!startup.Start())
        return 1;
    // A start-up dialog with its own event loop may have seen the paint already.
    if (!probe->Painted())
        QApplication::exec();
    return 0;
}
