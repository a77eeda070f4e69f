/*
 * Drives the maintenance windows by clicks, the way an operator would, against a full test
 * database that is rebuilt for every test. Scripted message boxes give the answers and record
 * every text shown. initTestCase registers the windows and replaces the restart and open-document
 * hooks, so a restart only increments m_restarts and nothing real is opened. init then builds the
 * database, loads settings, logs in as sa and installs a fresh message scope. cleanup drops the
 * scope before the database. Each test checks what a window did in two ways: by counting rows with
 * Count, and by reading the recorded messages through Texts and Last.
 */
#include "maintenance/ui/TstMaintenanceWindows.h"

#include "config/Operator.h"
#include "config/Settings.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Rights.h"
#include "data/Schema.h"
#include "grids/ui/ksDBGrid.h"
#include "maintenance/Backup.h"
#include "maintenance/BackupPlan.h"
#include "maintenance/Importer.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/SchemaUpgrade.h"
#include "maintenance/Statistician.h"
#include "maintenance/UpgradeScripts.h"
#include "maintenance/ui/BackupFrm.h"
#include "maintenance/ui/ClearDataFrm.h"
#include "maintenance/ui/DataImportFrm.h"
#include "maintenance/ui/MaintenanceHooks.h"
#include "maintenance/ui/MaintenanceSteps.h"
#include "maintenance/ui/MaintenanceWindows.h"
#include "maintenance/ui/UpgradeFrm.h"
#include "masterdata/ui/InfoListFrm.h"
#include "masterdata/ui/ViewList.h"
#include "masterdata/ui/WareListFrm.h"
#include "shell/base/ActionGuard.h"
#include "shell/base/Mall.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace MaintenanceFixture;

namespace {
// Shorthand for the global database that the windows under test work on; tests also pass it to the
// fixture's Count.
TDatabase &Db()
{
    return TheDatabase();
}

// Makes sa the current operator after each fresh database; upgradeOnlyForSa switches to another
// login to see the refusal.
void LoginSa()
{
    TheOperator().Load(QStringLiteral("sa"));
}

// Saves a window's picture for a look when OPENBUY_SHOTS names a folder.
void Shot(QWidget *window, const QString &name)
{
    // An unset or empty variable means no shots, so ordinary runs write no picture files.
    const QString dir = qEnvironmentVariable("OPENBUY_SHOTS");
    if (dir.isEmpty())
        return;
    // Lets pending paint and layout events run first, so the grab shows the window as laid out
    // rather than before its first paint.
    QApplication::processEvents();
    window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Joins every recorded message, trimmed, with '|', so a test can check with contains whether a
// text was shown at any point in the run, not only last.
QString Texts(const TScriptedMessages &messages)
{
    QStringList texts;
    for (const TScriptedMessages::Message &m : messages.Messages)
        texts << m.text.trimmed();
    return texts.join(u'|');
}

// The last message without the padding the message boxes give it.
QString Last(const TScriptedMessages &messages)
{
    return messages.LastText().trimmed();
}
} // namespace

// Runs once, so the hooks stay for all tests. Restart only counts: a restart shows up as
// m_restarts going from 0 to 1 while the process keeps running. OpenDocument reports success
// without opening anything.
void TstMaintenanceWindows::initTestCase()
{
    RegisterMaintenanceWindows(TheMall());
    TMaintenanceHooks::Restart = [this] { ++m_restarts; };
    TMaintenanceHooks::OpenDocument = [](const QString &) { return true; };
}

// Runs before each test, so every test starts on a new full database with sa logged in, no
// recorded messages and a restart count of 0.
void TstMaintenanceWindows::init()
{
    m_databases = std::make_unique<TTestDatabase>();
    m_databases->CreateFull();
    LoadCommonSettings();
    LoginSa();
    // A new scope per test, so Last and Texts see only the messages of the current test.
    m_messages = std::make_unique<TScriptedMessageScope>();
    m_restarts = 0;
}

void TstMaintenanceWindows::cleanup()
{
    // Releases in the reverse order of init: the message scope first, then the database.
    m_messages.reset();
    m_databases.reset();
}

// A first run with nothing stored checks plan button 0; choosing button 2 is read back as Mondays,
// so this ties the button order to the plan types.
void TstMaintenanceWindows::backupSettingsAreStored()
{
    TBackupFrm frm;
    QVERIFY(frm.PlanButtons[0]->isChecked());
    frm.PlanButtons[2]->setChecked(true);
    frm.edtBackDir->setText("/srv/openbuy/bak");
    QTest::mouseClick(frm.OkButton(), Qt::LeftButton);
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    const RBackupPlan plan = RBackupPlan::Read();
    QCOMPARE(plan.TypeId, int(RBackupPlan::Mondays));
    // The folder is stored with a trailing slash added: '/srv/openbuy/bak' comes back as
    // '/srv/openbuy/bak/'.
    QCOMPARE(plan.BackDir, QStringLiteral("/srv/openbuy/bak/"));
    // Shown again as stored; cancelling stores nothing.
    TBackupFrm again;
    QVERIFY(again.PlanButtons[2]->isChecked());
    QCOMPARE(again.edtBackDir->text(), QStringLiteral("/srv/openbuy/bak/"));
    again.PlanButtons[1]->setChecked(true);
    QTest::mouseClick(again.CancelButton(), Qt::LeftButton);
    QCOMPARE(RBackupPlan::Read().TypeId, int(RBackupPlan::Mondays));
}

// Both file dialogs are replaced by hooks that return the same temporary file, so the backup
// writes it and the restore reads it back; askedFolder captures the path the window suggests.
void TstMaintenanceWindows::backupAndRestoreFromTheWindow()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("window.bak");
    QString askedFolder;
    TMaintenanceHooks::AskSaveFile = [&](QWidget *, const QString &, const QString &folder,
                                         const QString &, const QString &) {
        askedFolder = folder;
        return file;
    };
    TMaintenanceHooks::AskOpenFile = [&](QWidget *, const QString &, const QString &,
                                         const QString &) { return file; };
    TBackupFrm frm;
    frm.edtBackDir->setText(dir.path());
    QTest::mouseClick(frm.btnBackup, Qt::LeftButton);
    QCOMPARE(Last(**m_messages), QStringLiteral("备份操作执行成功!"));
    // Today's automatic-backup name is offered in the folder.
    QCOMPARE(askedFolder, QDir(dir.path()).filePath(
                              QDate::currentDate().toString("'bak'yyyyMMdd'.bak'")));
    QVERIFY(QFile::exists(file));

    // A row added after the backup, so a restore that takes effect is seen as the employee count
    // dropping from 1 to 0.
    Db().ExecCommand("insert into employee(Id, Name) values(1, '备份之后')");
    // Declined: nothing happens.
    (*m_messages)->Answers = {false};
    QTest::mouseClick(frm.btnRestore, Qt::LeftButton);
    QCOMPARE(Count(Db(), "select count(*) from employee"), 1);
    QCOMPARE(m_restarts, 0);
    // Confirmed: the backup's rows, and the program starts again.
    (*m_messages)->Answers = {true};
    QTest::mouseClick(frm.btnRestore, Qt::LeftButton);
    // The confirmation question is looked for anywhere in the record, because the success message
    // comes after it and Last sees only that.
    QVERIFY2(Texts(**m_messages).contains("您确定要进行数据恢复操作吗?"), qPrintable(Texts(**m_messages)));
    QVERIFY(Last(**m_messages).startsWith(QStringLiteral("恢复操作执行成功!")));
    QCOMPARE(Count(Db(), "select count(*) from employee"), 0);
    QCOMPARE(m_restarts, 1);
    // A restore that is refused says why and does not restart.
    QFile::remove(file);
    TBackupFrm second;
    (*m_messages)->Answers = {true};
    QTest::mouseClick(second.btnRestore, Qt::LeftButton);
    // With the file removed, the refusal message says it does not exist, and m_restarts stays at 1
    // from the earlier restore.
    QVERIFY(Last(**m_messages).contains(QStringLiteral("不存在")));
    QCOMPARE(m_restarts, 1);
}

// Two paths that must stop before deleting: no range chosen, and the business range chosen with
// the confirmation declined; message is the text each path must show.
void TstMaintenanceWindows::clearingAsksFirst_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("message");
    QTest::newRow("no choice") << "" << true << "必须选择要清除的数据范围!";
    QTest::newRow("declined") << "business" << false << "您确定要删除 所选中的数据 吗?";
}

// In both rows the window stays open, the buy count is unchanged and no restart is asked for.
void TstMaintenanceWindows::clearingAsksFirst()
{
    QFETCH(QString, choice);
    QFETCH(bool, confirm);
    QFETCH(QString, message);
    FillSample(Db());
    const int arrivals = Count(Db(), "select count(*) from buy");
    // The clearing actions are passed in as functions: here the real ones, while grabs passes
    // stubs that return true.
    TClearDataFrm frm(nullptr, &TStatistician::ClearPurchaseBills, &TStatistician::ClearAllData);
    frm.show();
    // Neither range starts checked, which is what lets the no-choice row reach its message.
    QVERIFY(!frm.rbBusiness->isChecked() && !frm.rbAll->isChecked());
    if (choice == "business")
        frm.rbBusiness->setChecked(true);
    (*m_messages)->Answers = {confirm};
    QTest::mouseClick(frm.OkButton(), Qt::LeftButton);
    QVERIFY2(Texts(**m_messages).contains(message), qPrintable(Texts(**m_messages)));
    QVERIFY(frm.isVisible());
    QCOMPARE(Count(Db(), "select count(*) from buy"), arrivals);
    QCOMPARE(m_restarts, 0);
}

// Only the business range is cleared: buy rows go to 0 while ware rows keep their sample count,
// and the program restarts once.
void TstMaintenanceWindows::clearingBusinessData()
{
    FillSample(Db());
    const int goods = Count(Db(), "select count(*) from ware");
    TClearDataFrm frm(nullptr, &TStatistician::ClearPurchaseBills, &TStatistician::ClearAllData);
    frm.show();
    frm.rbBusiness->setChecked(true);
    QTest::mouseClick(frm.OkButton(), Qt::LeftButton);
    QCOMPARE(Last(**m_messages), QStringLiteral("数据初始完成,软件将重新启动!"));
    QCOMPARE(Count(Db(), "select count(*) from buy"), 0);
    QCOMPARE(Count(Db(), "select count(*) from ware"), goods);
    QCOMPARE(m_restarts, 1);
}

// Checks two things. First, the goods list's 导入 action opens the wizard. Then a wizard walks its
// file, sheet, mapping and confirm pages on the goods.xlsx fixture, ending with the save.
void TstMaintenanceWindows::importWizardFromTheGoodsList()
{
    // 导入 of the goods list is on now that the wizard is installed; it opens the wizard.
    TWareListFrm list(nullptr);
    QAction *import = nullptr;
    // Finds the action by its caption among the toolbar's actions; if several matched, the last
    // would be kept.
    for (QAction *a : list.ToolBar()->actions())
        if (a->text() == QStringLiteral("导入"))
            import = a;
    QVERIFY(import && import->isEnabled());
    // trigger does not return while the wizard it opens is waiting, so a zero-delay timer queued
    // beforehand rejects the visible wizard from inside that wait, and trigger then returns.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *wizard = qobject_cast<TDataImportFrm *>(w); wizard && wizard->isVisible())
                wizard->reject();
    });
    import->trigger();

    // A second wizard, built directly on an importer the test holds, so its prepared Rows can be
    // inspected.
    std::unique_ptr<TImporter> importer = TImporter::Create("goods");
    TDataImportFrm frm(nullptr, *importer);
    frm.show();
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::FilePage));
    QVERIFY(frm.edtTemplate->text().endsWith("ware.xlsx"));
    // Clicking the template button makes the file at the shown path exist; the OpenDocument hook
    // keeps anything from actually opening it.
    QTest::mouseClick(frm.btnOpenTemplate, Qt::LeftButton);
    QVERIFY(QFile::exists(frm.edtTemplate->text()));
    Shot(&frm, "import-file");

    frm.edtSource->setText(Fixture("goods.xlsx"));
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::SheetPage));
    // goods.xlsx has two sheets, and the first one shows 4 data rows.
    QCOMPARE(frm.cbSheet->count(), 2);
    QCOMPARE(frm.grdSheet->model()->rowCount(), 4);
    Shot(&frm, "import-sheet");

    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::MappingPage));
    // Mapping takes a target field index and returns the caption of the chosen source column;
    // index 1 was matched automatically by its caption.
    QCOMPARE(frm.Mapping(1), QStringLiteral("货号"));      // Code, chosen by its caption
    QCOMPARE(frm.Mapping(0), QStringLiteral("助查码"));
    frm.SetMapping(17, QStringLiteral("说明"));             // Note from 说明
    Shot(&frm, "import-mapping");

    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::ConfirmPage));
    // Moving to the confirm page prepares the 4 sheet rows into Rows.
    QCOMPARE(importer->Rows()->RecordCount(), 4);
    // Back and on again prepares the rows once.
    QTest::mouseClick(frm.btnBack, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::MappingPage));
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    // Still 4 rather than 8: preparing again replaces the rows instead of appending to them.
    QCOMPARE(importer->Rows()->RecordCount(), 4);
    Shot(&frm, "import-confirm");

    // The row without code and name is refused: nothing is written, the wizard stays there.
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    // Row numbers count the heading line: the fourth data row is reported as row 5, just as the
    // single data row of bad.csv below is reported as row 2.
    QVERIFY2(Last(**m_messages).contains(QStringLiteral("第 5 行")),
             qPrintable(Last(**m_messages)));
    QCOMPARE(Count(Db(), "select count(*) from ware"), 0);
    QVERIFY(frm.isVisible());
    // Deleting that row (the current one after the refusal) lets the rest in.
    frm.grdRows->selectRow(importer->Rows()->RecNo() - 1);
    (*m_messages)->Answers = {true};
    frm.DeleteRowsClick();
    QCOMPARE(importer->Rows()->RecordCount(), 3);
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(Last(**m_messages), QStringLiteral("恭喜,数据导入成功."));
    QCOMPARE(frm.result(), int(QDialog::Accepted));
    QCOMPARE(Count(Db(), "select count(*) from ware"), 3);
    // Exactly one stored ware took its Note from the 说明 column mapped by hand above.
    QCOMPARE(Count(Db(), "select count(*) from ware where [Note]='数字货号'"), 1);
}

// Each bad input keeps the wizard on the page where the input is given, and nothing is written to
// ware.
void TstMaintenanceWindows::importWizardStopsAtBadInput()
{
    std::unique_ptr<TImporter> importer = TImporter::Create("goods");
    TDataImportFrm frm(nullptr, *importer);
    frm.show();
    // A file that is not there: the warning, and the file page stays.
    frm.edtSource->setText("/nowhere/goods.xls");
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::FilePage));
    QVERIFY(Last(**m_messages).contains(QStringLiteral("源文件/nowhere/goods.xls不存在,请检查.")));
    // A sheet with titles only: said on the sheet page, not after the mapping.
    frm.edtSource->setText(Fixture("goods.xlsx"));
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    frm.cbSheet->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt emits only for user choices, so the signal
    // the wizard reacts to is emitted by hand.
    emit frm.cbSheet->activated(1);
    // The second sheet has a single column of titles and no data.
    QCOMPARE(frm.grdSheet->model()->columnCount(), 1);
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::SheetPage));
    QCOMPARE(Last(**m_messages), QStringLiteral("工作表 Sheet2 中没有要导入的数据, 请选择别的表."));
    QTest::mouseClick(frm.btnBack, Qt::LeftButton);
    // A value the field cannot take: the mapping page stays, nothing is prepared.
    QTemporaryDir dir;
    // A one-row CSV whose value x under 数值1 is one the field cannot take.
    const QString csv = dir.filePath("bad.csv");
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("货号,品名,数值1\nB-1,甲,x\n").toUtf8());
    f.close();
    frm.edtSource->setText(csv);
    // Two Next clicks reach the mapping page: file to sheet, then sheet to mapping.
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    // A target every row needs, left without a source: said before anything is prepared.
    frm.SetMapping(1, QString());
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::MappingPage));
    QCOMPARE(Last(**m_messages), QStringLiteral("目标字段\"货号\"是必须的, 请为它选择一个源字段."));
    frm.SetMapping(1, QStringLiteral("货号"));
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::MappingPage));
    QVERIFY(Last(**m_messages).contains(QStringLiteral("第 2 行 \"数值1\" 列")));
    // Rows stays empty, because the refusal comes before anything is prepared.
    QCOMPARE(importer->Rows()->RecordCount(), 0);
    QTest::mouseClick(frm.btnCancel, Qt::LeftButton);
    QCOMPARE(Count(Db(), "select count(*) from ware"), 0);
}

void TstMaintenanceWindows::importCancelledWhileSaving_data()
{
    // The save is stopped either with the Cancel button or by closing the window.
    QTest::addColumn<bool>("byClosing");
    QTest::newRow("取消") << false;
    QTest::newRow("closing the window") << true;
}

// Writes a 1000-row CSV so that the save reports progress many times and can be stopped midway.
void TstMaintenanceWindows::importCancelledWhileSaving()
{
    QFETCH(bool, byClosing);
    QTemporaryDir dir;
    const QString csv = dir.filePath("many.csv");
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("货号,品名\n");
    for (int i = 0; i < 1000; ++i)
        f.write(QStringLiteral("M-%1,货品%1\n").arg(i).toUtf8());
    f.close();
    std::unique_ptr<TImporter> importer = TImporter::Create("goods");
    TDataImportFrm frm(nullptr, *importer);
    frm.show();
    frm.edtSource->setText(csv);
    // Three Next clicks go from file through sheet and mapping to confirm.
    for (int page = 0; page < 3; ++page)
        QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::ConfirmPage));
    QCOMPARE(importer->Rows()->RecordCount(), 1000);

    // The operator stops the save when 400 rows are in: the click arrives while the
    // wizard lets events through, as a real one would.
    const auto pump = importer->OnProgress;
    bool stopped = false;
    bool busyShown = false;
    importer->OnProgress = [&](int done, int total) {
        // stopped makes the cancel happen once, at the first report where done is 400 or more.
        if (done >= 400 && !stopped) {
            stopped = true;
            // Records that at that moment the wizard shows itself busy: working, Next off,
            // progress bar visible, and Cancel still on.
            busyShown = frm.Working() && !frm.btnNext->isEnabled() && frm.pbWork->isVisible()
                && frm.btnCancel->isEnabled();
            if (byClosing)
                frm.close();
            else
                QTest::mouseClick(frm.btnCancel, Qt::LeftButton);
        }
        return pump(done, total);
    };
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QVERIFY(stopped && busyShown);
    QCOMPARE(Last(**m_messages), TImporter::CancelledText());
    // The cancel takes everything back: no ware rows were written and no transaction is left open.
    QCOMPARE(Count(Db(), "select count(*) from ware"), 0);
    QVERIFY(!Db().InTransaction());
    // The wizard stays with its rows, ready for another try.
    QVERIFY(frm.isVisible());
    QCOMPARE(frm.CurrentPage(), int(TDataImportFrm::ConfirmPage));
    QVERIFY(!frm.Working() && frm.btnNext->isEnabled() && !frm.pbWork->isVisible());
    QCOMPARE(importer->Rows()->RecordCount(), 1000);
    // Putting back the plain handler lets a retry on the same 1000 prepared rows run to the end.
    importer->OnProgress = pump;
    QTest::mouseClick(frm.btnNext, Qt::LeftButton);
    QCOMPARE(Last(**m_messages), QStringLiteral("恭喜,数据导入成功."));
    QCOMPARE(Count(Db(), "select count(*) from ware"), 1000);
}

// clerk is given two rights by number, but the upgrade window's right is SaOnly, so opening it
// under RunGuarded fails with the sa-only message.
void TstMaintenanceWindows::upgradeOnlyForSa()
{
    ROperator clerk;
    clerk.LoginId = QStringLiteral("clerk");
    clerk.Rights = RightsText({1009, 10005});
    SaveOperator(clerk);
    TheOperator().Load(QStringLiteral("clerk"));
    QCOMPARE(TheMall().RightOf(WindowIds::Upgrade), Rights::SaOnly);
    QVERIFY(!RunGuarded([] { TheMall().Open(WindowIds::Upgrade); }));
    QCOMPARE(Last(**m_messages), QStringLiteral("只有系统用户(sa)才能执行此操作."));
}

// The first editor's add, script edit and delete are all cancelled, leaving the one stored row.
// The second editor adds v3.0, renames v2.0 to v2.1 and saves: the old row keeps Id 3 and the new
// one gets Id 4.
void TstMaintenanceWindows::scriptEditorKeepsEditsUntilSaved()
{
    Db().ExecCommand("insert into upgrade(Id, Version, SqlText) values(3, 'v2.0', 'old.db')");
    {
        // Editor mode opens on the first version, with the script writable.
        TUpgradeFrm editor(nullptr, TUpgradeFrm::TMode::Editor);
        QCOMPARE(editor.windowTitle(), QStringLiteral("升级配置"));
        QCOMPARE(editor.lstVersions->currentRow(), 0);
        QVERIFY(!editor.memScript->isReadOnly());
        (*m_messages)->Inputs = {QStringLiteral("v3.0")};
        QTest::mouseClick(editor.btnAdd, Qt::LeftButton);
        QCOMPARE(editor.lstVersions->count(), 2);
        editor.memScript->setPlainText("x\r\ninsert into employee(Id, Name) values(7, '七')");
        QVERIFY(editor.btnTest->isEnabled());
        editor.lstVersions->setCurrentRow(0);
        QTest::mouseClick(editor.btnDelete, Qt::LeftButton);
        QCOMPARE(editor.lstVersions->count(), 1);
        // Cancelled: the database keeps what it had.
        QTest::mouseClick(editor.findChild<QPushButton *>("btnEditorCancel"), Qt::LeftButton);
    }
    QCOMPARE(Count(Db(), "select count(*) from upgrade"), 1);
    {
        TUpgradeFrm editor(nullptr, TUpgradeFrm::TMode::Editor, "v2.0");
        (*m_messages)->Inputs = {QStringLiteral("v3.0")};
        QTest::mouseClick(editor.btnAdd, Qt::LeftButton);
        editor.memScript->setPlainText("x\r\ninsert into employee(Id, Name) values(7, '七')");
        editor.lstVersions->setCurrentRow(0);
        (*m_messages)->Inputs = {QStringLiteral("v2.1")};
        QTest::mouseClick(editor.btnRename, Qt::LeftButton);
        QTest::mouseClick(editor.btnSave, Qt::LeftButton);
        QCOMPARE(Last(**m_messages), QStringLiteral("保存成功"));
    }
    QCOMPARE(Count(Db(), "select count(*) from upgrade where Version='v2.1' and Id=3"), 1);
    // The added version takes Id 4, one past the stored 3.
    QCOMPARE(Count(Db(), "select count(*) from upgrade where Version='v3.0' and Id=4"), 1);
    QCOMPARE(Count(Db(), "select count(*) from upgrade where SqlText like '%values(7%'"), 1);
}

// In each script the first line names the old database; the rows cover comment and blank lines,
// msg: and cnf: lines, a failing statement, a missing old file and a blank script.
void TstMaintenanceWindows::upgradeRunsTheScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("employees");
    QTest::addColumn<QString>("message");
    // Two inserts with CRLF line ends: a run that finishes leaves 2 employees, while any failure
    // or cancel leaves 0.
    const QString inserts = "insert into employee(Id, Name) values(1, '甲')\r\n"
                            "insert into employee(Id, Name, [Note]) values(2, '乙', '%DIR')\r\n";
    QTest::newRow("runs and restarts")
        << "old\r\n// a comment\r\n\r\nmsg:hello\r\n" + inserts << QList<bool>() << 2
        << "恭喜! 数据库升级成功,软件将重新启动!";
    QTest::newRow("a failing statement rolls back")
        << "old\r\n" + inserts + "insert into nowhere(Id) values(1)\r\n" << QList<bool>() << 0
        << "附当时语句是:insert into nowhere(Id) values(1)";
    QTest::newRow("cancelled at a question")
        << "old\r\n" + inserts + "cnf:continue?\r\n" << QList<bool>({false}) << 0 << "continue?";
    QTest::newRow("the old file is missing")
        << "old.mdb\r\n" + inserts << QList<bool>() << 0 << "旧版数据库文件不存在:";
    // A script of spaces only counts as blank.
    QTest::newRow("blank") << "  " << QList<bool>() << 0 << "升级文件为空白";
}

void TstMaintenanceWindows::upgradeRunsTheScript()
{
    QFETCH(QString, script);
    QFETCH(QList<bool>, answers);
    QFETCH(int, employees);
    QFETCH(QString, message);
    // Stored under a single version, so cbVersion has an entry at index 0 to pick.
    Db().ExecSQL("insert into upgrade(Id, Version, SqlText) values(1, '2013', :Script)",
                 {DBParam("Script", script)});
    TUpgradeFrm frm(nullptr, TUpgradeFrm::TMode::Upgrade);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QCOMPARE(frm.windowTitle(), QStringLiteral("数据升级"));
    // The upgrade button stays off until a version is picked.
    QVERIFY(!frm.btnUpgrade->isEnabled());
    // Two double-clicks on the picture leave 设置 hidden; the third shows it.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(frm.btnSettings->isVisibleTo(&frm), false);
        QTest::mouseDClick(frm.imgPicture, Qt::LeftButton);
    }
    QVERIFY(frm.btnSettings->isVisibleTo(&frm));
    frm.cbVersion->setCurrentIndex(0);
    QVERIFY(frm.btnUpgrade->isEnabled());
    (*m_messages)->Answers = answers;
    QTest::mouseClick(frm.btnUpgrade, Qt::LeftButton);
    QVERIFY2(Texts(**m_messages).contains(message), qPrintable(Texts(**m_messages)));
    QCOMPARE(Count(Db(), "select count(*) from employee"), employees);
    // A restart is expected only when the script finished, which in these rows is exactly when
    // employees were written.
    QCOMPARE(m_restarts, employees > 0 ? 1 : 0);
    // Every row, the failing and cancelled ones included, must end without an open transaction.
    QVERIFY(!Db().InTransaction());
}

void TstMaintenanceWindows::startupUpgradesAnOlderDatabase_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("agreed") << true;
    QTest::newRow("declined") << false;
}

// The older database from CreateFirstRelease is the one Db() reads here. CheckDatabaseVersion asks
// first and returns the answer: agreeing upgrades to the standard schema's version, while
// declining leaves version 1.
void TstMaintenanceWindows::startupUpgradesAnOlderDatabase()
{
    QFETCH(bool, agree);
    TTestDatabase older;
    CreateFirstRelease(older);
    (*m_messages)->Answers = {agree};
    QCOMPARE(CheckDatabaseVersion(), agree);
    QVERIFY((*m_messages)->Messages.first().text.contains(OlderDatabaseText(1)));
    QCOMPARE(DatabaseVersion(Db()), agree ? TSchema::Standard().Version() : 1);
    // A database of a newer release is refused without a question.
    if (agree) {
        // A version row of 99 makes the database newer than the program.
        Db().ExecCommand("insert into dbversion(Version) values(99)");
        (*m_messages)->Reset();
        QVERIFY(!CheckDatabaseVersion());
        QCOMPARE(Last(**m_messages), NewerDatabaseText(99));
    }
    // Disconnects the database that older set up before the test ends.
    Db().SetConnected(false);
}

// Shows each maintenance window for Shot; without OPENBUY_SHOTS only the visibility check remains.
void TstMaintenanceWindows::grabs()
{
    FillSample(Db());
    Db().ExecCommand("insert into upgrade(Id, Version, SqlText) values(1, 'OpenBuy 2013', "
                     "'old.db\r\n// 货品\r\ninsert into ware select * from old.ware')");
    TBackupFrm backup;
    backup.show();
    Shot(&backup, "backup");
    // Stub clearing functions, since nothing is clicked in this window.
    TClearDataFrm clear(nullptr, [] { return true; }, [] { return true; });
    clear.show();
    Shot(&clear, "clear");
    TUpgradeFrm upgrade(nullptr, TUpgradeFrm::TMode::Upgrade);
    upgrade.show();
    Shot(&upgrade, "upgrade");
    TUpgradeFrm editor(nullptr, TUpgradeFrm::TMode::Editor);
    // Clears any window state so that the 760 by 420 resize takes effect for the picture.
    editor.setWindowState(Qt::WindowNoState);
    editor.resize(760, 420);
    editor.show();
    Shot(&editor, "upgrade-editor");
    QVERIFY(backup.isVisible() && clear.isVisible() && upgrade.isVisible());
}
