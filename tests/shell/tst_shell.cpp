/*
 * Tests the program shell: the start-up sequence run by TStartup, the start-up probe, login on the
 * main window TmainBuFrm, menus and rights, desktop icons, the tools menu and its editor, tips,
 * the error handler, the splash, the toolkit's Chinese texts, the window menu and compaction of
 * the database file. TStartup records each stage as a word in Steps, and the tests replace its
 * Connect, LoginDialog, CompanyInfoEmpty and other hooks with lambdas so no real dialog is shown.
 * TheMall(), TheOperator() and TheDatabase() are process-wide, so a test that installs a hook or
 * registration there resets it before it ends. Most tests start from a fresh full TTestDatabase
 * and a TScriptedMessageScope that answers and records message boxes.
 */
#include "support/TestSupport.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/FileUseLock.h"
#include "data/KeyValueSet.h"
#include "data/OperatorMenus.h"
#include "data/RecordSet.h"
#include "data/ui/MessageBoxes.h"
#include "data/Rights.h"
#include "shell/Compaction.h"
#include "shell/Startup.h"
#include "shell/StartupProbe.h"
#include "shell/Windows.h"
#include "shell/base/Mall.h"
#include "shell/base/WinFrm.h"
#include "shell/ui/ActionListView.h"
#include "shell/ui/AppInfo.h"
#include "shell/ui/Link.h"
#include "shell/ui/MainBuFrm.h"
#include "shell/ui/PubApplication.h"
#include "shell/ui/SplashFrm.h"
#include "shell/ui/TipsFrm.h"
#include "shell/ui/ToolEditorFrm.h"
#include "shell/ui/ToolsFrm.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {
// Stands in for the login dialog: makes sa the current operator and reports success.
bool LoginSa(QWidget *)
{
    TheOperator().Load(QStringLiteral("sa"));
    return true;
}

// Saves a clerk with the given comma-delimited rights and makes it current, so the rights checks
// that follow read these rights.
void AddClerk(const QString &rights)
{
    ROperator op;
    op.LoginId = QStringLiteral("clerk");
    op.Rights = rights;
    SaveOperator(op);
    TheOperator().Load(QStringLiteral("clerk"));
}

// (-1, -1) marks an action that has no icon on the desktop.
QPoint PositionOf(TmainBuFrm &form, const char *name)
{
    QListWidgetItem *item = form.ListView1->ItemOf(QString::fromLatin1(name));
    return item ? form.ListView1->IconPosition(item) : QPoint(-1, -1);
}

// Separators show as "-" so expected lists can show where they fall.
QStringList MenuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}
} // namespace

// Each private slot is a test; a slot ending in _data gives the rows for the slot of the same
// name.
class TstShell : public QObject
{
    Q_OBJECT
private slots:
    void startupOrder()
    {
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        // With the daily tip on and the company info reported empty, the run must include the
        // company and tip steps.
        TTipsFrm::SetDailyTipPrompt(true);
        int companyChecks = 0;
        // Counts calls to the mall's company-info check; reset to nullptr at the end since
        // TheMall() outlives the test.
        TheMall().CompanyInfoCheck = [&](QWidget *) { ++companyChecks; };
        TStartup startup({});
        startup.Connect = [] { return true; };
        startup.LoginDialog = LoginSa;
        startup.CompanyInfoEmpty = [] { return true; };
        QVERIFY(startup.Start());
        // Eleven start-up steps in order: the main form exists before login, and it is shown
        // before the company check and the tip.
        QCOMPARE(startup.Steps,
                 QStringList({"texts", "mall", "splash", "connected", "settings", "errorhandler",
                              "mainform", "login", "shown", "company", "tip"}));
        QCOMPARE(companyChecks, 1);
        QVERIFY(startup.MainForm()->isVisible());
        QVERIFY(startup.MainForm()->windowState() & Qt::WindowMaximized);
        QCOMPARE(startup.MainForm()->windowTitle(),
                 QStringLiteral("OpenBuy采购管理系统 - 网络版 3.01.130116"));
        const QString file = TheDatabase().DataSource();
        startup.MainForm()->close();
        QStringList closing = {"closed", "disconnected"};
        // Closing the main form continues the log from index 11; compaction of the data file is
        // only expected when the backend is not PostgreSQL.
        if (!TTestDatabase::IsPostgres())
            closing << "compacted";
        QCOMPARE(startup.Steps.mid(11), closing);
        QVERIFY(!TheDatabase().Connected());
        TheMall().CompanyInfoCheck = nullptr;
    }

    // The measuring mode of bench_startup: every step timed in its order, and after the main
    // window's first paint the report is written and the event loop ends by itself.
    void startupProbe()
    {
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        TTipsFrm::SetDailyTipPrompt(false);
        TStartupProbe probe;
        TStartup startup({});
        startup.Connect = [] { return true; };
        startup.LoginDialog = LoginSa;
        startup.CompanyInfoEmpty = [] { return false; };
        // Every step is marked as it happens; once the main form exists the probe is set to end
        // the event loop after its first paint.
        startup.OnStep = [&](const QString &step) {
            probe.Mark(step);
            if (step == QLatin1String("mainform"))
                probe.QuitAfterFirstPaint(startup.MainForm());
        };
        QVERIFY(startup.Start());
        // Start returns before anything is painted; the paint only comes from the event loop
        // below.
        QVERIFY(!probe.Painted());
        // A probe that never ends the loop would leave the benchmark waiting.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(20000);
        // exec returns 0 only if the probe ends it; the guard's exit code 1 after 20 s fails the
        // comparison.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(probe.Painted());
        QStringList names;
        double last = 0;
        for (const auto &[step, ms] : probe.Marks) {
            names << step;
            // Marks are elapsed times and never go backwards; a failure names the step.
            QVERIFY2(ms >= last, qPrintable(step));
            last = ms;
        }
        // Nine steps: no company step since CompanyInfoEmpty returns false, and no tip since the
        // daily prompt is off.
        QCOMPARE(names, QStringList({"texts", "mall", "splash", "connected", "settings",
                                     "errorhandler", "mainform", "login", "shown"}));
        // One report line per step, starting with "step texts ", plus a last "painted <ms>" line
        // not earlier than the last mark.
        const QStringList lines = probe.Report().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), names.size() + 1);
        QVERIFY(lines.first().startsWith(QStringLiteral("step texts ")));
        QVERIFY(lines.last().startsWith(QStringLiteral("painted ")));
        QVERIFY(lines.last().section(u' ', 1).toDouble() >= last);
        startup.MainForm()->close();
    }

    // Only the command line's login (three parameters) has its password check started early.
    void loginPreparedFromCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("prepared");
        // Three arguments hand the first two, login and password, to PrepareLogin; with fewer it
        // is not called.
        QTest::newRow("three") << QStringList({"sa", "", "x"}) << QStringList({"sa", ""});
        QTest::newRow("none") << QStringList() << QStringList();
        QTest::newRow("two") << QStringList({"sa", ""}) << QStringList();
    }
    void loginPreparedFromCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, prepared);
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        TTipsFrm::SetDailyTipPrompt(false);
        TStartup startup(arguments);
        startup.Connect = [] { return true; };
        startup.LoginDialog = LoginSa;
        startup.CompanyInfoEmpty = [] { return false; };
        QStringList seen;
        QStringList stepsBefore;
        startup.PrepareLogin = [&](const QString &login, const QString &password) {
            seen << login << password;
            // The steps at the moment of the call show it runs right after the connection, before
            // settings are loaded.
            stepsBefore = startup.Steps;
        };
        QVERIFY(startup.Start());
        QCOMPARE(seen, prepared);
        if (!prepared.isEmpty())
            QCOMPARE(stepsBefore, QStringList({"texts", "mall", "splash", "connected"}));
        // Whatever the arguments, the first nine steps are the same.
        QCOMPARE(startup.Steps.mid(0, 9),
                 QStringList({"texts", "mall", "splash", "connected", "settings", "errorhandler",
                              "mainform", "login", "shown"}));
        startup.MainForm()->close();
    }

    void probeOrigin_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("taken");
        // Read as nanoseconds, the first row lies 5 ms back, an hour is 3'600'000'000'000 and
        // 60'000'000'000 a minute ahead, which fits the >= 5.0 check on the first mark in
        // probeOrigin.
        const qint64 now = TStartupProbe::Now();
        QTest::newRow("a launch a moment ago") << QString::number(now - 5'000'000) << true;
        // Zero, values too old or in the future, and non-numbers must all be refused.
        QTest::newRow("no time") << "0" << false;
        QTest::newRow("an hour before") << QString::number(now - 3'600'000'000'000LL) << false;
        QTest::newRow("later than now") << QString::number(now + 60'000'000'000LL) << false;
        QTest::newRow("not a number") << "yes" << false;
    }
    void probeOrigin()
    {
        QFETCH(QString, value);
        QFETCH(bool, taken);
        // The variable is removed right after reading so later tests run without an origin.
        qputenv(TStartupProbe::Variable, value.toLatin1());
        const qint64 origin = TStartupProbe::OriginFromEnvironment();
        qunsetenv(TStartupProbe::Variable);
        // A refused value yields 0.
        QCOMPARE(origin, taken ? value.toLongLong() : 0);
        // Counted from a launch, the first mark includes the time before it.
        TStartupProbe probe(origin);
        probe.Mark(QStringLiteral("main"));
        // Only a taken origin puts the first mark at 5 ms or more; counted from a probe made just
        // now it stays below.
        QCOMPARE(probe.Marks.first().second >= 5.0, taken);
    }

    void autoBackupAtExit()
    {
        // Every exit backs up with plan 1, before the connection closes.
        TTestDatabase db;
        db.CreateFull();
        QTemporaryDir dir;
        // Backup plan 1 with a directory ending in a slash, into which the exit backup is written.
        TheDatabase().ExecSQL("update [backup] set TypeId=1, BackDir=:Dir",
                              {DBParam("Dir", dir.path() + u'/')});
        TScriptedMessageScope messages;
        TStartup startup({});
        startup.Connect = [] { return true; };
        startup.LoginDialog = LoginSa;
        startup.CompanyInfoEmpty = [] { return false; };
        QVERIFY(startup.Start());
        startup.MainForm()->close();
        // Steps from "closed" on: the backup must come before the disconnect.
        const QStringList steps = startup.Steps.mid(startup.Steps.indexOf("closed"));
        QCOMPARE(steps.mid(0, 3), QStringList({"closed", "backup", "disconnected"}));
        // The expected file name is bak, today's date as yyyyMMdd, then .bak.
        const QString file = dir.filePath(
            QStringLiteral("bak%1.bak").arg(QDate::currentDate().toString("yyyyMMdd")));
        QVERIFY2(QFile::exists(file), qPrintable(file));
    }

    void startupEnds_data()
    {
        QTest::addColumn<bool>("connects");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QStringList>("steps");
        // A cancelled connection stops right after the splash with "cancelled".
        QTest::newRow("connection cancelled")
            << false << true << QStringList({"texts", "mall", "splash", "cancelled"});
        // A database CheckDatabase refuses ends with "outdated" before settings load.
        QTest::newRow("database of another version not taken")
            << true << false << QStringList({"texts", "mall", "splash", "connected", "outdated"});
        // A cancelled login still closes the main form and disconnects.
        QTest::newRow("login cancelled")
            << true << true << QStringList({"texts", "mall", "splash", "connected", "settings",
                                            "errorhandler", "mainform", "nologin", "closed",
                                            "disconnected"});
    }
    void startupEnds()
    {
        QFETCH(bool, connects);
        QFETCH(bool, usable);
        QFETCH(QStringList, steps);
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        TStartup startup({});
        // Each row sets Connect and CheckDatabase; the login dialog always cancels.
        startup.Connect = [connects] { return connects; };
        startup.CheckDatabase = [usable] { return usable; };
        startup.LoginDialog = [](QWidget *) { return false; };
        // Start reports failure on every path.
        QVERIFY(!startup.Start());
        // Compaction depends on the backend, so it is dropped before comparing.
        startup.Steps.removeAll(QStringLiteral("compacted"));
        QCOMPARE(startup.Steps, steps);
    }

    void commandLineLogin_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dialog");
        // Three arguments with sa's empty password log in without the dialog; a wrong password, or
        // any other count of arguments, falls back to it.
        QTest::newRow("three") << QStringList({"sa", "", "x"}) << false;
        QTest::newRow("three, wrong password") << QStringList({"sa", "bad", "x"}) << true;
        QTest::newRow("two") << QStringList({"sa", ""}) << true;
        QTest::newRow("four") << QStringList({"sa", "", "x", "y"}) << true;
    }
    void commandLineLogin()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, dialog);
        TTestDatabase db;
        db.CreateFull();
        TmainBuFrm form;
        form.Arguments = arguments;
        bool asked = false;
        form.LoginDialogHook = [&](QWidget *parent) {
            asked = true;
            return LoginSa(parent);
        };
        // Checks the command line's login and password against the stored operator.
        form.LoginWithHook = [](const QString &login, const QString &password) {
            TheOperator().Load(login);
            return TheOperator().CheckPassword(password);
        };
        // DoLogin(true) is the first login, which may use the arguments; DoLogin(false) is a
        // re-login.
        QVERIFY(form.DoLogin(true));
        QCOMPARE(asked, dialog);
        // A re-login always asks.
        asked = false;
        QVERIFY(form.DoLogin(false));
        QVERIFY(asked);
    }

    void menuRights()
    {
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        int opened = 0;
        // WareList needs Rights::Wares; the factory only counts calls and returns no window.
        TheMall().Register(WindowIds::WareList, Rights::Wares, [&](QWidget *) {
            ++opened;
            return static_cast<QWidget *>(nullptr);
        });
        // Key-value set 37 names the inquiry bill, and the business menu's first and seventh items
        // show that name.
        TKeyValueSet::WriteText(37, QStringLiteral("InquiryBillName=比价单"));
        TmainBuFrm form;
        // Right 1010 enables the item, but opening the window needs the right the message names as
        // 1014.
        AddClerk(QStringLiteral(",1010,"));
        QVERIFY(form.FindAction("WareAction1")->isEnabled());
        // A window nobody installed is offered but cannot be chosen.
        QVERIFY(!form.FindAction("PriceManagerAction1")->isEnabled());
        // Executing directly throws EAbort and opens nothing.
        QVERIFY_THROWS_EXCEPTION(EAbort, form.ExecuteAction(QStringLiteral("WareAction1")));
        QCOMPARE(opened, 0);
        QVERIFY(messages->LastText().contains(
            QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(1014).")));
        // Adding 1014 lets the factory run.
        AddClerk(QStringLiteral(",1010,,1014,"));
        form.ExecuteAction(QStringLiteral("WareAction1"));
        QCOMPARE(opened, 1);
        // The menu item shows the refusal and stops silently.
        AddClerk(QStringLiteral(",1010,"));
        messages->Reset();
        // Triggered from the menu, the refusal is shown once and no exception escapes.
        form.FindAction("WareAction1")->trigger();
        QCOMPARE(opened, 1);
        QCOMPARE(messages->Messages.size(), 1);

        // Menu bar index 1 is the data menu and index 3 the business menu.
        QMenu *info = form.menuBar()->actions().at(1)->menu();
        QCOMPARE(form.menuBar()->actions().at(1)->text(), QStringLiteral("资料(&I)"));
        QCOMPARE(MenuTexts(info), QStringList({"货品", "供应商", "部门", "职员", "采购分配", "-",
                                               "账户", "应付项目", "计划类别", "订单类别"}));
        QMenu *business = form.menuBar()->actions().at(3)->menu();
        QCOMPARE(MenuTexts(business).first(), QStringLiteral("比价单"));
        QCOMPARE(MenuTexts(business).at(6), QStringLiteral("比价单明细表"));
        // Puts back a WareList registration with right 0 and no window, since TheMall() is shared
        // with later tests.
        TheMall().Register(WindowIds::WareList, 0, [](QWidget *) { return nullptr; });
    }

    // Every item of the main window opens a window the modules register, with the right
    // its menu entry names, or one listed as not yet built (and then is disabled). A
    // misspelt or forgotten registration fails here, not as a dead menu item.
    void actionsReachRegisteredWindows_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("right");         // -2: a bill window, which opens for all
        // Each main-window action paired with the right its non-bill window must be registered
        // with.
        const QList<QPair<const char *, int>> rows = {
            {"WareAction1", 1014}, {"SupplierAction1", 1010}, {"DeptAction1", 2013},
            {"EmployeeAction1", 1011}, {"BankAction1", 1052}, {"ShldoutItemAction1", 1062},
            {"PlanBillAction1", -2}, {"PlanDetailsAction1", 1060}, {"PlanSumAction1", 1060},
            {"AppBillAction1", -2}, {"AppDetailsAction1", 1065}, {"AppMissionAction1", 0},
            {"InquiryBillAction1", -2}, {"OrderBillAction1", -2}, {"ArriveBillAction1", -2},
            {"InvoiceBillAction1", -2}, {"InquiryDetailsAction1", 1061},
            {"OrderDetailsAction1", 1053}, {"OrderSumAction1", 1053},
            {"ArriveDetailsAction1", 1036}, {"ArriveSumAction1", 0},
            {"ArrivePriceAction1", 1036}, {"PaymentBillAction1", -2},
            {"ShldoutBillAction1", -2}, {"ShldoutFundAction1", 1029},
            {"ShldoutBookAction1", 1029}, {"ByQuaBillAction1", -2}, {"CompanyAction1", 10000},
            {"OperatorsAction1", 100001}, {"OptionsAction1", 1008}, {"BackupAction1", 10005},
            {"InitDataAction1", 1009}, {"UpgradeAction1", Rights::SaOnly},
            {"ChangePasswordAction1", 0}, {"CataAssignAction1", 1069},
            {"PlanTypesAction1", 1008}, {"OrderTypesAction1", 1008},
            {"PriceManagerAction1", 1063}};
        for (const auto &[action, right] : rows)
            QTest::newRow(action) << QString::fromLatin1(action) << right;
        // The row count must equal the size of TmainBuFrm::Launches(), so an action added to the
        // main window without a row fails here.
        QCOMPARE(TmainBuFrm::Launches().size(), rows.size());
    }
    void actionsReachRegisteredWindows()
    {
        QFETCH(QString, action);
        QFETCH(int, right);
        // A fresh Tmall filled by RegisterWindows, not the shared TheMall(), so hooks other tests
        // install play no part.
        Tmall mall;
        RegisterWindows(mall);
        const auto launches = TmainBuFrm::Launches();
        const auto found = std::find_if(launches.cbegin(), launches.cend(),
                                        [&](const auto &l) { return l.first == action; });
        QVERIFY(found != launches.cend());
        const TLaunch launch = found->second;
        // Rows with -2 must be bill launches and all others window launches.
        QCOMPARE(launch.IsBill(), right == -2);
        // Bills and windows have separate not-yet-built lists.
        const bool unbuilt = launch.IsBill()
                                 ? BillWindowsNotYetBuilt().contains(launch.Kind())
                                 : WindowsNotYetBuilt().contains(launch.Window());
        // Exactly one of the two: a window that is built comes off the list.
        QVERIFY2(mall.CanOpen(launch) != unbuilt, unbuilt ? "built but listed as not yet built"
                                                          : "neither registered nor listed");
        // Only built windows that are not bills have a right to compare.
        if (!launch.IsBill() && !unbuilt)
            QCOMPARE(mall.RightOf(launch.Window()), right);
    }

    void parsePosition_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QPoint>("position");
        // An "x,y" pair is taken as it stands.
        QTest::newRow("set") << "120,40" << QPoint(120, 40);
        // 0,0, empty, comma-less and non-numeric values all give the default (10, 10).
        QTest::newRow("origin") << "0,0" << QPoint(10, 10);
        QTest::newRow("missing") << "" << QPoint(10, 10);
        QTest::newRow("no comma") << "120" << QPoint(10, 10);
        QTest::newRow("garbage") << "a,b" << QPoint(10, 10);
        // Only both coordinates zero count as unset: 0,50 is kept.
        QTest::newRow("only x zero") << "0,50" << QPoint(0, 50);
    }
    void parsePosition()
    {
        QFETCH(QString, value);
        QFETCH(QPoint, position);
        QCOMPARE(TActionListView::ParsePosition(value), position);
    }

    void desktopLayout()
    {
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        // Saved positions are Name=x,y lines separated by CRLF; Other is no action and must
        // survive a save.
        SetOperatorMenus("sa", "Other=1,2\r\nPlanBillAction1=0,0\r\nOrderBillAction1=300,120");
        {
            TmainBuFrm form;
            form.LoginDialogHook = LoginSa;
            form.resize(1280, 800);
            QVERIFY(form.DoLogin(false));
            QCOMPARE(form.ListView1->count(), 21);
            // A saved 0,0 reads as unset, and an action with no entry also lands at (10, 10).
            QCOMPARE(PositionOf(form, "PlanBillAction1"), QPoint(10, 10));
            QCOMPARE(PositionOf(form, "InvoiceBillAction1"), QPoint(10, 10));
            QCOMPARE(PositionOf(form, "OrderBillAction1"), QPoint(300, 120));
            form.ListView1->SetIconPosition(form.ListView1->ItemOf("ArriveBillAction1"),
                                            QPoint(410, 230));
            // A removed icon comes back with the next desktop.
            form.ListView1->ItemOf("PlanSumAction1")->setSelected(true);
            // Removing an icon leaves the other icons where they were.
            form.ListView1->RemoveSelected();
            QCOMPARE(form.ListView1->count(), 20);
            QCOMPARE(PositionOf(form, "OrderBillAction1"), QPoint(300, 120));
            // Writes the positions, the moved ArriveBillAction1 included, back to the operator's
            // menus.
            form.SaveDesktop();
        }
        const QString menus = GetOperatorMenus("sa");
        // The unknown Other line is written back unchanged.
        QVERIFY(menus.contains("Other=1,2"));
        QVERIFY(menus.contains("ArriveBillAction1=410,230"));
        TmainBuFrm form;
        form.LoginDialogHook = LoginSa;
        QVERIFY(form.DoLogin(false));
        // A new login brings back all 21 icons, the removed one included.
        QCOMPARE(form.ListView1->count(), 21);
        QCOMPARE(PositionOf(form, "ArriveBillAction1"), QPoint(410, 230));
        QCOMPARE(PositionOf(form, "OrderBillAction1"), QPoint(300, 120));
        QCOMPARE(form.ListView2->count(), 5);
    }

    void newOperatorGetsArrangedDesktop()
    {
        TTestDatabase db;
        db.CreateFull();
        TmainBuFrm form;
        form.LoginDialogHook = LoginSa;
        QVERIFY(form.DoLogin(false));
        // With no saved positions the icons are laid out from (24, 18) down a column in 84-pixel
        // steps, so the fourth, PaymentBillAction1, is at y = 18 + 3 × 84 = 270.
        QCOMPARE(PositionOf(form, "PlanBillAction1"), QPoint(24, 18));
        QCOMPARE(PositionOf(form, "PaymentBillAction1"), QPoint(24, 18 + 3 * 84));
        // All 21 icons must be at different places.
        QSet<QPair<int, int>> places;
        for (int i = 0; i < form.ListView1->count(); ++i) {
            const QPoint p = form.ListView1->IconPosition(form.ListView1->item(i));
            places.insert({p.x(), p.y()});
        }
        QCOMPARE(places.size(), 21);
        // Showing and resizing the window keeps the places.
        form.setWindowState(Qt::WindowNoState);
        form.resize(1280, 800);
        form.show();
        // processEvents lets the show and resize reach the list before the position is checked.
        QApplication::processEvents();
        form.resize(1000, 700);
        QApplication::processEvents();
        QCOMPARE(PositionOf(form, "PaymentBillAction1"), QPoint(24, 18 + 3 * 84));
    }

    void toolsMenu()
    {
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        TmainBuFrm form;
        // Five fixed entries before any user link.
        QCOMPARE(form.ToolsMenu()->actions().size(), 5);
        TLink web;
        web.Title = QStringLiteral("供应商门户");
        web.lpFile = QStringLiteral("IEXPLORE.EXE");
        web.lpParameters = QStringLiteral("http://example.com");
        web.Note = QStringLiteral("网页");
        // IEXPLORE.EXE with an address is a web link; the second link copies it but runs /bin/sh.
        QVERIFY(InsertLink(web));
        TLink prog = web;
        prog.Title = QStringLiteral("计划表");
        prog.lpFile = QStringLiteral("/bin/sh");
        QVERIFY(InsertLink(prog));
        // Rebuilding appends one action per stored link in insertion order, with Note as the
        // status tip and the link id as data.
        form.BuildToolsMenu();
        QList<QAction *> items = form.ToolsMenu()->actions();
        QCOMPARE(items.size(), 7);
        QCOMPARE(items.at(5)->text(), QStringLiteral("供应商门户"));
        QCOMPARE(items.at(5)->statusTip(), QStringLiteral("网页"));
        QCOMPARE(items.at(6)->text(), QStringLiteral("计划表"));
        TLink loaded;
        // The action's data is the id LoadLink reads back.
        QVERIFY(LoadLink(loaded, items.at(6)->data().toInt()));
        QVERIFY(DeleteLink(loaded));
        form.BuildToolsMenu();
        QCOMPARE(form.ToolsMenu()->actions().size(), 6);

        // The setup window refuses to act without a selection.
        TToolsFrm tools;
        // The setup window lists the one link left.
        QCOMPARE(tools.ListBox1->count(), 1);
        tools.EditLink();
        // Without a selection EditLink only shows this message.
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请先从列表中选中一个项目再操作.\t"));
        // RunEditor replaces the editor's modal run: it sets the title, presses OK and returns the
        // result, so EditLink stores the new title.
        tools.RunEditor = [](TToolEditorFrm &editor) {
            editor.edtTitle->setText(QStringLiteral("改名"));
            editor.OkButton()->click();
            return editor.result();
        };
        tools.ListBox1->setCurrentRow(0);
        tools.EditLink();
        QCOMPARE(tools.ListBox1->item(0)->text(), QStringLiteral("改名"));
        // RemoveLink asks first; yes removes the entry.
        messages->Answers = {true};
        tools.RemoveLink();
        QCOMPARE(tools.ListBox1->count(), 0);
    }

    void toolEditor_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("web link without title and address")
            << "IEXPLORE.EXE" << true << "" << ""
            << QStringList({"\"标题\" 不能为空", "\"网址\" 不能为空且应以 \"http://\" 开头"});
        // An address set through SetLink without the prefix raises no problem.
        QTest::newRow("address without prefix is accepted")
            << "IEXPLORE.EXE" << true << "门户" << "www.example.com" << QStringList();
        // Only the exact spelling IEXPLORE.EXE marks a web link; other spellings are programs, and
        // a program file must exist.
        QTest::newRow("other spelling is a program")
            << "iexplore.exe" << false << "门户" << "x"
            << QStringList({"文件 iexplore.exe 不存在"});
        // A program link with no file reports the empty file path.
        QTest::newRow("empty file") << "" << false << "门户" << "" << QStringList({
            "\"文件地址\" 不能为空"});
        QTest::newRow("existing program") << "/bin/sh" << false << "终端" << "" << QStringList();
    }
    void toolEditor()
    {
        QFETCH(QString, file);
        QFETCH(bool, web);
        QFETCH(QString, title);
        QFETCH(QString, url);
        QFETCH(QStringList, problems);
        TToolEditorFrm editor;
        QVERIFY(editor.rbUrl->isChecked());
        QCOMPARE(editor.edtUrl->text(), QStringLiteral("http://"));
        TLink link;
        link.Id = 5;
        link.Title = title;
        link.lpFile = file;
        link.lpParameters = url;
        editor.SetLink(link);
        QCOMPARE(editor.rbUrl->isChecked(), web);
        // The address field is enabled only in web mode.
        QCOMPARE(editor.edtUrl->isEnabled(), web);
        QCOMPARE(editor.Problems(), problems);
    }

    void toolEditorMessage()
    {
        TScriptedMessageScope messages;
        TToolEditorFrm editor;
        // With the prefix cleared and no title, OK fails both checks.
        editor.edtUrl->clear();
        editor.OkButton()->click();
        // The problems are joined with \r into one message under a heading.
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n请按以下提示完成各项内容:\t\r\r\"标题\" 不能为空"
                                "\r\"网址\" 不能为空且应以 \"http://\" 开头.\t"));
        // The editor stays unaccepted after the refusal.
        QCOMPARE(editor.result(), int(QDialog::Rejected));
    }

    void tips()
    {
        TTestDatabase db;
        db.CreateFull();
        TTipsFrm::SetDailyTipPrompt(false);
        TTipsFrm form;
        // Eight tips, each shown in the memo after two newlines.
        QCOMPARE(TTipsFrm::Tips().size(), 8);
        for (int i = 0; i < 8; ++i) {
            form.ShowTip(i);
            QCOMPARE(form.Memo(), QStringLiteral("\n\n") + TTipsFrm::Tips().at(i));
        }
        QVERIFY(!form.PromptBox()->isChecked());
        // Clicking the prompt box turns the daily tip on, which was off.
        form.PromptBox()->click();
        QVERIFY(TTipsFrm::DailyTipPrompt());
    }

    // The whole text of the error box with its question; without an error-report window
    // "是" leaves the description on the clipboard to be passed on.
    void errorHandler()
    {
        TScriptedMessageScope messages;
        // EAbort is handled without any message.
        HandleException(EAbort());
        QVERIFY(messages->Messages.isEmpty());
        // The first error is answered no, the second yes.
        messages->Answers = {false, true};
        const QString text =
            QStringLiteral("\r\r\n非常抱歉,系统遇到如下异常:\r\n\r\nno such table: ware\r\n\r\n"
                           "请参考相关异常说明,如果有必要点击\"是\"将此问题发送到我们的网站上!");
        HandleException(EDatabaseError(QStringLiteral("no such table: ware")));
        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->LastText(), text);
        QCOMPARE(messages->Messages.first().kind, TMessageLayer::Kind::Confirm);
        HandleException(EDatabaseError(QStringLiteral("no such table: ware")));
        // Answering yes adds a message naming the clipboard, three in all, and the clipboard holds
        // the error's own text.
        QCOMPARE(messages->Messages.size(), 3);
        QCOMPARE(messages->Messages.at(1).text, text);
        QVERIFY(messages->LastText().contains(QStringLiteral("剪贴板")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("no such table: ware"));
    }

    // The splash gives way to the first dialog of the start-up (here the connection's): it
    // closes once the dialog has shown (closed from within the dialog's show, a window
    // manager never mapped the dialog), and a message box shown while the splash is the
    // active window does not belong to it (it would go with the splash).
    void splashGivesWayToDialogs()
    {
        TScriptedMessageScope messages;
        TStartup startup({});
        bool splashBefore = false;
        bool splashAfter = true;
        bool dialogShown = false;
        QWidget *boxOwner = nullptr;
        bool boxShown = false;
        startup.Connect = [&] {
            // Connect runs while the splash is still up.
            splashBefore = startup.Splash() != nullptr;
            // Makes the splash the active window before the box is shown; the box must still get
            // no parent.
            QApplication::setActiveWindow(startup.Splash());
            // Queued before the box is shown, this runs inside the box's event loop and records
            // its parent before closing it.
            QTimer::singleShot(0, [&] {
                if (QWidget *box = QApplication::activeModalWidget()) {
                    boxShown = box->isVisible();
                    boxOwner = box->parentWidget();
                    box->close();
                }
            });
            TMessageBoxes(QStringLiteral("OpenBuy")).Show(TMessageLayer::Kind::Info,
                                                          QStringLiteral("连接时失败"));
            QDialog dialog;
            dialog.setWindowTitle(QStringLiteral("连接数据库"));
            dialog.show();
            // Waits up to 100 × 10 ms, one second, for the splash to close once the dialog is
            // shown.
            for (int i = 0; i < 100 && startup.Splash(); ++i)
                QTest::qWait(10);
            splashAfter = startup.Splash() != nullptr;
            dialogShown = dialog.isVisible();
            // Returning false ends the start-up as a cancelled connection.
            return false;
        };
        QVERIFY(!startup.Start());
        QVERIFY(splashBefore);
        QVERIFY(boxShown);
        QCOMPARE(boxOwner, nullptr);
        QVERIFY(!splashAfter);
        QVERIFY(dialogShown);
    }

    // The toolkit speaks Chinese: calendar, dates and standard buttons; captions are left
    // as the windows set them.
    void chineseTexts()
    {
        SetProcessTexts();
        InstallChineseTexts();
        QCalendarWidget calendar;
        // The calendar's locale gives Chinese day and month names.
        QCOMPARE(calendar.locale().dayName(1), QStringLiteral("星期一"));
        QCOMPARE(calendar.locale().standaloneMonthName(12), QStringLiteral("十二月"));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        // The display name is the application name, not the title AppTitle gives.
        QVERIFY(QGuiApplication::applicationDisplayName() != AppTitle());
        QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    }

    // The status bar names who works and on which database; the 窗口 menu lists the open
    // windows and brings one forward; windows opened from the main window are its own.
    void mainWindowKeepsItsWindowsInReach()
    {
        TTestDatabase db;
        db.CreateFull();
        TScriptedMessageScope messages;
        TmainBuFrm form;
        form.LoginDialogHook = LoginSa;
        QVERIFY(form.DoLogin(false));
        // The first two words of the operator label.
        QCOMPARE(form.OperatorLabel()->text().section(u' ', 0, 1), QStringLiteral("操作员: sa"));
        // The database label depends on the backend: a server, or the native path of the data
        // file.
        const QString where = TheDatabase().IsSqlServer()
            ? QStringLiteral("数据库: 服务器 ")
            : QStringLiteral("数据库: 单机文件 ") + QDir::toNativeSeparators(TheDatabase().DataSource());
        QVERIFY2(form.DatabaseLabel()->text().startsWith(where),
                 qPrintable(form.DatabaseLabel()->text()));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QList<QWidget *> opened;
        // TCopies::Many lets the same action open a second window; each window is created with the
        // main form as owner.
        TheMall().Register(WindowIds::WareList, 0, [&](QWidget *owner) {
            auto *w = new TWinFrm(owner, QStringLiteral("WareListFrm"));
            w->setWindowTitle(QStringLiteral("货物资料"));
            w->show();
            opened << w;
            return w;
        }, TCopies::Many);
        // Two windows of one caption (as two bill windows of a kind) are told apart by number,
        // and each number stays with its window.
        form.ExecuteAction(QStringLiteral("WareAction1"));
        QCOMPARE(opened.size(), 1);
        QVERIFY(QTest::qWaitForWindowExposed(opened[0]));
        // Opened with the main form as owner, the window is transient for it.
        QCOMPARE(opened[0]->windowHandle()->transientParent(), form.windowHandle());
        form.FillWindowsMenu();
        form.ExecuteAction(QStringLiteral("WareAction1"));
        QCOMPARE(opened.size(), 2);
        QVERIFY(QTest::qWaitForWindowExposed(opened[1]));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.FillWindowsMenu();
        // Two windows of one caption appear as &1 and &2.
        QCOMPARE(MenuTexts(form.WindowsMenu()), QStringList({"&1 货物资料", "&2 货物资料"}));
        form.WindowsMenu()->actions().first()->trigger();
        QVERIFY(QTest::qWaitForWindowActive(opened[0]));
        opened[0]->close();
        // Posted deletions are delivered before the menu is refilled, so the closed window is no
        // longer listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form.FillWindowsMenu();
        QCOMPARE(MenuTexts(form.WindowsMenu()), QStringList{"&1 货物资料"});
        form.WindowsMenu()->actions().first()->trigger();
        QVERIFY(QTest::qWaitForWindowActive(opened[1]));
        opened[1]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form.FillWindowsMenu();
        // With no window open the menu holds a single placeholder entry.
        QCOMPARE(MenuTexts(form.WindowsMenu()), QStringList{"(没有打开的窗口)"});
        // Puts back a registration with right 0 and no window, since TheMall() is shared with
        // later tests.
        TheMall().Register(WindowIds::WareList, 0, [](QWidget *) { return nullptr; });
    }

    // A tool whose program or file is gone says so instead of doing nothing.
    void toolThatCannotOpenSaysWhy()
    {
        TScriptedMessageScope messages;
        TLink link;
        link.Title = QStringLiteral("报价单模板");
        link.lpFile = QStringLiteral("/nonexistent/报价单.xls");
        // Run with no owner; the message names the tool's title and file and points to the tool
        // setup.
        RunLink(link, nullptr);
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n没有找到工具\"报价单模板\"的程序或文件 /nonexistent/报价单.xls, "
                                "请在\"设置工具...\"里修改.\t"));
    }

    void compaction()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("data.db");
        {
            // A named connection, so the program's default connection is not touched.
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "compact-test");
            c.setDatabaseName(file);
            QVERIFY(c.open());
            QSqlQuery q(c);
            QVERIFY(q.exec("create table t(a text)"));
            // 200 rows inserted and all but '7' deleted leave free pages for compaction to
            // reclaim.
            for (int i = 0; i < 200; ++i)
                QVERIFY(q.exec(QStringLiteral("insert into t values('%1')").arg(i)));
            QVERIFY(q.exec("delete from t where a<>'7'"));
            c.close();
        }
        // The connection is removed only after the block ends, when no QSqlDatabase copy uses it
        // any more.
        QSqlDatabase::removeDatabase("compact-test");
        // Compacting a closed file succeeds.
        QVERIFY(CompactDatabaseFile(file));
        // Only the data file and its lock file are left: no copy lies about.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"data.db", "data.db.lock"}));
        {
            QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "compact-test");
            c.setDatabaseName(file);
            QVERIFY(c.open());
            QSqlQuery q(c);
            QVERIFY(q.exec("select a from t") && q.next());
            // The surviving row is intact after compaction.
            QCOMPARE(q.value(0).toString(), QStringLiteral("7"));
        }
        QSqlDatabase::removeDatabase("compact-test");
        // Not a database: the file stays as it was.
        const QString text = dir.filePath("notes.db");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        // A file that is not a database is refused and left byte for byte as it was; a missing
        // file is refused as well.
        QVERIFY(!CompactDatabaseFile(text));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a database"));
        QVERIFY(!CompactDatabaseFile(dir.filePath("missing.db")));
    }

    void compactionLeavesAFileInUse()
    {
        // A second program (here a second connection) still works on the file while this one
        // exits: the file must stay the one it writes into.
        QTemporaryDir dir;
        const QString file = dir.filePath("data.db");
        // Creates the empty file the connection string points to.
        QFile(file).open(QIODevice::WriteOnly);
        const QString connection = "Provider=SQLite;Data Source=" + file;
        TDatabase mine;
        QVERIFY(mine.TryConnect(connection, nullptr));
        mine.ExecCommand("create table t(a text)");
        for (int i = 0; i < 50; ++i)
            mine.ExecSQL("insert into t values(:A)", {DBParam("A", QString::number(i))});
        mine.ExecCommand("delete from t where a<>'7'");
        TDatabase other;
        QVERIFY(other.TryConnect(connection, nullptr));
        // Only mine disconnects; other keeps the file open.
        mine.SetConnected(false);
        QString error;
        // Compaction is refused while another connection uses the file, and says so in the error
        // text.
        QVERIFY(!CompactDatabaseFile(file, &error));
        QCOMPARE(error, QStringLiteral("数据库文件正在被其他程序使用"));
        // The other connection still writes one row into the same file.
        QCOMPARE(other.ExecSQL("insert into t values(:A)", {DBParam("A", "after")}), 1);
        other.SetConnected(false);
        // Alone now: compacted, with everything either program wrote.
        QVERIFY2(CompactDatabaseFile(file, &error), qPrintable(error));
        QVERIFY(mine.TryConnect(connection, nullptr));
        TRecordSet rows(mine);
        rows.OpenSQL("select a from t order by a");
        // Both the remaining '7' and the row the other connection wrote are read back.
        QCOMPARE(rows.JoinValues(rows.DataSet()->Field(0), ","), QStringLiteral("7,after"));
        // While it is being compacted nobody connects: a connection waits for the new file.
        mine.SetConnected(false);
        TFileUseLock compacting(file);
        // An exclusive lock stands for a compaction in progress; a shared lock then waits 200 ms
        // and fails with the compaction message.
        QVERIFY(compacting.TryLockExclusive(nullptr));
        TFileUseLock waiting(file);
        QVERIFY(!waiting.LockShared(200, &error));
        QCOMPARE(error, QStringLiteral("数据库文件正在被整理(压缩), 请稍后再试"));
        compacting.Unlock();
        // Once the exclusive lock is released, the shared lock is granted.
        QVERIFY(waiting.LockShared(200, nullptr));
    }

    void grabs()
    {
        TTestDatabase db;
        db.CreateFull();
        TSplashFrm splash;
        splash.ShowHint(QStringLiteral("正在创建公共对象,请稍候..."));
        // ShowHint without text appends one more dot to the shown status.
        splash.ShowHint();
        QCOMPARE(splash.Status(), QStringLiteral("正在创建公共对象,请稍候...."));
        // Grabs are saved to /tmp for viewing; nothing is compared.
        splash.grab().save("/tmp/openbuy-splash.png");
        TmainBuFrm form;
        form.LoginDialogHook = LoginSa;
        QVERIFY(form.DoLogin(false));
        form.setWindowState(Qt::WindowNoState);
        form.resize(1280, 800);
        form.show();
        // An icon is selected so the grab shows a selection.
        form.ListView1->ItemOf("ArriveBillAction1")->setSelected(true);
        QApplication::processEvents();
        form.grab().save("/tmp/openbuy-main.png");
        TTipsFrm tips;
        tips.ShowTip(2);
        tips.show();
        tips.grab().save("/tmp/openbuy-tips.png");
        TToolsFrm tools;
        tools.show();
        tools.grab().save("/tmp/openbuy-tools.png");
        TToolEditorFrm editor;
        editor.show();
        editor.grab().save("/tmp/openbuy-tooleditor.png");
    }
};

// Builds the test program around a new TstShell; the moc include below supplies the meta-object
// code for the class declared in this .cpp file.
OPENBUY_TEST_MAIN(new TstShell)

#include "tst_shell.moc"
