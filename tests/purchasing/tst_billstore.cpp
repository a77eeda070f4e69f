#include "purchasing/TestObjects.h"
#include "support/Outcome.h"
#include "support/TestSupport.h"

#include "data/Schema.h"
#include "masterdata/MasterTables.h"
#include "purchasing/BillStore.h"
#include "purchasing/PurchasingTables.h"

#include <QtTest>

// A purchase order declared on the bill store only by its records, columns and what
// differs from the arrival (a discount on the lines, the operator as the author of every
// change): the store must serve a second kind without code of its own.
namespace {
struct ROrderdl
{
    int dlId = 0;
    int MastId = 0;
    int WareId = 0;
    QVariant Qty;
    QVariant Price;
    QVariant Discount;
    QVariant Fund;
    QString dlNote;
    QString WareName;
};

struct ROrder
{
    int Id = 0;
    QString Code;
    int SupplierId = 0;
    QVariant BizDate;
    QVariant TimeLimit;
    QString Paymethod;
    QVariant TotalFund;
    QString Billman;
    QVariant BillTime;
    QString Checkman;
    QVariant CheckTime;
    QString Note;
    QList<ROrderdl> Lines;
};

class TOrderStore : public TBillStore<TOrderStore, ROrder, ROrderdl>
{
public:
    static const TBillDecl<ROrder, ROrderdl> &Decl()
    {
        static const TRecordDecl<ROrder> header(
            QStringLiteral("buorderfrm"), QStringLiteral("Id"), &ROrder::Id, [](auto &d) {
                d.Text("Code", &ROrder::Code)
                    .Link("SupplierId", &ROrder::SupplierId)
                    .Date("BizDate", &ROrder::BizDate)
                    .Date("TimeLimit", &ROrder::TimeLimit)
                    .Text("Paymethod", &ROrder::Paymethod)
                    .Number("TotalFund", &ROrder::TotalFund)
                    .Text("Billman", &ROrder::Billman).OnInsert()
                    .Date("BillTime", &ROrder::BillTime)
                    .Text("Checkman", &ROrder::Checkman).ReadOnly()
                    .Date("CheckTime", &ROrder::CheckTime).ReadOnly()
                    .Text("Note", &ROrder::Note);
            });
        static const TRecordDecl<ROrderdl> lines(
            QStringLiteral("buorderfrmdl"), QStringLiteral("dlId"), &ROrderdl::dlId,
            [](auto &d) {
                d.Plain("MastId", &ROrderdl::MastId)
                    .Link("WareId", &ROrderdl::WareId)
                    .Number("Qty", &ROrderdl::Qty)
                    .Number("Price", &ROrderdl::Price)
                    .Number("Discount", &ROrderdl::Discount)
                    .Amount("Fund", &ROrderdl::Fund)
                    .Text("dlNote", &ROrderdl::dlNote)
                    .Text("WareName", &ROrderdl::WareName).Joined();
            });
        static const TBillDecl<ROrder, ROrderdl> decl{
            bkOrder, header, &lines, &ROrder::Lines,
            QStringLiteral("select * from buorderfrm where Id=:Id"),
            QStringLiteral("select d.*, w.Name as WareName from buorderfrmdl d "
                           "inner join ware w on w.Id=d.WareId where d.MastId=:MastId "
                           "order by d.dlId"),
            TUpdateAuthor::Operator, nullptr,
            [](ROrder &o) {
                double total = 0;
                for (const ROrderdl &l : o.Lines)
                    total += BillModel::Number(l.Fund);
                o.TotalFund = total;
            },
            nullptr};
        return decl;
    }
};

ROrderdl OrderLine(int wareId, double qty, double price, const QVariant &fund)
{
    ROrderdl l;
    l.WareId = wareId;
    l.Qty = qty;
    l.Price = price;
    l.Discount = 1;
    l.Fund = fund;
    return l;
}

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

    void orderSavesLoadsAndKeepsLinesById()
    {
        ROrder order;
        order.SupplierId = 0;                   // no supplier: stored as null
        order.BizDate = QDateTime(QDate(2026, 5, 4), QTime(0, 0));
        order.Paymethod = QStringLiteral("月结");
        order.Lines << OrderLine(1, 2, 10, 20) << OrderLine(2, 1, 5, 0);
        QString error;
        QVERIFY2(Outcome(TOrderStore::Save(order), error), qPrintable(error));
        QVERIFY(order.Id > 0);
        QVERIFY(order.Code.startsWith(QStringLiteral("OD")));
        QCOMPARE(order.Billman, QStringLiteral("sa"));
        QCOMPARE(order.TotalFund.toDouble(), 20.0);

        ROrder loaded;
        QVERIFY(TOrderStore::Load(order.Id, loaded));
        QCOMPARE(loaded.Code, order.Code);
        QCOMPARE(loaded.Paymethod, QStringLiteral("月结"));
        QCOMPARE(loaded.BizDate.toDateTime().date(), QDate(2026, 5, 4));
        QVERIFY(loaded.CheckTime.isNull());
        QCOMPARE(loaded.Lines.size(), 2);
        QCOMPARE(loaded.Lines[0].WareName, QStringLiteral("货品1"));
        QCOMPARE(loaded.Lines[0].Discount.toDouble(), 1.0);
        QVERIFY(loaded.Lines[1].Fund.isNull());             // an amount of 0 is stored null
        TRecordSet set;
        set.OpenSQL("select count(*) from buorderfrm where SupplierId is null");
        QCOMPARE(set.DataSet()->Field(0)->AsInteger(), 1);

        // One line changed, one removed, one added: the kept line keeps its key.
        const int keptId = loaded.Lines[0].dlId;
        loaded.Lines[0].Qty = 3;
        loaded.Lines[0].Fund = 30;
        loaded.Lines.removeAt(1);
        loaded.Lines << OrderLine(3, 4, 1, 4);
        QVERIFY2(Outcome(TOrderStore::Save(loaded), error), qPrintable(error));
        ROrder again;
        QVERIFY(TOrderStore::Load(order.Id, again));
        QCOMPARE(again.Lines.size(), 2);
        QCOMPARE(again.Lines[0].dlId, keptId);
        QCOMPARE(again.Lines[0].Qty.toDouble(), 3.0);
        QCOMPARE(again.Lines[1].WareId, 3);
        QCOMPARE(again.TotalFund.toDouble(), 34.0);
    }

    void onlyTheAuthorChangesOrDeletesAnOrder()
    {
        ROrder order;
        order.Lines << OrderLine(1, 1, 1, 1);
        QString error;
        QVERIFY(Outcome(TOrderStore::Save(order), error));
        LoginAs(QStringLiteral("other"));
        ROrder changed = order;
        changed.Note = QStringLiteral("改");
        QVERIFY(!Outcome(TOrderStore::Save(changed), error));
        QCOMPARE(error, QStringLiteral("操作员other不是单据的编制人sa,不允许修改."));
        QVERIFY(!Outcome(TOrderStore::Delete(order), error));
        QCOMPARE(error, QStringLiteral("操作员other不是单据的编制人sa,不允许删除."));
        QVERIFY(!TheDatabase().InTransaction());
        LoginAs(QStringLiteral("sa"));
        QVERIFY(Outcome(TOrderStore::Delete(order), error));
        TRecordSet set;
        set.OpenSQL("select count(*) from buorderfrmdl");
        QCOMPARE(set.DataSet()->Field(0)->AsInteger(), 0);
        QCOMPARE(TOrderStore::LastId(order.Id), false);
    }

    void declarationsAgreeWithTheSchema()
    {
        DeclareMasterTables();
        DeclarePurchasingTables();
        TOrderStore::Decl();
        const QList<const TTableDecl *> decls = TTableDecl::Registry();
        QVERIFY(decls.size() >= 15);
        for (const TTableDecl *decl : decls) {
            const QStringList problems = decl->SchemaProblems(TSchema::Standard());
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        }
    }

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
        struct RProbe { int Id = 0; QString Text; };
        const TRecordDecl<RProbe> decl(table, QStringLiteral("Id"), &RProbe::Id,
                                       [&](auto &d) {
            d.Add(column, TNullRule::Text, joined ? TWriteMode::Joined : TWriteMode::Always,
                  &RProbe::Text, {});
        });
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
