/*
 * Exercises how report templates are stored and printed. It covers templates in the report table
 * (creating, listing by group, renaming, deleting, saving and importing from a file) and the
 * variables the project report fills from the company row and the login. Each test runs against a
 * fresh full test database that init builds and cleanup drops. The last two tests run the admin
 * tool beside the test binary as a separate process, with its own SQLite database in a temporary
 * directory, and check its exit code, its standard error and the PDF it writes.
 */
#include "TstRep.h"

#include "ReportFixture.h"
#include "data/RecordSet.h"
#include "data/Utils.h"
#include "reports/Rep.h"
#include "reports/RepSet.h"
#include "reports/StandardTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Runs a query whose first row starts with an integer, such as a count(*), and returns that
// integer. Used to read row counts straight from the report table.
int Count(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    return set.DataSet()->Field(0)->AsInteger();
}
} // namespace

// Qt Test calls this before every test function, so each test starts from a new full database. The
// standard templates are registered before the database is created, and the first test checks that
// the new database holds one report row per standard group.
void TstRep::init()
{
    RegisterStandardTemplates();
    m_db = std::make_unique<TTestDatabase>();
    m_db->CreateFull();
}

// Runs after every test function; releasing the database keeps rows written by one test from
// reaching the next.
void TstRep::cleanup() { m_db.reset(); }

void TstRep::newDatabaseCarriesStandardTemplates()
{
    QCOMPARE(Count(QStringLiteral("select count(*) from report")), StandardReportGroups().size());
    for (const TReportGroup &g : StandardReportGroups()) {
        TRepSet set;
        // Open returns the number of templates in the group: exactly one, the standard one, whose
        // title is checked next.
        QCOMPARE(set.Open(g.Group), 1);
        QCOMPARE(set.TitleFld->AsString(), QStringLiteral("标准格式"));
        TRep rep;
        rep.LoadTemplate(set.IdFld->AsInteger());
        QVERIFY(!rep.Report().IsEmpty());
        QCOMPARE(rep.Group(), g.Group);
        // A summary band is expected only for the Bill and BillWithoutLines layouts, and a master
        // data band for every layout except BillWithoutLines. Any other layout therefore has data
        // rows but no summary.
        const bool bill = g.Layout == TReportGroup::Kind::Bill;
        QCOMPARE(rep.Report().FindBand(TBandKind::Summary) != nullptr,
                 bill || g.Layout == TReportGroup::Kind::BillWithoutLines);
        QCOMPARE(rep.Report().FindBand(TBandKind::MasterData) != nullptr,
                 g.Layout != TReportGroup::Kind::BillWithoutLines);
    }
}

void TstRep::firstTemplateGetsIdOne()
{
    TheDatabase().ExecSQL(QStringLiteral("delete from report"));
    // With the table emptied the first id is 1 and the next is 2. After id 1 is removed the next
    // id is 3, so a freed lower id is not handed out again.
    QCOMPARE(TRep::NewTemplate(QStringLiteral("收货单"), 1001), 1);
    QCOMPARE(TRep::NewTemplate(QStringLiteral("收货单二"), 1001), 2);
    TheDatabase().ExecSQL(QStringLiteral("delete from report where Id=1"));
    QCOMPARE(TRep::NewTemplate(QStringLiteral("收货单三"), 1001), 3);
}

void TstRep::templatesListedByTitle()
{
    // B is created before A, so a listing in id order would show b first. The group 78 template
    // must not appear in the group 77 listing.
    const int b = TRep::NewTemplate(QStringLiteral("B 横向"), 77);
    const int a = TRep::NewTemplate(QStringLiteral("A 纵向"), 77);
    TRep::NewTemplate(QStringLiteral("其他组"), 78);
    TRepSet set;
    QCOMPARE(set.Open(77), 2);
    // The first row is A, which shows the set is sorted by title rather than by id; the title
    // field also carries its display label.
    QCOMPARE(set.IdFld->AsInteger(), a);
    set.DataSet()->Next();
    QCOMPARE(set.IdFld->AsInteger(), b);
    QCOMPARE(set.TitleFld->Label(), QStringLiteral("标题"));
}

void TstRep::renameAndDelete()
{
    // Renaming changes the title seen through a newly opened set; after deletion, opening the
    // group returns 0 rows.
    const int id = TRep::NewTemplate(QStringLiteral("旧名"), 77);
    TRep::RenameTemplate(id, QStringLiteral("新名"));
    TRepSet set;
    set.Open(77);
    QCOMPARE(set.TitleFld->AsString(), QStringLiteral("新名"));
    TRep::DeleteTemplate(id);
    QCOMPARE(set.Open(77), 0);
}

void TstRep::emptyTemplateLoadsEmpty()
{
    const int id = TRep::NewTemplate(QStringLiteral("空"), 77);
    TRep rep;
    // The report is first filled with a standard template, so the test shows that loading the
    // empty template replaces that content instead of keeping it.
    rep.Report() = StandardTemplate(1001);
    rep.LoadTemplate(id);
    QVERIFY(rep.Report().IsEmpty());
    // Tag holds the id of the loaded template row, and SaveTemplate later writes to that row.
    QCOMPARE(rep.Tag(), id);
    auto layout = rep.CreateLayout();
    layout->LayoutAll();
    QCOMPARE(layout->PageCount(), 1);           // an empty report is one blank page
}

void TstRep::saveTemplateUpdatesOrInserts()
{
    const int id = TRep::NewTemplate(QStringLiteral("设计"), 77);
    TRep rep;
    // Loading sets Tag to id, then the content is swapped for standard template 1027 before
    // saving, so the row must afterwards hold 1027's content.
    rep.LoadTemplate(id);
    rep.Report() = StandardTemplate(1027);
    rep.SaveTemplate();
    TRep again;
    again.LoadTemplate(id);
    QVERIFY(again.Report() == StandardTemplate(1027));
    // A tag without a row (deleted meanwhile on another workstation) inserts the row.
    TRep::DeleteTemplate(id);
    // The row for the Tag no longer exists. Saving again must insert exactly one row under the
    // same id, rather than fail or take a new id.
    rep.SaveTemplate();
    QCOMPARE(Count(QStringLiteral("select count(*) from report where Id=%1").arg(id)), 1);
}

void TstRep::fileKeepsTag()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.fr3"));
    TRep rep;
    // Standard template 1048 is written to a file from a report that never loaded a row.
    rep.Report() = StandardTemplate(1048);
    QString error;
    QVERIFY(rep.SaveToFile(file, &error));
    const int id = TRep::NewTemplate(QStringLiteral("从文件"), 77);
    TRep other;
    other.LoadTemplate(id);
    // Loading from the file replaces only the report content and keeps the Tag set by
    // LoadTemplate, so the following SaveTemplate stores the file's content in row id.
    QVERIFY(other.LoadFromFile(file, &error));
    QCOMPARE(other.Tag(), id);
    other.SaveTemplate();
    TRep check;
    check.LoadTemplate(id);
    QVERIFY(check.Report() == StandardTemplate(1048));
    // A file that does not exist fails the load, and the error message names the file.
    QVERIFY(!other.LoadFromFile(dir.filePath(QStringLiteral("none.fr3")), &error));
    QVERIFY(error.contains(QStringLiteral("none.fr3")));
}

void TstRep::projRepVariables()
{
    // Logs in so the operator variable has a value, then replaces the company table with one row
    // that sets only the name and the phone.
    LoginAs(QStringLiteral("clerk"), QString());
    TheDatabase().ExecSQL(QStringLiteral("delete from Company"));
    TheDatabase().ExecSQL(QStringLiteral("insert into Company(Id,CompanyName,Tel)values(1,:N,:T)"),
                          {DBParam(QStringLiteral("N"), QStringLiteral("东方机械")),
                           DBParam(QStringLiteral("T"), QStringLiteral("021-5550100"))});
    TProjRep rep;
    // The six names come in this order. Index 2 is u_Fax, which the inserted row leaves unset, and
    // an unset value comes back as a single space rather than an empty string.
    QCOMPARE(rep.VarNames(), QStringList({"u_Company", "u_Tel", "u_Fax", "u_Address", "u_Zip",
                                          "u_Operator"}));
    QCOMPARE(rep.VarValues().at(0), QStringLiteral("东方机械"));
    QCOMPARE(rep.VarValues().at(2), QStringLiteral(" "));
    QCOMPARE(rep.UserField(QStringLiteral("u_Operator")), QStringLiteral("clerk"));
    rep.AddVar(QStringLiteral("u_Operator"), QStringLiteral("王芳"));   // a later value wins
    QCOMPARE(rep.UserField(QStringLiteral("u_Operator")), QStringLiteral("王芳"));
}

void TstRep::adminPrintsToPdf()
{
    QTemporaryDir dir;
    const QString admin = QCoreApplication::applicationDirPath() + QStringLiteral("/openbuy-admin");
    const QString connection = QStringLiteral("--connection=Provider=SQLite;Data Source=")
                             + dir.filePath(QStringLiteral("a.db"));
    // Starts the tool with the temporary database, user sa, an empty password and the given
    // arguments. The working directory is the temporary directory, so relative paths such as
    // d0.csv and out.pdf resolve there. Waits up to 120 s, copies standard error into err when
    // asked, and returns the exit code.
    const auto run = [&](const QStringList &args, QString *err = nullptr) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(admin, QStringList{connection, QStringLiteral("--user=sa"),
                                   QStringLiteral("--password=")} + args);
        p.waitForFinished(120000);
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    };
    // init creates the tool's database with its standard templates, which the print of group 1001
    // below depends on.
    QCOMPARE(run({QStringLiteral("init")}), 0);
    QFile csv(dir.filePath(QStringLiteral("d0.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    // Two rows; the second name contains a comma and is therefore quoted. Fund sums to 102 + 28.8
    // = 130.80, the total (and its amount in words) that the PDF must show.
    csv.write("WareName,Qty,Fund\n不锈钢螺栓M8,120,102\n\"六角螺母, M8\",240,28.8\n");
    csv.close();
    const QStringList print = {QStringLiteral("print"), QStringLiteral("--group"),
                               QStringLiteral("1001"), QStringLiteral("--data"),
                               QStringLiteral("d0=d0.csv"), QStringLiteral("--var"),
                               QStringLiteral("Code=AR26120001"), QStringLiteral("--pdf"),
                               QStringLiteral("out.pdf")};
    QCOMPARE(run(print), 0);
    const QString text = PdfText(dir.filePath(QStringLiteral("out.pdf")));
    for (const QString &s : {QStringLiteral("采购收货单"), QStringLiteral("AR26120001"),
                             QStringLiteral("六角螺母, M8"), QStringLiteral("130.80"),
                             AmountInWords(130.8)})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + text));
    QString err;
    // Naming a template the group lacks must end with exit code 1 and a message naming both the
    // group and the template.
    QCOMPARE(run(print + QStringList{QStringLiteral("--template"), QStringLiteral("无此样式")},
                 &err), 1);
    QVERIFY(err.contains(QStringLiteral("报表组 1001 没有名为\"无此样式\"的打印样式")));
    // Group 4242 has no templates at all, so the run ends with exit code 1 and leaves no PDF file
    // behind.
    QCOMPARE(run({QStringLiteral("print"), QStringLiteral("--group"), QStringLiteral("4242"),
                  QStringLiteral("--pdf"), QStringLiteral("x.pdf")}, &err), 1);
    QVERIFY(err.contains(QStringLiteral("报表组 4242 没有打印样式")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

void TstRep::adminReportsFullDisk()
{
    // The PDF goes to a disk that fills up half-way: the tool says so and exits with 1, and
    // the file of yesterday's print stays as it was, with no half-written file beside it.
    QTemporaryDir dir;
    const QString admin =
        QCoreApplication::applicationDirPath() + QStringLiteral("/openbuy-admin");
    const QString connection = QStringLiteral("--connection=Provider=SQLite;Data Source=")
                             + dir.filePath(QStringLiteral("a.db"));
    // Only this init run leaves out the user and password arguments.
    QProcess init;
    init.start(admin, {connection, QStringLiteral("init")});
    QVERIFY(init.waitForFinished(120000) && init.exitCode() == 0);
    QFile csv(dir.filePath(QStringLiteral("d0.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("WareName,Qty,Fund\n");
    // 200 lines, where row i has quantity i and amount i × 2.5, so the PDF grows well past the 8
    // KB the script allows.
    for (int i = 0; i < 200; ++i)
        csv.write(QStringLiteral("不锈钢螺栓M%1,%1,%2\n").arg(i).arg(i * 2.5).toUtf8());
    csv.close();
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // A tmpfs of 8 KB where a private mount is allowed, else a file size limit of 8 KB.
    const QString script = QStringLiteral(
        "dir=$1; shift\n"
        "if mount -t tmpfs -o size=8k tmpfs \"$dir\" 2>/dev/null; then echo disk=tmpfs;\n"
        "else ulimit -f 8; trap '' XFSZ; echo disk=limit; fi\n"
        "printf yesterday > \"$dir/out.pdf\"\n"
        "\"$@\"; echo rc=$?\n"
        "echo content=$(cat \"$dir/out.pdf\")\n"
        "echo files=$(ls -A \"$dir\")\n");
    const QStringList print = {admin, connection, QStringLiteral("--user=sa"),
                               QStringLiteral("--password="), QStringLiteral("print"),
                               QStringLiteral("--group"), QStringLiteral("1001"),
                               QStringLiteral("--data"), QStringLiteral("d0=d0.csv"),
                               QStringLiteral("--pdf"), out + QStringLiteral("/out.pdf")};
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // bash -c receives the script, then "bash" as $0, the output directory as $1 and the print
    // command after it. The script shifts off $1 so that "$@" is the tool's whole command line.
    // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of killing the tool.
    // The script seeds out.pdf with the text yesterday, then prints the tool's exit code, the
    // file's content and the directory listing.
    const QStringList bash = QStringList{QStringLiteral("bash"), QStringLiteral("-c"), script,
                                         QStringLiteral("bash"), out} + print;
    // unshare --mount gives the script a private mount namespace, so its tmpfs mount cannot touch
    // the host's file system.
    p.start(QStringLiteral("unshare"), QStringList{QStringLiteral("--mount")} + bash);
    QVERIFY(p.waitForFinished(120000));
    // The script's own last command is an echo, so a nonzero exit code here comes from unshare
    // failing to set up the namespace.
    if (p.exitCode() != 0) {
        // No private mounts here: the limit alone.
        p.start(bash.first(), bash.mid(1));
        QVERIFY(p.waitForFinished(120000));
    }
    const QString said = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // rc=1 is the tool's own exit code. The missing success text, the unchanged content and
    // out.pdf being the only entry show that the old file was neither replaced nor joined by a
    // partial one.
    QVERIFY2(said.contains(QStringLiteral("rc=1\n")), qPrintable(said + err));
    QVERIFY2(err.contains(QStringLiteral("无法写入文件")), qPrintable(err));
    QVERIFY2(!said.contains(QStringLiteral("已输出")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("content=yesterday\n")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("files=out.pdf\n")), qPrintable(said));
}
