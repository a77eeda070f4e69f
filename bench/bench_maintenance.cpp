// Maintenance benchmarks on the demonstration data at scale 10 (50,000 arrivals with 300,000
// lines, as "openbuy-admin demo --scale 10" makes it):
// - backup and restore of the whole database, against the engine's own tools run in the same
//   moment on the same database (sqlite3 ".backup" / ".restore"; pg_dump -Fc / pg_restore);
// - importing 10,000 goods from an .xlsx workbook and from a CSV file (read, mapped, saved
//   through the goods records in one transaction), against the same 10,000 inserts done raw
//   through Qt SQL: the columns the goods declaration writes, prepared once, one transaction.
//   bench_maintenance [connection] [--import]   (default: a new SQLite file in the temporary
//   directory; --import: the import alone, on an empty database)
// With a PostgreSQL connection a database openbuy_bench_maint is created on that server.
#include "BenchSupport.h"
#include "config/Operator.h"
#include "config/Settings.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Schema.h"
#include "grids/DataExport.h"
#include "maintenance/Backup.h"
#include "maintenance/Importer.h"
#include "maintenance/Workbook.h"
#include "masterdata/WareSet.h"
#include "demo/DemoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {
constexpr int ImportRows = 10000;

QString Line(const QString &what, double ours, double engine)
{
    return QStringLiteral("| %1 | %2 ms | %3 ms | %4 |")
        .arg(what)
        .arg(ours, 0, 'f', 0)
        .arg(engine, 0, 'f', 0)
        .arg(ours / engine, 0, 'f', 2);
}

void RunTool(const QString &program, const QStringList &args, const QString &password = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        qFatal("%s: %s", qPrintable(program), p.readAllStandardError().constData());
}

QStringList ServerArgs(TDatabase &db)
{
    return {QStringLiteral("--no-password"),
            QStringLiteral("--host=") + db.ConnectionProperty(QStringLiteral("Data Source")),
            QStringLiteral("--port=") + db.ConnectionProperty(QStringLiteral("Port")),
            QStringLiteral("--username=") + db.ConnectionProperty(QStringLiteral("User ID"))};
}

// The values of one workbook row, as the raw side binds them.
QVariantList WorkbookValues(int i)
{
    return {QStringLiteral("IMP-%1").arg(i, 5, 10, QLatin1Char('0')),
            QStringLiteral("导入货品%1").arg(i),
            QStringLiteral("DRHP%1").arg(i),
            QStringLiteral("%1×%2mm").arg(i % 50).arg(i % 17),
            QStringLiteral("品牌%1").arg(i % 30),
            i % 3 ? QStringLiteral("个") : QStringLiteral("箱"),
            i % 100 + 0.5,
            i % 5 ? QVariant() : QVariant(QStringLiteral("季度框架协议"))};
}

// The workbook of the import (.xlsx, or .csv in GB18030): every goods target filled, as a
// user's list would be.
QString WriteGoodsWorkbook(const QString &path)
{
    TDataSet data;
    const QStringList captions = {"货号", "品名", "助查码", "规格", "品牌", "基本单位", "数值1",
                                  "备注"};
    for (const QString &c : captions)
        data.AddField<TWideStringField>(c);
    data.Open();
    for (int i = 0; i < ImportRows; ++i) {
        data.Append();
        const QVariantList values = WorkbookValues(i);
        for (int c = 0; c < values.size(); ++c)
            data.Field(c)->SetValue(c == 6 ? QVariant(values[c].toString()) : values[c]);
        data.Post();
    }
    RExportColumns columns;
    for (int c = 0; c < captions.size(); ++c)
        columns << RExportColumn{c, captions[c]};
    if (path.endsWith(QLatin1String(".csv")))
        WriteDelimitedFile(data, columns, path, u',', TExportEncoding::Gb18030);
    else
        WriteXlsxFile(data, columns, path);
    return path;
}

// The stages of one import: reading the workbook, mapping its rows, saving them.
struct TImportTimes
{
    double ReadMs = 0;
    double MapMs = 0;
    double SaveMs = 0;
    double Total() const { return ReadMs + MapMs + SaveMs; }
};

TImportTimes ImportOnce(const QString &workbook)
{
    TImportTimes times;
    QElapsedTimer t;
    t.start();
    QString error;
    std::unique_ptr<TWorkbook> book = TWorkbook::Open(workbook, &error);
    TSheet sheet;
    if (!book || !book->ReadSheet(0, sheet, &error))
        qFatal("%s", qPrintable(error));
    times.ReadMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    std::unique_ptr<TImporter> importer = TImporter::Create(QStringLiteral("goods"));
    QList<TField *> targets;
    importer->ListTargets(targets);
    if (!importer->Prepare(sheet, TImporter::DefaultMapping(targets, sheet.Titles), &error))
        qFatal("%s", qPrintable(error));
    times.MapMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    if (!importer->SaveRows(&error))
        qFatal("%s", qPrintable(error));
    times.SaveMs = double(t.nsecsElapsed()) / 1e6;
    return times;
}

// The same rows as plain inserts with their keys: one statement prepared once, one
// transaction, and the columns the goods declaration writes (those the workbook leaves out
// take the values the declaration writes for them), so that only the import's own work
// makes the difference.
double RawInserts(TDatabase &db, int firstId)
{
    const TDBParameters columns = TWareSet::Decl().Params(RWare(), true);
    const QStringList filled = {"Code", "Name", "LookId", "PartNo", "Brand", "Unit", "F01",
                                "Note"};
    QStringList names;
    QVariantList values;
    QList<int> places(filled.size() + 1, -1);
    for (const TDBParameter &p : columns) {
        if (p.Name.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
            places[filled.size()] = int(names.size());
        else if (const qsizetype f = filled.indexOf(p.Name); f >= 0)
            places[f] = int(names.size());
        names << p.Name;
        values << p.Value;
    }
    if (places.contains(-1))
        qFatal("the goods declaration lacks a column of the workbook");
    QList<QVariantList> rows;
    for (int i = 0; i < ImportRows; ++i)
        rows << WorkbookValues(i);
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db.Connection());
    db.Connection().transaction();
    q.prepare(QStringLiteral("insert into ware(%1) values(%2)")
                  .arg(names.join(u','),
                       QStringList(names.size(), QStringLiteral("?")).join(u',')));
    for (int i = 0; i < ImportRows; ++i) {
        const QVariantList &row = rows[i];
        for (int f = 0; f < row.size(); ++f)
            values[places[f]] = row[f];
        values[places.last()] = firstId + i;
        for (int c = 0; c < values.size(); ++c)
            q.bindValue(c, values[c]);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    db.Connection().commit();
    return double(t.nsecsElapsed()) / 1e6;
}

void RemoveImported(TDatabase &db)
{
    db.ExecCommand(QStringLiteral("delete from ware where Code like 'IMP-%'"));
}

// Backup and restore against the engine's tools, alternating, best of 3 each way.
void BenchBackup(TDatabase &db, const QTemporaryDir &dir, QTextStream &out)
{
    QString error;
    const QString ours = dir.filePath(QStringLiteral("ours.bak"));
    const QString theirs = dir.filePath(QStringLiteral("engine.bak"));
    const QString password = db.ConnectionProperty(QStringLiteral("Password"));
    const QString database = db.ConnectionProperty(QStringLiteral("Initial Catalog"));
    double backupMs = 1e18, toolBackupMs = 1e18, restoreMs = 1e18, toolRestoreMs = 1e18;
    for (int run = 0; run < 3; ++run) {
        backupMs = std::min(backupMs, BestMs(1, [&] {
            if (!TBackup::BackupTo(db, ours, &error))
                qFatal("%s", qPrintable(error));
        }));
        toolBackupMs = std::min(toolBackupMs, BestMs(1, [&] {
            if (db.IsSqlServer())
                RunTool(QStringLiteral("pg_dump"),
                        ServerArgs(db) << QStringLiteral("--format=custom")
                                       << QStringLiteral("--file=") + theirs << database,
                        password);
            else
                RunTool(QStringLiteral("sqlite3"),
                        {db.DataSource(), QStringLiteral(".backup '%1'").arg(theirs)});
        }));
        restoreMs = std::min(restoreMs, BestMs(1, [&] {
            if (!TBackup::RestoreFrom(db, ours, &error))
                qFatal("%s", qPrintable(error));
        }));
        toolRestoreMs = std::min(toolRestoreMs, BestMs(1, [&] {
            if (db.IsSqlServer()) {
                db.SetConnected(false);
                RunTool(QStringLiteral("pg_restore"),
                        ServerArgs(db) << QStringLiteral("--dbname=") + database
                                       << QStringLiteral("--clean")
                                       << QStringLiteral("--if-exists")
                                       << QStringLiteral("--no-owner")
                                       << QStringLiteral("--single-transaction") << theirs,
                        password);
                db.SetConnected(true);
            } else {
                RunTool(QStringLiteral("sqlite3"),
                        {db.DataSource(), QStringLiteral(".restore '%1'").arg(theirs)});
            }
        }));
    }
    out << Line(QStringLiteral("backup"), backupMs, toolBackupMs) << Qt::endl
        << Line(QStringLiteral("restore"), restoreMs, toolRestoreMs) << Qt::endl
        << Line(QStringLiteral("backup + restore"), backupMs + restoreMs,
                toolBackupMs + toolRestoreMs)
        << Qt::endl;
    out << QStringLiteral("backup file: %1 MB").arg(QFile(ours).size() / 1048576.0, 0, 'f', 1)
        << Qt::endl;
}

// One import of 10,000 goods from the workbook against the raw inserts, best of 3.
void BenchImport(TDatabase &db, const QString &workbook, QTextStream &out)
{
    TImportTimes import;
    double importMs = 1e18, rawMs = 1e18;
    for (int run = 0; run < 3; ++run) {
        const TImportTimes times = ImportOnce(workbook);
        if (times.Total() < importMs) {
            importMs = times.Total();
            import = times;
        }
        RemoveImported(db);
        rawMs = std::min(rawMs, RawInserts(db, 900001));
        RemoveImported(db);
    }
    out << Line(QStringLiteral("import 10,000 goods from %1").arg(QFileInfo(workbook).suffix()),
                importMs, rawMs)
        << Qt::endl;
    out << QStringLiteral("import stages: read %1 ms, map %2 ms, save %3 ms")
               .arg(import.ReadMs, 0, 'f', 0)
               .arg(import.MapMs, 0, 'f', 0)
               .arg(import.SaveMs, 0, 'f', 0)
        << Qt::endl;
}
} // namespace

// bench_maintenance [connection] [--import]: --import measures the import alone, on an empty
// database (for profiling).
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetMessageLayer(std::make_unique<TConsoleMessages>());
    QTextStream out(stdout);
    // --import anywhere; the connection, when given, stays the first argument.
    std::vector<char *> args(argv, argv + argc);
    const auto import = std::remove_if(args.begin() + 1, args.end(), [](const char *a) {
        return qstrcmp(a, "--import") == 0;
    });
    const bool importOnly = import != args.end();
    args.erase(import, args.end());
    QString file;
    CreateBenchDatabase(int(args.size()), args.data(), QStringLiteral("maint"), &file);
    TDatabase &db = TheDatabase();
    TheOperator().LoginId = QStringLiteral("sa");
    LoadCommonSettings();
    out << "dialect: " << (db.IsSqlServer() ? "PostgreSQL" : "SQLite") << Qt::endl;
    QTemporaryDir dir;
    if (!importOnly) {
        QElapsedTimer fill;
        fill.start();
        TDemoData(db, QDate(2026, 11, 30)).Fill(10);
        out << QStringLiteral("fill scale 10: %1 s").arg(fill.elapsed() / 1000.0, 0, 'f', 1)
            << Qt::endl;
        out << "| operation | OpenBuy | engine's tool | ratio |" << Qt::endl
            << "|---|---|---|---|" << Qt::endl;
        BenchBackup(db, dir, out);
    }
    for (const char *name : {"goods.xlsx", "goods.csv"})
        BenchImport(db, WriteGoodsWorkbook(dir.filePath(QLatin1String(name))), out);
    db.SetConnected(false);
    if (!file.isEmpty())
        QFile::remove(file);
    return 0;
}
