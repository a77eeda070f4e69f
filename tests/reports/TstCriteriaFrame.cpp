/*
 * Tests the criteria panel and the criteria window on a fresh test database per test. The panel
 * builds one control per criterion field of a TCustomWhere record, copies the controls' values
 * back into that record and resets them. The window runs one or more views, each creating its own
 * result set and criteria record, and fills the current one on 查找. The tests check that stopping
 * or closing mid-fill leaves no partial result, that a finder's list outlives the finder, and that
 * 详情 opens the current row's bill through the launcher.
 */
#include "support/TestSupport.h"

#include "data/CustomWhere.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "grids/ui/ProgressStatus.h"
#include "grids/ui/Title1Fra.h"
#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/Lookups.h"
#include "reports/frame/CriteriaFrm.h"
#include "reports/frame/CriteriaPanel.h"
#include "shell/base/Mall.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {
// Criteria of every kind, as a document's criteria class declares them.
class TFrameWhere : public TCustomWhere
{
public:
    // Declares one criterion of each kind the panel knows; each lookup also hands back, through
    // its last argument, the field that later carries the looked-up name beside the id.
    TFrameWhere()
    {
        BeginDateFld = AddFromDate(QStringLiteral("BeginDate"));
        EndDateFld = AddToDate(QStringLiteral("EndDate"));
        SupplierIdFld = AddLookup(QStringLiteral("SupplierId"), QStringLiteral("supplier"),
                                  &SupplierNameFld);
        DeptIdFld = AddLookup(QStringLiteral("DeptId"), QStringLiteral("departments"),
                              &DeptNameFld);
        TypeIdFld = AddLookup(QStringLiteral("TypeId"), QStringLiteral("buytype"), &TypeNameFld);
        CataCodeFld = AddLookup(QStringLiteral("CataCode"), QStringLiteral("wareclass"),
                                &CataNameFld);
        // The choice criteria are checked later as a bool for ChecksFld and as the check box's
        // value 1 for FinishedFld.
        ChecksFld = AddChoice(QStringLiteral("Checks"), Choices::Audit());
        FinishedFld = AddChoice(QStringLiteral("Finished"), Choices::Completion());
        CodeFld = AddText(QStringLiteral("Code"));
        // No panel here ever gets a control for this link, so it shows what copying does to a
        // field no control writes.
        OrdlIdFld = AddLink(QStringLiteral("OrdlId"));
        CreateCriteriaRow();
    }
    TField *BeginDateFld, *EndDateFld, *SupplierIdFld, *SupplierNameFld, *DeptIdFld;
    TField *DeptNameFld, *TypeIdFld, *TypeNameFld, *CataCodeFld, *CataNameFld, *ChecksFld;
    TField *FinishedFld, *CodeFld, *OrdlIdFld;
};

// A result computed row by row, reporting progress as the document sets do.
class TCounting : public TKsClientDataSet
{
public:
    // The criteria record is parented to the set, so it is freed with it.
    TCounting()
    {
        IdFld = AddField<TIntegerField>(QStringLiteral("Id"), true, QStringLiteral("编号"));
        CreateDataSet();
        m_where = new TFrameWhere;
        m_where->setParent(this);
    }
    // Rebuilds the result from empty, appending Rows rows whose Id equals the row number and
    // calling OnRow after each post; with the default 20 rows the Ids sum to 210, the footer
    // checked later.
    void Query()
    {
        m_data->EmptyDataSet();
        for (int row = 1; row <= Rows; ++row) {
            m_data->Append();
            IdFld->SetValue(row);
            m_data->Post();
            if (OnRow)
                OnRow(row);
            // Progress is reported for every row, so the window's status bar and stop button are
            // in play throughout the fill.
            DoProgress(Rows, row);
        }
        // Leaves the cursor on the first row, Id 1.
        m_data->First();
    }
    TFrameWhere *Where() const { return m_where; }
    TField *IdFld;
    // Tests raise this to 200 for the stop case and lower it to 3 for the detail case.
    int Rows = 20;
    std::function<void(int row)> OnRow;

private:
    TFrameWhere *m_where;
};

// Dates written by the pickers are compared as midnight QDateTime values, so expected dates are
// built the same way.
QVariant Day(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0));
}
} // namespace

class TstCriteriaFrame : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new full database with one supplier, one department and one goods category
    // of code '1.', the rows the lookups resolve to names.
    void init()
    {
        m_db = std::make_unique<TTestDatabase>();
        m_db->CreateFull();
        TDatabase &db = TheDatabase();
        db.ExecSQL("insert into supplier(Id, Name) values(1, '东方五金')");
        db.ExecSQL("insert into departments(Id, Name) values(1, '采购部')");
        db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
                   "values(1, '1.', '五金', 1, 0)");
    }
    void cleanup() { m_db.reset(); }

    // Each kind gets its control; the controls go into the record with the names beside the
    // ids, and reset empties them again.
    void panelFromKinds()
    {
        TFrameWhere where;
        // Add places a control at a {row, column} cell and returns it; its widget type follows the
        // field's kind and the optional style, which the casts below check.
        TCriteriaPanel panel(&where);
        auto *begin = qobject_cast<TksDateTimePicker *>(
            panel.Add(where.BeginDateFld, QStringLiteral("日期(始)"), {0, 0}));
        // MonthStart makes Reset put the first day of the current month into the end date instead
        // of leaving it empty.
        auto *end = qobject_cast<TksDateTimePicker *>(
            panel.Add(where.EndDateFld, QStringLiteral("日期(止)"), {0, 1},
                      TCriterionStyle::MonthStart));
        auto *supplier = qobject_cast<TLookupEdit *>(
            panel.Add(where.SupplierIdFld, QStringLiteral("供货商"), {1, 0}));
        auto *dept = qobject_cast<TLookupCombo *>(
            panel.Add(where.DeptIdFld, QStringLiteral("部门"), {1, 1}));
        auto *type = qobject_cast<TLookupCombo *>(
            panel.Add(where.TypeIdFld, QStringLiteral("类型"), {1, 2}));
        auto *cata = qobject_cast<TLookupEdit *>(
            panel.Add(where.CataCodeFld, QStringLiteral("货品类别"), {2, 0}));
        auto *checks = qobject_cast<TChoiceCombo *>(
            panel.Add(where.ChecksFld, QStringLiteral("审核"), {2, 1}));
        // Checked, this box writes the given value 1 into FinishedFld; unchecked, it leaves it
        // null.
        auto *unfinished = panel.AddCheck(where.FinishedFld, QStringLiteral("未完成"), {2, 2}, 1);
        auto *code = qobject_cast<TksEdit *>(
            panel.Add(where.CodeFld, QStringLiteral("编号"), {3, 0}, TCriterionStyle::Default));
        for (QWidget *control : std::initializer_list<QWidget *>{
                 begin, end, supplier, dept, type, cata, checks, code})
            QVERIFY(control);
        QVERIFY(begin->ShowCheckBox());
        QCOMPARE(type->count(), 2);                         // the arrival types of a new database
        QCOMPARE(panel.CaptionOf(where.DeptIdFld)->text(), QStringLiteral("部门"));
        QCOMPARE(panel.ControlOf<TLookupCombo>(where.DeptIdFld), dept);

        // Reset first, so every control starts from its reset state before the values below are
        // entered.
        panel.Reset();
        begin->SetAsDate(QDate(2024, 5, 1));
        supplier->Accept([] { RSupplier s; s.Id = 1; s.Name = QStringLiteral("东方五金");
                                      return s; }());
        dept->SelectId(1);
        type->SelectId(2);
        RWareCata metal;
        metal.Id = 1;
        metal.Code = QStringLiteral("1.");
        metal.Name = QStringLiteral("五金");
        cata->Accept(metal);
        checks->Select(true);
        unfinished->setChecked(true);
        // The typed code carries spaces on both sides; the expected record value has none, so
        // CopyTo trims text.
        QTest::keyClicks(code, QStringLiteral(" AR2405 "));
        where.OrdlIdFld->SetValue(7);
        // The default CopyTo clears the record first, so the 7 set just above on OrdlIdFld is
        // expected to end up null.
        panel.CopyTo(where);
        // Current date minus (day - 1) days is the first of the month: on the 17th, addDays(-16)
        // gives the 1st.
        const QDate first = QDate::currentDate().addDays(1 - QDate::currentDate().day());
        const QList<std::pair<TField *, QVariant>> expected = {
            {where.BeginDateFld, Day(2024, 5, 1)},
            {where.EndDateFld, QDateTime(first, QTime(0, 0))},
            {where.SupplierIdFld, 1}, {where.SupplierNameFld, QStringLiteral("东方五金")},
            {where.DeptIdFld, 1}, {where.DeptNameFld, QStringLiteral("采购部")},
            {where.TypeIdFld, 2}, {where.TypeNameFld, QStringLiteral("采购退货")},
            {where.CataCodeFld, QStringLiteral("1.")}, {where.CataNameFld, QStringLiteral("五金")},
            {where.ChecksFld, true}, {where.FinishedFld, 1}, {where.CodeFld, "AR2405"},
            {where.OrdlIdFld, QVariant()}};                 // cleared first, no control
        // QVariant equality, so the expected types matter; the failure text shows the field name
        // and its actual value.
        for (const auto &[field, value] : expected)
            QVERIFY2(field->Value() == value,
                     qPrintable(field->FieldName + QStringLiteral(": ")
                                + field->Value().toString()));

        // Without clearing first, what no control writes stays.
        where.OrdlIdFld->SetValue(7);
        // Passing false skips the clearing step, so OrdlIdFld keeps its 7.
        panel.CopyTo(where, false);
        QCOMPARE(where.OrdlIdFld->AsInteger(), 7);

        // After Reset and a clearing copy, every field is null except the end date, which
        // MonthStart refills with the month start.
        panel.Reset();
        panel.CopyTo(where);
        for (TField *field : where.DataSet()->Fields())
            if (field != where.EndDateFld)
                QVERIFY2(field->IsNull(), qPrintable(field->FieldName));
        QCOMPARE(where.EndDateFld->Value(), QVariant(QDateTime(first, QTime(0, 0))));
        QVERIFY(!unfinished->isChecked());
    }

    // The same criteria as a list with "...", and the part "更多条件" shows.
    void panelStylesAndMore()
    {
        TFrameWhere where;
        TCriteriaPanel panel(&where);
        // The List style gives a combo plus a "..." button named after the field with a Btn
        // suffix.
        auto *supplier = qobject_cast<TLookupCombo *>(
            panel.Add(where.SupplierIdFld, QStringLiteral("供货商"), {0, 0},
                      TCriterionStyle::List));
        QVERIFY(supplier);
        QVERIFY(panel.findChild<QWidget *>(QStringLiteral("SupplierIdBtn")));
        QCheckBox *more = panel.AddMoreToggle({0, 1});
        // The fourth element of the position marks the criterion as part of the "更多条件" group,
        // hidden until the toggle is checked.
        QWidget *code = panel.Add(where.CodeFld, QStringLiteral("编号"), {0, 0, 1, true});
        panel.show();
        QVERIFY(!code->isVisible());
        more->setChecked(true);
        QVERIFY(code->isVisible());
        // Hiding a criterion hides both its control and its caption.
        panel.SetCriterionVisible(where.SupplierIdFld, false);
        QVERIFY(!supplier->isVisible());
        QVERIFY(!panel.CaptionOf(where.SupplierIdFld)->isVisible());
    }

    // 查找 copies into the current view's record and fills its set; 取消 stops a long fill
    // and leaves no part of a result; each view keeps its own grid, layout and record.
    void viewsQueryAndStop()
    {
        TScriptedMessageScope messages;
        TFrameWhere panelWhere;
        // Held by QPointer because closing the window deletes it, which the last step waits for.
        QPointer<TCriteriaFrm> frm = new TCriteriaFrm(
            nullptr, {QStringLiteral("TestReportsFrm"), QStringLiteral("报表"),
                      QStringLiteral("请选择一个报表")}, &panelWhere);
        frm->Panel()->Add(panelWhere.SupplierIdFld, QStringLiteral("供货商"), {0, 0});
        frm->Panel()->Add(panelWhere.CodeFld, QStringLiteral("编号"), {0, 1});
        TCounting *counting = nullptr;
        TCriteriaView lines;
        lines.Caption = QStringLiteral("明细表");
        lines.Layout = 9101;
        lines.Footers = {QStringLiteral("Id")};
        // Each view's Create gets the window as owner; the set is parented to it and the lambda
        // stores it in counting so the test can reach it. The returned source names the object,
        // its data set, its criteria record and the fill function 查找 runs.
        lines.Create = [&counting](QObject *owner) {
            counting = new TCounting;
            counting->setParent(owner);
            return TCriteriaSource{counting, counting->DataSet(), counting->Where(),
                                   [&counting] { counting->Query(); }};
        };
        frm->AddView(std::move(lines));
        TRecordSet *many = nullptr;
        TFrameWhere manyWhere;
        TCriteriaView list;
        list.Caption = QStringLiteral("列表");
        list.Layout = 9102;
        // This view keeps its record's values between queries instead of clearing it before
        // copying the panel in.
        list.ClearBeforeCopy = false;
        list.Create = [&many, &manyWhere](QObject *owner) {
            many = new TRecordSet;
            many->setParent(owner);
            return TCriteriaSource{many, many->DataSet(), &manyWhere, [&many] {
                // A recursive query yielding Ids 1 to 12000, long enough to stop while its rows
                // are read.
                many->OpenSQL(QStringLiteral(
                    "with recursive n(i) as (select 1 union all select i+1 from n "
                    "where i<12000) select i as Id from n"));
            }};
        };
        frm->AddView(std::move(list));
        frm->show();
        QVERIFY(frm->isMaximized());
        QVERIFY(frm->cmbViews);
        QCOMPARE(frm->cmbViews->count(), 2);
        // The grid shows the layout of the first view until another is chosen.
        QCOMPARE(frm->Grid()->LayoutId(), 9101);

        QTest::keyClicks(frm->Panel()->ControlOf<TksEdit>(panelWhere.CodeFld), "AR");
        QTest::mouseClick(frm->btnQuery, Qt::LeftButton);
        QCOMPARE(counting->DataSet()->RecordCount(), 20);
        QCOMPARE(counting->Where()->CodeFld->AsString(), QStringLiteral("AR"));
        // Footer sum of Ids 1 through 20.
        QCOMPARE(frm->Grid()->FooterSum(counting->IdFld), 210.0);
        QVERIFY(frm->Status->Label()->text().isEmpty());
        QVERIFY(!frm->Status->Bar()->isVisible());

        // 取消 during the fill: the set is emptied, the window takes commands again.
        counting->Rows = 200;
        // At row 3, while the fill is running, the stop button shows and 查找 is disabled; clicking
        // stop must empty the set without any message.
        counting->OnRow = [&frm](int row) {
            if (row == 3) {
                QVERIFY(frm->btnStop->isVisible());
                QVERIFY(!frm->btnQuery->isEnabled());
                frm->btnStop->click();
            }
        };
        frm->btnQuery->click();
        QCOMPARE(counting->DataSet()->RecordCount(), 0);
        QVERIFY(!frm->Extracting());
        QVERIFY(frm->btnQuery->isEnabled());
        QVERIFY(!frm->btnStop->isVisible());
        QVERIFY(messages->Messages.isEmpty());
        counting->OnRow = nullptr;
        // With OnRow cleared, the next query runs all 200 rows.
        frm->btnQuery->click();
        QCOMPARE(counting->DataSet()->RecordCount(), 200);

        // The second view: its own grid and record, kept between queries.
        frm->cmbViews->setCurrentIndex(1);
        QCOMPARE(frm->CurrentView(), 1);
        QCOMPARE(frm->Grid()->LayoutId(), 9102);
        manyWhere.OrdlIdFld->SetValue(5);
        frm->btnQuery->click();
        // The panel is shared between views, so CodeFld gets "AR" from it, while OrdlIdFld keeps
        // the 5 set outside the panel.
        QCOMPARE(many->DataSet()->RecordCount(), 12000);
        QCOMPARE(manyWhere.CodeFld->AsString(), QStringLiteral("AR"));
        QCOMPARE(manyWhere.OrdlIdFld->AsInteger(), 5);
        // Rows read of an unknown number: 取消 is heard between them too.
        QTimer::singleShot(0, frm->btnStop, &QPushButton::click);
        frm->btnQuery->click();
        QVERIFY(!many->DataSet()->Active());
        QVERIFY(messages->Messages.isEmpty());

        // Closing while a set fills stops it first, then the window goes.
        frm->ShowView(0);
        // Closing at row 3 stops the fill first; the window still exists right after 查找 returns
        // and is deleted later, hence the QTRY wait.
        counting->OnRow = [&frm](int row) {
            if (row == 3)
                frm->close();
        };
        frm->btnQuery->click();
        QVERIFY(!frm.isNull());
        QTRY_VERIFY(frm.isNull());
    }

    // A finder's list belongs to its bill window and outlives the finder: reading it again
    // must not report progress to the finder that is gone.
    void listOutlivesItsFinder()
    {
        TFrameWhere where;
        TRecordSet list;
        const QString many = QStringLiteral(
            "with recursive n(i) as (select 1 union all select i+1 from n where i<6000) "
            "select i as Id from n");
        {
            // The last flag makes a finder window: no banner, an open button, no print button.
            TCriteriaFrm finder(nullptr, {QStringLiteral("TestFinderFrm"),
                                          QStringLiteral("打开"), QString(), true}, &where);
            TCriteriaView rows;
            rows.Create = [&](QObject *) {
                return TCriteriaSource{&list, list.DataSet(), &where,
                                       [&] { list.OpenSQL(many); }};
            };
            finder.AddView(std::move(rows));
            QVERIFY(!finder.Banner);
            QVERIFY(finder.btnOpen && !finder.btnPrint);
            finder.btnQuery->click();
            QCOMPARE(list.DataSet()->RecordCount(), 6000);
        }
        // The list is read again after the finder is destroyed; it still returns all 6000 rows.
        QCOMPARE(list.OpenSQL(many), 6000);
    }

    // 详情 and a double click open the current row's bill through the launcher, once the
    // view has rows.
    void detailOpensTheRowsBill()
    {
        QList<int> opened;
        // The registered opener records each requested id, reports the bill as loaded and returns
        // no window.
        TheMall().RegisterBill(bkBuy, {}, [&opened](QWidget *, int id, bool *loaded) -> QWidget * {
            opened << id;
            if (loaded)
                *loaded = true;
            return nullptr;
        });
        TFrameWhere where;
        TCriteriaFrm frm(nullptr, {QStringLiteral("TestReportsFrm"), QStringLiteral("报表"),
                                   QStringLiteral("收货单列表")}, &where);
        TCounting counting;
        TCriteriaView bills;
        bills.BillKind = bkBuy;
        bills.Create = [&counting](QObject *) {
            return TCriteriaSource{&counting, counting.DataSet(), counting.Where(),
                                   [&counting] { counting.Query(); }};
        };
        frm.AddView(std::move(bills));
        // A single view gets no view combo, and the banner shows the third string as its title.
        QVERIFY(!frm.cmbViews);
        QCOMPARE(frm.Banner->Title(), QStringLiteral("收货单列表"));
        // Before any query the view has no rows, so 详情 opens nothing.
        frm.btnDetail->click();
        QVERIFY(opened.isEmpty());
        counting.Rows = 3;
        frm.btnQuery->click();
        // Row 2 holds Id 2 because Query numbers Ids by row, so the opener must receive 2.
        counting.DataSet()->SetRecNo(2);
        frm.btnDetail->click();
        QCOMPARE(opened, QList<int>{2});
    }

private:
    std::unique_ptr<TTestDatabase> m_db;
};

// Returns a new test object; the caller owns it.
QObject *NewCriteriaFrameTest()
{
    return new TstCriteriaFrame;
}

#include "TstCriteriaFrame.moc"
