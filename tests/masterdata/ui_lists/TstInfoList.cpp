/*
 * Qt test slots for the generic information list window. Each of six tables is opened through its
 * registered descriptor and checked for title, grid layout, row count, toolbar and rights. Windows
 * opened through the main window object are reused while they stay open, and the registered window
 * ids and employee picker are exercised. The database, the sa login and two employees are set up
 * once, and slots that log in as another user log back in as sa so that later slots keep all
 * rights.
 */
#include "Tests.h"
#include "UiTestKit.h"
#include "../../config/ModalScript.h"

#include "grids/ui/DBGrid.h"
#include "masterdata/ui/InfoListFrm.h"
#include "masterdata/ui/PickerFrm.h"
#include "masterdata/ui/ViewList.h"
#include "shell/base/Mall.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>

using namespace UiKit;

class TstInfoList : public QObject
{
    Q_OBJECT
    TTestDatabase m_db;

private slots:
    void initTestCase()
    {
        m_db.CreateFull();
        LoginAs(QStringLiteral("sa"));
        AddEmployee(QStringLiteral("孙采购"));
        AddEmployee(QStringLiteral("周经理"));
    }

    // The six tables the generic list window serves, found in the registered descriptors
    // by their table.
    void kinds_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("table");
        QTest::newRow("plan types") << "计划类别" << 1287 << "buplantype";
        QTest::newRow("order types") << "订单类别" << 1286 << "buordertype";
        QTest::newRow("payable items") << "应付项目" << 1273 << "shouldout_item";
        QTest::newRow("banks") << "账户设置" << 1248 << "fn_bank";
        QTest::newRow("warehouses") << "仓库" << 2201 << "warehouse";
        QTest::newRow("employees") << "职员" << 1099 << "employee";
    }
    void kinds()
    {
        QFETCH(QString, title);
        QFETCH(int, layout);
        QFETCH(QString, table);
        const TMasterDecl *decl = nullptr;
        // There is no break, so the last descriptor with the table wins; if none is found, the
        // slot fails.
        for (const TMasterDecl *d : MasterDecls())
            if (d->Table() == table)
                decl = d;
        QVERIFY(decl);
        auto *window = qobject_cast<TInfoListFrm *>(decl->OpenList(nullptr));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(window->Grid()->LayoutId(), layout);
        // The grid holds every row of its table.
        QCOMPARE(window->Grid()->DataSet()->RecordCount(), Count(table));
        QStringList captions;
        for (QAction *a : window->ToolBar()->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions, (QStringList{"添加", "修改", "删除", "刷新", "导入", "导出", "打印",
                                        "排序", "设置", " 退出 "}));
        // A refused right ends the command quietly after its message.
        TScriptedMessageScope messages;
        // The rights string ,1, lacks the add right.
        LoginAs(QStringLiteral("li"), QStringLiteral(",1,"));
        window->Action(QStringLiteral("添加"))->trigger();
        QCOMPARE(messages->Messages.size(), 1);
        LoginAs(QStringLiteral("sa"));
        window->show();
        if (table == QLatin1String("employee"))
            UiKit::Shot(window, QStringLiteral("info-list-employees"));
        window->Action(QStringLiteral(" 退出 "))->trigger();
        QVERIFY(!window->isVisible());
        // Runs pending deleteLater calls so that a closed window does not linger into the next
        // row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Choosing a list that is open already brings that window forward instead of a copy.
    void secondOpenShowsTheFirst()
    {
        // Counts visible top-level list windows; each bool from the test adds 0 or 1.
        const auto openLists = [] {
            int n = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                n += qobject_cast<TInfoListFrm *>(w) && w->isVisible();
            return n;
        };
        Tmall mall;
        RegisterMasterWindows(mall);
        namespace W = WindowIds;
        for (TWindowId id : {W::Banks, W::Banks, W::Suppliers, W::WareList, W::Suppliers,
                             W::WareList, W::Employees})
            mall.Open(id);
        // Seven opens name four windows, so four visible lists means each repeat brought the open
        // window forward.
        QCOMPARE(openLists(), 4);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TInfoListFrm *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(openLists(), 0);
        // Once the first window is closed and deleted, opening again creates a new one.
        mall.Open(WindowIds::Banks);
        QCOMPARE(openLists(), 1);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TInfoListFrm *>(w))
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main window's names reach these windows; the employee picker answers the launcher.
    void registration()
    {
        Tmall mall;
        RegisterMasterWindows(mall);
        namespace W = WindowIds;
        for (TWindowId id : {W::WareList, W::Suppliers, W::CataAssign, W::Employees, W::Banks,
                             W::Warehouses, W::ShldoutItems, W::PlanTypes, W::OrderTypes})
            QVERIFY2(mall.Has(id), qPrintable(id.Name()));
        QVERIFY(mall.EmployeePicker);
        int id = 0;
        QString name;
        int layout = 0;
        // The step runs once the picker opens modally inside PickEmployee. It records the grid's
        // layout, filters to 周 and accepts the current row, which the callback then receives as id
        // and name.
        TModalScript script({[&layout](QWidget *d) {
            auto *picker = qobject_cast<TPickerFrm *>(d);
            layout = picker->Grid()->LayoutId();
            picker->SearchEdit()->setText(QStringLiteral("周"));
            UiKit::Shot(d, QStringLiteral("list-picker"));
            picker->AcceptCurrent();
        }});
        mall.PickEmployee(nullptr, [&](int i, const QString &n) {
            id = i;
            name = n;
        });
        QCOMPARE(layout, 1214);
        QCOMPARE(name, QStringLiteral("周经理"));
        QVERIFY(id > 0);
    }
};

QObject *NewInfoListTest()
{
    return new TstInfoList;
}

#include "TstInfoList.moc"
