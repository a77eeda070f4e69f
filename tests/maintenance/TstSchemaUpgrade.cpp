/*
 * Tests bringing a database to the schema the program defines. TSchema::Parse builds a definition
 * from table text and an optional versions text of numbered steps. TSchemaUpgrade reads the
 * version stored in the database, runs each later version's steps and stores the new version; the
 * console tool does the same through Admin. Each test makes its own TTestDatabase, and Structure
 * lists tables, columns and indexes so a run can be compared with a new database or with the state
 * before a failure.
 */
#include "maintenance/TstSchemaUpgrade.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Schema.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/SchemaUpgrade.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace MaintenanceFixture;

namespace {
// A small definition and its versions, for the steps' own tests.
const char *TinySchemaV1 = "table t\n  Id integer key\n  Name text(10)\n";
// Compared with V1, Name is wider, not null with a default, and Qty and an indexed Code are added,
// so t must be rebuilt; the dbversion table is added too.
const char *TinySchemaV2 = "table t\n  Id integer key\n  Name text(20) notnull default ''\n"
                           "  Qty float default 0\n  Code text(10) index\n"
                           "table dbversion\n  Version integer key\n  UpgradeTime datetime\n";
} // namespace

void TstSchemaUpgrade::newDatabaseIsCurrent()
{
    TTestDatabase databases;
    databases.CreateFull();
    // A newly created database already stores the version of the standard definition, so no
    // upgrade is needed.
    QCOMPARE(DatabaseVersion(TheDatabase()), TSchema::Standard().Version());
    QVERIFY(!TSchemaUpgrade(TheDatabase()).Needed());
}

void TstSchemaUpgrade::firstReleaseUpgradesToCurrent()
{
    TTestDatabase databases;
    databases.CreateFull();
    // The structure of a new database is taken first, as the target the first release must reach.
    const QStringList current = Structure(TheDatabase());

    CreateFirstRelease(databases);
    QCOMPARE(DatabaseVersion(TheDatabase()), 1);
    TSchemaUpgrade upgrade(TheDatabase());
    QVERIFY(upgrade.Needed());
    QTemporaryDir dir;
    const QString backup = dir.filePath("before.bak");
    QList<int> progress;
    // Only that some report arrived is checked below.
    upgrade.OnProgress = [&](int done, int) { progress << done; };
    QString error;
    QVERIFY2(upgrade.Run(backup, &error), qPrintable(error));
    QCOMPARE(DatabaseVersion(TheDatabase()), TSchema::Standard().Version());
    QVERIFY(!progress.isEmpty());

    // The same tables, columns and indexes as a new database; the rows are kept.
    QCOMPARE(Structure(TheDatabase()), current);
    QCOMPARE(Count(TheDatabase(), "select count(*) from supplier where Name='东方五金'"), 1);
    QCOMPARE(Count(TheDatabase(), "select count(*) from ware where Id=7 and Code='A-1'"), 1);
    QCOMPARE(Count(TheDatabase(), "select TypeId from [backup]"), 2);
    QVERIFY(QFile::exists(backup));
    QVERIFY(!upgrade.Needed());
}

void TstSchemaUpgrade::rebuildKeepsRows()
{
    TTestDatabase databases;
    TDatabase &db = TheDatabase();
    QString error;
    // With no dbversion table the database counts as version 1, as failingStepChangesNothing also
    // shows.
    QVERIFY(db.TryConnect(databases.CreateEmpty(), &error));
    for (const QString &sql : TSchema::Parse(TinySchemaV1).CreateStatements(db.Dialect()))
        db.ExecCommand(sql);
    // Row 2 has a null Name, which the v3 sql step turns into '' before the rebuild makes Name not
    // null.
    db.ExecCommand("insert into t(Id, Name) values(1, '甲'), (2, null)");
    const TSchema v2 = TSchema::Parse(TinySchemaV2, {},
                                      "version 2\n  add table dbversion\n"
                                      "version 3  # a longer name, a quantity, an indexed code\n"
                                      "  sql: update t set Name='' where Name is null\n"
                                      "  rebuild t\n");
    TSchemaUpgrade upgrade(db, v2);
    QVERIFY2(upgrade.Run({}, &error), qPrintable(error));
    QCOMPARE(DatabaseVersion(db), 3);
    // Both rows get Qty 0 from the new default; only row 2 had a null Name, so exactly one row has
    // ''.
    QCOMPARE(Count(db, "select count(*) from t where Qty=0"), 2);
    QCOMPARE(Count(db, "select count(*) from t where Name=''"), 1);
    // The new column width and the index are there.
    db.ExecCommand("insert into t(Id, Name) values(3, '一二三四五六七八九十一二三四五')");
    QVERIFY(Structure(db).join(u'\n').contains("index ix_t_code"));
}

void TstSchemaUpgrade::failingStepChangesNothing_data()
{
    QTest::addColumn<QString>("versions");
    QTest::addColumn<QString>("message");
    QTest::newRow("statement fails")
        << "version 2\n  add table dbversion\n  add column t.Qty\n"
           "  sql: update no_such_table set x=1\n"
        << "versions.schema 第 4 行";
    // The definition has Qty but no step adds it, so the run fails rather than leave the database
    // unlike its definition.
    QTest::newRow("definition changed without its step")
        << "version 2\n  add table dbversion\n" << "列 t.Qty";
}

void TstSchemaUpgrade::failingStepChangesNothing()
{
    QFETCH(QString, versions);
    QFETCH(QString, message);
    TTestDatabase databases;
    TDatabase &db = TheDatabase();
    QString error;
    QVERIFY(db.TryConnect(databases.CreateEmpty(), &error));
    for (const QString &sql : TSchema::Parse(TinySchemaV1).CreateStatements(db.Dialect()))
        db.ExecCommand(sql);
    db.ExecCommand("insert into t(Id, Name) values(1, '甲')");
    const QStringList before = Structure(db);
    const TSchema v2 = TSchema::Parse(
        "table t\n  Id integer key\n  Name text(10)\n  Qty float\n"
        "table dbversion\n  Version integer key\n  UpgradeTime datetime\n",
        {}, versions);
    TSchemaUpgrade upgrade(db, v2);
    QVERIFY(!upgrade.Run({}, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    // After a failure the structure, the stored version and the transaction state are as before
    // the run.
    QCOMPARE(Structure(db), before);
    QCOMPARE(DatabaseVersion(db), 1);
    QVERIFY(!db.InTransaction());
}

void TstSchemaUpgrade::malformedVersions_data()
{
    QTest::addColumn<QString>("versions");
    QTest::addColumn<QString>("message");
    QTest::newRow("gap") << "version 3\n  add column t.Name" << "第 1 行: 版本号应为 2";
    QTest::newRow("unknown table") << "version 2\n  add table nope" << "第 2 行: 数据库定义中没有表 nope";
    QTest::newRow("unknown column") << "version 2\n  add column t.Nope" << "表 t 没有列 Nope";
    QTest::newRow("index not defined") << "version 2\n  add index t.Name" << "没有索引 t(Name)";
    QTest::newRow("unknown step") << "version 2\n  drop table t" << "不认识的步骤 drop table t";
    QTest::newRow("step before a version") << "add table t" << "步骤不属于任何版本";
}

void TstSchemaUpgrade::malformedVersions()
{
    QFETCH(QString, versions);
    QFETCH(QString, message);
    // Parse checks the versions text and throws EDatabaseError: versions follow on from 1 with no
    // gap, and each step names a known table, column or index of the definition.
    try {
        TSchema::Parse(TinySchemaV1, {}, versions);
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
    }
}

void TstSchemaUpgrade::consoleChecksAndUpgrades()
{
    TTestDatabase databases;
    const QString connection = CreateFirstRelease(databases);
    TheDatabase().SetConnected(false);
    // check exits with 1 for a database older than the program and prints the upgrade command.
    TRun run = Admin(connection, {"check"});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY2(run.Out.contains(OlderDatabaseText(1)), qPrintable(run.Out));
    QVERIFY(run.Out.contains("openbuy-admin upgrade"));

    QTemporaryDir dir;
    run = Admin(connection, {"upgrade", "--backup", dir.filePath("v1.bak")});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Err));
    QVERIFY2(run.Out.contains(QStringLiteral("升级到版本 %1").arg(TSchema::Standard().Version())),
             qPrintable(run.Out));
    QVERIFY(QFile::exists(dir.filePath("v1.bak")));
    run = Admin(connection, {"check"});
    QVERIFY2(run.ExitCode == 0, qPrintable(run.Out + run.Err));
    // Upgrading a current database succeeds with exit code 0 and says no upgrade is needed.
    run = Admin(connection, {"upgrade"});
    QCOMPARE(run.ExitCode, 0);
    QVERIFY(run.Out.contains("不需要升级"));
}

void TstSchemaUpgrade::newerDatabaseIsRefused()
{
    TTestDatabase databases;
    databases.CreateFull();
    // A version one above the program's is stored directly; Run refuses it, and the console check
    // exits with 1 and the same message.
    const int newer = TSchema::Standard().Version() + 1;
    TheDatabase().ExecSQL("insert into dbversion(Version) values(:V)", {DBParam("V", newer)});
    QString error;
    TSchemaUpgrade upgrade(TheDatabase());
    QVERIFY(!upgrade.Run({}, &error));
    QCOMPARE(error, NewerDatabaseText(newer));
    TheDatabase().SetConnected(false);
    const TRun run = Admin(databases.ConnectionString(), {"check"});
    QCOMPARE(run.ExitCode, 1);
    QVERIFY2(run.Out.contains(NewerDatabaseText(newer)), qPrintable(run.Out));
}
