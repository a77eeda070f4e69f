/*
 * Each fixture builds a full test database, logs in sa without a rights string, and seeds the rows
 * the payables tests refer to: suppliers 1 and 2, and department, buyer and bank account 1. It
 * also seeds goods 1 to 3. The static helpers save arrivals through the normal bill save and read
 * single values back by SQL. The destructor drops the database before it clears the login.
 */
#include "payables/PayablesFixture.h"

#include "config/Operator.h"
#include "data/RecordSet.h"
#include "data/Rights.h"
#include "purchasing/BuyBill2.h"

TPayablesFixture::TPayablesFixture() : m_db(std::make_unique<TTestDatabase>())
{
    m_db->CreateFull();
    LoginAs(QStringLiteral("sa"));
    TDatabase &db = TheDatabase();
    db.ExecSQL("insert into supplier(Id, Name) values(1, '东方五金')");
    db.ExecSQL("insert into supplier(Id, Name) values(2, '西山电器')");
    db.ExecSQL("insert into departments(Id, Name) values(1, '采购部')");
    db.ExecSQL("insert into employee(Id, Name) values(1, '王采购')");
    db.ExecSQL("insert into fn_bank(Id, Name) values(1, '基本户')");
    // Goods codes come out as W001 to W003.
    for (int i = 1; i <= 3; ++i)
        db.ExecSQL(QStringLiteral("insert into ware(Id, Code, Name, Unit) "
                                  "values(%1, 'W00%1', '货品%1', '个')").arg(i));
}

TPayablesFixture::~TPayablesFixture()
{
    m_db.reset();
    LoginAs(QString());
}

void TPayablesFixture::LoginAs(const QString &login, const QString &rights)
{
    // Clearing first drops whatever the previous operator carried before the new login and rights
    // are set.
    TheOperator().Clear();
    TheOperator().LoginId = login;
    TheOperator().Rights = rights;
}

RBuy TPayablesFixture::SaveArrival(int supplierId, const QList<QPair<double, double>> &lines,
                                   int typeId)
{
    RBuy bill = TBuyBill2::NewBill();
    bill.SupplierId = supplierId;
    bill.DeptId = 1;
    bill.BuymanId = 1;
    bill.TypeId = typeId;
    int ware = 0;
    for (const auto &[qty, price] : lines) {
        RBuydl l;
        // Lines take goods 1, 2 and 3 in turn and start again at 1 from the fourth line.
        l.WareId = ware++ % 3 + 1;
        l.Qty = qty;
        l.Price = price;
        bill.Lines << l;
    }
    const TResult saved = TBuyBill2::Save(bill);
    // A failed save aborts the whole test run, since every caller needs the arrival to exist.
    if (!saved)
        qFatal("arrival not saved: %s", qPrintable(saved.Text));
    return bill;
}

QVariant TPayablesFixture::Scalar(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    // Returns the first column of the first row, or a null QVariant when the query finds nothing;
    // Count turns that null into 0.
    return set.DataSet()->IsEmpty() ? QVariant() : set.DataSet()->Field(0)->Value();
}
