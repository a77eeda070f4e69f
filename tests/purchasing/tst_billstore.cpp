/*
 * Checks that the registered table declarations agree with the standard schema, and that the
 * schema check reports each kind of mismatch with its own text. init builds a full test database,
 * logs in as sa and adds three wares; cleanup drops the database and clears the login.
 */
#include "purchasing/TestObjects.h"
#include "support/Outcome.h"
#include "support/TestSupport.h"

#include "data/Schema.h"
#include "masterdata/MasterTables.h"
#include "purchasing/BillStore.h"
#include "purchasing/PurchasingTables.h"

#include <QtTest>

namespace {
void LoginAs(const QString &login)
{
    TheOperator().Clear();
    TheOperator().LoginId = login;
}
} // namespace

class TstBillStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test gets a new full database, so its rows start from the same state every time.
        m_db = std::make_unique<TTestDatabase>();
        m_db->CreateFull();
        LoginAs(QStringLiteral("sa"));
        for (int i = 1; i <= 3; ++i)
            TheDatabase().ExecSQL(QStringLiteral("insert into ware(Id, Code, Name) "
                                                 "values(%1, 'W%1', '货品%1')").arg(i));
    }
    void cleanup()
    {
        m_db.reset();
        LoginAs(QString());
    }

    // Declaring both table groups fills the registry, which must hold at least 15 declarations.
    // Each declaration must report no problems against the standard schema, and any problems are
    // joined by newlines as the failure text.
    void declarationsAgreeWithTheSchema()
    {
        DeclareMasterTables();
        DeclarePurchasingTables();
        const QList<const TTableDecl *> decls = TTableDecl::Registry();
        QVERIFY(decls.size() >= 15);
        for (const TTableDecl *decl : decls) {
            const QStringList problems = decl->SchemaProblems(TSchema::Standard());
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        }
    }

    // Each row declares one probe table with an Id key and one text column, and names the single
    // problem the check must report. The four cases are a column the table lacks, a column of
    // another type, a joined display column that is in fact stored, and a table that does not
    // exist.
    void schemaCheckFindsWhatDisagrees_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QString>("problem");
        QTest::newRow("renamed column") << "buy" << "Notes" << false
                                        << "buy.Notes: 表中没有这一列";
        QTest::newRow("wrong type") << "buy" << "BizDate" << false
                                    << "buy.BizDate: 类型与表中的列不符";
        QTest::newRow("joined but stored") << "buy" << "Note" << true
                                           << "buy.Note: 声明为关联显示列, 却是表中的列";
        QTest::newRow("no table") << "buys" << "Note" << false << "buys: 数据库中没有这个表";
    }
    void schemaCheckFindsWhatDisagrees()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, joined);
        QFETCH(QString, problem);
        // The probe record needs only an int key and a text member to bind the one declared column
        // to.
        struct RProbe { int Id = 0; QString Text; };
        const TRecordDecl<RProbe> decl(table, QStringLiteral("Id"), &RProbe::Id,
                                       [&](auto &d) {
            // joined switches the column between always-written and joined-for-display, which is
            // the case the third row checks.
            d.Add(column, TNullRule::Text, joined ? TWriteMode::Joined : TWriteMode::Always,
                  &RProbe::Text, {});
        });
        // Exactly one problem is expected, so the test fails if the check reports any other
        // problem as well.
        QCOMPARE(decl.SchemaProblems(TSchema::Standard()), QStringList{problem});
    }

private:
    std::unique_ptr<TTestDatabase> m_db;
};

QObject *NewBillStoreTest()
{
    return new TstBillStore;
}

#include "tst_billstore.moc"
