/*
 * Runs the console admin tool: it turns the command-line arguments into a TOptions, installs
 * console messages and the standard report templates, then looks the command name up in a table
 * and calls its handler. An EOpenBuyError that escapes a handler becomes a message and exit code
 * 1. Out and Err are shared streams on stdout and stderr that every command writes through.
 * ConnectionOf, ConnectOrSay, ConnectForWork and ParseNamed are the helpers the other command
 * files share. They choose the connection, connect and report any failure, connect then load
 * settings and log in, and parse "--name value" pairs. init and check only connect and never log
 * an operator in.
 */
#include "admin/AdminCommands.h"

#include "admin/AdminSupport.h"

#include "config/Configer.h"
#include "config/Settings.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Messages.h"
#include "data/Schema.h"
#include "data/Statistics.h"
#include "maintenance/SchemaUpgrade.h"
#include "reports/StandardTemplates.h"

#include <QFile>
#include <QFileInfo>

#include <functional>

// The function-local static is created on first use and shared by every caller, so all commands
// write through one stream and one buffer. Qt::endl flushes it.
QTextStream &Out()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream &Err()
{
    static QTextStream err(stderr);
    return err;
}

// An explicit --connection always wins. Only when it is empty is the connection string from
// TConfiger used.
QString ConnectionOf(const TOptions &options)
{
    if (!options.Connection.isEmpty())
        return options.Connection;
    TConfiger configer;
    return configer.GetConnectionString();
}

// The database's own error text goes to stderr, so a caller that gets false only has to return 1.
bool ConnectOrSay(TDatabase &database, const QString &connection)
{
    QString error;
    if (database.TryConnect(connection, &error))
        return true;
    Err() << "无法连接数据库: " << error << Qt::endl;
    return false;
}

// Each step runs only if the one before succeeded: settings are loaded only once connected, and
// the login comes last. ConnectOrSay or LoginForWork has already said why on a false return.
bool ConnectForWork(const TOptions &options, const QList<int> &rights)
{
    if (!ConnectOrSay(TheDatabase(), ConnectionOf(options)))
        return false;
    LoadCommonSettings();
    return LoginForWork(options, rights);
}

// Every element must be a known "--name" followed by a non-empty value, and they are consumed in
// pairs. With names {"scale"}, {"--scale","3"} gives values["scale"]="3". {"--scale"} alone fails
// for the missing value, and {"scale","3"} fails as unknown because it lacks "--". A repeated name
// keeps its last value because QHash::insert replaces it. On failure, values may already hold the
// pairs before the bad one.
bool ParseNamed(const QStringList &rest, const QStringList &names,
                QHash<QString, QString> &values, QString *error)
{
    for (int i = 0; i < rest.size(); ++i) {
        const QString &a = rest[i];
        const QString name = a.startsWith(QLatin1String("--")) ? a.mid(2) : QString();
        if (name.isEmpty() || !names.contains(name)) {
            *error = QStringLiteral("不认识的参数: %1").arg(a);
            return false;
        }
        // Only an empty or absent next argument counts as missing. A next argument such as
        // "--format" is taken as the value.
        if (i + 1 >= rest.size() || rest[i + 1].isEmpty()) {
            *error = QStringLiteral("参数 %1 缺少取值").arg(a);
            return false;
        }
        // The pre-increment skips the value, so the loop resumes at the next name.
        values.insert(name, rest[++i]);
    }
    return true;
}

namespace {
// Each option is accepted as "--name value" or "--name=value". The mid() offsets equal the prefix
// lengths: 13 for "--connection=", 7 for "--user=" and 11 for "--password=". The first other word
// becomes the command, and everything after it goes to Rest in order for the command's own parser.
// "help" counts as help only before a command, so "export help" puts "help" in Rest.
TOptions ParseOptions(const QStringList &arguments)
{
    TOptions options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"--connection" && i + 1 < arguments.size())
            options.Connection = arguments[++i];
        else if (a.startsWith(QLatin1String("--connection=")))
            options.Connection = a.mid(13);
        else if (a == u"--user" && i + 1 < arguments.size())
            options.User = arguments[++i];
        else if (a.startsWith(QLatin1String("--user=")))
            options.User = a.mid(7);
        // An empty password is a password (the delivered sa has one).
        else if (a == u"--password" && i + 1 < arguments.size())
            options.Password = arguments[++i];
        else if (a.startsWith(QLatin1String("--password=")))
            options.Password = a.mid(11);
        else if (a == u"--help" || a == u"-h" || (a == u"help" && options.Command.isEmpty()))
            options.Help = true;
        else if (options.Command.isEmpty())
            options.Command = a;
        else
            options.Rest.append(a);
    }
    return options;
}

// init creates the full schema in the connected database and needs no login.
int Init(const TOptions &options)
{
    const QString connection = ConnectionOf(options);
    const bool sqlite = ConnectionStringProperty(connection, QStringLiteral("Provider"))
                            .compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0;
    const QString file = ConnectionStringProperty(connection, QStringLiteral("Data Source"));
    bool created = false;
    // A missing SQLite file is first created empty so the connection can open it. created records
    // this, so later failures remove only a file this run made and never an existing one.
    if (sqlite && !file.isEmpty() && !QFileInfo::exists(file)) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) {
            Err() << "无法建立数据库文件 " << file << ": " << f.errorString() << Qt::endl;
            return 1;
        }
        created = true;
    }
    TDatabase &database = TheDatabase();
    if (!ConnectOrSay(database, connection)) {
        if (created)
            QFile::remove(file);
        return 1;
    }
    QString error;
    if (!TSchema::Standard().CreateDatabase(database, &error)) {
        Err() << "没有建立数据库: " << error << Qt::endl;
        // The connection is marked closed before the file it used is removed.
        database.SetConnected(false);
        if (created)
            QFile::remove(file);
        return 1;
    }
    Out() << "数据库已建立: " << TSchema::Standard().Tables.size() << " 个表" << Qt::endl;
    return 0;
}

int Usage();

// check exits 1 for damage, a version mismatch, missing objects or a failed statistics refresh,
// and 0 otherwise. The only extra argument it accepts is exactly "--optimize".
int Check(const TOptions &options)
{
    const bool optimize = options.Rest == QStringList{QStringLiteral("--optimize")};
    if (!optimize && !options.Rest.isEmpty())
        return Usage();
    TDatabase &database = TheDatabase();
    if (!ConnectOrSay(database, ConnectionOf(options)))
        return 1;
    // The engine's own checks first: a file with damaged pages may still have every table.
    const QStringList damaged =
        database.Dialect().IntegrityProblems(database, TSchema::ExistingTables(database));
    for (const QString &d : damaged)
        Out() << "损坏: " << d << Qt::endl;
    // An older database lacks what later versions added: that is told as such, and what it
    // lacks is for the upgrade to add, not a list of faults.
    const int version = damaged.isEmpty() ? DatabaseVersion(database) : 0;
    const int current = TSchema::Standard().Version();
    // A database newer than the program is reported and stops here, before missing objects are
    // listed.
    if (damaged.isEmpty() && version > current) {
        Out() << NewerDatabaseText(version) << Qt::endl;
        return 1;
    }
    if (damaged.isEmpty() && version < current) {
        Out() << OlderDatabaseText(version) << " 请运行 openbuy-admin upgrade" << Qt::endl;
        return 1;
    }
    QStringList missing;
    // A failure to read the structure becomes one entry of missing, so it is printed, counted and
    // gives exit 1 instead of reaching AdminMain's handler.
    try {
        missing = TSchema::Standard().MissingObjects(database);
    } catch (const EOpenBuyError &e) {
        missing << QStringLiteral("(无法读出表结构: %1)").arg(e.Message());
    }
    for (const QString &m : missing)
        Out() << "缺少" << m << Qt::endl;
    if (!damaged.isEmpty())
        Out() << "完整性检查发现 " << damaged.size() << " 个问题: 数据库已损坏, 请用备份恢复"
              << Qt::endl;
    if (!missing.isEmpty())
        Out() << "共缺少 " << missing.size() << " 项" << Qt::endl;
    if (!damaged.isEmpty() || !missing.isEmpty())
        return 1;
    Out() << "数据库完整: " << TSchema::Standard().Tables.size() << " 个表都在, 版本 " << version
          << ", 完整性检查通过" << Qt::endl;
    // Statistics are refreshed only after every check above has passed.
    if (optimize) {
        QString error;
        if (!RefreshStatistics(database, QString(), &error)) {
            Out() << "统计信息没有更新: " << error << Qt::endl;
            return 1;
        }
        Out() << "统计信息已更新 (查询按各表现在的行数和取值选择索引)" << Qt::endl;
    }
    return 0;
}

// The same text serves --help, on stdout with exit 0, and errors, on stderr with exit 1 through
// Usage.
QString UsageText()
{
    return QStringLiteral(
        "用法: openbuy-admin <命令> [--connection \"Provider=…;Data Source=…\"]\n"
        "                     [--user 登陆名 --password 密码]\n"
        "  init    在空的 SQLite 文件或 PostgreSQL 数据库中建立全部表和初始数据 (不需登录)\n"
        "  check   用数据库自己的完整性检查查找损坏, 并列出缺少的表和列, 报告需要升级的\n"
        "          旧版本数据库 (有损坏、缺少或需要升级时退出码为 1; 不需登录)\n"
        "          --optimize: 检查通过后再更新查询用的统计信息 (ANALYZE)\n"
        "  upgrade [--backup 文件]\n"
        "          先备份, 再把旧版本的数据库升级到本程序的版本\n"
        "          只有系统用户 sa 可以执行\n"
        "  backup --out 文件\n"
        "          备份数据库 (SQLite 用在线备份; PostgreSQL 用 pg_dump)\n"
        "          需要权限: 备份设置 (10005)\n"
        "  restore --from 文件\n"
        "          用备份替换数据库 (有其他程序或连接在用时拒绝)\n"
        "          需要权限: 备份设置 (10005)\n"
        "  print --group N [--template 标题] --data d0=文件.csv [--data d1=文件.csv]\n"
        "          [--var 名称=值 …] --pdf 输出.pdf\n"
        "          用报表组的打印样式把 CSV 数据 (第一行为字段名) 输出为 PDF\n"
        "          需要权限: 打印 (10002)\n"
        "  print --kind 0|1|2|7 --id 单据Id [--template 标题] --pdf 输出.pdf\n"
        "          按单据窗口的打印内容把一张采购订单 (0)、采购收货单 (1)、付款单 (2)\n"
        "          或采购发票 (7) 输出为 PDF\n"
        "          需要权限: 打印 (10002)\n"
        "  demo [--scale N]\n"
        "          在没有业务数据的数据库中装入演示数据 (数据库文件不存在时先建立);\n"
        "          N≥1 时装入 N×5000 张收货单 (每张 6 行), 用于性能测试\n"
        "          只有系统用户 sa 可以执行\n"
        "  export --list goods|suppliers|employees|departments|banks|units\n"
        "          --format xlsx|csv|html|txt --out 文件 [--encoding gb18030|utf8]\n"
        "          按列表窗口的列标题导出基础资料\n"
        "          需要权限: 数据导出 (10004), 以及列表本身的权限: goods 货品资料设置 (1014),\n"
        "          suppliers 供应商资料设置 (1010), employees 职员资料设置 (1011),\n"
        "          departments 部门设置 (1012), banks 银行账户设置 (1052), units 只有 sa\n"
        "  export --list order-progress [--supplier 供应商Id] [--finished 1|2|3] --format …\n"
        "          按订单执行表的列标题导出订单明细的执行情况 (1 未完成, 2 已完成, 3 已中止)\n"
        "          需要权限: 数据导出 (10004) 和采购订单报表 (1053)\n"
        "除 init 和 check 外, 命令都以操作员身份执行, 和窗口一样检查权限: --user 和 --password\n"
        "给出登陆名和密码 (--password - 从标准输入读一行; 在终端上运行时没有给出的会询问,\n"
        "密码不显示). 不给 --connection 时使用同目录 cfg.ini 配置的连接.");
}

// Returns 1 so callers can end with return Usage().
int Usage()
{
    Err() << UsageText() << Qt::endl;
    return 1;
}
} // namespace

// The message layer and the templates are installed before any command runs. --help wins over any
// command. An unknown name is named on stderr; an empty one is not, and both show the usage.
// Otherwise the handler's return value is passed back.
int AdminMain(const QStringList &arguments)
{
    SetMessageLayer(std::make_unique<TConsoleMessages>());
    RegisterStandardTemplates();
    const TOptions options = ParseOptions(arguments);
    if (options.Help) {
        Out() << UsageText() << Qt::endl;
        return 0;
    }
    // The table is built once, and lookup is by exact, case-sensitive name.
    static const QHash<QString, std::function<int(const TOptions &)>> commands = {
        {QStringLiteral("init"), Init},
        {QStringLiteral("check"), Check},
        {QStringLiteral("print"), Print},
        {QStringLiteral("demo"), Demo},
        {QStringLiteral("export"), Export},
        {QStringLiteral("backup"), BackupCommand},
        {QStringLiteral("restore"), RestoreCommand},
        {QStringLiteral("upgrade"), UpgradeCommand},
    };
    const auto command = commands.find(options.Command);
    if (command == commands.end()) {
        if (!options.Command.isEmpty())
            Err() << QStringLiteral("不认识的命令: %1").arg(options.Command) << Qt::endl;
        return Usage();
    }
    // Only EOpenBuyError is caught; its message goes to stderr with result 1.
    try {
        return command.value()(options);
    } catch (const EOpenBuyError &e) {
        Err() << e.Message() << Qt::endl;
        return 1;
    }
}
