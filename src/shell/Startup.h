#pragma once

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class TmainBuFrm;
class TSplashFrm;

// The program's start-up and shutdown, in their fixed order. Every step is recorded in Steps
// so that the order can be seen; the steps that need another module or the operator are
// hooks that the program fills with the real ones.
class TStartup
{
public:
    explicit TStartup(const QStringList &arguments);
    ~TStartup();

    std::function<bool()> Connect;
    std::function<void()> LoadSettings;
    std::function<bool()> CompanyInfoEmpty;
    std::function<bool(QWidget *parent)> LoginDialog;
    std::function<bool(const QString &login, const QString &password)> LoginWith;
    // A login on the command line is known once connected: its password check may start
    // while the settings are read and the main window is built.
    std::function<void(const QString &login, const QString &password)> PrepareLogin;
    // After connecting: false when the database's schema version keeps the program from
    // running (an older one not upgraded, a newer one).
    std::function<bool()> CheckDatabase;
    // The automatic backup at exit; true when a backup was written.
    std::function<bool()> AutoBackup;
    // Told the name of every step as it ends (the start-up probe times them).
    std::function<void(const QString &step)> OnStep;

    // Runs start-up up to the running main window; false when the program is to end.
    bool Start();
    // Start and the message loop; the exit code of the program.
    int Run();
    // After the main window has closed the others and saved the desktop.
    void Shutdown();

    TmainBuFrm *MainForm() const;
    // The splash while it is up; it closes before any other window of the start-up shows.
    TSplashFrm *Splash() const;
    QStringList Steps;

private:
    void Step(const QString &name)
    {
        Steps << name;
        if (OnStep)
            OnStep(name);
    }
    void Hint(const QString &text = QString());
    QStringList m_arguments;
    QPointer<TmainBuFrm> m_main;
    QPointer<TSplashFrm> m_splash;
    std::unique_ptr<QObject> m_splashCloser;
};
