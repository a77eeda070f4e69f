/*
 * Qt Test cases for the supplier list window, the supplier editor, and the editor's document and
 * price pages. The test database is fully created and common settings are loaded. The program
 * location points into a temporary directory, so opened documents are written there, and
 * cleanupTestCase clears that location again. TabsShown and Buttons condense the editor's tab
 * visibility and button states into values the cases compare. Modal editors and sub-dialogs are
 * driven by TModalScript steps, while message boxes are recorded and answered by
 * TScriptedMessageScope. The documents case swaps the file-dialog and open-document hooks for
 * lambdas and puts the previous ones back at its end.
 */
#include "Tests.h"
#include "grids/ui/ksEdit.h"
#include "UiTestKit.h"
#include "../../config/ModalScript.h"

#include "config/Configer.h"
#include "config/Settings.h"
#include "grids/ui/DBGrid.h"
#include "masterdata/ui/SupDocsEditorFrm.h"
#include "masterdata/ui/SupplierEditorFrm.h"
#include "masterdata/ui/SupplierListFrm.h"
#include "masterdata/ui/ViewList.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace UiKit;

namespace {
// True only when tabs 1 and 2 are both visible. The cases expect this after a supplier is saved or
// shown, but not while a new one is being entered.
bool TabsShown(const TSupplierEditorFrm &editor)
{
    return editor.Pages->isTabVisible(1) && editor.Pages->isTabVisible(2);
}

// One character per button in the order New, Delete, Ok, Cancel, with '1' for enabled. For
// example, "0011" is the editing state with only Ok and Cancel enabled, and "1100" follows a save.
QString Buttons(const TSupplierEditorFrm &e)
{
    QString s;
    for (const QPushButton *b : {e.btnNew, e.btnDelete, e.btnOk, e.btnCancel})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}
} // namespace

class TstSupplierWindows : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;
    // Used as the program location, so the tmp_ files written when opening documents land inside
    // it and go away with it.
    QTemporaryDir m_dir;
    // Id of 华南电器, the supplier the editor cases show and whose telephone 020-8888 the keyword case
    // searches.
    int m_shown = 0;

private slots:
    void initTestCase()
    {
        m_db.CreateFull();
        LoadCommonSettings();       // the goods captions, as after start-up
        LoginAs(QStringLiteral("sa"));
        QVERIFY(m_dir.isValid());
        // The documents case relies on this: it expects the opened file at tmp_<name> directly in
        // m_dir.
        TConfiger::SetProgramLocation(m_dir.path(), QStringLiteral("openbuy"));
        m_shown = AddSupplier(QStringLiteral("华南电器"), QStringLiteral("HNDQ"), "020-8888");
        AddSupplier(QStringLiteral("北方机电"), QStringLiteral("BFJD"), "010-1");
    }
    void cleanupTestCase()
    {
        TConfiger::SetProgramLocation(QString(), QString());
    }

    // Add, change and delete a supplier from the supplier list through its editor.
    void supplierThroughEditor()
    {
        TScriptedMessageScope messages;
        TSupplierList list;
        list.LoadAll();
        // Row count taken before the add, so the insert is checked as exactly one more row.
        const int before = Count(QStringLiteral("supplier"));
        int stateAfterSave = -1;
        bool tabsAfterSave = false;
        QString title;
        // Values observed inside the modal editor are copied out and checked after AddItem
        // returns. QCOMPARE in the lambda can only abort the lambda.
        TModalScript add({[&](QWidget *d) {
            auto *e = qobject_cast<TSupplierEditorFrm *>(d);
            title = e->windowTitle();
            QVERIFY(!TabsShown(*e));
            QCOMPARE(Buttons(*e), QStringLiteral("0011"));
            Type(e->edtName, QStringLiteral("东方轴承"));
            Type(e->edtLookId, QStringLiteral("DFZC"));
            e->cmbCredits->setEditText(QStringLiteral("优"));
            Click(e, QStringLiteral("btnOk"));
            // After Ok on a new supplier, the editor is expected to switch to browse, show the
            // tabs, take the name as its title and enable only New and Delete.
            stateAfterSave = e->State();
            tabsAfterSave = TabsShown(*e);
            QCOMPARE(e->windowTitle(), QStringLiteral("东方轴承"));
            QCOMPARE(Buttons(*e), QStringLiteral("1100"));
            Click(e, QStringLiteral("btnClose"));
        }});
        list.AddItem(nullptr);
        QCOMPARE(title, QStringLiteral("新建供应商"));
        QCOMPARE(stateAfterSave, int(TSupplierEditorFrm::stBrowse));
        QVERIFY(tabsAfterSave);
        QCOMPARE(Count(QStringLiteral("supplier")), before + 1);
        // AsData reads the list's current row, which should now be the added supplier.
        const RSupplier added = list.AsData();
        QCOMPARE(added.Name, QStringLiteral("东方轴承"));
        QCOMPARE(added.Credits, QStringLiteral("优"));

        TModalScript change({[](QWidget *d) {
            auto *e = qobject_cast<TSupplierEditorFrm *>(d);
            QCOMPARE(e->State(), int(TSupplierEditorFrm::stBrowse));
            // Typing in any field moves the editor from browse to changed. The buttons are then
            // expected to drop New and Delete.
            Type(e->edtTel, QStringLiteral("0512-66"));
            QCOMPARE(e->State(), int(TSupplierEditorFrm::stChanged));
            QCOMPARE(Buttons(*e), QStringLiteral("0011"));
            Click(e, QStringLiteral("btnOk"));
            Click(e, QStringLiteral("btnClose"));
        }});
        list.EditItem(nullptr);
        RSupplier stored;
        QVERIFY(TSupplierSet::GetById(added.Id, stored));
        QCOMPARE(stored.Tel, QStringLiteral("0512-66"));
        QCOMPARE(list.AsData().Tel, QStringLiteral("0512-66"));

        TModalScript remove({[](QWidget *d) { Click(d, QStringLiteral("btnDelete")); }});
        list.EditItem(nullptr);
        // The confirmation text is recorded by the message scope, including its leading carriage
        // return.
        QCOMPARE(messages->LastText(), QStringLiteral("\r确定要删除' 东方轴承 '吗?"));
        QVERIFY(!TSupplierSet::GetById(added.Id, stored));
        // The list's own dataset shrinks back to the earlier count, not only the table.
        QCOMPARE(list.DataSet()->RecordCount(), before);
    }

    // "新建" then "取消" shows the supplier from before again; without one the window closes.
    void newThenCancel()
    {
        TScriptedMessageScope messages;
        int saves = 0;
        // Counts calls and always reports success, so saves staying 0 proves that an empty name
        // stops the save before the callback.
        const auto save = [&saves](RSupplier &) { return ++saves > 0; };
        RSupplier shown;
        QVERIFY(TSupplierSet::GetById(m_shown, shown));
        TSupplierEditorFrm editor(nullptr, save, {});
        editor.ShowSupplier(shown);
        editor.show();
        Click(&editor, QStringLiteral("btnNew"));
        QCOMPARE(editor.State(), int(TSupplierEditorFrm::stNew));
        QCOMPARE(editor.windowTitle(), QStringLiteral("新建供应商"));
        QVERIFY(editor.edtName->text().isEmpty());
        QVERIFY(!TabsShown(editor));
        Type(editor.edtName, QStringLiteral("半途而废"));
        // Cancel on a new entry restores the supplier shown before it, including its tabs, and the
        // window stays open.
        Click(&editor, QStringLiteral("btnCancel"));
        QCOMPARE(editor.State(), int(TSupplierEditorFrm::stBrowse));
        QCOMPARE(editor.edtName->text(), QStringLiteral("华南电器"));
        QCOMPARE(editor.edtTel->text(), QStringLiteral("020-8888"));
        QCOMPARE(editor.Supplier().Id, m_shown);
        QVERIFY(TabsShown(editor));
        QVERIFY(editor.isVisible());

        // The name is required; nothing is saved without it.
        Click(&editor, QStringLiteral("btnNew"));
        Click(&editor, QStringLiteral("btnOk"));
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n请输入单位名称.\t"));
        QCOMPARE(saves, 0);

        // A fresh editor has no supplier to go back to, so Cancel closes it with Rejected.
        TSupplierEditorFrm fresh(nullptr, save, {});
        fresh.ShowNew();
        fresh.show();
        Click(&fresh, QStringLiteral("btnCancel"));
        QVERIFY(!fresh.isVisible());
        QCOMPARE(fresh.result(), int(QDialog::Rejected));
    }

    // A document is stored with its bytes; "打开" writes tmp_<name> beside the program and
    // opens it; renaming keeps the bytes.
    void documents()
    {
        TScriptedMessageScope messages;
        // The explicit length of 24 keeps the bytes after the embedded zero. That is 9 ASCII
        // bytes, 12 UTF-8 bytes for the four characters and 3 trailing bytes.
        const QByteArray bytes("%PDF-1.4 合同正文\x00\x01\xff", 24);
        const QString source = m_dir.filePath(QStringLiteral("source/合同.pdf"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("source")));
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const auto previousAsk = TSupDocsEditorFrm::AskOpenFileName;
        // The file dialog is replaced so that "btnChoose" receives the source path without user
        // input.
        TSupDocsEditorFrm::AskOpenFileName = [source](QWidget *) { return source; };
        QString opened;
        const auto previousOpen = TksDBGrid::OpenDocument;
        // Opening is replaced so that the target path is recorded and success reported, without
        // starting any viewer.
        TksDBGrid::OpenDocument = [&opened](const QString &path) {
            opened = path;
            return true;
        };

        RSupplier shown;
        QVERIFY(TSupplierSet::GetById(m_shown, shown));
        TSupplierEditorFrm editor(nullptr, [](RSupplier &) { return true; }, {});
        editor.ShowSupplier(shown);
        editor.show();
        {
            TModalScript script({[](QWidget *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("供应商文档"));
                Click(d, QStringLiteral("btnChoose"));
                QCOMPARE(Child<QLineEdit>(d, QStringLiteral("edtDocName"))->text(),
                         QStringLiteral("合同.pdf"));
                Click(d, QStringLiteral("btnOk"));
            }});
            Click(&editor, QStringLiteral("btnDocAdd"));
            // Exactly one step ran, so the documents dialog opened once for this add.
            QCOMPARE(script.StepsDone(), 1);
        }
        QCOMPARE(editor.Docs->DataSet()->RecordCount(), 1);
        // Billman is filled from the logged-in user.
        QCOMPARE(editor.Docs->AsData().Billman, QStringLiteral("sa"));
        Click(&editor, QStringLiteral("btnDocOpen"));
        // The expected file is the stored name with a tmp_ prefix, placed in the program location
        // set in initTestCase.
        const QString expected = QDir(m_dir.path()).filePath(QStringLiteral("tmp_合同.pdf"));
        QCOMPARE(opened, expected);
        QFile written(expected);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bytes);

        {
            TModalScript script({[](QWidget *d) {
                // When an existing document is edited, choosing another file is disabled. Only the
                // name changes, so the stored bytes must stay as they were.
                QVERIFY(!Child<QPushButton>(d, QStringLiteral("btnChoose"))->isEnabled());
                Type(Child<QLineEdit>(d, QStringLiteral("edtDocName")), QStringLiteral("合同2.pdf"));
                Click(d, QStringLiteral("btnOk"));
            }});
            Click(&editor, QStringLiteral("btnDocEdit"));
        }
        const int dlId = editor.Docs->AsData().dlId;
        QCOMPARE(editor.Docs->AsData().DocName, QStringLiteral("合同2.pdf"));
        QByteArray stored;
        // The bytes are read back from the database by dlId and compared with the original file
        // contents.
        QVERIFY(TSupplierDocsSet::FetchDocumentData(dlId, stored));
        QCOMPARE(stored, bytes);
        editor.Pages->setCurrentIndex(1);
        UiKit::Shot(&editor, QStringLiteral("supplier-editor-documents"));

        // Changed by another workstation meanwhile: the window's change is refused, and read
        // again the list shows the stored document.
        RSupplierDoc elsewhere;
        QVERIFY(TSupplierDocsSet::GetById(dlId, elsewhere));
        elsewhere.dlNotes = QStringLiteral("另一台电脑的备注");
        QVERIFY(TSupplierDocsSet::Save(elsewhere));
        // Answers yes to the question whether the changed document should be read again.
        messages->Answers = {true};
        {
            TModalScript script({[](QWidget *d) {
                Type(Child<QLineEdit>(d, QStringLiteral("edtDocName")), QStringLiteral("合同3.pdf"));
                Click(d, QStringLiteral("btnOk"));
            }});
            Click(&editor, QStringLiteral("btnDocEdit"));
            QCOMPARE(script.StepsDone(), 1);
        }
        QVERIFY(messages->LastText().contains(QStringLiteral("该资料已被其他用户修改")));
        QVERIFY(messages->LastText().contains(QStringLiteral("是否现在重新读取该资料?")));
        // The window's rename was refused, and the reread shows the other workstation's notes with
        // the earlier name.
        QCOMPARE(editor.Docs->AsData().DocName, QStringLiteral("合同2.pdf"));
        QCOMPARE(editor.Docs->AsData().dlNotes, QStringLiteral("另一台电脑的备注"));
        // Deleted elsewhere: the delete says so in one box.
        QVERIFY(TSupplierDocsSet::Delete(dlId));
        // Clears the recorded messages so the count below covers only this delete. Two messages
        // are expected, ending with the not-found notice.
        messages->Reset();
        Click(&editor, QStringLiteral("btnDocDelete"));
        QCOMPARE(messages->Messages.size(), 2);
        QCOMPARE(messages->LastText(), QStringLiteral("记录不存在或已被删除."));

        TSupDocsEditorFrm::AskOpenFileName = previousAsk;
        TksDBGrid::OpenDocument = previousOpen;
    }

    // A price for a goods item: added from the picked goods, NULL where the box is empty,
    // then deleted after the question.
    void prices()
    {
        TScriptedMessageScope messages;
        RWare ware;
        ware.Code = QStringLiteral("ZC-6204");
        ware.Name = QStringLiteral("深沟球轴承");
        ware.PartNo = QStringLiteral("6204-2RS");
        ware.Brand = QStringLiteral("哈轴");
        // The goods item must be stored first so the price can refer to it.
        QVERIFY(TWareSet::Save(ware));
        RSupplier shown;
        QVERIFY(TSupplierSet::GetById(m_shown, shown));
        TSupplierEditorFrm editor(nullptr, [](RSupplier &) { return true; }, {});
        editor.ShowSupplier(shown);
        editor.show();
        editor.Pages->setCurrentIndex(2);
        QString title, goods;
        TModalScript script({[&](QWidget *d) {
            title = d->windowTitle();
            // The dialog shows the picked goods item's name in this box.
            goods = Child<QLineEdit>(d, QStringLiteral("edtWareS02"))->text();
            // Only the price is typed, so the empty tax-price box is expected to be stored as
            // NULL.
            Type(Child<QLineEdit>(d, QStringLiteral("edtPrice")), QStringLiteral("12.5"));
            Click(d, QStringLiteral("btnOk"));
        }});
        QVERIFY(editor.AddPriceFor(ware));
        QCOMPARE(title, QStringLiteral("添加供货信息"));
        QCOMPARE(goods, QStringLiteral("深沟球轴承"));
        QCOMPARE(editor.Prices->DataSet()->RecordCount(), 1);
        const int id = editor.Prices->AsData().Id;
        const TDBParameters key{DBParam(QStringLiteral("Id"), id)};
        QCOMPARE(Scalar(QStringLiteral("select Price from suppwares where Id=:Id"), key)
                     .toDouble(), 12.5);
        QVERIFY(Scalar(QStringLiteral("select TaxPrice from suppwares where Id=:Id"), key)
                    .isNull());
        QCOMPARE(Scalar(QStringLiteral("select SupplierId from suppwares where Id=:Id"), key)
                     .toInt(), m_shown);
        UiKit::Shot(&editor, QStringLiteral("supplier-editor-prices"));

        // Declining the first question leaves the row in place. The second click, with no preset
        // answer left, deletes it from the grid and the table.
        messages->Answers = {false};
        Click(&editor, QStringLiteral("btnPriceDelete"));
        QCOMPARE(editor.Prices->DataSet()->RecordCount(), 1);
        QCOMPARE(messages->LastText(), QStringLiteral("\r确定要删除此供货信息吗?"));
        Click(&editor, QStringLiteral("btnPriceDelete"));
        QCOMPARE(editor.Prices->DataSet()->RecordCount(), 0);
        QVERIFY(Scalar(QStringLiteral("select Id from suppwares where Id=:Id"), key).isNull());
    }

    // The keyword narrows the list in the chosen field; look-up code is chosen at start.
    void listKeyword_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("names");
        // An empty field keeps the default look-up code column. Lower-case "hndq" is expected to
        // match HNDQ regardless of case.
        QTest::newRow("look-up code, any case") << "" << "hndq" << QStringList{"华南电器"};
        QTest::newRow("name part") << "Name" << "华南" << QStringList{"华南电器"};
        QTest::newRow("telephone") << "Tel" << "8888" << QStringList{"华南电器"};
        // No supplier's address contains the keyword, so the filtered list is empty.
        QTest::newRow("nothing") << "Addr" << "北京" << QStringList{};
    }
    void listKeyword()
    {
        QFETCH(QString, field);
        QFETCH(QString, keyword);
        QFETCH(QStringList, names);
        auto *window = new TSupplierListFrm(nullptr);
        window->Suppliers()->LoadAll();
        QCOMPARE(window->windowTitle(), QStringLiteral("供应商"));
        QCOMPARE(window->Grid()->LayoutId(), 1116);
        // The field combo starts on the look-up code column before any row changes it.
        QCOMPARE(window->cmbField->currentData().toString(), QStringLiteral("LookId"));
        if (!field.isEmpty())
            window->cmbField->setCurrentIndex(window->cmbField->findData(field));
        Type(window->edtKeyword, keyword);
        QCOMPARE(Column(window->Suppliers()->DataSet(), QStringLiteral("Name")), names);
        // Clearing the keyword restores every supplier row from the table.
        Type(window->edtKeyword, QString());
        QCOMPARE(window->Suppliers()->DataSet()->RecordCount(), Count(QStringLiteral("supplier")));
        window->close();
        // Flushing the deferred-delete events lets any deletion posted by close run before the
        // next data row creates another window.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Returns a parentless test object, so the caller owns it.
QObject *NewSupplierWindowsTest()
{
    return new TstSupplierWindows;
}

#include "TstSupplierWindows.moc"
