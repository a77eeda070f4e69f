/*
 * Runs the program's start-up as a fixed sequence of steps, each recorded by Step, and its
 * shutdown. The constructor fills every hook except OnStep with the real module calls, and these
 * can be replaced before Start. Start shows the splash and installs TSplashCloser on the
 * application. It then connects, checks the schema, reads settings, builds the main window and
 * logs in. The main window's AfterClose later runs Shutdown, which backs up, disconnects and
 * compacts a file database.
 */
#include "shell/Startup.h"

#include "config/Operator.h"
#include "config/Settings.h"
#include "config/ui/ConnectDatabase.h"
#include "config/ui/LoginFrm.h"
#include "data/Database.h"
#include "data/Rights.h"
#include "maintenance/ui/MaintenanceSteps.h"
#include "shell/Compaction.h"
#include "shell/base/Mall.h"
#include "shell/ui/AppInfo.h"
#include "shell/ui/MainBuFrm.h"
#include "shell/ui/PubApplication.h"
#include "shell/ui/SplashFrm.h"
#include "shell/ui/TipsFrm.h"

#include <QApplication>

namespace {
// A window that shows while the splash is up (the connection's error box, the connection
// dialog, the login) closes the splash first: behind a splash that stays on top such a
// dialog would be out of sight and the program would look hung.
class TSplashCloser : public QObject
{
public:
    explicit TSplashCloser(QWidget *splash) : m_splash(splash) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Any other top-level window that shows closes the splash. The close is queued so it
        // happens after the Show event is delivered, and returning false lets the event go on
        // unchanged.
        if (event->type() == QEvent::Show && m_splash && watched != m_splash
            && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            QMetaObject::invokeMethod(m_splash, &QWidget::close, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWidget> m_splash;
};
} // namespace

TStartup::TStartup(const QStringList &arguments) : m_arguments(arguments)
{
    Connect = [] { return ConnectDatabase(); };
    LoadSettings = [] { LoadCommonSettings(); };
    CompanyInfoEmpty = [] { return ::CompanyInfoEmpty(); };
    LoginDialog = [](QWidget *parent) { return ::LoginDialog(parent); };
    LoginWith = [](const QString &login, const QString &password) {
        return ::LoginWith(login, password);
    };
    PrepareLogin = [](const QString &login, const QString &password) {
        PrepareLoginWith(login, password);
    };
    CheckDatabase = [] { return CheckDatabaseVersion(); };
    AutoBackup = [] { return AutoBackupAtExit(); };
}

TStartup::~TStartup()
{
    // The filter goes first so it cannot react while the windows are deleted. m_main is a
    // QPointer, so a main window already deleted on close leaves nothing to delete.
    m_splashCloser.reset();
    delete m_splash;
    delete m_main;
}

TSplashFrm *TStartup::Splash() const
{
    return m_splash && m_splash->isVisible() ? m_splash.data() : nullptr;
}

void TStartup::Hint(const QString &text)
{
    if (TSplashFrm *splash = Splash())
        splash->ShowHint(text);
}

bool TStartup::Start()
{
    SetProcessTexts();
    QApplication::processEvents();
    Step(QStringLiteral("texts"));
    TheMall();
    Step(QStringLiteral("mall"));

    m_splash = new TSplashFrm;
    m_splash->show();
    m_splashCloser = std::make_unique<TSplashCloser>(m_splash);
    qApp->installEventFilter(m_splashCloser.get());
    Hint(QStringLiteral("正在连接数据库,请稍候..."));
    Step(QStringLiteral("splash"));
    if (!Connect()) {
        Step(QStringLiteral("cancelled"));
        if (m_splash)
            m_splash->close();
        return false;
    }
    Step(QStringLiteral("connected"));
    // When CheckDatabase is unset, the check is skipped; a rejected schema also disconnects before
    // start-up ends.
    if (CheckDatabase && !CheckDatabase()) {
        Step(QStringLiteral("outdated"));
        m_splash->close();
        TheDatabase().SetConnected(false);
        return false;
    }

    // The same three parameters that TmainBuFrm::DoLogin logs in with.
    if (m_arguments.size() == 3 && PrepareLogin)
        PrepareLogin(m_arguments.at(0), m_arguments.at(1));

    Hint(QStringLiteral("正在创建公共对象,请稍候..."));
    LoadSettings();
    Hint();
    Step(QStringLiteral("settings"));

    if (auto *app = qobject_cast<TPubApplication *>(qApp))
        app->SetHandlerActive(true);
    Step(QStringLiteral("errorhandler"));

    Hint(QStringLiteral("正在创建主程序,请稍候..."));
    m_main = new TmainBuFrm;
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    m_main->Arguments = m_arguments;
    m_main->LoginDialogHook = LoginDialog;
    m_main->LoginWithHook = LoginWith;
    // Shutdown runs when the main window reports its close, not when Run returns.
    m_main->AfterClose = [this] { Shutdown(); };
    Step(QStringLiteral("mainform"));
    // The closer is removed and the splash is closed explicitly before the login, so later windows
    // do not depend on the filter.
    m_splashCloser.reset();
    if (m_splash)
        m_splash->close();

    if (!m_main->DoLogin(true)) {
        Step(QStringLiteral("nologin"));
        // With WA_DeleteOnClose set, closing also deletes the main window, which leaves m_main
        // null.
        m_main->close();
        return false;
    }
    Step(QStringLiteral("login"));
    m_main->showMaximized();
    Step(QStringLiteral("shown"));

    // The company check needs the company right; the tip window deletes itself when closed.
    if (HasRight(Rights::Company) && CompanyInfoEmpty()) {
        Step(QStringLiteral("company"));
        TheMall().CheckCompanyInfo(m_main);
    }
    if (TTipsFrm::DailyTipPrompt()) {
        Step(QStringLiteral("tip"));
        auto *tips = new TTipsFrm(m_main);
        tips->setAttribute(Qt::WA_DeleteOnClose);
        tips->open();
    }
    return true;
}

int TStartup::Run()
{
    // A failed start returns exit code 0 without entering the message loop.
    if (!Start())
        return 0;
    return QApplication::exec();
}

void TStartup::Shutdown()
{
    Step(QStringLiteral("closed"));
    if (AutoBackup && AutoBackup())
        Step(QStringLiteral("backup"));
    TDatabase &db = TheDatabase();
    // Connection details are read before disconnecting. Only a non-empty connection that is not
    // SQL Server counts as a database file, and compaction needs the program's own connection
    // closed.
    const bool file = !db.ConnectionString().isEmpty() && !db.IsSqlServer();
    const QString dataFile = db.DataSource();
    db.SetConnected(false);
    Step(QStringLiteral("disconnected"));
    // Nothing is reported: a file that cannot be compacted now is compacted another time.
    if (file && CompactDatabaseFile(dataFile))
        Step(QStringLiteral("compacted"));
}

TmainBuFrm *TStartup::MainForm() const
{
    return m_main;
}
