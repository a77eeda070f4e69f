/*
 * Qt Test cases for the lookup combo, the choice combo and the lookup edit, run against a fully
 * created test database. initTestCase logs in as "sa" and adds three suppliers, keeping two of
 * their ids for later comparisons. The slots share the database, so a supplier added in one slot
 * is still there in the slots after it. Each modal window opened by Pick or Browse is handed to
 * the next TModalScript step, which drives it with key clicks or button clicks. The test then
 * checks what the combo or edit took once the modal call returns.
 */
#include "Tests.h"
#include "UiTestKit.h"
#include "../../config/ModalScript.h"

#include "grids/ui/ksDBGrid.h"
#include "masterdata/ui/Lookups.h"
#include "masterdata/ui/PickerFrm.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace UiKit;

class TstLookups : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;
    // Ids returned by AddSupplier for the two suppliers the tests compare against; zero until
    // initTestCase has run.
    int m_hongxing = 0;
    int m_dadi = 0;

private slots:
    void initTestCase()
    {
        m_db.CreateFull();
        LoginAs(QStringLiteral("sa"));
        m_dadi = AddSupplier(QStringLiteral("大地五金"), QStringLiteral("DDWJ"), "0571-1");
        m_hongxing = AddSupplier(QStringLiteral("红星电子"), QStringLiteral("HXDZ"), "0571-2");
        AddSupplier(QStringLiteral("星光塑料"), QStringLiteral("XGSL"), "0571-3");
    }

    // The look-up code typed into the picker's search box narrows the rows; Down, then
    // Enter, takes the row into the combo.
    void pickSupplierByLookupCode()
    {
        TLookupCombo combo(MasterDecl<TSupplierSet>());
        // After Fill without the all-entry, nothing is selected, so index -1 is the starting point
        // for the single Changed signal counted below.
        combo.Fill();
        QCOMPARE(combo.currentIndex(), -1);
        QSignalSpy changed(&combo, &TLookupCombo::Changed);
        int rows = -1;
        QString title;
        // The values are captured outside the step and checked after Pick returns. A failing
        // QCOMPARE inside the lambda only returns from the lambda.
        TModalScript script({[&](QWidget *d) {
            auto *picker = qobject_cast<TPickerFrm *>(d);
            title = d->windowTitle();
            QCOMPARE(picker->Grid()->LayoutId(), 1295);
            picker->SearchEdit()->setFocus();
            // Lower-case "hxd" is expected to match look-up code HXDZ, leaving exactly one row,
            // which rows records as 1.
            QTest::keyClicks(picker->SearchEdit(), QStringLiteral("hxd"));
            rows = picker->Grid()->DataSet()->RecordCount();
            // Down in the search box moves focus into the grid; Return there accepts the current
            // row.
            QTest::keyClick(picker->SearchEdit(), Qt::Key_Down);
            QCOMPARE(d->focusWidget(), static_cast<QWidget *>(picker->Grid()));
            QTest::keyClick(picker->Grid(), Qt::Key_Return);
        }});
        QVERIFY(combo.Pick());
        QCOMPARE(title, QStringLiteral("选择"));
        QCOMPARE(rows, 1);
        QCOMPARE(combo.SelectedId(), m_hongxing);
        QCOMPARE(combo.currentText(), QStringLiteral("红星电子"));
        QCOMPARE(combo.Selected<RSupplier>().LookId, QStringLiteral("HXDZ"));
        QCOMPARE(changed.count(), 1);
    }

    // A supplier added through "新添" while picking is not in the combo yet: it is added
    // and selected.
    void pickedSupplierIsAddedToCombo()
    {
        TScriptedMessageScope messages;
        TLookupCombo combo(MasterDecl<TSupplierSet>());
        combo.Fill();
        const int items = combo.count();
        // Preselecting this supplier lets the first step check that the picker opens positioned on
        // it.
        combo.SelectId(m_dadi);
        TModalScript script({
            [this](QWidget *picker) {
                // The picker starts on the supplier the combo holds.
                QCOMPARE(qobject_cast<TPickerFrm *>(picker)->Grid()->DataSet()
                             ->FieldByName(QStringLiteral("Id"))->AsInteger(),
                         m_dadi);
                // Later, so that the script goes on while the editor runs modally.
                QTimer::singleShot(0, picker,
                                   [picker] { Click(picker, QStringLiteral("btnNew")); });
            },
            [](QWidget *editor) {
                Type(Child<QLineEdit>(editor, QStringLiteral("edtName")),
                     QStringLiteral("新源包装"));
                Click(editor, QStringLiteral("btnOk"));
                // Ok saves the new supplier and Close ends the editor. The third step then accepts
                // the new row in the picker.
                Click(editor, QStringLiteral("btnClose"));
            },
            [](QWidget *picker) { Click(picker, QStringLiteral("btnOk")); },
        });
        QVERIFY(combo.Pick());
        // All three steps were consumed, so the picker, the editor and the picker again each
        // opened once.
        QCOMPARE(script.StepsDone(), 3);
        QCOMPARE(combo.count(), items + 1);
        QCOMPARE(combo.currentText(), QStringLiteral("新源包装"));
        const int id = combo.SelectedId();
        QVERIFY(id > 0);
        QCOMPARE(Scalar(QStringLiteral("select Name from supplier where Id=:Id"),
                        {DBParam(QStringLiteral("Id"), id)}).toString(),
                 QStringLiteral("新源包装"));
        // Picking it again finds the item instead of adding a second one.
        TModalScript again({[id](QWidget *picker) {
            auto *p = qobject_cast<TPickerFrm *>(picker);
            // The second pick moves the grid straight to the new id and accepts it without any key
            // input.
            p->Grid()->DataSet()->Locate(QStringLiteral("Id"), id);
            p->AcceptCurrent();
        }});
        // Switching back first ensures the id below comes from the pick, not from the earlier
        // selection.
        combo.SelectId(m_dadi);
        QVERIFY(combo.Pick());
        QCOMPARE(combo.count(), items + 1);
        QCOMPARE(combo.SelectedId(), id);
    }

    // "(全部)" closes the list with Id -1 and the first entry is chosen; a key the combo
    // lacks chooses nothing; Delete clears the choice and says so.
    void selectionRules()
    {
        for (const QString &name : {QStringLiteral("采购部"), QStringLiteral("仓储部")}) {
            RDept d;
            d.Name = name;
            QVERIFY(TDeptSet::Save(d));
        }
        TLookupCombo combo(MasterDecl<TDeptSet>());
        combo.Fill(true);
        // Fill(true) appends "(全部)" at the end. A count of 3 means the two saved departments are
        // the only ones, and Fill then starts on the first.
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(2), QStringLiteral("(全部)"));
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(combo.currentText(), QStringLiteral("采购部"));
        combo.setCurrentIndex(2);
        QCOMPARE(combo.SelectedId(), -1);
        QCOMPARE(combo.Selected<RDept>().Id, -1);

        // 4711 is not among the combo's items: the selection clears and SelectedId gives 0, unlike
        // the -1 of "(全部)".
        combo.SelectId(4711);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.SelectedId(), 0);
        QVERIFY(combo.Selected<RDept>().Id <= 0);
        QVERIFY(combo.Selected<RDept>().Name.isEmpty());

        // Selected<RDept>().Id is at most 0 here, and selecting it again keeps index -1.
        combo.SelectId(combo.Selected<RDept>().Id);     // nothing chosen stays nothing chosen
        QCOMPARE(combo.currentIndex(), -1);
        combo.setCurrentIndex(1);
        QSignalSpy changed(&combo, &TLookupCombo::Changed);
        // Delete on a combo holding index 1 clears it and emits Changed exactly once.
        QTest::keyClick(&combo, Qt::Key_Delete);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(changed.count(), 1);
    }

    void choiceCombo_data()
    {
        // The kind is stored as int because the enum is passed through the data table. An empty
        // expected text marks a value with no matching item, for which Get must stay null.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("sign minus") << int(TChoiceKind::Sign) << QVariant(-1) << "减少";
        QTest::newRow("unchecked") << int(TChoiceKind::CheckStatus) << QVariant(false) << "未审";
        QTest::newRow("invoiced") << int(TChoiceKind::InvoiceStatus) << QVariant(0) << "已开票";
        QTest::newRow("stopped") << int(TChoiceKind::CompletionStatus) << QVariant(3) << "已中止";
        QTest::newRow("inspection failed")
            << int(TChoiceKind::InspectionStatus) << QVariant(1) << "质检不合格";
        QTest::newRow("unknown value") << int(TChoiceKind::CompletionStatus) << QVariant(7) << "";
        QTest::newRow("null") << int(TChoiceKind::InvoiceStatus) << QVariant() << "";
    }
    void choiceCombo()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        TChoiceCombo combo(static_cast<TChoiceKind>(kind));
        combo.Fill();
        QVERIFY(combo.Get().isNull());
        // Starting from index 0 makes the unknown and null rows prove that Select clears the
        // choice rather than merely leaving nothing chosen.
        combo.setCurrentIndex(0);
        combo.Select(value);
        QCOMPARE(combo.currentText(), text);
        if (text.isEmpty())
            QVERIFY(combo.Get().isNull());
        else
            QCOMPARE(combo.Get(), value);
    }

    // The supplier edit browses the supplier picker and shows what was taken.
    void lookupEditBrowse()
    {
        TLookupEdit edit(MasterDecl<TSupplierSet>());
        QSignalSpy changed(&edit, &TLookupEdit::Changed);
        TModalScript script({[](QWidget *d) {
            auto *picker = qobject_cast<TPickerFrm *>(d);
            // Only 星光塑料 contains "星光". Return in the search box and then Return on the grid take
            // that single row.
            Type(picker->SearchEdit(), QStringLiteral("星光"));
            QTest::keyClick(picker->SearchEdit(), Qt::Key_Return);
            QTest::keyClick(picker->Grid(), Qt::Key_Return);
        }});
        edit.Browse();
        QCOMPARE(edit.text(), QStringLiteral("星光塑料"));
        QVERIFY(edit.HeldId() > 0);
        QCOMPARE(edit.Held<RSupplier>().LookId, QStringLiteral("XGSL"));
        QCOMPARE(changed.count(), 1);
        // ClearHeld resets the held id to 0 and empties the text.
        edit.ClearHeld();
        QCOMPARE(edit.HeldId(), 0);
        QVERIFY(edit.text().isEmpty());
    }
};

// Returns a parentless test object, so the caller owns it.
QObject *NewLookupsTest()
{
    return new TstLookups;
}

#include "TstLookups.moc"
