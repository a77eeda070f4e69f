/*
 * Drives the grid widgets the way an operator does, on shown windows with QTest mouse and key
 * events. It covers the list grid: sorting titles, quick and dialog filters, column choice and
 * saved layouts, rights checks, exports and batch update. It also covers the bill grid's editors,
 * footers and colours, the sort, column-choice and export dialogs, and the small input controls.
 * Each case builds its own TDataSet from SampleRows with FillLines. Modal dialogs are scripted
 * with WhenModal before the command that opens them, and message boxes through a
 * TScriptedMessageScope that records texts and supplies Answers and Picks. TstDBGrid creates the
 * full test database once and grants all rights before every case.
 */
#include "support/TestSupport.h"

#include "GridTestData.h"
#include "config/Operator.h"
#include "data/DataSetModel.h"
#include "data/Exceptions.h"
#include "data/RecordSet.h"
#include "data/Utils.h"
#include "grids/GridLayout.h"
#include "grids/ui/BatchUpdateFrm.h"
#include "grids/ui/BillGrid.h"
#include "grids/ui/DBGrid.h"
#include "grids/ui/DataExporterFrm.h"
#include "grids/ui/FltrDlgFrm.h"
#include "grids/ui/GridDelegate.h"
#include "grids/ui/GridFooter.h"
#include "grids/ui/GridHeader.h"
#include "grids/ui/SortFrm.h"
#include "grids/ui/TblFrm.h"
#include "grids/ui/Title1Fra.h"
#include "grids/ui/ksComboBox.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "grids/ui/ksPopupMenu.h"
#include "grids/ui/xVisibleFrm.h"
#include "shell/base/ProgramStyle.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {
// Runs the action once the next modal dialog is up (the grid's commands run them modally).
void WhenModal(std::function<void(QWidget *)> action)
{
    // A zero timeout queues the action. The grid command called right after starts the dialog's
    // own event loop, which delivers the action, so the dialog is by then the active modal widget.
    // If no dialog is up, the QVERIFY fails and the action is not run.
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        action(modal);
    });
}

// Reads one field's values as strings by position in the data set's current order, so sorting and
// filtering show in the result.
QStringList Column(const TDataSet &ds, const QString &name)
{
    QStringList values;
    const int c = ds.FieldByName(name)->Index();
    for (int pos = 0; pos < ds.RecordCount(); ++pos)
        values << ds.ValueAt(pos, c).toString();
    return values;
}

// Fields and header sections share logical indexes here. sectionViewportPosition follows moved
// sections and scrolling, so the point stays on the field's title wherever it sits.
QPoint TitleCenter(const TksDBGrid &grid, const QString &field)
{
    const int logical = grid.DataSet()->FieldByName(field)->Index();
    const QHeaderView *h = grid.horizontalHeader();
    return QPoint(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2,
                  h->height() / 2);
}

void ClickTitle(TksDBGrid &grid, const QString &field, Qt::KeyboardModifiers mods = {})
{
    // The click goes to the header's viewport, which receives the header's mouse events; mods
    // carries Ctrl when a sort key is added.
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, mods,
                      TitleCenter(grid, field));
}

QPoint CellCenter(const TksDBGrid &grid, int row, const QString &field)
{
    // row is the model row; the column is the field's index, as in the header.
    const QModelIndex index = grid.model()->index(row,
                                                  grid.DataSet()->FieldByName(field)->Index());
    return grid.visualRect(index).center();
}

// Types text the way an input method delivers it (QtTest only types ASCII keys).
void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key code 0 leaves only the event's text, which editors insert as typed. sendEvent
        // delivers each event synchronously, so the whole text is in place when the function
        // returns.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void SaveShot(QWidget *widget, const QString &name)
{
    // The pictures are only for looking at after a run: nothing here compares them, and the result
    // of save is ignored.
    widget->grab().save(QStringLiteral("/tmp/grids_%1.png").arg(name));
}

// Clears whatever the last case set and logs in as sa. refusedRights leaves a clerk with narrow
// rights behind, so init calls this before every case.
void GrantAll()
{
    TheOperator().Clear();
    TheOperator().LoginId = QStringLiteral("sa");
}

// Pixels dark enough to be text (a button's "..." rather than its bevel).
int DarkPixels(const QImage &image)
{
    // qGray below 100 counts as dark. An area without text or a button glyph gives 0, which the
    // button and header checks use as their baseline.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

// Drops row `from` of a dialog's list onto row `to` (-1: below the last row) the way the
// view ends a drag: the dragged row's item data handed to the model's drop.
void DropRow(QTableWidget *table, int from, int to)
{
    // A move only happens where the table lets rows be dragged. Selecting the row first is how a
    // drag would begin.
    QVERIFY(table->dragEnabled());
    table->selectRow(from);
    QAbstractItemModel *model = table->model();
    QModelIndexList cells;
    for (int c = 0; c < model->columnCount(); ++c)
        cells << model->index(from, c);
    // The mime data is built from every cell of the dragged row, as the view packs a dragged row,
    // and is freed when the function ends.
    const std::unique_ptr<QMimeData> data(model->mimeData(cells));
    // An invalid target with row and column -1 is a drop on the root, below the last row. A valid
    // index is handed over as a drop onto that row.
    const QModelIndex target = to < 0 ? QModelIndex() : model->index(to, 0);
    // canDropMimeData is asked first, as the view does before it calls dropMimeData.
    QVERIFY(model->canDropMimeData(data.get(), Qt::MoveAction, -1, -1, target));
    QVERIFY(model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, target));
}

// Each row of a dialog's list as "caption/second column".
QStringList Rows(const QTableWidget *table)
{
    QStringList rows;
    // Both column 0 and column 1 must hold an item in every row.
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->item(r, 0)->text() + u'/' + table->item(r, 1)->text();
    return rows;
}

// A bill grid on the sample lines, shown as the operator meets it.
struct TShownBillGrid
{
    // The fixed size keeps all four lines and the columns on screen, so cell centres computed
    // later fall inside the viewport.
    TShownBillGrid()
    {
        FillLines(ds, SampleRows());
        grid.SetDataSet(&ds);
        grid.resize(720, 220);
        grid.show();
    }
    // Clicks a cell (the bill grid opens its editor there) and returns the focused widget.
    QWidget *Click(int row, const QString &field)
    {
        // After the click, the focus widget is the editor the cell opened, or the grid when the
        // cell opens none.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, row, field));
        return QApplication::focusWidget();
    }
    // ds is declared before grid, so it is built first and destroyed last, after the grid that
    // points at it.
    TDataSet ds;
    TBillGrid grid;
};

// Matches the whole button text, & shortcut marker included; nullptr when no button has it.
QPushButton *Button(QWidget *dialog, const QString &text)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}
} // namespace

class TstDBGrid : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        m_db.CreateFull();
        GrantAll();
    }
    // Each case starts as sa, so a case that narrows the rights cannot make another case's
    // commands refuse.
    void init() { GrantAll(); }

    // CreateInPanel puts the grid into the panel under layout id 7001, kept in Tag. The grid has
    // one column per visible field, six of the seven, and its logical column 0 is the hidden Id,
    // for which ColumnOfField gives -1. The popup starts with the grid's own commands. The tester
    // then checks that the model's indexes and signals stay consistent while a quick filter, a
    // title sort and clearing the filter reset it.
    void defaultColumns()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        QWidget panel;
        TksDBGrid *grid = TksDBGrid::CreateInPanel(&panel, 7001, &ds, &panel);
        QCOMPARE(grid->Tag, 7001);
        QCOMPARE(grid->ColumnCount(), 6);         // the hidden key has no column
        QStringList captions;
        for (int c = 0; c < grid->ColumnCount(); ++c)
            captions << grid->ColumnCaption(c);
        QCOMPARE(captions, QStringList({"代码", "名称", "数量", "金额", "日期", "备注"}));
        QVERIFY(grid->isColumnHidden(0));
        QCOMPARE(grid->ColumnOfField(ds.FieldByName("Id")), -1);
        QCOMPARE(grid->ColumnOfField(ds.FieldByName("Qty")), 2);
        const QList<QAction *> items = grid->PopupMenuKs()->actions();
        QStringList menu;
        for (QAction *a : items)
            menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(menu, QStringList({"排序", "-", "列选择", "保存表格样式", "-", "导出到Excel文档",
                                    "导出到Html网页文件"}));
        // A window's items stand above the grid's, the last added on top.
        TksPopupMenu::AddCommandItem(grid->PopupMenuKs(), "打印", true, nullptr)->setData(1);
        TksPopupMenu::AddCommandItem(grid->PopupMenuKs(), "预览", true, nullptr)->setData(1);
        QCOMPARE(grid->PopupMenuKs()->actions().value(0)->text(), QStringLiteral("预览"));
        QCOMPARE(grid->PopupMenuKs()->actions().value(1)->text(), QStringLiteral("打印"));
        // Any inconsistency the tester finds while the three calls below filter, sort and unfilter
        // the rows fails the test through QtTest.
        QAbstractItemModelTester tester(grid->DataSource(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid->QuickFilter("螺栓");
        grid->TitleClick(ds.FieldByName("Code")->Index(), false);
        grid->QuickFilter(QString());
    }

    // Ctrl adds a title as the next sort key, and a second Ctrl-click on it turns that key
    // descending; SortRank gives its place among the keys, counting from 0. Code then Name puts
    // the two A01 lines first, and with Name descending those two swap. A plain click replaces all
    // keys; repeated, it goes ascending, descending, then unsorted, with no marks and no column
    // selected by the clicks.
    void sortByTwoTitles()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDBGrid grid;
        grid.SetDataSet(&ds);
        grid.resize(700, 300);
        grid.show();
        // Header positions are only right once the window is exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        ClickTitle(grid, "Code");
        ClickTitle(grid, "Name", Qt::ControlModifier);
        QCOMPARE(ds.SortText(), QStringLiteral("Code, Name"));
        QCOMPARE(Column(ds, "Name"), QStringList({"垫片", "轴承", "螺栓, M8", "螺栓 M10"}));
        QCOMPARE(grid.SortRank(ds.FieldByName("Name")->Index()), 1);
        ClickTitle(grid, "Name", Qt::ControlModifier);
        QCOMPARE(ds.SortText(), QStringLiteral("Code, Name DESC"));
        QCOMPARE(Column(ds, "Name").mid(0, 2), QStringList({"轴承", "垫片"}));
        // The columns keep their places and visibility through the model resets.
        QVERIFY(grid.isColumnHidden(0));
        QCOMPARE(grid.horizontalHeader()->visualIndex(ds.FieldByName("Code")->Index()), 0);
        SaveShot(&grid, "list_sorted");
        // A plain click sorts by that column alone; three clicks go asc, desc, none.
        ClickTitle(grid, "Qty");
        QCOMPARE(ds.SortText(), QStringLiteral("Qty"));
        ClickTitle(grid, "Qty");
        QCOMPARE(ds.SortText(), QStringLiteral("Qty DESC"));
        // Descending by quantity puts A02's 10 first, ahead of 5.5, 3 and 2.
        QCOMPARE(Column(ds, "Qty").first(), QStringLiteral("10"));
        ClickTitle(grid, "Qty");
        QCOMPARE(ds.SortText(), QString());
        QCOMPARE(grid.SortMarkCount(), 0);
        QVERIFY(grid.selectionModel()->selectedColumns().isEmpty());
    }

    // The quick filter edit applies its text on Return: m8 keeps only the line named 螺栓, M8, and
    // an empty text brings all four lines back. The filter dialog opens with OK disabled and lists
    // only Code and Name. A double-click on a column moves to page 1, where Return in the keyword
    // box runs the filter, here keeping A02 and B01, whose names contain 螺栓.
    void quickFilterAndFilterDialog()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *grid = new TDBGrid(&window);
        QLineEdit *box = grid->CreateQuickFilterEdit(&window);
        layout->addWidget(box);
        layout->addWidget(grid);
        grid->SetDataSet(&ds);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClicks(box, "m8");                // any text column, ignoring case
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(grid->model()->rowCount(), 1);
        box->clear();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(grid->model()->rowCount(), 4);

        WhenModal([](QWidget *w) {
            auto *dialog = qobject_cast<TFltrDlgFrm *>(w);
            QVERIFY(dialog);
            QVERIFY(!dialog->OkButton()->isEnabled());
            QCOMPARE(dialog->Columns()->count(), 2);       // Code and Name
            const QListWidgetItem *name = dialog->Columns()->item(1);
            const QPoint p = dialog->Columns()->visualItemRect(name).center();
            QTest::mouseClick(dialog->Columns()->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseDClick(dialog->Columns()->viewport(), Qt::LeftButton, {}, p);
            QCOMPARE(dialog->Page(), 1);
            SaveShot(dialog, "filter_dialog");
            TypeText(dialog->Keyword(), "螺栓");
            QTest::keyClick(dialog->Keyword(), Qt::Key_Return);
        });
        grid->FilterClick();
        QCOMPARE(Column(ds, "Code"), QStringList({"A02", "B01"}));
        WhenModal([](QWidget *w) {
            // The first run already showed the modal widget is a TFltrDlgFrm.
            auto *dialog = static_cast<TFltrDlgFrm *>(w);
            dialog->Columns()->setCurrentRow(0);
            dialog->NextPage();
            // The dialog goes to its keyword page with Code chosen; OK with an empty keyword
            // removes the filter.
            dialog->OkButton()->click();        // empty keyword: all rows again
        });
        grid->FilterClick();
        QCOMPARE(ds.RecordCount(), 4);
    }

    // Layout id 7002 links two grids. The first one saves, and the second, created later on
    // another data set, reads the saved text when it is made.
    void hideColumnSaveLayoutSecondGrid()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TScriptedMessageScope messages;
        QWidget panel;
        TksDBGrid *grid = TksDBGrid::CreateInPanel(&panel, 7002, &ds, &panel);
        panel.resize(700, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        WhenModal([](QWidget *w) {
            auto *dialog = qobject_cast<TxVisibleFrm *>(w);
            QVERIFY(dialog);
            QTableWidget *table = dialog->Grid();
            SaveShot(dialog, "column_choice");
            // Cell (1, 1) holds the visible mark of 名称; a click clears it, hiding that column.
            const QPoint name = table->visualRect(table->model()->index(1, 1)).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, name);
            QCOMPARE(table->item(1, 1)->text(), QString());
            // 备注 moves up in front of 日期.
            table->selectRow(5);
            dialog->MoveSelected(-1);
            dialog->OkButton()->click();
        });
        grid->PickColumnsClick();
        const int nameField = ds.FieldByName("Name")->Index();
        QVERIFY(grid->isColumnHidden(nameField));
        // The operator drags 数量 to the front and widens it.
        QHeaderView *h = grid->horizontalHeader();
        // moveSection takes visual indexes and resizeSection a logical one, which is the field
        // index.
        h->moveSection(h->visualIndex(ds.FieldByName("Qty")->Index()), 0);
        h->resizeSection(ds.FieldByName("Qty")->Index(), 111);
        grid->SaveLayoutClick();
        // LastText holds the message exactly as shown, leading \r\n and trailing tab included.
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n列样式保存成功.\t"));
        QCOMPARE(LoadLayoutText(7002), grid->LayoutText());
        QVERIFY(grid->LayoutText().startsWith("Qty=True111\r\nCode=True"));

        TDataSet other;
        FillLines(other, SampleRows());
        QWidget panel2;
        TksDBGrid *second = TksDBGrid::CreateInPanel(&panel2, 7002, &other, &panel2);
        QStringList order;
        for (int c = 0; c < second->ColumnCount(); ++c)
            order << second->ColumnField(c)->FieldName + (second->ColumnVisible(c) ? "" : "-");
        // A trailing - marks a hidden column. The order comes from the saved text: Qty first, then
        // the rest as the first grid left them, with Note ahead of BizDate.
        QCOMPARE(order, QStringList({"Qty", "Code", "Name-", "Amount", "Note", "BizDate"}));
        QCOMPARE(second->columnWidth(other.FieldByName("Qty")->Index()), 111);
        QVERIFY(second->isColumnHidden(nameField));
        QCOMPARE(second->horizontalHeader()->visualIndex(other.FieldByName("Note")->Index()), 4);
        // The second save updates the one row.
        second->SaveLayoutClick();
        TRecordSet rows;
        QCOMPARE(rows.OpenSQL("select F02 from syscols where F02=:Id", {DBParam("Id", 7002)}), 1);
    }

    // command picks one of the lambdas in refusedRights; right is the number the refusal message
    // must name. The three export commands expect the same number.
    void refusedRights_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("right");
        QTest::newRow("save layout") << 0 << 10006;
        QTest::newRow("column choice") << 1 << 10008;
        QTest::newRow("excel") << 2 << 10004;
        QTest::newRow("html") << 3 << 10004;
        QTest::newRow("export") << 4 << 10004;
    }
    // The clerk's rights string holds only 10001 between commas, so each command refuses. A
    // refusal shows exactly one message and throws EAbort to stop the caller, and layout 7003
    // stays unsaved.
    void refusedRights()
    {
        QFETCH(int, command);
        QFETCH(int, right);
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDBGrid grid;
        grid.SetDataSet(&ds);
        grid.SetLayoutId(7003);
        TheOperator().LoginId = QStringLiteral("clerk");
        TheOperator().Rights = QStringLiteral(",10001,");
        TScriptedMessageScope messages;
        const std::function<void()> commands[] = {
            [&] { grid.SaveLayoutClick(); }, [&] { grid.PickColumnsClick(); },
            [&] { grid.SaveToExcelClick(); }, [&] { grid.SaveToHtmlClick(); },
            [&] { grid.ExportClick(); }};
        QVERIFY_THROWS_EXCEPTION(EAbort, commands[command]());
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY(messages->LastText().contains(QString::number(right)));
        QCOMPARE(LoadLayoutText(7003), QString());
    }

    void dataReadiness_data()
    {
        QTest::addColumn<bool>("withDataSet");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data set") << false
            << "系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!";
        QTest::newRow("closed") << true << "系统提示: 请先打开数据再操作!";
    }
    // SortClick and FilterClick both check that the grid has a data set and that it is open, show
    // one message each and return without throwing. The message text tells which check failed.
    void dataReadiness()
    {
        QFETCH(bool, withDataSet);
        QFETCH(QString, message);
        TDataSet ds;
        FillLines(ds, SampleRows());
        ds.Close();
        TDBGrid grid;
        if (withDataSet)
            grid.SetDataSet(&ds);
        TScriptedMessageScope messages;
        grid.SortClick();
        grid.FilterClick();
        QCOMPARE(messages->Messages.size(), 2);
        QVERIFY(messages->LastText().contains(message));
    }

    // SetColumnVisible takes a grid column, here 2 for Qty, while currentIndex columns are field
    // indexes. RecNo counts from 1 and the view row from 0, so two Downs from row 0 give RecNo 3
    // on row 2.
    void keyboard()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TksDBGrid grid;
        grid.SetDataSet(&ds);
        grid.SetColumnVisible(2, false);            // 数量 hidden
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setCurrentIndex(grid.model()->index(0, ds.FieldByName("Name")->Index()));
        QTest::keyClick(&grid, Qt::Key_Left);       // never onto the first column
        QCOMPARE(grid.currentIndex().column(), ds.FieldByName("Name")->Index());
        QTest::keyClick(&grid, Qt::Key_Right);      // over the hidden column
        QCOMPARE(grid.currentIndex().column(), ds.FieldByName("Amount")->Index());
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(ds.RecNo(), 3);
        QCOMPARE(grid.currentIndex().row(), 2);
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(ds.RecNo(), 2);
        // Clicking a row moves the data set.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, 3, "Code"));
        QCOMPARE(ds.RecNo(), 4);
    }

    // 导出到Excel文档 asks where (a folder and name proposed from the window), writes the
    // workbook and offers to open it or its folder, naming the path.
    void exportToExcel_data()
    {
        QTest::addColumn<int>("pick");             // 打开文件, 打开所在文件夹, 关闭
        QTest::addColumn<bool>("openFile");
        QTest::addColumn<bool>("openFolder");
        QTest::newRow("open the file") << 0 << true << false;
        QTest::newRow("open the folder") << 1 << false << true;
        QTest::newRow("close") << 2 << false << false;
    }
    // The two static hooks stand in for the save dialog and the system's opening of a document,
    // and are put back right after the command so that later cases use the real ones. The ask hook
    // returns the path only when xlsx is asked for, so a wrong suffix shows up as no file.
    // proposed records the offered name: the window title's part before " - " and the current day.
    // With 备注 hidden, the workbook has five columns.
    void exportToExcel()
    {
        QFETCH(int, pick);
        TDataSet ds;
        FillLines(ds, SampleRows());
        QWidget window;
        window.setWindowTitle(QStringLiteral("采购收货 - 浏览"));
        auto *grid = new TDBGrid(&window);
        grid->SetDataSet(&ds);
        grid->SetColumnVisible(5, false);           // 备注 not exported
        const QString path = m_dir.filePath(QStringLiteral("arrivals.xlsx"));
        QString proposed;
        QStringList opened;
        const auto keepAsk = TksDBGrid::AskSaveFileName;
        const auto keepOpen = TksDBGrid::OpenDocument;
        TksDBGrid::AskSaveFileName = [&](QWidget *, const QString &, const QString &suffix,
                                         const QString &name) {
            proposed = name;
            return suffix == QLatin1String("xlsx") ? path : QString();
        };
        TksDBGrid::OpenDocument = [&](const QString &file) { opened << file; return true; };
        TScriptedMessageScope messages;
        // Picks chooses a button of the three-way message by position: 0 opens the file, 1 its
        // folder, 2 closes.
        messages->Picks = {pick};
        grid->SaveToExcelClick();
        TksDBGrid::AskSaveFileName = keepAsk;
        TksDBGrid::OpenDocument = keepOpen;
        QCOMPARE(QFileInfo(proposed).fileName(),
                 QStringLiteral("采购收货_%1.xlsx")
                     .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->LastText(),
                 QStringLiteral("导出成功, 文件已保存到:\r\n%1 [打开文件|打开所在文件夹|关闭]")
                     .arg(QDir::toNativeSeparators(path)));
        QStringList expected;
        if (pick == 0)
            expected << path;
        if (pick == 1)
            expected << m_dir.path();
        QCOMPARE(opened, expected);
        QProcess reader;
        reader.start(QStringLiteral("xlsx2csv"), {path});
        QVERIFY(reader.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput())
                                      .split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0).trimmed(), QStringLiteral("代码,名称,数量,金额,日期"));
        QCOMPARE(lines.value(2).trimmed(), QStringLiteral("A01,垫片,3,\"1,234.00\",2026-12-02"));
        QCOMPARE(lines.size(), 5);
        // The file is removed, yet the grid still proposes its folder for the next export.
        QFile::remove(path);
        // The next export starts in the folder of this one.
        QCOMPARE(QFileInfo(grid->ProposedExportPath(QStringLiteral("xlsx"))).absolutePath(),
                 m_dir.path());
    }

    // Answers {false} declines the offer to open the page, so the OpenDocument hook must not run,
    // which opened staying 0 shows. The grid's HTML export is read back as GB18030.
    void exportToHtml()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDBGrid grid;
        grid.SetDataSet(&ds);
        const QString path = m_dir.filePath("grid.html");
        const auto keepAsk = TksDBGrid::AskSaveFileName;
        const auto keepOpen = TksDBGrid::OpenDocument;
        TksDBGrid::AskSaveFileName = [&](QWidget *, const QString &, const QString &,
                                         const QString &) { return path; };
        int opened = 0;
        // The hook counts its calls and always reports success.
        TksDBGrid::OpenDocument = [&](const QString &) { return ++opened > 0; };
        TScriptedMessageScope messages;
        messages->Answers = {false};
        grid.SaveToHtmlClick();
        TksDBGrid::AskSaveFileName = keepAsk;
        TksDBGrid::OpenDocument = keepOpen;
        QCOMPARE(opened, 0);
        QVERIFY(messages->LastText().contains("导出成功,是否现在就打开?"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QStringDecoder("GB18030").decode(f.readAll());
        QVERIFY(html.contains("<td nowrap>名称&nbsp;</td>\r\n"));
        QVERIFY(html.contains("<td nowrap>1,234.00&nbsp;</td>"));
    }

    // Without BatchProc the command shows a message and changes nothing. With it, the dialog lists
    // the five editable columns and keeps OK from closing until one is picked. It then writes the
    // value into each selected line, rows 0 and 2 (A02 and B01), and calls BatchProc once per line
    // with that line current. Finally it puts the record back on 4, where it was.
    void batchUpdate()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDBGrid grid;
        grid.SetDataSet(&ds);
        TScriptedMessageScope messages;
        grid.BatchUpdateClick();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n没有指定更新过程BatchProc, 操作被取消.\t"));
        QStringList persisted;
        grid.BatchProc = [&](TDataSet &d) { persisted << d.FieldByName("Code")->AsString(); };
        grid.show();
        ds.SetRecNo(4);
        grid.selectionModel()->clearSelection();
        grid.selectionModel()->select(grid.model()->index(0, 1),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid.selectionModel()->select(grid.model()->index(2, 1),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        WhenModal([](QWidget *w) {
            auto *dialog = qobject_cast<TBatchUpdateFrm *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->ItemsBox()->count(), 5);      // not the read-only amount
            dialog->OkButton()->click();                   // no column: stays open
            QVERIFY(dialog->isVisible());
            dialog->SetItemIndex(2);
            dialog->SetValue("7.5");
            SaveShot(dialog, "batch_update");
            dialog->OkButton()->click();
        });
        grid.BatchUpdateClick();
        QCOMPARE(persisted, QStringList({"A02", "B01"}));
        QCOMPARE(Column(ds, "Qty"), QStringList({"7.5", "3", "7.5", "2"}));
        QCOMPARE(ds.RecNo(), 4);
    }
};

class TstBillGrid : public QObject
{
    Q_OBJECT
private slots:
    void editEnterAndFooters()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        // The line rule: amount = quantity × 10.
        ds.BeforePost = [](TDataSet &d) {
            d.FieldByName("Amount")->SetValue(d.FieldByName("Qty")->AsFloat() * 10);
        };
        TBillGrid grid;
        grid.SetDataSet(&ds);
        grid.SetColumnReadOnly(ds.FieldByName("Code"), true);
        grid.SetSumFooter(ds.FieldByName("Qty"));
        grid.SetSumFooter(ds.FieldByName("Amount"));
        grid.resize(720, 220);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int qty = ds.FieldByName("Qty")->Index();
        const int amount = ds.FieldByName("Amount")->Index();
        QCOMPARE(grid.FooterText(qty), QStringLiteral("20.5"));
        QCOMPARE(grid.FooterText(amount), QStringLiteral("1,339.50"));

        // Type a quantity into the first line, Enter: the row posts, the footers follow.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, 0, "Qty"));
        QCOMPARE(grid.currentIndex().column(), qty);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        // selectAll makes the typed digits replace the old value instead of joining it.
        static_cast<QLineEdit *>(editor)->selectAll();
        QTest::keyClicks(editor, "20");
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_COMPARE keeps processing events until the cursor has reached BizDate or the timeout
        // runs out.
        QTRY_COMPARE(grid.currentIndex().column(), ds.FieldByName("BizDate")->Index());
        QCOMPARE(ds.State(), TDataSetState::Browse);
        QCOMPARE(ds.ValueAt(0, amount).toDouble(), 200.0);
        QCOMPARE(grid.FooterText(qty), QStringLiteral("30.5"));
        QCOMPARE(grid.FooterText(amount), QStringLiteral("1,514.00"));
        SaveShot(&grid, "bill_footers");

        // A sum cut by a narrow column shows whole as its cell's tool tip.
        auto *footer = grid.findChild<TGridFooter *>();
        QVERIFY(footer);
        // Recomputed on each call, because resizing the section moves its centre.
        const auto footerPoint = [&] {
            QHeaderView *header = grid.horizontalHeader();
            return QPoint(header->sectionViewportPosition(amount)
                              + header->sectionSize(amount) / 2,
                          footer->height() / 2);
        };
        QCOMPARE(footer->ToolTipAt(footerPoint()), QString());
        const int wide = grid.horizontalHeader()->sectionSize(amount);
        // At 30 pixels, 1,514.00 no longer fits, so the footer offers it as the tool tip.
        grid.horizontalHeader()->resizeSection(amount, 30);
        QCOMPARE(footer->ToolTipAt(footerPoint()), QStringLiteral("1,514.00"));
        grid.horizontalHeader()->resizeSection(amount, wide);

        // Enter past the last editable cell goes to the next line's first editable cell.
        QSignalSpy pass(&grid, &TksBillGrid::PassLastCell);
        grid.setCurrentIndex(grid.model()->index(0, ds.FieldByName("Note")->Index()));
        // Lets the change of current cell take effect before EnterKey runs.
        QApplication::processEvents();
        grid.EnterKey();
        QCOMPARE(ds.RecNo(), 2);
        QCOMPARE(grid.currentIndex().column(), ds.FieldByName("Name")->Index());
        QCOMPARE(pass.count(), 0);
        // On the last line the event fires instead.
        grid.setCurrentIndex(grid.model()->index(3, ds.FieldByName("Note")->Index()));
        QApplication::processEvents();
        // Return goes to whatever has focus, the cell's editor if one opened.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(pass.count(), 1);
        QCOMPARE(ds.RecNo(), 4);
    }

    // A number cell takes numbers only: letters and a second point are refused as they are
    // typed or pasted, a value beyond the field's limits with a message; the editor stays
    // open with what it held, and later edits of other lines still reach the data set.
    void numberEditor_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("text");          // what the editor holds afterwards
        QTest::addColumn<QString>("message");
        // A min and max of 0 both mean the field has no limits of its own.
        const QString limit = QStringLiteral("\r\n数量只能是 0 到 1000 之间的数\t");
        QTest::newRow("letters") << 0.0 << 0.0 << "a1b2c" << "" << "12" << "";
        QTest::newRow("one point") << 0.0 << 0.0 << "1.2.5" << "" << "1.25" << "";
        QTest::newRow("minus without limits") << 0.0 << 0.0 << "-5" << "" << "-5" << "";
        // With a floor of 0 the minus is refused, and the 5 after it still goes in.
        QTest::newRow("minus below a floor of 0") << 0.0 << 1000.0 << "-5" << "" << "5" << "";
        // Of 12345, the digits 1, 2, 3 go in; 1234 and then 1235 lie above 1000 and are refused,
        // leaving 123 and the message.
        QTest::newRow("typed past the limit") << 0.0 << 1000.0 << "12345" << "" << "123"
                                              << limit;
        // A paste that is not a number is refused as a whole, leaving the editor empty.
        QTest::newRow("pasted text") << 0.0 << 0.0 << "" << "12abc" << "" << "";
        QTest::newRow("pasted past the limit") << 0.0 << 1000.0 << "" << "2000" << "" << limit;
        // Without limits of its own a number stops where a double stops being exact.
        QTest::newRow("20 digits") << 0.0 << 0.0 << "99999999999999999999" << ""
                                   << "999999999999999"
                                   << "\r\n数量只能是 -9007199254740991 到 9007199254740991 "
                                      "之间的数\t";
    }
    // The 20 nines stop after 15: a sixteenth would make 9999999999999999, above 9007199254740991
    // (2^53 − 1), the largest integer a double holds exactly, so it is refused with that range in
    // the message. Each case then presses Return and checks that the stored value matches the
    // editor's text, and that another line still takes a typed value.
    void numberEditor()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TScriptedMessageScope messages;
        TShownBillGrid shown;
        TDataSet &ds = shown.ds;
        TBillGrid &grid = shown.grid;
        TField *qty = ds.FieldByName("Qty");
        qty->MinValue = min;
        qty->MaxValue = max;
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        shown.Click(0, "Qty");
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, typed);
        if (!pasted.isEmpty())
            editor->insert(pasted);         // what a paste does, validator included
        QCOMPARE(editor->text(), text);
        QCOMPARE(messages->LastText(), message);
        QVERIFY(grid.Editing());
        QCOMPARE(QApplication::focusWidget(), editor);

        // Return stores what the editor holds. The value read back at 17 significant digits must
        // equal that text, and an empty editor stores null.
        QTest::keyClick(editor, Qt::Key_Return);
        const QVariant stored = ds.ValueAt(0, qty->Index());
        QCOMPARE(stored.isNull() ? QString() : QString::number(stored.toDouble(), 'g', 17),
                 text);
        // Another line's cell still takes what is typed into it.
        shown.Click(2, "Qty");
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(ds.ValueAt(2, qty->Index()).toDouble(), 7.0);
        QCOMPARE(ds.State(), TDataSetState::Browse);
    }

    // A date the field cannot read is named in a plain message; the editor keeps the text so
    // that it can be mended, and the grid goes on working.
    void refusedDateKeepsTheEditor()
    {
        TScriptedMessageScope messages;
        TShownBillGrid shown;
        TDataSet &ds = shown.ds;
        TBillGrid &grid = shown.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int date = ds.FieldByName("BizDate")->Index();
        shown.Click(1, "BizDate");
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "2026-02-30");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY2(messages->LastText().contains(QStringLiteral("2026-02-30")),
                 qPrintable(messages->LastText()));
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(grid.currentIndex().column(), date);
        QCOMPARE(ds.ValueAt(1, date).toDateTime().date(), QDate(2026, 12, 2));
        // Mending the text and pressing Return stores the date without a second message.
        editor->setText(QStringLiteral("2026-02-28"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(ds.ValueAt(1, date).toDateTime().date(), QDate(2026, 2, 28));
        QCOMPARE(messages->Messages.size(), 1);
        shown.Click(3, "Qty");
        QTest::keyClicks(QApplication::focusWidget(), "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);     // the last line
        QCOMPARE(ds.ValueAt(3, ds.FieldByName("Qty")->Index()).toDouble(), 9.0);
    }

    // Up and Down from a cell being typed into: the line takes the value and posts (its
    // derived values follow) before the cursor moves, and the grid's row is the data set's.
    void arrowsPostTheTypedLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("qty");
        QTest::newRow("whole") << "4" << 4.0;
        // BeforePost rounds to 8 places, so 1.123456789 is stored as 1.12345679; the stored value
        // proves the line was posted, not just given the typed text.
        QTest::newRow("rounded when posted") << "1.123456789" << 1.12345679;
    }
    void arrowsPostTheTypedLine()
    {
        QFETCH(QString, typed);
        QFETCH(double, qty);
        TShownBillGrid shown;
        TDataSet &ds = shown.ds;
        TBillGrid &grid = shown.grid;
        ds.BeforePost = [](TDataSet &d) {
            TField *q = d.FieldByName("Qty");
            q->SetValue(RoundTo(q->AsFloat(), 8));
            d.FieldByName("Amount")->SetValue(q->AsFloat() * 10);
        };
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int q = ds.FieldByName("Qty")->Index();
        const int amount = ds.FieldByName("Amount")->Index();
        shown.Click(1, "Qty");
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(ds.RecNo(), 3);
        QCOMPARE(grid.currentIndex().row(), 2);
        QCOMPARE(grid.currentIndex().column(), q);
        QCOMPARE(ds.State(), TDataSetState::Browse);
        QCOMPARE(ds.ValueAt(1, q).toDouble(), qty);
        QCOMPARE(ds.ValueAt(1, amount).toDouble(), qty * 10);

        QTest::keyClicks(QApplication::focusWidget(), "6");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(ds.RecNo(), 2);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(ds.ValueAt(2, amount).toDouble(), 60.0);
        QCOMPARE(ds.ValueAt(1, q).toDouble(), qty);
    }

    // Enter past the last cell of the last line hands the typed value over, posts the line,
    // and only then asks for a new line; Escape takes an edit back.
    void lastCellAndEscape()
    {
        TShownBillGrid shown;
        TDataSet &ds = shown.ds;
        TBillGrid &grid = shown.grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int note = ds.FieldByName("Note")->Index();
        QStringList seen;
        connect(&grid, &TksBillGrid::PassLastCell, &grid, [&] {
            seen << ds.ValueAt(3, note).toString()
                        + (ds.State() == TDataSetState::Browse ? "/posted" : "/editing");
        });
        shown.Click(3, "Note");
        QTest::keyClicks(QApplication::focusWidget(), "last");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(seen, QStringList{"last/posted"});

        const int qty = ds.FieldByName("Qty")->Index();
        shown.Click(0, "Qty");
        QTest::keyClicks(QApplication::focusWidget(), "99");
        QCOMPARE(ds.State(), TDataSetState::Edit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!grid.Editing());
        QCOMPARE(ds.State(), TDataSetState::Browse);
        QCOMPARE(ds.ValueAt(0, qty).toDouble(), 10.0);
    }

    void readOnlyColours()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TksBillGrid grid;
        grid.SetDataSet(&ds);
        const auto colour = [&](int row, const QString &field) {
            QStyleOptionViewItem option;
            grid.CellStyle(grid.model()->index(row, ds.FieldByName(field)->Index()), &option);
            return option.backgroundBrush.color();
        };
        grid.setCurrentIndex(grid.model()->index(3, 1));
        grid.selectionModel()->clearSelection();
        QCOMPARE(colour(0, "Amount"), TksBillGrid::Cream);
        QCOMPARE(colour(1, "Amount"), TksBillGrid::MoneyGreen);
        QCOMPARE(colour(0, "Qty"), QColor(Qt::white));
        grid.SetColumnReadOnly(ds.FieldByName("Qty"), true);
        QCOMPARE(colour(1, "Qty"), TksBillGrid::MoneyGreen);
        // The owner colours whole rows after the grid.
        connect(&grid, &TksDBGrid::DrawColumnCell, &grid,
                [](const QModelIndex &index, TField *, QStyleOptionViewItem *option) {
                    if (index.row() == 2)
                        option->backgroundBrush = QColor(Qt::yellow);
                });
        QCOMPARE(colour(2, "Amount"), QColor(Qt::yellow));
    }

    void shiftClickSelectsRowRange()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TksBillGrid grid;
        grid.SetDataSet(&ds);
        grid.resize(700, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(grid, 3, "Amount"));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          CellCenter(grid, 1, "Amount"));
        QCOMPARE(grid.SelectedRows(), QList<int>({1, 2, 3}));
        QVERIFY(grid.selectionModel()->isRowSelected(2, QModelIndex()));
    }

    // editor tells whether entering the cell opens a line editor; ellipsis, whether the column
    // gets the button.
    void ellipsisButton_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("ellipsis");
        QTest::addColumn<bool>("editor");       // entering the cell opens an editor
        QTest::newRow("editable column: on the editor") << "Name" << true << true;
        QTest::newRow("read-only column: drawn on the current cell") << "Amount" << true << false;
        QTest::newRow("column without the button") << "Code" << false << true;
    }

    // LoadLayout(0), called after the column settings, must keep both of them. On an editable
    // column the editor carries a QToolButton showing "...". On a read-only column the grid paints
    // the button on the current cell, and a click there on a line that is not current only makes
    // that line current. Each case expects exactly one EditButtonClick for a button column and
    // none otherwise.
    void ellipsisButton()
    {
        QFETCH(QString, field);
        QFETCH(bool, ellipsis);
        QFETCH(bool, editor);
        TDataSet ds;
        FillLines(ds, SampleRows());
        TBillGrid grid;
        grid.SetDataSet(&ds);
        TField *target = ds.FieldByName(field);
        if (ellipsis)
            grid.SetEllipsisButton(target);
        grid.SetColumnReadOnly(ds.FieldByName("Qty"), true);
        // The layout a window loads after setting up its columns keeps those settings.
        grid.LoadLayout(0);
        QCOMPARE(grid.HasEllipsisButton(target), ellipsis);
        QVERIFY(grid.ColumnReadOnly(grid.ColumnOfField(ds.FieldByName("Qty"))));
        QList<TField *> clicked;
        connect(&grid, &TksDBGrid::EditButtonClick, &grid, [&](TField *f) { clicked << f; });
        grid.resize(720, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Row 2 has no amount, so nothing but a button can darken the cell's right end.
        const QModelIndex cell = grid.model()->index(2, target->Index());
        const QRect button = TGridDelegate::ButtonRect(grid.visualRect(cell));
        // Before the cell is current, no button is drawn in its button area, on any of the three
        // columns.
        QCOMPARE(DarkPixels(grid.viewport()->grab(button).toImage()), 0);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        QCOMPARE(grid.currentIndex(), cell);
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QCOMPARE(edit != nullptr, editor);
        if (edit) {
            auto *tool = edit->findChild<QToolButton *>();
            QCOMPARE(tool != nullptr, ellipsis);
            if (tool) {
                QCOMPARE(tool->text(), QStringLiteral("..."));
                QVERIFY(tool->isVisible());
                QVERIFY(DarkPixels(tool->grab().toImage()) > 0);
                SaveShot(&grid, "ellipsis_editor");
                QTest::mouseClick(tool, Qt::LeftButton);
            } else {
                // Without a button, a click at the editor's right end, where a button would be,
                // must not emit EditButtonClick.
                QTest::mouseClick(edit, Qt::LeftButton, {},
                                  QPoint(edit->width() - 5, edit->height() / 2));
            }
        } else {
            QVERIFY(DarkPixels(grid.viewport()->grab(button).toImage()) > 0);
            SaveShot(&grid, "ellipsis_read_only");
            // Where the next line's button will be, a click first makes that cell current.
            const QModelIndex below = grid.model()->index(3, target->Index());
            const QPoint belowButton = TGridDelegate::ButtonRect(grid.visualRect(below)).center();
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, belowButton);
            QCOMPARE(grid.currentIndex(), below);
            QVERIFY(clicked.isEmpty());
            // The second click, on the button of the cell that is now current, is the one that
            // emits EditButtonClick.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, belowButton);
            // A click beside the button is a click on the cell.
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualRect(below).topLeft() + QPoint(4, 4));
        }
        QCOMPARE(clicked, ellipsis ? QList<TField *>({target}) : QList<TField *>());
    }
};

class TstGridTools : public QObject
{
    Q_OBJECT
private slots:
    // Fill with true lists six fields, the hidden Id (编号) first; the memo is left out.
    // SetSortString moves the named fields to the top with their directions, and SortString and
    // SortLabels read the rows that have a direction, in list order. A double-click on the
    // direction of a row without one sets ascending. CycleDirection goes from ascending to
    // descending to none, so one step clears Name's descending and two steps clear each ascending
    // row, leaving no sort.
    void sortDialog()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TSortFrm dialog;
        dialog.Fill(&ds, true);
        QCOMPARE(dialog.Grid()->rowCount(), 6);        // the memo is never listed
        QCOMPARE(dialog.Grid()->item(0, 0)->text(), QStringLiteral("编号"));
        dialog.SetSortString("Code ASC,Name DESC");
        QCOMPARE(dialog.Grid()->item(0, 0)->text(), QStringLiteral("代码"));
        QCOMPARE(dialog.Grid()->item(1, 1)->text(), QStringLiteral("降序"));
        QCOMPARE(dialog.SortString(), QStringLiteral("Code ASC,Name DESC"));
        QCOMPARE(dialog.SortLabels(), QStringLiteral("代码 升序,名称 降序"));
        dialog.Grid()->selectRow(1);
        // Moves row 1, Name, above Code, so the two keys swap.
        dialog.MoveSelected(-1);
        QCOMPARE(dialog.SortString(), QStringLiteral("Name DESC,Code ASC"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SaveShot(&dialog, "sort_dialog");
        const QPoint qty = dialog.Grid()->visualRect(dialog.Grid()->model()->index(3, 1)).center();
        QTest::mouseClick(dialog.Grid()->viewport(), Qt::LeftButton, {}, qty);
        QTest::mouseDClick(dialog.Grid()->viewport(), Qt::LeftButton, {}, qty);
        QCOMPARE(dialog.Grid()->item(3, 1)->text(), QStringLiteral("升序"));
        for (int row : {0, 1, 1, 3, 3})
            dialog.CycleDirection(row);
        QCOMPARE(dialog.SortString(), QString());

        TSortFrm visibleOnly;
        // With false only visible fields are listed: five, without the hidden Id.
        visibleOnly.Fill(&ds, false);
        QCOMPARE(visibleOnly.Grid()->rowCount(), 5);
        // The grid's own sort text ("Code, Name DESC") opens the same way.
        visibleOnly.SetSortString("Code, Name DESC");
        QCOMPARE(visibleOnly.SortString(), QStringLiteral("Code ASC,Name DESC"));
    }

    // TitleClick sorts by Code ascending. The dialog opens on the grid's current sort, one
    // CycleDirection makes it descending, and OK sorts the data set with B01 first.
    void sortFromGrid()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDBGrid grid;
        grid.SetDataSet(&ds);
        grid.TitleClick(ds.FieldByName("Code")->Index(), false);
        WhenModal([](QWidget *w) {
            auto *dialog = qobject_cast<TSortFrm *>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->SortString(), QStringLiteral("Code ASC"));
            dialog->CycleDirection(0);               // descending
            dialog->OkButton()->click();
        });
        grid.SortClick();
        QCOMPARE(ds.SortText(), QStringLiteral("Code DESC"));
        QVERIFY(grid.SortDescending(ds.FieldByName("Code")->Index()));
        QCOMPARE(Column(ds, "Code").first(), QStringLiteral("B01"));
    }

    // A hidden key without a caption is the program's, not the operator's: the sort dialog
    // and the export offer only what carries a caption.
    void internalKeysAreNotOffered()
    {
        // ClassId has no caption and is hidden; CataCode is hidden but has a caption; Name is
        // visible. SetSortString drops ClassId, so the labels and the sort text carry only Name,
        // while the exporter lists both captioned fields, hidden CataCode included.
        TDataSet ds;
        ds.AddField<TIntegerField>(QStringLiteral("ClassId"), false);
        ds.AddField<TWideStringField>(QStringLiteral("CataCode"), false,
                                      QStringLiteral("类别编码"));
        ds.AddField<TWideStringField>(QStringLiteral("Name"), true, QStringLiteral("名称"));
        ds.Open();
        TSortFrm sort;
        sort.Fill(&ds, true);
        sort.SetSortString(QStringLiteral("ClassId ASC,Name DESC"));
        QCOMPARE(sort.SortLabels(), QStringLiteral("名称 降序"));
        QCOMPARE(sort.SortString(), QStringLiteral("Name DESC"));
        TDataExporterFrm exporter(&ds);
        QStringList offered;
        for (int i = 0; i < exporter.Available()->count(); ++i)
            offered << exporter.Available()->item(i)->text();
        QCOMPARE(offered, QStringList({"类别编码", "名称"}));
    }

    // The sort dialog starts as Code ascending, Name descending, BizDate ascending, then the three
    // unsorted fields. Each row gives the list as caption/direction after the drop, the sort text
    // and whether the up and down buttons are enabled for the moved row. For example, dropping row
    // 2 (日期) on row 0 puts it above 代码, so the sort text starts with BizDate and up is disabled.
    void sortDialogRowDrag_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");                // -1: below the last row
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("sortText");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        const QString rest = QStringLiteral("编号/,数量/,金额/");
        QTest::newRow("third onto the first")
            << 2 << 0 << ("日期/升序,代码/升序,名称/降序," + rest).split(u',')
            << "BizDate ASC,Code ASC,Name DESC" << false << true;
        QTest::newRow("first below the last row")
            << 0 << -1 << ("名称/降序,日期/升序," + rest + ",代码/升序").split(u',')
            << "Name DESC,BizDate ASC,Code ASC" << true << false;
        QTest::newRow("one place down")
            << 0 << 1 << ("名称/降序,代码/升序,日期/升序," + rest).split(u',')
            << "Name DESC,Code ASC,BizDate ASC" << true << true;
        QTest::newRow("onto itself")
            << 1 << 1 << ("代码/升序,名称/降序,日期/升序," + rest).split(u',')
            << "Code ASC,Name DESC,BizDate ASC" << true << true;
    }

    // DropRow hands the dialog's model what the view would on a drop, so this checks that each
    // direction moves with its caption and that the buttons follow the moved row.
    void sortDialogRowDrag()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, rows);
        QFETCH(QString, sortText);
        QFETCH(bool, up);
        QFETCH(bool, down);
        TDataSet ds;
        FillLines(ds, SampleRows());
        TSortFrm dialog;
        dialog.Fill(&ds, true);
        dialog.SetSortString("Code ASC,Name DESC,BizDate ASC");
        DropRow(dialog.Grid(), from, to);
        // The names and directions behind the rows moved with them.
        QCOMPARE(Rows(dialog.Grid()), rows);
        QCOMPARE(dialog.SortString(), sortText);
        QCOMPARE(Button(&dialog, "上移(&U)")->isEnabled(), up);
        QCOMPARE(Button(&dialog, "下移(&D)")->isEnabled(), down);
    }

    // Toggle(5) clears 备注's mark, the first drop moves it to the top and the second takes 代码 to
    // the end. OK rebuilds the grid's columns in that order with 备注 hidden and reorders the header
    // sections to match. The layout text changes with it and now starts with Note hidden.
    void columnChoiceDragReordersGrid()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDBGrid grid;
        grid.SetDataSet(&ds);
        WhenModal([](QWidget *w) {
            auto *dialog = static_cast<TxVisibleFrm *>(w);
            dialog->Toggle(5);                      // 备注 hidden, then dragged to the top
            DropRow(dialog->Grid(), 5, 0);
            DropRow(dialog->Grid(), 1, -1);         // 代码 to the end
            QCOMPARE(Rows(dialog->Grid()),
                     QStringList({"备注/", "名称/√", "数量/√", "金额/√", "日期/√", "代码/√"}));
            QVERIFY(!Button(dialog, "下移(&D)")->isEnabled());    // the moved row is selected
            dialog->OkButton()->click();
        });
        grid.PickColumnsClick();
        QStringList captions;
        for (int c = 0; c < grid.ColumnCount(); ++c)
            captions << grid.ColumnCaption(c);
        QCOMPARE(captions, QStringList({"备注", "名称", "数量", "金额", "日期", "代码"}));
        QVERIFY(!grid.ColumnVisible(0));
        const QHeaderView *h = grid.horizontalHeader();
        QVERIFY(h->visualIndex(ds.FieldByName("Name")->Index())
                < h->visualIndex(ds.FieldByName("Code")->Index()));
        QVERIFY(grid.LayoutText().startsWith(QStringLiteral("Note=False")));
    }

    // "数量|订单", "数量|已到": one upper band over both columns, the lower texts under it; a
    // caption without "|" spans both levels. Rows keep their height.
    void twoLevelTitles()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        ds.FieldByName("Qty")->DisplayLabel = QStringLiteral("数量|订单");
        ds.FieldByName("Amount")->DisplayLabel = QStringLiteral("数量|已到");
        TDBGrid grid;
        // Read before the data set is set, to show that the two-level header leaves the row height
        // alone.
        const int rowHeight = grid.verticalHeader()->defaultSectionSize();
        grid.SetDataSet(&ds);
        auto *h = static_cast<TGridHeader *>(grid.horizontalHeader());
        const int qty = ds.FieldByName("Qty")->Index();
        const int amount = ds.FieldByName("Amount")->Index();
        const int name = ds.FieldByName("Name")->Index();
        h->resizeSection(qty, 200);
        h->resizeSection(amount, 60);
        grid.resize(700, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(h->Levels(), 2);
        // Two levels make the header exactly twice one level's height, and each level is at least
        // a row high.
        QCOMPARE(h->height(), 2 * h->LevelHeight());
        QVERIFY(h->LevelHeight() >= TProgramStyle::RowHeight(grid.font()));
        QCOMPARE(grid.verticalHeader()->defaultSectionSize(), rowHeight);
        QCOMPARE(h->BandOf(amount), QList<int>({qty, amount}));
        QCOMPARE(h->BandOf(name), QList<int>({name}));
        SaveShot(h, QStringLiteral("two_level"));

        // Between the two columns the lower level has its border, the band has none (its
        // text is centred over both, away from the border).
        const QImage image = h->grab().toImage();
        // border is the pixel column just left of Amount and border + 4 lies inside Amount. Pixels
        // that differ between them mark a drawn border line.
        const int border = h->sectionViewportPosition(amount) - 1;
        const auto differs = [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                if (image.pixel(border, y) != image.pixel(border + 4, y))
                    return true;
            return false;
        };
        const int half = h->height() / 2;
        // Upper half: no border inside the band. Lower half: the border between the two lower
        // titles.
        QVERIFY(!differs(2, half - 2));
        QVERIFY(differs(half + 2, h->height() - 2));
        // The band's text once: as many text pixels as one column titled "数量" has.
        const auto darkIn = [&](int left, int right, int top, int bottom) {
            return DarkPixels(image.copy(left, top, right - left, bottom - top));
        };
        // Dark pixels over the upper level of both columns: the 200-pixel Qty and the 60-pixel
        // Amount.
        const int bandText = darkIn(h->sectionViewportPosition(qty),
                                    h->sectionViewportPosition(amount) + 60, 0, half);
        QVERIFY(bandText > 0);

        // A column moved away leaves the band; with no "|" left the title has one level.
        h->moveSection(h->visualIndex(amount), h->count() - 1);
        QCOMPARE(h->BandOf(qty), QList<int>({qty}));
        ds.FieldByName("Qty")->DisplayLabel = QStringLiteral("数量");
        ds.FieldByName("Amount")->DisplayLabel = QStringLiteral("金额");
        grid.SetColumnVisible(grid.ColumnOfField(QStringLiteral("Qty")), true);
        QCOMPARE(h->Levels(), 1);
        QCOMPARE(h->height(), h->LevelHeight());
        const int single = darkIn(h->sectionViewportPosition(qty),
                                  h->sectionViewportPosition(qty) + 200, 0, h->height());
        // The single 数量 title must have within a fifth of the band's dark pixels, which would fail
        // if the band text were drawn once per column.
        QVERIFY2(std::abs(single - bandText) <= bandText / 5,
                 qPrintable(QStringLiteral("%1 / %2").arg(single).arg(bandText)));
    }

    // Toggling every row leaves no column visible, and LoadLayout(0) then makes column 0 visible
    // again.
    void columnChoiceAllHidden()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDBGrid grid;
        grid.SetDataSet(&ds);
        WhenModal([](QWidget *w) {
            auto *dialog = static_cast<TxVisibleFrm *>(w);
            for (int r = 0; r < dialog->Grid()->rowCount(); ++r)
                dialog->Toggle(r);
            dialog->OkButton()->click();
        });
        grid.PickColumnsClick();
        for (int c = 0; c < grid.ColumnCount(); ++c)
            QVERIFY(!grid.ColumnVisible(c));
        grid.LoadLayout(0);
        QVERIFY(grid.ColumnVisible(0));
    }
};

class TstDataExporter : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Available lists all seven fields, the hidden Id (编号) included, and Prior is disabled on the
    // first page. AddSelected moves the current field to Chosen and makes the next field current;
    // a double-click adds a field too. SetSelectedFields takes captions one per line: 代码 stays
    // chosen, 名称 and 金额 are added, and 没有, which names no field, is dropped.
    void columnsPage()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDataExporterFrm form(&ds);
        QCOMPARE(form.Available()->count(), 7);          // the hidden key included
        QVERIFY(!form.PriorButton()->isEnabled());
        form.Available()->setCurrentRow(1);
        form.AddSelected();                              // 代码
        QCOMPARE(form.Available()->currentItem()->text(), QStringLiteral("名称"));
        const QPoint first = form.Available()->visualItemRect(form.Available()->item(0)).center();
        QTest::mouseClick(form.Available()->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(form.Available()->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(form.SelectedFields(), QStringLiteral("代码\n编号"));
        form.Chosen()->setCurrentRow(1);
        form.MoveChosen(-1);
        QCOMPARE(form.SelectedFields(), QStringLiteral("编号\n代码"));
        form.Chosen()->setCurrentRow(0);
        form.RemoveSelected();                           // back at the end, not its old place
        QCOMPARE(form.Available()->item(form.Available()->count() - 1)->text(),
                 QStringLiteral("编号"));
        form.SetSelectedFields("名称\n没有\n金额");
        QCOMPARE(form.SelectedFields(), QStringLiteral("代码\n名称\n金额"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        SaveShot(&form, "exporter_columns");
        form.NextClicked();
        QCOMPARE(form.NextButton()->text(), QStringLiteral("确定(&N)"));
        form.FileBox()->setText(m_dir.filePath("a.txt"));
        // Format 3 is CSV; the file box's extension follows it, so a.txt becomes a.csv.
        form.SetFormatIndex(3);
        QCOMPARE(form.FileBox()->text(), m_dir.filePath("a.csv"));
        QCOMPARE(form.DefaultExtension(), QStringLiteral("csv"));
        SaveShot(&form, "exporter_output");
        form.PriorClicked();
        QCOMPARE(form.NextButton()->text(), QStringLiteral("下一步(&N)"));
        QVERIFY(form.isVisible());
    }

    // Finishing checks, in order, that columns are chosen, a format is set, the file box is not
    // blank (spaces count as blank), and an existing file may be overwritten. Each failure shows
    // one message and keeps the form open. Answers are used one per question, so {true, false}
    // allows the overwrite and then declines opening the result.
    void finishChecks()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TScriptedMessageScope messages;
        TDataExporterFrm form(&ds);
        form.show();
        form.NextClicked();
        form.NextClicked();
        QCOMPARE(messages->LastText(),
                 QStringLiteral("\r\n没有选择任何要导出的列,请返回上一步并选择.\t"));
        form.SetSelectedFields("代码\n名称\n金额");
        form.NextClicked();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n必须指定要导出的格式.\t"));
        form.SetFormatIndex(3);
        form.SetEncoding(TExportEncoding::Utf8);
        form.FileBox()->setText("   ");
        form.NextClicked();
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n必须指定要导出的文件位置.\t"));
        const QString path = m_dir.filePath("lines.csv");
        // The file is created empty so that the overwrite question comes up.
        QFile(path).open(QIODevice::WriteOnly);
        form.FileBox()->setText(path);
        messages->Answers = {false};                  // do not overwrite
        form.NextClicked();
        QVERIFY(messages->LastText().contains("该文件已经存在"));
        QVERIFY(form.isVisible());
        messages->Answers = {true, false};            // overwrite, do not open
        form.NextClicked();
        QVERIFY(messages->LastText().contains("数据导出成功,共 4条记录,是否现在就打开?    "));
        // After a successful export the form ends as accepted.
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
        QCOMPARE(lines.value(0), QStringLiteral("代码,名称,金额,"));
        // A comma in a value is quoted: the line keeps the header's columns.
        QCOMPARE(lines.value(1), QStringLiteral("A02,\"螺栓, M8\",25.5,"));
    }

    // The modal script checks that the command opens a TDataExporterFrm and rejects it, so
    // ExportClick returns.
    void fromGrid()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TDBGrid grid;
        grid.SetDataSet(&ds);
        GrantAll();
        WhenModal([](QWidget *w) {
            QVERIFY(qobject_cast<TDataExporterFrm *>(w));
            static_cast<QDialog *>(w)->reject();
        });
        grid.ExportClick();
    }
};

class TstInputControls : public QObject
{
    Q_OBJECT
private slots:
    // etNumber takes digits and one point: no minus, no point before a digit and no second leading
    // zero. etInteger takes digits only, and etFree takes anything.
    void numberKeys_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no minus") << int(TEditType::etNumber) << "-5" << "5";
        QTest::newRow("point into empty") << int(TEditType::etNumber) << "." << "";
        QTest::newRow("one point") << int(TEditType::etNumber) << "1.2.3" << "1.23";
        QTest::newRow("no second leading zero") << int(TEditType::etNumber) << "00" << "0";
        QTest::newRow("zero point") << int(TEditType::etNumber) << "0.05" << "0.05";
        QTest::newRow("letters") << int(TEditType::etNumber) << "1a2" << "12";
        QTest::newRow("integer") << int(TEditType::etInteger) << "1.5-" << "15";
        QTest::newRow("free") << int(TEditType::etFree) << "-1.a" << "-1.a";
    }
    void numberKeys()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TksEdit edit;
        edit.SetEditType(TEditType(type));
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), shown);
    }

    // For etNumber a zero shows as empty text and reads back as null. SetAsDouble writes enough
    // digits to read back as the same double, which is why 0.1 + 0.2 shows 17 significant digits.
    // Text that cannot be read makes each As getter throw EConvertError, and the number message
    // quotes the text. Dates read as yyyy-MM-dd, and date-times are written as yyyy-MM-dd
    // hh:mm:ss.
    void typedAccess()
    {
        TksEdit edit;
        edit.SetEditType(TEditType::etNumber);
        edit.SetAsDouble(0);
        QCOMPARE(edit.text(), QString());
        QCOMPARE(edit.AsDouble(), 0.0);
        QVERIFY(edit.AsVariant().isNull());
        edit.SetAsDouble(0.1 + 0.2);
        QCOMPARE(edit.text(), QStringLiteral("0.30000000000000004"));
        edit.SetAsVariant(12.5);
        QCOMPARE(edit.AsVariant(), QVariant(12.5));
        edit.setText("abc");
        try {
            edit.AsDouble();
            QFAIL("no error");
        } catch (const EConvertError &e) {
            QCOMPARE(e.Message(), QStringLiteral("\"abc\" 不是有效的数字."));
        }
        edit.setText("2026-02-30");
        QVERIFY_THROWS_EXCEPTION(EConvertError, edit.AsDate());
        edit.setText("2026-02-28");
        QCOMPARE(edit.AsDate(), QVariant(QDate(2026, 2, 28)));
        edit.SetAsDate(QVariant());
        QVERIFY(edit.AsDate().isNull());
        edit.SetAsDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(edit.text(), QStringLiteral("2026-01-02 03:04:05"));
        edit.SetEditType(TEditType::etInteger);
        edit.setText("x");
        QVERIFY_THROWS_EXCEPTION(EConvertError, edit.AsInteger());
    }

    // A focused editable TksEdit has a cyan base and a focused read-only one a yellow base, and
    // the colour goes when focus leaves. Return moves focus to the next control and Shift+Return
    // back. The form is made the active window because widgets only get focus inside it, and QTRY
    // waits for focus changes delivered later. Delete on the combo clears its selection and emits
    // one index change.
    void enterAsTabAndColours()
    {
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *first = new TksEdit(&form);
        auto *second = new TksEdit(&form);
        auto *combo = new TksComboBox(&form);
        combo->addItems({"一", "二"});
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(combo);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        first->setFocus();
        QApplication::setActiveWindow(&form);
        QTRY_VERIFY(first->hasFocus());
        QCOMPARE(first->palette().color(QPalette::Base), QColor(0, 255, 255));
        QTest::keyClick(first, Qt::Key_Return);
        QTRY_VERIFY(second->hasFocus());
        QVERIFY(first->palette().color(QPalette::Base) != QColor(0, 255, 255));
        QTest::keyClick(second, Qt::Key_Return, Qt::ShiftModifier);
        QTRY_VERIFY(first->hasFocus());
        second->setReadOnly(true);
        second->setFocus();
        QTRY_COMPARE(second->palette().color(QPalette::Base), QColor(255, 255, 0));
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        QCOMPARE(combo->SelectedText(), QStringLiteral("一"));
        QSignalSpy changed(combo, &QComboBox::currentIndexChanged);
        QTest::keyClick(combo, Qt::Key_Delete);
        QCOMPARE(combo->SelectedText(), QString());
        QCOMPARE(changed.count(), 1);
    }

    // A picker made with a box starts empty, though its editor shows today. FirstOfMonth sets day
    // 1, and ResetToNow empties it again. A plain picker reads today.
    void datePicker()
    {
        TksDateTimePicker withBox(nullptr, true);
        QVERIFY(withBox.AsDate().isNull());
        QCOMPARE(withBox.Editor()->date(), QDate::currentDate());
        withBox.SetAsDate(QDate(2026, 3, 4));
        QCOMPARE(withBox.AsDate(), QVariant(QDate(2026, 3, 4)));
        withBox.SetAsTime(QVariant());
        QVERIFY(withBox.AsTime().isNull());
        withBox.FirstOfMonth();
        QCOMPARE(withBox.AsDate().toDate().day(), 1);
        withBox.ResetToNow();
        QVERIFY(withBox.AsDate().isNull());
        TksDateTimePicker plain;
        QCOMPARE(plain.AsDate(), QVariant(QDate::currentDate()));
    }

    // DoProgress(10, 4) shows the progress bar while work remains, and DoProgress(10, 10) hides it
    // once done. PlaceAtCursorOnShow is turned off so that showing keeps the given place.
    // showNormal and a second resize bring the window to 760 by 320 in normal state before the
    // picture. The title frame is expected to be 49 pixels high.
    void tableWindow()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        TTblFrm form(nullptr, QStringLiteral("TblFrm"));
        form.Title()->SetTitle(QStringLiteral("采购询价单价格管理"));
        form.Grid()->SetDataSet(&ds);
        form.Grid()->SetSumFooter(ds.FieldByName("Amount"));
        form.Status()->setText(QStringLiteral("共 4 条记录"));
        form.DoProgress(10, 4);
        QVERIFY(form.Progress()->isVisibleTo(&form));
        form.resize(760, 320);
        form.PlaceAtCursorOnShow = false;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.showNormal();
        form.resize(760, 320);
        QApplication::processEvents();
        SaveShot(&form, "list_window");
        form.DoProgress(10, 10);
        QVERIFY(!form.Progress()->isVisibleTo(&form));
        QCOMPARE(form.Title()->height(), 49);
    }
};

OPENBUY_TEST_MAIN(new TstDBGrid, new TstBillGrid, new TstGridTools, new TstDataExporter,
                  new TstInputControls)

#include "tst_grids_ui.moc"
