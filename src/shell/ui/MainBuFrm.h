#pragma once

#include "shell/base/Mall.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class TActionListView;
class TPictureButton;

// The main window: banner, navigation bar, the operator's desktop of function icons, the
// master-data strip, two hint lines and the main menu.
class TmainBuFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TmainBuFrm(QWidget *parent = nullptr);
    ~TmainBuFrm() override;

    // The login lives in a module above this one: the program hands it in.
    std::function<bool(QWidget *parent)> LoginDialogHook;
    std::function<bool(const QString &login, const QString &password)> LoginWithHook;
    // The command-line parameters (without the program).
    QStringList Arguments;
    // Runs after the other windows are closed and the desktop is saved: backup, disconnect,
    // compaction.
    std::function<void()> AfterClose;

    // At start-up three parameters log in with the first two; otherwise the dialog asks.
    bool DoLogin(bool atStartup);
    void RebuildDesktop();
    void BuildToolsMenu();
    // Enables every item whose window is installed.
    void UpdateActionStates();
    void SaveDesktop();

    QAction *FindAction(const QString &name) const;
    // Runs an action as its menu item or icon does (the launcher checks the right first);
    // a refusal raises EAbort here, where the menu item hands it to the error handler.
    void ExecuteAction(const QString &name);
    // Every action by name with what it opens.
    static QList<QPair<QString, TLaunch>> Launches();
    QList<QAction *> DesktopActions() const;

    TActionListView *ListView1;     // the personal desktop
    TActionListView *ListView2;     // the master-data strip
    QLabel *Label8;
    QLabel *Label9;
    QMenu *ToolsMenu() const { return m_toolsMenu; }
    QMenu *PopupMenu1() const { return m_popup; }
    // "窗口": one item per open window of the program; choosing it brings that window forward.
    QMenu *WindowsMenu() const { return m_windowsMenu; }
    void FillWindowsMenu();
    // The status bar: who is logged in, and the database in use.
    QLabel *OperatorLabel() const { return m_operatorLabel; }
    QLabel *DatabaseLabel() const { return m_databaseLabel; }
    void ShowStatus();

    static const QStringList &DesktopActionNames();
    // The arrangement of an operator who has never placed an icon.
    static QString DefaultLayout();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    QWidget *CreateBanner();
    QWidget *CreateNavigation();
    QWidget *CreateBottom();
    void CreateDesktops();
    void ShowPopup(TActionListView *view, const QPoint &pos);
    void SelectionChanged(TActionListView *view);
    void OpenShippedText(const QString &name);
    void RenameCaptions();

    QHash<QString, QAction *> m_actions;
    QMenu *m_toolsMenu = nullptr;
    QMenu *m_windowsMenu = nullptr;
    QList<QPointer<QWidget>> m_windowOrder;   // the 窗口 menu's numbering
    QLabel *m_operatorLabel = nullptr;
    QLabel *m_databaseLabel = nullptr;
    QMenu *m_popup = nullptr;
    TPictureButton *m_buyButton = nullptr;
    bool m_closing = false;
    QString m_loginId;      // whose desktop is shown
};
