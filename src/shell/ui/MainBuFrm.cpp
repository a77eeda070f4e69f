/*
 * Builds the main window of the program and routes every menu item and desktop icon through the
 * launcher. The ActionDefs table is the single source of actions: they are created once and kept
 * by name, and the menus, the two desktop views and the status hints all look them up through
 * FindAction, so the actions have to exist before the menus and desktops are built. A login loads
 * the operator's saved desktop places, or DefaultLayout when there are none, and refreshes the
 * rights of every action; closing the window saves those places again. The tools menu is rebuilt
 * from the link table, and the windows menu is refilled each time it opens.
 */
#include "shell/ui/MainBuFrm.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/KeyValueSet.h"
#include "data/Labels.h"
#include "data/Messages.h"
#include "data/OperatorMenus.h"
#include "data/Rights.h"
#include "shell/base/Forms.h"
#include "shell/base/Mall.h"
#include "shell/ui/AboutFrm.h"
#include "shell/ui/ActionListView.h"
#include "shell/ui/AppInfo.h"
#include "shell/ui/Link.h"
#include "shell/ui/PictureButton.h"
#include "shell/ui/PubApplication.h"
#include "shell/ui/TipsFrm.h"
#include "shell/ui/ToolsFrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
namespace W = WindowIds;

// One entry of the main menu or the desktop and what it opens through the launcher, which
// checks the window's right (the bill windows test theirs on their operations).
struct TActionDef
{
    // Name becomes the action's object name and its key in m_actions, so it must be unique and
    // match the names used by the menus, MasterStrip and the desktop lists.
    const char *Name;
    const char *Caption;
    // An empty hint leaves the status tip empty, and SelectionChanged then shows the caption
    // instead.
    const char *Hint;
    // Handed to TheMall().Open when the action runs and to CanOpen when its enabled state is set.
    TLaunch Opens;
};

// The order here is the order of Launches, UpdateActionStates and ExecuteAction; it does not
// decide the menus, which name their items themselves.
const TActionDef ActionDefs[] = {
    {"WareAction1", "货品", "货品资料添加、修改、删除、打印等", W::WareList},
    {"SupplierAction1", "供应商", "供应商资料添加、修改、删除、打印等", W::Suppliers},
    {"DeptAction1", "部门", "部门或店铺设置", W::Warehouses},
    {"EmployeeAction1", "职员", "职员资料添加、修改、删除、打印等", W::Employees},
    {"BankAction1", "账户", "现金银行帐户设置", W::Banks},
    {"ShldoutItemAction1", "应付项目", "其他应付项目设置", W::ShldoutItems},
    {"PlanBillAction1", "采购计划", "根据生产需要制定采购计划(任务)", bkPlan},
    {"PlanDetailsAction1", "计划执行", "", W::PlanReports},
    {"PlanSumAction1", "计划执行汇总表", "", W::PlanSum},
    {"AppBillAction1", "采购申请", "", bkApp},
    {"AppDetailsAction1", "申请执行", "", W::AppReports},
    {"AppMissionAction1", "我的任务", "", W::Missions},
    {"InquiryBillAction1", "采购询价", "采购员对采购货物进行询价、报价录入", bkInquiry},
    {"OrderBillAction1", "采购订单", "", bkOrder},
    {"ArriveBillAction1", "采购收货", "采购到货录入、查找、修改、打印等", bkBuy},
    {"InvoiceBillAction1", "采购发票", "", bkInvoice},
    {"InquiryDetailsAction1", "询价查询表", "", W::InquiryReports},
    {"OrderDetailsAction1", "订单执行", "", W::OrderReports},
    {"OrderSumAction1", "订单汇总", "", W::OrderSum},
    {"ArriveDetailsAction1", "采购收货报表", "", W::BuyReports},
    {"ArriveSumAction1", "采购收货汇总表", "", W::BuySums},
    {"ArrivePriceAction1", "采购收货价格表", "", W::BuyPrices},
    {"PaymentBillAction1", "采购付款", "付款单录入、查找、修改、打印等", bkPayment},
    {"ShldoutBillAction1", "其他应付", "", bkShldout},
    {"ShldoutFundAction1", "应付款汇总", "", W::ShldoutFund},
    {"ShldoutBookAction1", "应付款对账单", "", W::ShldoutBook},
    {"ByQuaBillAction1", "采购质检", "", bkQuality},
    // Menu items without an icon.
    {"CompanyAction1", "公司信息", "", W::Company},
    {"OperatorsAction1", "操作员及权限", "", W::Operators},
    {"OptionsAction1", "选项", "", W::Options},
    {"BackupAction1", "备份设置与恢复", "", W::Backup},
    {"InitDataAction1", "初始化数据...", "", W::InitData},
    {"UpgradeAction1", "从旧版本升级", "", W::Upgrade},
    {"ChangePasswordAction1", "更改我的密码", "", W::ChangePassword},
    {"CataAssignAction1", "采购分配", "", W::CataAssign},
    {"PlanTypesAction1", "计划类别", "", W::PlanTypes},
    {"OrderTypesAction1", "订单类别", "", W::OrderTypes},
    {"PriceManagerAction1", "采购定价", "", W::PriceManager},
};

// The system's upgrade from an old version is switched off.
constexpr bool UpgradeEnabled = false;

// The base-data icons of the lower strip, added once in CreateDesktops and never changed by a
// login.
const char *const MasterStrip[] = {"SupplierAction1", "WareAction1", "EmployeeAction1",
                                   "DeptAction1", "BankAction1"};
// DefaultLayout's grid: the first icon at (24, 18), each column 104 to the right and each row 84
// lower.
constexpr int LayoutX0 = 24, LayoutY0 = 18, LayoutDX = 104, LayoutDY = 84;

const QString ReadyHint = QStringLiteral("请从桌面或菜单中选择您要的操作。");
} // namespace

// The same 21 names that DefaultLayout places, in the order their icons are added to the desktop.
const QStringList &TmainBuFrm::DesktopActionNames()
{
    static const QStringList names = {
        "PlanBillAction1", "PlanDetailsAction1", "PlanSumAction1", "AppBillAction1",
        "AppDetailsAction1", "AppMissionAction1", "InquiryBillAction1", "OrderBillAction1",
        "ArriveBillAction1", "InvoiceBillAction1", "InquiryDetailsAction1",
        "OrderDetailsAction1", "OrderSumAction1", "ArriveDetailsAction1", "ArriveSumAction1",
        "ArrivePriceAction1", "ByQuaBillAction1", "PaymentBillAction1", "ShldoutBillAction1",
        "ShldoutFundAction1", "ShldoutBookAction1"};
    return names;
}

// Each entry is "name=x,y", and the entries are joined by CRLF. For example, row 1, column 2 is
// OrderBillAction1 at 24 + 2 × 104 = 232 and 18 + 1 × 84 = 102, giving "OrderBillAction1=232,102";
// the first entry is "PlanBillAction1=24,18".
QString TmainBuFrm::DefaultLayout()
{
    // One row per stage of the business: plans and applications, inquiries and orders,
    // arrivals with their inspection and invoice, payables.
    static const QList<QStringList> rows = {
        {"PlanBillAction1", "PlanDetailsAction1", "PlanSumAction1", "AppBillAction1",
         "AppDetailsAction1", "AppMissionAction1"},
        {"InquiryBillAction1", "InquiryDetailsAction1", "OrderBillAction1", "OrderDetailsAction1",
         "OrderSumAction1"},
        {"ArriveBillAction1", "ArriveDetailsAction1", "ArriveSumAction1", "ArrivePriceAction1",
         "ByQuaBillAction1", "InvoiceBillAction1"},
        {"PaymentBillAction1", "ShldoutBillAction1", "ShldoutFundAction1", "ShldoutBookAction1"}};
    QStringList lines;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            lines << QStringLiteral("%1=%2,%3").arg(rows[r][c]).arg(LayoutX0 + c * LayoutDX)
                         .arg(LayoutY0 + r * LayoutDY);
    return lines.join(QStringLiteral("\r\n"));
}

TmainBuFrm::TmainBuFrm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainBuFrm"));
    setFont(ProgramFont());
    setWindowTitle(QStringLiteral("%1 - %2").arg(AppTitle(), VersionText()));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/logo.png")));
    // The program name is dropped, so index 0 is the first real argument that DoLogin reads.
    Arguments = QApplication::arguments().mid(1);
    // CreateMenus and CreateDesktops both look actions up by name, so the actions have to be
    // created first.
    CreateActions();
    CreateMenus();
    CreateDesktops();
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateBanner());
    layout->addWidget(CreateNavigation());
    layout->addWidget(ListView1, 1);
    auto *stripTitle = new QLabel(QStringLiteral("  基础资料"), central);
    stripTitle->setObjectName(QStringLiteral("StripTitle"));
    stripTitle->setStyleSheet(QStringLiteral(
        "#StripTitle{background:#e4ebf4;color:#1d4f8c;font-weight:bold;padding:3px;"
        "border-top:1px solid #b9c6d8;}"));
    layout->addWidget(stripTitle);
    layout->addWidget(ListView2);
    layout->addWidget(CreateBottom());
    setCentralWidget(central);
    m_operatorLabel = new QLabel(this);
    m_operatorLabel->setObjectName(QStringLiteral("OperatorLabel"));
    m_databaseLabel = new QLabel(this);
    m_databaseLabel->setObjectName(QStringLiteral("DatabaseLabel"));
    // Permanent: the hints of menu items, shown in the same bar, do not hide them.
    for (QLabel *label : {m_operatorLabel, m_databaseLabel}) {
        label->setContentsMargins(6, 0, 12, 0);
        statusBar()->addPermanentWidget(label);
    }
    ShowStatus();
    // Gives a normal size to return to when the operator restores the window from the maximized
    // state set below.
    resize(1024, 700);
    // Needs the tools menu that CreateMenus made, with its five fixed entries already in place.
    BuildToolsMenu();
    RenameCaptions();
    UpdateActionStates();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TmainBuFrm::~TmainBuFrm() = default;

void TmainBuFrm::CreateActions()
{
    for (const TActionDef &d : ActionDefs) {
        auto *action = new QAction(QString::fromUtf8(d.Caption), this);
        action->setObjectName(QString::fromLatin1(d.Name));
        action->setStatusTip(QString::fromUtf8(d.Hint));
        // An icon is set only when a picture with the action's object name exists among the
        // resources, which is why the menu-only entries have none.
        const QString icon = QStringLiteral(":/pictures/icons/%1.png").arg(action->objectName());
        if (QFileInfo::exists(icon))
            action->setIcon(QIcon(icon));
        // Copied so that the slot keeps its own launch value, independent of the table entry.
        const TLaunch opens = d.Opens;
        // Errors stop here, not inside the toolkit's action code, and go to the handler.
        connect(action, &QAction::triggered, this, [this, opens] {
            try {
                TheMall().Open(opens, this);
            } catch (const std::exception &error) {
                HandleException(error);
            }
        });
        // FindAction reads this map, and gives null for any name that is not in ActionDefs.
        m_actions.insert(action->objectName(), action);
    }
    // The action stays in the File menu but is hidden; UpdateActionStates still sets its enabled
    // state.
    FindAction(QStringLiteral("UpgradeAction1"))->setVisible(UpgradeEnabled);
}

// Every action's name paired with what it opens, in table order.
QList<QPair<QString, TLaunch>> TmainBuFrm::Launches()
{
    QList<QPair<QString, TLaunch>> launches;
    for (const TActionDef &d : ActionDefs)
        launches.append({QString::fromLatin1(d.Name), d.Opens});
    return launches;
}

QAction *TmainBuFrm::FindAction(const QString &name) const
{
    return m_actions.value(name);
}

QList<QAction *> TmainBuFrm::DesktopActions() const
{
    QList<QAction *> list;
    for (const QString &name : DesktopActionNames())
        list << FindAction(name);
    return list;
}

// Unlike a triggered action, this calls the launcher directly, with no exception handler around
// it, so an error thrown here reaches the caller; a name that is not in the table does nothing.
void TmainBuFrm::ExecuteAction(const QString &name)
{
    for (const TActionDef &d : ActionDefs)
        if (name == QLatin1String(d.Name))
            TheMall().Open(d.Opens, this);
}

// Run at construction and after every login, so the menus and icons follow the current operator's
// rights.
void TmainBuFrm::UpdateActionStates()
{
    for (const TActionDef &d : ActionDefs)
        FindAction(QString::fromLatin1(d.Name))->setEnabled(TheMall().CanOpen(d.Opens));
}

void TmainBuFrm::CreateMenus()
{
    auto add = [this](QMenu *menu, const char *name) { menu->addAction(FindAction(name)); };
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    add(file, "CompanyAction1");
    add(file, "OperatorsAction1");
    file->addSeparator();
    add(file, "OptionsAction1");
    add(file, "BackupAction1");
    file->addSeparator();
    add(file, "InitDataAction1");
    add(file, "UpgradeAction1");
    file->addSeparator();
    // DoLogin(false) skips the login taken from the command line and goes straight to the dialog
    // hook.
    QAction *relogin = file->addAction(QStringLiteral("重新登陆"));
    relogin->setObjectName(QStringLiteral("ReloginAction1"));
    connect(relogin, &QAction::triggered, this, [this] { DoLogin(false); });
    add(file, "ChangePasswordAction1");
    file->addSeparator();
    QAction *exit = file->addAction(QStringLiteral("退出系统"));
    exit->setObjectName(QStringLiteral("ExitAction1"));
    // Closing runs closeEvent, which closes the other windows and saves the desktop.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *info = menuBar()->addMenu(QStringLiteral("资料(&I)"));
    for (const char *n : {"WareAction1", "SupplierAction1", "DeptAction1", "EmployeeAction1",
                          "CataAssignAction1"})
        add(info, n);
    info->addSeparator();
    for (const char *n : {"BankAction1", "ShldoutItemAction1", "PlanTypesAction1",
                          "OrderTypesAction1"})
        add(info, n);

    QMenu *plan = menuBar()->addMenu(QStringLiteral("计划(&B)"));
    for (const char *n : {"PlanBillAction1", "PlanDetailsAction1", "PlanSumAction1"})
        add(plan, n);
    plan->addSeparator();
    for (const char *n : {"AppBillAction1", "AppDetailsAction1", "AppMissionAction1"})
        add(plan, n);

    QMenu *business = menuBar()->addMenu(QStringLiteral("业务(&R)"));
    for (const char *n : {"InquiryBillAction1", "OrderBillAction1", "ArriveBillAction1",
                          "ByQuaBillAction1", "InvoiceBillAction1"})
        add(business, n);
    business->addSeparator();
    for (const char *n : {"InquiryDetailsAction1", "OrderDetailsAction1", "OrderSumAction1",
                          "ArriveDetailsAction1", "ArriveSumAction1", "ArrivePriceAction1"})
        add(business, n);

    QMenu *accounts = menuBar()->addMenu(QStringLiteral("帐务(&A)"));
    add(accounts, "PaymentBillAction1");
    add(accounts, "ShldoutBillAction1");
    accounts->addSeparator();
    add(accounts, "ShldoutFundAction1");
    add(accounts, "ShldoutBookAction1");

    QMenu *extend = menuBar()->addMenu(QStringLiteral("扩展(X)"));
    add(extend, "PriceManagerAction1");

    // BuildToolsMenu keeps exactly the five entries added here (editor, calculator, separator,
    // setup and separator) and replaces everything after them, so adding an entry here means
    // changing its start index too.
    m_toolsMenu = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    m_toolsMenu->setToolTipsVisible(true);
    m_toolsMenu->addAction(QStringLiteral("计事本"), this, [] { RunTextEditor(); });
    m_toolsMenu->addAction(QStringLiteral("计算器"), this, [] { RunCalculator(); });
    m_toolsMenu->addSeparator();
    QAction *setup = m_toolsMenu->addAction(QStringLiteral("设置工具..."));
    setup->setObjectName(QStringLiteral("ToolsSetupAction1"));
    connect(setup, &QAction::triggered, this, [this] {
        // Without the right, the refusal is handed to CheckRight and nothing opens.
        if (!HasRight(Rights::ToolsSetup)) {
            TheOperator().CheckRight(Rights::ToolsSetup, false);
            return;
        }
        TToolsFrm tools(this);
        tools.exec();
        // Rebuilt after the dialog closes, so links added or changed there show at once.
        BuildToolsMenu();
    });
    m_toolsMenu->addSeparator();

    m_windowsMenu = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    // Filled on each opening rather than kept up to date, because windows open and close without
    // telling the main window.
    connect(m_windowsMenu, &QMenu::aboutToShow, this, &TmainBuFrm::FillWindowsMenu);

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("帮助文件"), this, [this] { ShowHelpTopic("mainBu", this); });
    help->addAction(QStringLiteral("每日一贴"), this, [this] {
        TTipsFrm tips(this);
        tips.exec();
    });
    help->addAction(QStringLiteral("常见问题"), this, [this] { ShowHelpTopic("faq", this); });
    help->addSeparator();
    help->addAction(QStringLiteral("自述文件"), this, [this] { OpenShippedText("readme.txt"); });
    help->addAction(QStringLiteral("最新功能"), this,
                    [this] { OpenShippedText("whatsnew.txt"); });
    help->addSeparator();
    help->addAction(QStringLiteral("关于..."), this, [this] {
        TAboutFrm about(this);
        about.exec();
    });
}

// ProgramFile gives the file's path beside the executable; a missing file and a file nothing can
// open each get their own message.
void TmainBuFrm::OpenShippedText(const QString &name)
{
    const QString file = ProgramFile(name);
    if (!QFileInfo::exists(file)) {
        ShowInfo(QStringLiteral("没有找到文件 %1.").arg(QDir::toNativeSeparators(file)));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        ShowInfo(QStringLiteral("本机没有可以打开文本文件的程序, 文件在:\r\n%1")
                     .arg(QDir::toNativeSeparators(file)));
}

namespace {
// The windows of the program an operator can bring forward: shown top-level windows with a
// caption, not menus, tool tips or the splash.
QList<QWidget *> OpenWindows(const QWidget *main)
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w != main && w->isVisible() && !w->windowTitle().isEmpty()
            && (type == Qt::Window || type == Qt::Dialog))
            windows << w;
    }
    return windows;
}
} // namespace

void TmainBuFrm::FillWindowsMenu()
{
    m_windowsMenu->clear();
    // Numbers stay with a window while it is open: the first seen keeps the lowest.
    const QList<QWidget *> open = OpenWindows(this);
    // Windows that were closed, hidden or deleted drop out, and new ones go to the end. For
    // example, with A and B open, the menu shows 1 A and 2 B; after A closes and C opens, it shows
    // 1 B and 2 C.
    m_windowOrder.removeIf([&open](const QPointer<QWidget> &w) { return !open.contains(w); });
    for (QWidget *w : open)
        if (!m_windowOrder.contains(w))
            m_windowOrder.append(w);
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &w : std::as_const(m_windowOrder))
        windows << w.data();
    if (windows.isEmpty()) {
        m_windowsMenu->addAction(QStringLiteral("(没有打开的窗口)"))->setEnabled(false);
        return;
    }
    // Numbered, as two windows of one kind carry the same caption.
    for (int i = 0; i < windows.size(); ++i) {
        QWidget *window = windows.at(i);
        QString title = window->windowTitle();
        // A single & would turn the next letter of the caption into a shortcut.
        title.replace(u'&', QStringLiteral("&&"));
        QAction *item = m_windowsMenu->addAction(
            (i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(i + 1).arg(title));
        // The window is the context of the connection, so the connection ends when that window is
        // destroyed.
        connect(item, &QAction::triggered, window, [window] { BringForward(window); });
    }
}

void TmainBuFrm::ShowStatus()
{
    const TOperator &op = TheOperator();
    // The name is added only when it differs from the login id; for example, login id "admin" with
    // the name "张三" shows "操作员: admin (张三)".
    m_operatorLabel->setText(
        op.LoginId.isEmpty()
            ? QStringLiteral("操作员: 未登录")
            : QStringLiteral("操作员: %1").arg(op.Name.isEmpty() || op.Name == op.LoginId
                                                  ? op.LoginId
                                                  : QStringLiteral("%1 (%2)").arg(op.LoginId,
                                                                                  op.Name)));
    const TDatabase &db = TheDatabase();
    QString where;
    // An empty connection string means no connection; a server shows its data source, a ":port"
    // only when a Port property is set, and the database name, while anything else is treated as a
    // local file.
    if (db.ConnectionString().isEmpty())
        where = QStringLiteral("未连接");
    else if (db.IsSqlServer())
        where = QStringLiteral("服务器 %1%2 上的 %3")
                    .arg(db.DataSource(),
                         db.ConnectionProperty(QStringLiteral("Port")).isEmpty()
                             ? QString()
                             : u':' + db.ConnectionProperty(QStringLiteral("Port")),
                         db.ConnectionProperty(QStringLiteral("Initial Catalog")));
    else
        where = QStringLiteral("单机文件 %1").arg(QDir::toNativeSeparators(db.DataSource()));
    m_databaseLabel->setText(QStringLiteral("数据库: %1").arg(where));
    // The tooltip repeats the whole text for when the permanent label is too narrow to show it.
    m_databaseLabel->setToolTip(m_databaseLabel->text());
}

void TmainBuFrm::BuildToolsMenu()
{
    const QList<QAction *> items = m_toolsMenu->actions();
    // Everything from index 5 on came from the link table; deleteLater frees those items through
    // the event loop instead of deleting them in this call.
    for (int i = 5; i < items.size(); ++i) {
        m_toolsMenu->removeAction(items[i]);
        items[i]->deleteLater();
    }
    TLinkSet set;
    // One item per link row, in Id order; the Id is kept in the item's data, and the Note is shown
    // both as its status text and its tooltip.
    for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next()) {
        QAction *item = m_toolsMenu->addAction(set.TitleFld->AsString());
        item->setStatusTip(set.NoteFld->AsString());
        item->setToolTip(set.NoteFld->AsString());
        item->setData(set.IdFld->AsInteger());
        connect(item, &QAction::triggered, this, [this, item] {
            TLink link;
            // The link is read again by its Id when it is run, so its file and parameters reflect
            // the table at that moment; if the row is gone, LoadLink fails and nothing happens.
            if (LoadLink(link, item->data().toInt()))
                RunLink(link, this);
        });
    }
}

void TmainBuFrm::RenameCaptions()
{
    // Both captions take the name from the labels table; the details caption is that name with
    // "明细表" appended, replacing the caption given in ActionDefs.
    const QString name = TLabels().GetLabel(QStringLiteral("InquiryBillName"));
    FindAction(QStringLiteral("InquiryBillAction1"))->setText(name);
    FindAction(QStringLiteral("InquiryDetailsAction1"))
        ->setText(QStringLiteral("%1明细表").arg(name));
}

QWidget *TmainBuFrm::CreateBanner()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("Banner"));
    banner->setFixedHeight(72);
    banner->setStyleSheet(QStringLiteral(
        "#Banner{border-image:url(:/pictures/banner_bg.png) 0 0 0 0 stretch stretch;}"));
    auto *logo = new QLabel(banner);
    logo->setPixmap(TPictureButton::LoadPicture(QStringLiteral("logo")));
    auto *title = new TPictureButton(QStringLiteral("Title"), banner);
    // An arrow cursor, so the title picture does not look clickable.
    title->setCursor(Qt::ArrowCursor);
    auto *version = new QLabel(VersionText(), banner);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setStyleSheet(QStringLiteral("color:#7fe0d8;"));
    version->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    auto *exit = new TPictureButton(QStringLiteral("Z1001"), banner);
    exit->setToolTip(QStringLiteral("退出系统"));
    connect(exit, &TPictureButton::clicked, this, &QWidget::close);
    auto *layout = new QHBoxLayout(banner);
    layout->setContentsMargins(14, 6, 14, 6);
    layout->addWidget(logo);
    layout->addSpacing(8);
    layout->addWidget(title);
    layout->addWidget(version, 0, Qt::AlignBottom);
    layout->addStretch();
    layout->addWidget(exit, 0, Qt::AlignVCenter);
    return banner;
}

QWidget *TmainBuFrm::CreateNavigation()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("NavBar"));
    bar->setFixedHeight(34);
    bar->setStyleSheet(QStringLiteral(
        "#NavBar{border-image:url(:/pictures/nav_bg.png) 0 0 0 0 stretch stretch;}"));
    m_buyButton = new TPictureButton(QStringLiteral("Z1005"), bar);
    m_buyButton->setToolTip(QStringLiteral("采购管理"));
    connect(m_buyButton, &TPictureButton::clicked, this, [this] {
        m_buyButton->SetHighlighted(true);
        // The desktop is rebuilt from the current action list, and the places the icons have now
        // are kept.
        RebuildDesktop();
    });
    auto *other = new TPictureButton(QStringLiteral("Z1006"), bar, false);
    other->setEnabled(false);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 4, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_buyButton, 0, Qt::AlignBottom);
    layout->addWidget(other, 0, Qt::AlignBottom);
    layout->addStretch();
    return bar;
}

QWidget *TmainBuFrm::CreateBottom()
{
    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("BottomPanel"));
    bottom->setFixedHeight(44);
    bottom->setStyleSheet(QStringLiteral(
        "#BottomPanel{border-image:url(:/pictures/bottom_bg.png) 0 0 0 0 stretch stretch;}"
        "QLabel{color:#707070;}"));
    Label8 = new QLabel(QStringLiteral("双击项目打开该窗体。"), bottom);
    Label9 = new QLabel(QStringLiteral("更多的信息请查阅帮助。"), bottom);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label9->setObjectName(QStringLiteral("Label9"));
    auto *layout = new QVBoxLayout(bottom);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->setSpacing(2);
    layout->addWidget(Label8);
    layout->addWidget(Label9);
    return bottom;
}

void TmainBuFrm::CreateDesktops()
{
    // ListView1 is the operator's own desktop and the only one the popup lets the operator edit;
    // ListView2 is the fixed strip of base data.
    ListView1 = new TActionListView(this, true);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView2 = new TActionListView(this, false);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    // A fixed height and no vertical scroll bar keep the strip to a single row.
    ListView2->setFixedHeight(88);
    ListView2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView1->setStyleSheet(QStringLiteral("QListView{background:white;}"));
    ListView2->setStyleSheet(QStringLiteral("QListView{background:#f7f9fc;}"));
    m_popup = new QMenu(this);
    for (TActionListView *view : {ListView1, ListView2}) {
        // Lets a view turn a stored name back into an action when it loads a layout.
        view->ActionFinder = [this](const QString &name) { return FindAction(name); };
        connect(view, &QListWidget::itemDoubleClicked, this,
                [view](QListWidgetItem *item) {
                    // Triggering the action takes the same path as the menu item, including its
                    // exception handler.
                    if (QAction *action = view->ActionOf(item))
                        action->trigger();
                });
        connect(view, &QListWidget::itemSelectionChanged, this,
                [this, view] { SelectionChanged(view); });
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { ShowPopup(view, pos); });
    }
    // The strip is filled only here; ListView1 stays empty until a login calls RebuildDesktop.
    for (const char *name : MasterStrip)
        ListView2->AddAction(FindAction(QString::fromLatin1(name)));
}

void TmainBuFrm::SelectionChanged(TActionListView *view)
{
    QListWidgetItem *item = view->currentItem();
    // When nothing is selected, or the current item is not selected, the bottom label returns to
    // the ready hint.
    QAction *action = item && item->isSelected() ? view->ActionOf(item) : nullptr;
    if (!action) {
        Label9->setText(ReadyHint);
        return;
    }
    // For example, ArriveBillAction1 shows its hint, while OrderBillAction1, whose hint is empty,
    // shows "采购订单".
    Label9->setText(action->statusTip().isEmpty() ? action->text() : action->statusTip());
}

void TmainBuFrm::ShowPopup(TActionListView *view, const QPoint &pos)
{
    const int selected = int(view->selectedItems().size());
    // One menu is reused for every right-click, and clear() removes the entries of the previous
    // popup.
    m_popup->clear();
    QAction *open = m_popup->addAction(QStringLiteral("打开"));
    // Open needs exactly one selected icon; removing needs at least one and aligning at least two,
    // and both work on ListView1 only.
    open->setEnabled(selected == 1);
    connect(open, &QAction::triggered, this, [view] {
        if (QAction *action = view->ActionOf(view->selectedItems().value(0)))
            action->trigger();
    });
    QAction *remove = m_popup->addAction(QStringLiteral("从我的桌面中删除"));
    remove->setEnabled(selected >= 1 && view == ListView1);
    connect(remove, &QAction::triggered, view, &TActionListView::RemoveSelected);
    m_popup->addSeparator();
    QAction *top = m_popup->addAction(QStringLiteral("顶对齐"));
    top->setEnabled(selected >= 2 && view == ListView1);
    connect(top, &QAction::triggered, view, &TActionListView::AlignTop);
    QAction *left = m_popup->addAction(QStringLiteral("左对齐"));
    left->setEnabled(selected >= 2 && view == ListView1);
    connect(left, &QAction::triggered, view, &TActionListView::AlignLeft);
    m_popup->popup(view->viewport()->mapToGlobal(pos));
}

void TmainBuFrm::RebuildDesktop()
{
    // The current places are taken before clear() discards the items and applied again after the
    // layout, so each icon keeps its place.
    ListView1->CapturePositions();
    ListView1->clear();
    for (QAction *action : DesktopActions())
        ListView1->AddAction(action);
    ListView1->doItemsLayout();
    ListView1->ApplyPositions();
}

bool TmainBuFrm::DoLogin(bool atStartup)
{
    bool ok = false;
    // The command-line login is tried only at start-up, only with exactly three arguments, and
    // only with the first two of them; if it fails or is not tried, the dialog hook is used, and a
    // missing hook counts as a failed login.
    if (atStartup && Arguments.size() == 3 && LoginWithHook)
        ok = LoginWithHook(Arguments.at(0), Arguments.at(1));
    if (!ok)
        ok = LoginDialogHook && LoginDialogHook(this);
    if (!ok)
        return false;
    m_loginId = TheOperator().LoginId;
    ShowStatus();
    // Stored per operator by login id; an empty or blank text falls back to DefaultLayout.
    QString menus = GetOperatorMenus(m_loginId);
    if (menus.trimmed().isEmpty())
        menus = DefaultLayout();
    // The layout is loaded before the rebuild, so RebuildDesktop applies the new operator's
    // places.
    ListView1->LoadLayout(DesktopActions(), menus);
    m_buyButton->SetHighlighted(true);
    UpdateActionStates();
    ListView1->clear();     // the new operator's places, not the ones shown before
    RebuildDesktop();
    Label9->setText(ReadyHint);
    return true;
}

void TmainBuFrm::SaveDesktop()
{
    // No operator has logged in, so there is nothing to save.
    if (m_loginId.isEmpty())
        return;
    ListView1->CapturePositions();
    // SaveLayout receives both the text already stored for the operator and the places just taken
    // from the desktop.
    SetOperatorMenus(m_loginId, ListView1->SaveLayout(GetOperatorMenus(m_loginId)));
}

void TmainBuFrm::keyPressEvent(QKeyEvent *event)
{
    // F1 opens the main window's own help topic; every other key goes on to the base class.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(HelpTopicOf(this), this);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TmainBuFrm::closeEvent(QCloseEvent *event)
{
    // The first call sets m_closing and accepts the close, and any later close is accepted at once
    // without repeating these steps; the exit is never cancelled.
    if (m_closing) {
        event->accept();
        return;
    }
    m_closing = true;
    // Every other window first; each may ask its own questions, the exit goes on anyway.
    // A window that asks is brought forward first, so that the operator sees what it asks
    // about.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible()) {
            if (OpenWindows(this).contains(window))
                BringForward(window);
            window->close();
        }
    // Lets the windows just closed finish their own closing before the main window hides and
    // saves.
    QApplication::processEvents();
    hide();
    SaveDesktop();
    KeyData feedback;
    // The feedback window opens only when the launcher has one and key 0 holds true in its Vbool.
    if (TheMall().Has(WindowIds::Feedback) && TKeyValueSet::ReadKey(0, feedback)
        && feedback.Vbool)
        TheMall().Open(WindowIds::Feedback, this);
    // The hook runs last, after the desktop is saved and any feedback window was opened.
    if (AfterClose)
        AfterClose();
    event->accept();
}
