/*
 * Qt test slots that drive the list objects behind the information windows directly, with editor
 * dialogs answered by TModalScript steps and message boxes by TScriptedMessageScope. MakeList
 * picks a descriptor by the row's kind and loads its list. The slots cover adding, editing and
 * deleting an employee, saves and deletes refused after another workstation changed the record,
 * editors refusing a blank name, deletion refused for records an arrival refers to, and rights and
 * import. One database serves every slot, so rows give their records unique names.
 */
#include "Tests.h"
#include "UiTestKit.h"
#include "../../config/ModalScript.h"

#include "data/Exceptions.h"
#include "masterdata/ui/SmallEditors.h"
#include "masterdata/ui/ViewList.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QHash>
#include <QTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace UiKit;

namespace {
// A list object of the kind named by a test row, loaded.
std::unique_ptr<IViewList> MakeList(const QString &kind)
{
    // The keys are the kinds the data rows use; each maps to the registered descriptor of one set.
    const QHash<QString, const TMasterDecl *> decls = {
        {"supplier", &MasterDecl<TSupplierSet>()}, {"employee", &MasterDecl<TEmployeeSet>()},
        {"goods", &MasterDecl<TWareSet>()},         {"bank", &MasterDecl<TBankSet>()},
        {"dept", &MasterDecl<TDeptSet>()},          {"unit", &MasterDecl<TUnitSet>()},
        {"planType", &MasterDecl<TbuPlanTypeSet>()}, {"orderType", &MasterDecl<TbuOrderTypeSet>()},
        {"payable", &MasterDecl<TShldoutItemSet>()}, {"house", &MasterDecl<THouseSet>()}};
    std::unique_ptr<IViewList> list = decls.value(kind)->NewList();
    // Refresh loads the rows, so counts and Locate work at once.
    list->Refresh();
    return list;
}

// The data initialisation is not among the windows here, so the message does not send the
// operator to it.
const QString Integrity = QStringLiteral("为了数据的完整性,现在不能删除该资料,因为有的单据中已引用了,"
                                         "除非先把相关的单据删除.\r\n系统描述如下:\r\n");
} // namespace

class TstListObjects : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;

private slots:
    void initTestCase()
    {
        m_db.CreateFull();
        LoginAs(QStringLiteral("sa"));
    }

    // What an operator does with an employee: add in the editor, change, delete.
    void employeeThroughEditor()
    {
        TScriptedMessageScope messages;
        TEmployeeList list;
        list.LoadAll();
        const int before = Count(QStringLiteral("employee"));
        {
            // The step fills the employee editor through its children's object names and presses
            // OK; index 1 of the sex combo is stored as 女.
            TModalScript script({[](QWidget *d) {
                Type(Child<QLineEdit>(d, QStringLiteral("edtName")), QStringLiteral("赵敏"));
                Child<QComboBox>(d, QStringLiteral("cmbSex"))->setCurrentIndex(1);
                Type(Child<QLineEdit>(d, QStringLiteral("edtTel")), QStringLiteral("13800000001"));
                Child<QTextEdit>(d, QStringLiteral("memNote"))
                    ->setPlainText(QStringLiteral("采购部\n负责五金"));
                Click(d, QStringLiteral("btnOk"));
            }});
            list.AddItem(nullptr);
            // Exactly one dialog opened, and none opened outside the script.
            QCOMPARE(script.StepsDone(), 1);
            QVERIFY(script.Unexpected().isEmpty());
        }
        QCOMPARE(Count(QStringLiteral("employee")), before + 1);
        // After the add, the list's current row is the new employee.
        REmployee added = list.AsData();
        QVERIFY(added.Id > 0);
        REmployee stored;
        QVERIFY(TEmployeeSet::GetById(added.Id, stored));
        QCOMPARE(stored.Name, QStringLiteral("赵敏"));
        QCOMPARE(stored.Sex, QStringLiteral("女"));
        QCOMPARE(stored.Note, QStringLiteral("采购部\n负责五金"));

        {
            // The editor opens on the stored values of the current row.
            TModalScript script({[](QWidget *d) {
                QCOMPARE(Child<QLineEdit>(d, QStringLiteral("edtName"))->text(),
                         QStringLiteral("赵敏"));
                Type(Child<QLineEdit>(d, QStringLiteral("edtName")), QStringLiteral("赵敏华"));
                Click(d, QStringLiteral("btnOk"));
            }});
            list.EditItem(nullptr);
        }
        QVERIFY(TEmployeeSet::GetById(added.Id, stored));
        QCOMPARE(stored.Name, QStringLiteral("赵敏华"));
        QCOMPARE(stored.Tel, QStringLiteral("13800000001"));
        QCOMPARE(list.AsData().Name, QStringLiteral("赵敏华"));
        QCOMPARE(list.DataSet()->RecordCount(), before + 1);

        // Saved by another workstation since the list read it: not deleted unseen; Yes
        // to reading it again shows the stored record, whose delete then goes through.
        REmployee elsewhere = stored;
        elsewhere.Tel = QStringLiteral("13900000009");
        QVERIFY(TEmployeeSet::Save(elsewhere));
        // The first Yes confirms the delete and the second accepts reading the record again, so
        // the delete is refused and the list shows the other save's Tel and RowVer.
        messages->Answers = {true, true};
        list.DeleteItem(nullptr);
        QVERIFY(messages->LastText().contains(QStringLiteral("该资料已被其他用户修改")));
        QVERIFY(TEmployeeSet::GetById(added.Id, stored));
        QCOMPARE(list.AsData().Tel, QStringLiteral("13900000009"));
        QCOMPARE(list.AsData().RowVer, elsewhere.RowVer);

        // Cancelled confirmation: nothing goes.
        messages->Answers = {false};
        // No to the confirmation keeps the record.
        list.DeleteItem(nullptr);
        QVERIFY(TEmployeeSet::GetById(added.Id, stored));
        messages->Answers = {true};
        list.DeleteItem(nullptr);
        // The last message names the deleted record.
        QVERIFY(messages->LastText().contains(QStringLiteral("赵敏华")));
        QVERIFY(!TEmployeeSet::GetById(added.Id, stored));
        QCOMPARE(list.DataSet()->RecordCount(), before);
    }

    // A record saved by another workstation since the list read it: the editor's save is
    // refused; No keeps the editor open with the input, Yes shows the stored record.
    void changedElsewhereOffersReload()
    {
        TScriptedMessageScope messages;
        // Id 0 makes Save insert the record and fill in the new id.
        REmployee e{0, QStringLiteral("钱七"), QStringLiteral("男"), {}, {}, {}};
        QVERIFY(TEmployeeSet::Save(e));
        TEmployeeList list;
        list.LoadAll();
        // Locate makes the new record current for EditItem.
        QVERIFY(list.DataSet()->Locate(QStringLiteral("Id"), e.Id));
        REmployee elsewhere = e;
        elsewhere.Tel = QStringLiteral("13900000009");
        QVERIFY(TEmployeeSet::Save(elsewhere));
        const QString refusal = QStringLiteral("\r\n该资料已被其他用户修改, 请刷新后再保存.\r\n\r\n"
                                               "是否现在重新读取该资料? (您所做的修改将被放弃)");
        // No answers the first refusal and keeps the editor open; Yes answers the second refusal
        // and reloads the record.
        messages->Answers = {false, true};
        bool stayedOpen = false;
        {
            TModalScript script({[&](QWidget *d) {
                Type(Child<QLineEdit>(d, QStringLiteral("edtName")), QStringLiteral("钱七七"));
                Click(d, QStringLiteral("btnOk"));
                // The editor is still visible after the refused save, and the typed name is kept.
                stayedOpen = d->isVisible();
                QCOMPARE(Child<QLineEdit>(d, QStringLiteral("edtName"))->text(),
                         QStringLiteral("钱七七"));
                Click(d, QStringLiteral("btnOk"));
            }});
            list.EditItem(nullptr);
            QCOMPARE(script.StepsDone(), 1);
        }
        QVERIFY(stayedOpen);
        QCOMPARE(messages->Messages.size(), 2);
        QCOMPARE(messages->LastText(), refusal);
        REmployee stored;
        QVERIFY(TEmployeeSet::GetById(e.Id, stored));
        // Neither OK stored the new name, and the list shows the other save's Tel and the stored
        // RowVer.
        QCOMPARE(stored.Name, QStringLiteral("钱七"));
        QCOMPARE(list.AsData().Tel, QStringLiteral("13900000009"));
        QCOMPARE(list.AsData().Name, QStringLiteral("钱七"));
        QCOMPARE(list.AsData().RowVer, stored.RowVer);
    }

    // Every small editor refuses a blank name, stays open and saves nothing.
    void editorsRequireName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("employee") << "employee" << "名称不能为空" << "职员";
        QTest::newRow("bank") << "bank" << "名称不能为空" << "添加";
        QTest::newRow("dept") << "dept" << "名称不能为空" << "部门";
        QTest::newRow("unit") << "unit" << "单位名称必须填写" << "包装单位";
        QTest::newRow("house") << "house" << "名称不能为空" << "仓库";
    }
    void editorsRequireName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TScriptedMessageScope messages;
        std::unique_ptr<IViewList> list = MakeList(kind);
        const int rows = list->ListSet()->RecordCount();
        QString seenTitle;
        bool focused = false;
        TModalScript script({[&](QWidget *d) {
            seenTitle = d->windowTitle();
            auto *name = Child<QLineEdit>(d, QStringLiteral("edtName"));
            Type(name, QStringLiteral("   "));
            // Focus is moved away first, so finding it back on the name field afterwards shows
            // that the editor put it there.
            Child<QWidget>(d, QStringLiteral("btnCancel"))->setFocus();
            Click(d, QStringLiteral("btnOk"));
            QVERIFY(d->isVisible());
            focused = d->focusWidget() == name;
            Click(d, QStringLiteral("btnCancel"));
        }});
        list->AddItem(nullptr);
        QCOMPARE(script.StepsDone(), 1);
        QCOMPARE(seenTitle, title);
        QCOMPARE(messages->Messages.size(), 1);
        // The message text arrives wrapped as a line break, the text, then a tab.
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n") + message + u'\t');
        QVERIFY(focused);
        // Cancel after the refusal leaves the row count unchanged.
        QCOMPARE(list->ListSet()->RecordCount(), rows);
    }

    // A record that an arrival names cannot go: the list says why and keeps everything.
    void referencedRecordIsKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("supplier named by an arrival") << "supplier" << "supplier";
        QTest::newRow("buyer named by an arrival") << "employee" << "employee";
        QTest::newRow("goods on an arrival line") << "goods" << "ware";
    }
    void referencedRecordIsKept()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        // The first eight characters of the data tag keep the names apart between rows.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(8);
        const int supplier = AddSupplier(QStringLiteral("引用供应商") + tag, QStringLiteral("YY"));
        const int employee = AddEmployee(QStringLiteral("引用职员") + tag);
        const int ware = AddWare(QStringLiteral("R-") + tag, QStringLiteral("引用货品"));
        // One arrival refers to all three records, so each row's record is referenced.
        AddArrival(supplier, employee, ware);
        const int id = kind == QLatin1String("supplier") ? supplier
                       : kind == QLatin1String("employee") ? employee : ware;

        TScriptedMessageScope messages;
        std::unique_ptr<IViewList> list = MakeList(kind);
        TDataSet *data = list->ListSet();
        QVERIFY(data->Locate(QStringLiteral("Id"), id));
        const int rows = data->RecordCount();
        const int stored = Count(table);
        list->DeleteItem(nullptr);
        QCOMPARE(messages->Messages.size(), 2);     // the confirmation, then the refusal
        QVERIFY2(messages->LastText().startsWith(QStringLiteral("\r\n") + Integrity),
                 qPrintable(messages->LastText()));
        // The bills that refer to it by their captions only, no tables or columns.
        const QString reasons = messages->LastText()
                                    .section(QStringLiteral("引用了该记录:\r\n"), 1).chopped(1);
        for (const QString &line : reasons.split(QStringLiteral("\r\n")))
            QVERIFY2(QRegularExpression(QStringLiteral("^\\p{Han}+$")).match(line).hasMatch(),
                     qPrintable(line));
        QVERIFY(messages->LastText().contains(QStringLiteral("采购收货单")));
        QCOMPARE(Count(table), stored);
        QCOMPARE(data->RecordCount(), rows);
        // The refused record is still the list's current row.
        QCOMPARE(data->FieldByName(QStringLiteral("Id"))->AsInteger(), id);
    }

    // Without the list's right nothing opens. With it, import says it is not built until the
    // wizard is installed (and 导入 is disabled for the tables it serves); then the tables
    // with an importer run it and the others still say they are entered by hand.
    void rightsAndImport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("importer");
        QTest::newRow("goods") << "goods" << 1014 << "goods";
        QTest::newRow("supplier") << "supplier" << 1010 << "suppliers";
        QTest::newRow("employee") << "employee" << 1011 << "employees";
        QTest::newRow("dept") << "dept" << 1012 << "";
        QTest::newRow("bank") << "bank" << 1052 << "";
        QTest::newRow("unit") << "unit" << 62 << "";
        QTest::newRow("plan types") << "planType" << 1008 << "";
        QTest::newRow("order types") << "orderType" << 1008 << "";
        QTest::newRow("payable items") << "payable" << 1062 << "";
        QTest::newRow("warehouses") << "house" << 2013 << "";
    }
    void rightsAndImport()
    {
        QFETCH(QString, kind);
        QFETCH(int, right);
        TScriptedMessageScope messages;
        std::unique_ptr<IViewList> list = MakeList(kind);
        // This is the right each list checks before a command.
        QCOMPARE(list->Right(), right);
        // With only right 1, each command shows one message and aborts with EAbort before any
        // dialog opens.
        LoginAs(QStringLiteral("li"), QStringLiteral(",1,"));
        {
            TModalScript script({});
            QVERIFY_THROWS_EXCEPTION(EAbort, list->AddItem(nullptr));
            QVERIFY_THROWS_EXCEPTION(EAbort, list->EditItem(nullptr));
            QVERIFY_THROWS_EXCEPTION(EAbort, list->DeleteItem(nullptr));
            QVERIFY_THROWS_EXCEPTION(EAbort, list->ImportItems(nullptr));
            QVERIFY(script.Unexpected().isEmpty());
        }
        // Four commands give four messages, and the last one names the missing right.
        QCOMPARE(messages->Messages.size(), 4);
        QVERIFY(messages->LastText().contains(QString::number(right)));
        messages->Reset();
        // The rights string now contains exactly the list's right.
        LoginAs(QStringLiteral("li"), QStringLiteral(",%1,").arg(right));
        QFETCH(QString, importer);
        list->ImportItems(nullptr);
        QCOMPARE(messages->LastText(), QStringLiteral("\r\n不支持导入功能,请手工录入\t"));
        // Before a wizard is installed, the tables with an importer report that they cannot
        // import, while the others report that they can.
        QCOMPARE(list->CanImport(), importer.isEmpty());
        QStringList asked;
        // The installed wizard records the kind it is asked for and returns false.
        ImportWizard() = [&asked](QWidget *, const QString &kind) {
            asked << kind;
            return false;
        };
        QVERIFY(list->CanImport());
        messages->Reset();
        list->ImportItems(nullptr);
        // The wizard is removed again before any check can fail, so the next row starts without
        // one.
        ImportWizard() = nullptr;
        // Tables with an importer call the wizard with their importer name and show no message;
        // the others still show one.
        QCOMPARE(asked, importer.isEmpty() ? QStringList() : QStringList{importer});
        QCOMPARE(messages->Messages.size(), importer.isEmpty() ? 1 : 0);
        // Logging back in as sa restores all rights for the rows that follow.
        LoginAs(QStringLiteral("sa"));
    }
};

QObject *NewListObjectsTest()
{
    return new TstListObjects;
}

#include "TstListObjects.moc"
