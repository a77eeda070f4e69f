#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the maintenance windows ask of the desktop, replaceable so that tests answer instead
// of file dialogs and restarts.
struct TMaintenanceHooks
{
    // A file to write: (parent, title, folder, filter, default suffix); empty when cancelled.
    static std::function<QString(QWidget *, const QString &, const QString &, const QString &,
                                 const QString &)>
        AskSaveFile;
    // A file to read: (parent, title, folder, filter); empty when cancelled.
    static std::function<QString(QWidget *, const QString &, const QString &, const QString &)>
        AskOpenFile;
    // A folder: (parent, start); the start when cancelled.
    static std::function<QString(QWidget *, const QString &)> PickDirectory;
    // Opens a document with the desktop's program.
    static std::function<bool(const QString &)> OpenDocument;
    // Ends the program and starts it anew, once the closing order has run.
    static std::function<void()> Restart;
};
