/*
 * Qt test slots that drive the goods list window, its category tree and editor, the move-goods
 * page and the goods picker against a test database built once in initTestCase and reopened before
 * each slot by init. Each slot seeds categories and goods with StoreTree and StoreGoods, works the
 * window through its accessors, and reads the outcome back either as a sorted code string from
 * Shown or as counts from the database. Rows from each _data slot reach their slot through QFETCH,
 * and NewGoodsWindowsTest hands a new instance to whatever runs the tests.
 */
#include "CatsFixture.h"
#include "support/TestSupport.h"

#include "config/KeyValue.h"
#include "config/KeyValue2.h"
#include "grids/ui/DBGrid.h"
#include "grids/ui/ksComboBox.h"
#include "masterdata/ui/Lookups.h"
#include "masterdata/ui/SuppwarePickFrm.h"
#include "masterdata/ui/ViewList.h"
#include "masterdata/ui/WareListFrm.h"
#include "masterdata/ui/WarecataEditFrm.h"
#include "masterdata/ui/WarecataTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

namespace {
// The goods numbers the set shows, sorted.
QString Shown(TWareSet &set)
{
    // Reads the code column of every record by position and then sorts, so results compare
    // regardless of the grid's order. In ordinal order "C-1" sorts before "C_2" because '-' comes
    // before '_'. An empty set gives "", which the no-match rows expect.
    QStringList codes;
    TDataSet *d = set.DataSet();
    for (int pos = 0; pos < d->RecordCount(); ++pos)
        codes << d->ValueAt(pos, set.CodeFld->Index()).toString();
    codes.sort();
    return codes.join(u',');
}

void SetKeyword(TWareListFrm &window, const QString &field, const QString &keyword)
{
    // The field is picked before the text goes in. No search call follows, so the tests rely on
    // the window filtering as the keyword changes.
    TksComboBox *combo = window.FieldCombo();
    combo->setCurrentIndex(combo->findData(field));
    window.KeywordEdit()->setText(keyword);
}

// 五金 1. > 螺丝 1.2.; 电子 3.; goods with quotes, percent signs and underscores in them.
void StoreGoodsSample(const QString &shape = QStringLiteral("五金(螺丝),电子"))
{
    // In the shape string, parentheses hold a node's children, so the default makes 螺丝 a child of
    // 五金 and 电子 a second root.
    StoreTree(shape);
    StoreGoods("A-1", "锤子", "五金");
    StoreGoods("B-1", "螺丝 M4", "螺丝");
    StoreGoods("B-2", "O'Brien 扳手", "螺丝");
    StoreGoods("C-1", "电容 50%", "电子");
    StoreGoods("C_2", "电阻", "电子");
    // Goods stored with a null category stay uncategorised; the sys-nulled row and the move from
    // an empty source count on these two.
    StoreGoods("N-1", "未归类的胶带", QString());
    StoreGoods("N-2", "未归类的 100% 棉布", QString());
}
} // namespace

// The goods list with its tree, moving goods between categories, and the goods picker.
class TstGoodsWindows : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;

private slots:
    void initTestCase() { m_db.CreateFull(); }
    void init() { OpenCatsDatabase(); }

    void searchFieldsInOrderWithCodeFirst()
    {
        // Collects the field name stored as each entry's item data. Code must be the current entry
        // although it is listed second, and entry 2, Name, is shown as 品名.
        TWareListFrm window(nullptr);
        TksComboBox *combo = window.FieldCombo();
        QStringList fields;
        for (int i = 0; i < combo->count(); ++i)
            fields << combo->itemData(i).toString();
        QCOMPARE(fields.join(u','), QStringLiteral("LookId,Code,Name,PartNo,Brand,Package,S11,"
                                                   "S08,S09,S10,Barcode,Unit"));
        QCOMPARE(combo->currentData().toString(), QStringLiteral("Code"));
        QCOMPARE(combo->itemText(2), QStringLiteral("品名"));
    }

    void categoryAndKeywordFilter_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("shown");
        // The sys- codes select the tree's virtual nodes: all goods, goods with a category, and
        // goods without one (N-1, N-2).
        QTest::newRow("all") << "sys-all" << "" << "" << "A-1,B-1,B-2,C-1,C_2,N-1,N-2";
        // Selecting 五金 (1.) takes in its child 螺丝 (1.2.), hence B-1 and B-2 beside A-1.
        QTest::newRow("category and below") << "1." << "" << "" << "A-1,B-1,B-2";
        QTest::newRow("classed") << "sys-classed" << "" << "" << "A-1,B-1,B-2,C-1,C_2";
        QTest::newRow("not classed") << "sys-nulled" << "" << "" << "N-1,N-2";
        QTest::newRow("a quote") << "sys-all" << "Name" << "O'B" << "B-2";
        QTest::newRow("a percent sign") << "sys-all" << "Name" << "0%" << "C-1,N-2";
        // If the underscore acted as a one-character wildcard, every code would match; only C_2
        // shows, so it is matched literally.
        QTest::newRow("an underscore") << "sys-all" << "Code" << "_" << "C_2";
        // The keyword is taken as plain text: no name contains it, so the list is empty.
        QTest::newRow("quote then bracket") << "sys-all" << "Name" << "')--" << "";
        QTest::newRow("case-insensitive") << "sys-all" << "Name" << "o'brien" << "B-2";
        // The keyword replaces the category's filter.
        QTest::newRow("keyword over category") << "3." << "Code" << "B" << "B-1,B-2";
    }
    void categoryAndKeywordFilter()
    {
        QFETCH(QString, category);
        QFETCH(QString, field);
        QFETCH(QString, keyword);
        QFETCH(QString, shown);
        StoreGoodsSample();
        TWareListFrm window(nullptr);
        window.LoadGoods();
        QVERIFY(window.Tree()->SelectByCode(category));
        // Rows with no field test the category alone.
        if (!field.isEmpty())
            SetKeyword(window, field, keyword);
        QCOMPARE(Shown(*window.Wares()), shown);
    }

    void categoryChangeClearsTheKeyword()
    {
        StoreGoodsSample();
        TWareListFrm window(nullptr);
        window.LoadGoods();
        // Only goods names are searched: 电 hits 电容 50% (C-1) and 电阻 (C_2).
        SetKeyword(window, "Name", "电");
        QCOMPARE(Shown(*window.Wares()), QStringLiteral("C-1,C_2"));
        QVERIFY(window.Tree()->SelectByCode("1.2."));
        QVERIFY(window.KeywordEdit()->text().isEmpty());
        QCOMPARE(Shown(*window.Wares()), QStringLiteral("B-1,B-2"));
        // New goods start in the chosen category.
        QCOMPARE(window.Wares()->DefaultCategory.Code, QStringLiteral("1.2."));
        // A reload keeps the category.
        StoreGoods("B-3", "螺母", "螺丝");
        // LoadGoods re-reads the database; B-3 appears because the 1.2. filter survives the
        // reload.
        window.LoadGoods();
        QCOMPARE(Shown(*window.Wares()), QStringLiteral("B-1,B-2,B-3"));
    }

    void savedCategoryEditReloadsTheGoods()
    {
        StoreGoodsSample();
        TWareListFrm window(nullptr);
        window.LoadGoods();
        QVERIFY(window.Tree()->SelectByCode("3."));
        QCOMPARE(Shown(*window.Wares()), QStringLiteral("C-1,C_2"));
        // 螺丝 moves below 电子 in the editor: 电子 becomes 2., 螺丝 2.3.
        bool edited = false;
        // The zero timer fires inside the modal editor's event loop that trigger() enters below,
        // so the lambda finds the editor as the active modal widget. A failed QVERIFY inside it
        // only leaves the lambda, which is why edited is checked once trigger returns.
        QTimer::singleShot(0, this, [&edited] {
            auto *editor = qobject_cast<TWarecataEditFrm *>(QApplication::activeModalWidget());
            QVERIFY(editor);
            TWarecataTree *tree = editor->Tree();
            QVERIFY(tree->SelectByCode("1.2."));
            QTreeWidgetItem *screws = tree->currentItem();
            QVERIFY(tree->SelectByCode("3."));
            QVERIFY(tree->MoveNode(screws, tree->currentItem()));
            editor->OkButton()->click();
            edited = true;
        });
        // The first action of the tree's category menu opens the editor.
        window.Tree()->CataMenu()->actions().value(0)->trigger();
        QVERIFY(edited);
        // The selection follows the same category by name although its code changed from 3. to 2.,
        // and the list now includes 螺丝's goods B-1 and B-2 because 螺丝 lies below it.
        QCOMPARE(window.Tree()->Selected().Name, QStringLiteral("电子"));
        QCOMPARE(window.Tree()->Selected().Code, QStringLiteral("2."));
        QCOMPARE(Shown(*window.Wares()), QStringLiteral("B-1,B-2,C-1,C_2"));
    }

    void moveGoodsBetweenCategories_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("inTarget");    // goods of the target afterwards
        // With no source held, the move takes the goods without a category, N-1 and N-2, so the
        // target ends up with four.
        QTest::newRow("empty source: the uncategorised goods")
            << "" << "电子" << "操作成功, 总共移动 2 条记录." << "C-1,C_2,N-1,N-2";
        // Only A-1 moves; B-1 and B-2 stay in 螺丝 although it lies below 五金.
        QTest::newRow("one category, not its sub-categories")
            << "五金" << "电子" << "操作成功, 总共移动 1 条记录." << "A-1,C-1,C_2";
        QTest::newRow("empty target is refused")
            << "五金" << "" << "请选择要归入的目标分类: 不能把货品归入空的分类." << "";
    }
    void moveGoodsBetweenCategories()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(QString, inTarget);
        StoreGoodsSample("五金(螺丝),电子,空");
        TScriptedMessageScope messages;
        TWareListFrm window(nullptr);
        window.LoadGoods();
        // MoveClick turns the stacked pages to the move page, 1. A successful move returns to the
        // list page, 0, while a refusal stays on the move page.
        window.MoveClick();
        QCOMPARE(window.Pages()->currentIndex(), 1);
        // An empty name leaves the lookup empty, which is how the rows express an empty source or
        // target.
        auto hold = [](TLookupEdit *edit, const QString &name) {
            if (name.isEmpty())
                return;
            RWareCata c;
            QVERIFY(TWareCataSet::GetById(CategoryId(name), c));
            QVERIFY(edit->Accept(c));
        };
        hold(window.FromEdit(), from);
        hold(window.ToEdit(), to);
        // MoveGoods reports success only when a target is held.
        QCOMPARE(window.MoveGoods(), !to.isEmpty());
        QCOMPARE(messages->LastText().trimmed(), message);
        QCOMPARE(window.Pages()->currentIndex(), to.isEmpty() ? 1 : 0);
        if (to.isEmpty()) {
            // After a refusal, both uncategorised goods still have no category.
            QCOMPARE(CountOf("select count(*) from ware where ClassId is null"), 2);
            return;
        }
        // Selecting the target's code in the tree shows what it now holds.
        QVERIFY(window.Tree()->SelectByCode(window.ToEdit()->Held<RWareCata>().Code));
        QCOMPARE(Shown(*window.Wares()), inTarget);
    }

    void moveOfAnEmptyCategorySaysNothingChanged()
    {
        StoreTree("五金,空,电子");
        StoreGoods("A-1", "锤子", "五金");
        TScriptedMessageScope messages;
        TWareListFrm window(nullptr);
        // The list is never loaded here; the move works from the two lookups alone.
        window.MoveClick();
        RWareCata from, to;
        QVERIFY(TWareCataSet::GetById(CategoryId("空"), from));
        QVERIFY(TWareCataSet::GetById(CategoryId("电子"), to));
        window.FromEdit()->Accept(from);
        window.ToEdit()->Accept(to);
        // Moving from a category with no goods still counts as success; only the message says that
        // no record changed.
        QVERIFY(window.MoveGoods());
        QCOMPARE(messages->LastText().trimmed(), QStringLiteral("操作完成, 但没有任何记录被改变."));
    }

    void pickerLoadsOnShowAndHandsOverGoods_data()
    {
        QTest::addColumn<bool>("autoHide");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<bool>("visibleAfter");
        QTest::newRow("auto hide, accepted") << true << true << false;
        QTest::newRow("auto hide, refused") << true << false << true;
        QTest::newRow("stays, accepted") << false << true << true;
    }
    void pickerLoadsOnShowAndHandsOverGoods()
    {
        QFETCH(bool, autoHide);
        QFETCH(bool, agree);
        QFETCH(bool, visibleAfter);
        StoreGoodsSample();
        QWidget owner;
        QStringList taken;
        // The picker is parented to owner, which deletes it if the slot stops before the explicit
        // delete. The callback records each handed-over code and answers with the row's agree.
        auto *picker = new TSuppwarePickFrm(&owner, [&](const RWare &w) {
            taken << w.Code;
            return agree;
        });
        // Nothing is loaded until the picker is shown.
        QVERIFY(!picker->Loaded());
        picker->AutoHideBox()->setChecked(autoHide);
        picker->show();
        picker->activateWindow();
        // Waiting for activation lets the focus and key checks below run as they would for a user.
        QVERIFY(QTest::qWaitForWindowActive(picker));
        QVERIFY(picker->Loaded());
        QCOMPARE(picker->height(), 500);
        // The search box filters, Down goes into the grid, Enter takes the row.
        QCOMPARE(picker->focusWidget(), static_cast<QWidget *>(picker->SearchEdit()));
        picker->Grid()->setFocus();
        // F3 in the grid sends focus back to the search box.
        QTest::keyClick(picker->Grid(), Qt::Key_F3);
        QCOMPARE(picker->focusWidget(), static_cast<QWidget *>(picker->SearchEdit()));
        QTest::keyClicks(picker->SearchEdit(), "O'Brien");
        // The typed search leaves one row, O'Brien 扳手 (B-2).
        QCOMPARE(picker->Wares()->DataSet()->RecordCount(), 1);
        QTest::keyClick(picker->SearchEdit(), Qt::Key_Down);
        QCOMPARE(picker->focusWidget(), static_cast<QWidget *>(picker->Grid()));
        QTest::keyClick(picker->Grid(), Qt::Key_Return);
        QCOMPARE(taken, QStringList{"B-2"});
        // With auto hide on, an accepted row hides the picker; a refusal, or auto hide off, keeps
        // it shown.
        QCOMPARE(picker->isVisible(), visibleAfter);
        delete picker;
        // The setting is read after the delete, so the checkbox state must be stored by the time
        // the picker goes.
        QCOMPARE(TheKeyValue2().GetBool(skPickerAutoHide), autoHide);
    }

    void pickerPlacement()
    {
        const QRect screen(0, 0, 1280, 1024);
        const QRect place = TSuppwarePickFrm::Placement(QRect(200, 100, 600, 400), screen, 780);
        // The picker keeps the given width, 780, and its height of 500, and sits 30 pixels above
        // the screen's bottom edge: 1024 - 30 - 500 = 494.
        QCOMPARE(place, QRect(350, 1024 - 30 - 500, 780, 500));
    }

    void goodsPickerIsReusedPerOwner()
    {
        QWidget owner;
        int first = 0, second = 0;
        // Both calls name the same owner, so the second returns the first picker, and its callback
        // replaces the first one.
        QWidget *a = OpenGoodsPicker(&owner, [&](const RWare &) { ++first; return true; });
        QWidget *b = OpenGoodsPicker(&owner, [&](const RWare &) { ++second; return true; });
        QCOMPARE(a, b);
        // The goods are stored after the picker exists, so Load is called to bring X-1 in and give
        // AcceptCurrent a row.
        StoreGoods("X-1", "样品", QString());
        auto *picker = static_cast<TSuppwarePickFrm *>(b);
        picker->Wares()->Load();
        QVERIFY(picker->AcceptCurrent());
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }
};

QObject *NewGoodsWindowsTest()
{
    // The caller takes ownership of the returned object.
    return new TstGoodsWindows;
}

#include "tst_goods.moc"
