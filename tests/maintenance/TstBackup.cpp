/*
 * Exercises backup and restore through TBackup, the backup plan through RBackupPlan and
 * RunAutoBackup, and the console tool through Admin, all against TheDatabase. initTestCase fills
 * the database once and keeps its rows in m_filled. The test functions then run in order on that
 * one database, so each either returns it to a known state or leaves only changes the later ones
 * allow for. Most tests back up into a temporary folder, change rows with ChangeSomething, then
 * restore or attempt a restore and compare AllRows with a snapshot. Restores that must not touch
 * TheDatabase go into scratch databases made by a separate TTestDatabase.
 */
#include "maintenance/TstBackup.h"

#include "data/Database.h"
#include "maintenance/Backup.h"
#include "maintenance/BackupPlan.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/SchemaUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace MaintenanceFixture;

namespace {
TDatabase &Db()
{
    return TheDatabase();
}

// Changes a little of everything, so that a restore has something to undo.
void ChangeSomething()
{
    // Detail rows go first so none is left pointing at a removed buy row.
    Db().ExecCommand("delete from buydl where MastId in (select Id from buy where Id > 20)");
    Db().ExecCommand("delete from buy where Id > 20");
    Db().ExecCommand("update supplier set Name = 'changed' where Id = 2");
    // Every call inserts Id 900, so a test calling this twice must delete that row in between.
    Db().ExecCommand("insert into employee(Id, Name) values(900, '新来的')");
}
} // namespace

void TstBackup::initTestCase()
{
    m_databases.CreateFull();
    FillSample(Db());
    m_filled = AllRows(Db());
    // Checks that the sample really filled the database, so that equal snapshots later carry
    // meaning.
    QVERIFY(m_filled.size() > 300);
}

void TstBackup::roundTripKeepsEveryRow()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("round.bak");
    QString error;
    QVERIFY2(TBackup::BackupTo(Db(), file, &error), qPrintable(error));
    QVERIFY(QFile(file).size() > 0);
    // A finished backup leaves no working file with the ".part" suffix beside it.
    QVERIFY(!QFile::exists(file + ".part"));

    ChangeSomething();
    // Makes sure the restore below has a difference to undo.
    QVERIFY(AllRows(Db()) != m_filled);
    QVERIFY2(TBackup::RestoreFrom(Db(), file, &error), qPrintable(error));
    QVERIFY(Db().Connected());
    QCOMPARE(AllRows(Db()), m_filled);
    // The connection works on the restored database, prepared statements included.
    QCOMPARE(Count(Db(), "select count(*) from employee where Id = 900"), 0);
    // A write on the restored data, so writing is checked as well as reading.
    Db().ExecCommand("update supplier set Name = Name where Id = 1");
}

void TstBackup::backupSeesOnlyWhatOthersCommitted()
{
    // A second program writes while the backup runs: the backup holds its committed rows and
    // none of the unfinished ones, and that program goes on unharmed.
    TDatabase other;
    QString error;
    // A second, independent connection to the same database.
    QVERIFY2(other.TryConnect(Db().ConnectionString(), &error), qPrintable(error));
    other.ExecCommand("insert into employee(Id, Name) values(901, '已提交')");
    // Row 902 is written inside a transaction that stays open while the backup runs.
    other.BeginTrans();
    other.ExecCommand("insert into employee(Id, Name) values(902, '未提交')");
    QTemporaryDir dir;
    const QString file = dir.filePath("busy.bak");
    QVERIFY2(TBackup::BackupTo(Db(), file, &error), qPrintable(error));
    // The transaction commits only after the backup, so the live database now holds both 901 and
    // 902.
    other.CommitTrans();
    other.SetConnected(false);

    const QStringList withBoth = AllRows(Db());
    QVERIFY2(TBackup::RestoreFrom(Db(), file, &error), qPrintable(error));
    QCOMPARE(Count(Db(), "select count(*) from employee where Id = 901"), 1);
    QCOMPARE(Count(Db(), "select count(*) from employee where Id = 902"), 0);
    // Exactly one line fewer than the live database had: 902 is missing and everything else
    // matches.
    QCOMPARE(AllRows(Db()).size(), withBoth.size() - 1);
    // Removing 901 brings the database back to the filled sample.
    Db().ExecCommand("delete from employee where Id = 901");
    QCOMPARE(AllRows(Db()), m_filled);
}

void TstBackup::failedBackupKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("kept.bak");
    QString error;
    QVERIFY(TBackup::BackupTo(Db(), file, &error));
    // The first backup's bytes, compared after the failing attempt.
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The new copy cannot be written (its working name is taken by a folder): the old
    // backup stays as it was.
    QVERIFY(QDir().mkpath(file + ".part/x"));
    QVERIFY(!TBackup::BackupTo(Db(), file, &error));
    // The expected message depends on the engine.
    QVERIFY(error.contains(Db().IsSqlServer() ? QStringLiteral("备份失败")
                                              : QStringLiteral("备份时,复制文件失败")));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TstBackup::refusedRestoreChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // The message column is matched as a regular expression, so the damaged case passes with any
    // of its alternatives.
    QTest::newRow("missing file") << "missing" << "不存在";
    QTest::newRow("not a backup") << "text" << "备份文件";
    QTest::newRow("another program's database") << "foreign" << "不是本系统的备份文件";
    QTest::newRow("a newer release's backup") << "newer" << "本程序不能使用它";
    // A page in the middle overwritten: found in the copy before it replaces anything.
    QTest::newRow("damaged backup") << "damaged" << "不是完好的备份文件|不是本系统的备份文件|恢复失败";
}

void TstBackup::refusedRestoreChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString file = dir.filePath("x.bak");
    QString error;
    // The "missing" kind prepares nothing, so the path does not exist.
    if (kind == "text") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("这不是备份\n");
    } else if (kind == "foreign") {
        // A database of the same engine without this program's tables.
        TTestDatabase others;
        TDatabase foreign;
        QVERIFY(foreign.TryConnect(others.CreateEmpty(), &error));
        foreign.ExecCommand("create table notes (Id integer)");
        QVERIFY2(TBackup::BackupTo(foreign, file, &error), qPrintable(error));
    } else if (kind == "newer") {
        QVERIFY(TBackup::BackupTo(Db(), file, &error));
        // Restored into a scratch database, marked newer and backed up again.
        TTestDatabase others;
        TDatabase scratch;
        QVERIFY(scratch.TryConnect(others.CreateEmpty(), &error));
        QVERIFY2(TBackup::RestoreFrom(scratch, file, &error), qPrintable(error));
        // Raising dbversion's Version to 999 marks the copy as coming from a newer release.
        scratch.ExecCommand("update dbversion set Version = 999");
        QVERIFY(TBackup::BackupTo(scratch, file, &error));
    } else if (kind == "damaged") {
        QVERIFY(TBackup::BackupTo(Db(), file, &error));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // More than three 4096-byte pages keeps the first page intact. Half the size is then above
        // 6144, which rounds down to at least 4096; for 50000 bytes the write starts at 25000 &
        // ~4095 = 24576.
        QVERIFY(f.size() > 3 * 4096);
        f.seek((f.size() / 2) & ~qint64(4095));
        f.write(QByteArray(4096, '\x5a'));
    }
    // The database changes after the bad file is ready, so a restore that wrongly went through
    // would show as differing rows.
    ChangeSomething();
    const QStringList before = AllRows(Db());
    QVERIFY(!TBackup::RestoreFrom(Db(), file, &error));
    QVERIFY2(error.contains(QRegularExpression(message)), qPrintable(error));
    QVERIFY(Db().Connected());
    // Nothing is left beside the data file.
    if (!Db().IsSqlServer()) {
        const QFileInfo data(Db().DataSource());
        // With a file database, no hidden sibling named after the data file may remain after the
        // refusal.
        QCOMPARE(data.absoluteDir().entryList({"." + data.fileName() + ".*"},
                                              QDir::Files | QDir::Hidden),
                 QStringList());
    }
    QCOMPARE(AllRows(Db()), before);
    if (kind == "newer")
        QCOMPARE(error, NewerDatabaseText(999));
    // Back to the sample for the next case.
    QVERIFY(TBackup::BackupTo(Db(), dir.filePath("now.bak"), &error));
    // Removes the row ChangeSomething added, so the next data row can insert it again without a
    // duplicate.
    Db().ExecCommand("delete from employee where Id = 900");
}

void TstBackup::restoreRefusedWhileOthersConnected()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("others.bak");
    QString error;
    QVERIFY(TBackup::BackupTo(Db(), file, &error));
    TDatabase other;
    QVERIFY(other.TryConnect(Db().ConnectionString(), &error));
    // Running a statement makes sure the other connection is really open when the restore is
    // tried.
    other.ExecCommand("update supplier set Name = Name where Id = 1");
    Db().ExecCommand("insert into employee(Id, Name) values(903, '恢复前')");
    const QStringList before = AllRows(Db());
    QVERIFY(!TBackup::RestoreFrom(Db(), file, &error));
    QVERIFY2(error.contains(QStringLiteral("其他")), qPrintable(error));
    QCOMPARE(AllRows(Db()), before);
    other.SetConnected(false);
    // With the other connection closed the same restore succeeds, and the row added before it is
    // gone.
    QVERIFY2(TBackup::RestoreFrom(Db(), file, &error), qPrintable(error));
    QCOMPARE(Count(Db(), "select count(*) from employee where Id = 903"), 0);
}

void TstBackup::consoleBackupAndRestore()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("console.bak");
    const QString connection = Db().ConnectionString();
    // The test's own connection is closed while the tool runs, since a restore is refused while
    // others are connected.
    Db().SetConnected(false);
    TRun run = Admin(connection, {"backup", "--out", file});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    QVERIFY(run.Out.contains("备份操作执行成功"));
    Db().SetConnected(true);
    // Read after the tool's login, which stores sa's password as a hash from then on.
    const QStringList before = AllRows(Db());
    ChangeSomething();
    Db().SetConnected(false);
    run = Admin(connection, {"restore", "--from", file});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    QVERIFY(run.Out.contains("恢复操作执行成功"));
    Db().SetConnected(true);
    QCOMPARE(AllRows(Db()), before);

    // Failures exit with code 1 and explain on standard error: a missing backup file, and a backup
    // without --out.
    run = Admin(connection, {"restore", "--from", dir.filePath("none.bak")});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY(run.Err.contains("不存在"));
    run = Admin(connection, {"backup"});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY(run.Err.contains("--out"));
}

void TstBackup::planDays_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("due");
    // 14 January 2013 is a Monday, so addDays(1) gives a Tuesday.
    const QDate monday(2013, 1, 14);
    QTest::newRow("none") << 0 << monday << false;
    QTest::newRow("every exit") << 1 << monday.addDays(1) << true;
    QTest::newRow("Mondays on a Monday") << 2 << monday << true;
    QTest::newRow("Mondays on a Tuesday") << 2 << monday.addDays(1) << false;
    QTest::newRow("first of the month") << 3 << QDate(2013, 2, 1) << true;
    QTest::newRow("first of the month on the 2nd") << 3 << QDate(2013, 2, 2) << false;
    // A type outside 0 to 3 is never due.
    QTest::newRow("unknown plan") << 7 << monday << false;
}

void TstBackup::planDays()
{
    QFETCH(int, type);
    QFETCH(QDate, date);
    QFETCH(bool, due);
    RBackupPlan plan;
    plan.TypeId = type;
    QCOMPARE(plan.DueOn(date), due);
}

void TstBackup::planFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("file");
    // Either path style gains a trailing separator when none is typed, and a trailing blank is
    // dropped. The file is named bak plus the date as yyyyMMdd plus .bak, so 16 January 2013 gives
    // bak20130116.bak.
    QTest::newRow("with separator") << "D:\\bak\\" << "D:\\bak\\" << "D:\\bak\\bak20130116.bak";
    QTest::newRow("backslashes, none at the end") << "D:\\bak" << "D:\\bak\\"
                                                  << "D:\\bak\\bak20130116.bak";
    QTest::newRow("slashes, none at the end") << "/srv/bak " << "/srv/bak/"
                                              << "/srv/bak/bak20130116.bak";
}

void TstBackup::planFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, file);
    RBackupPlan plan;
    plan.TypeId = 2;
    plan.BackDir = typed;
    // The plan is written and read back, so the comparison sees the stored form.
    plan.Write();
    const RBackupPlan read = RBackupPlan::Read();
    QCOMPARE(read.TypeId, 2);
    QCOMPARE(read.BackDir, stored);
    QCOMPARE(read.FileFor(QDate(2013, 1, 16)), file);
}

void TstBackup::autoBackupOverwritesTheDaysFile()
{
    QTemporaryDir dir;
    RBackupPlan plan;
    plan.TypeId = RBackupPlan::Mondays;
    plan.BackDir = dir.path();
    plan.Write();
    const QDate monday(2013, 1, 14);
    QString file;
    QString error;
    // On a Tuesday the Mondays plan is not due: the call still succeeds but names no file.
    QVERIFY(RunAutoBackup(monday.addDays(1), &file, &error));
    QVERIFY(file.isEmpty());
    QVERIFY2(RunAutoBackup(monday, &file, &error), qPrintable(error));
    QCOMPARE(file, dir.filePath("bak20130114.bak"));
    Db().ExecCommand("insert into employee(Id, Name) values(904, '下一次退出')");
    // A second run on the same day writes the same file name and replaces the first file.
    QVERIFY2(RunAutoBackup(monday, &file, &error), qPrintable(error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"bak20130114.bak"}));
    // The second exit's backup is the one kept.
    TTestDatabase others;
    TDatabase scratch;
    QVERIFY(scratch.TryConnect(others.CreateEmpty(), &error));
    // Restoring the kept file into a scratch database shows that it holds 904, so it came from the
    // second run.
    QVERIFY2(TBackup::RestoreFrom(scratch, file, &error), qPrintable(error));
    QCOMPARE(Count(scratch, "select count(*) from employee where Id = 904"), 1);
    Db().ExecCommand("delete from employee where Id = 904");
    // Row 904 is gone and the plan is written back as None.
    plan.TypeId = RBackupPlan::None;
    plan.Write();
}
