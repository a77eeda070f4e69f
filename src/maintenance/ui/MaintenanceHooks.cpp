/*
 * Supplies the desktop defaults behind TMaintenanceHooks: Qt file dialogs for saving, opening and
 * choosing a folder, the desktop's program for opening a document, and a restart that waits for
 * the program to quit. Each static hook is assigned one of these functions when statics are
 * initialised, and any of them can be replaced later by assigning another function of the same
 * signature.
 */
#include "maintenance/ui/MaintenanceHooks.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QProcess>
#include <QUrl>
#include <QWidget>

namespace {
QString SaveFile(QWidget *parent, const QString &title, const QString &dir,
                 const QString &filter, const QString &suffix)
{
    // An instance is built instead of the static getSaveFileName because the static helper takes
    // no default suffix; the answer is the first selected file, or an empty string when the dialog
    // is cancelled.
    QFileDialog dialog(parent, title, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString OpenFile(QWidget *parent, const QString &title, const QString &dir,
                 const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString Directory(QWidget *parent, const QString &start)
{
    const QString dir = QFileDialog::getExistingDirectory(parent, QStringLiteral("请选择备份目录"),
                                                          start);
    // A cancelled dialog gives an empty string, which is turned back into the start folder, so a
    // cancel leaves the caller's folder as it was.
    return dir.isEmpty() ? start : dir;
}

bool OpenWithDesktop(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The new instance starts when this one has gone through its closing order (backup at exit,
// compaction), so that the two never work on the database file at the same time.
void RestartProgram()
{
    // The new process is started from aboutToQuit, so it is launched only once the event loop is
    // ending and not while this instance still holds the database.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    });
    // When a top-level window named mainBuFrm exists, only that window is closed and nothing else
    // is done here. Otherwise every window is closed and the loop is told to quit, which emits
    // aboutToQuit.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("mainBuFrm")) {
            window->close();
            return;
        }
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}
} // namespace

std::function<QString(QWidget *, const QString &, const QString &, const QString &,
                       const QString &)>
    TMaintenanceHooks::AskSaveFile = SaveFile;
std::function<QString(QWidget *, const QString &, const QString &, const QString &)>
    TMaintenanceHooks::AskOpenFile = OpenFile;
std::function<QString(QWidget *, const QString &)> TMaintenanceHooks::PickDirectory = Directory;
std::function<bool(const QString &)> TMaintenanceHooks::OpenDocument = OpenWithDesktop;
std::function<void()> TMaintenanceHooks::Restart = RestartProgram;
