/*
 * Sets up each purchasing window test: a fresh full test database seeded with two suppliers, one
 * department, one buyer, two goods classes and four goods, with operator sa logged in. Teardown
 * runs in the reverse order. Static helpers switch the operator, store purchase bills through
 * TBuyBill2 and read a single value with one SQL query.
 */
#include "purchasing/ui/UiFixture.h"

#include "config/KeyValue2.h"
#include "config/Operator.h"
#include "data/RecordSet.h"
#include "purchasing/BuyBill2.h"
#include "support/Outcome.h"

TUiFixture::TUiFixture() : m_db(std::make_unique<TTestDatabase>())
{
    // The schema has to exist before any of the rows below can be inserted.
    m_db->CreateFull();
    TheKeyValue2().Reopen();
    LoginAs(QStringLiteral("sa"));
    TDatabase &db = TheDatabase();
    db.ExecSQL("insert into supplier(Id, Name, Tel) values(1, '东方五金', '021-5550101')");
    db.ExecSQL("insert into supplier(Id, Name) values(2, '南方电子')");
    db.ExecSQL("insert into departments(Id, Name) values(1, '采购部')");
    db.ExecSQL("insert into employee(Id, Name) values(1, '王采购')");
    // Class 2 hangs under class 1 through PrtId. Ware 4 gets no ClassId, and only ware 1 carries
    // LookId and PartNo, which tests read back from a bill line.
    db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) values(1, '1.', '五金', 1, 0)");
    db.ExecSQL("insert into wareclass(Id, Code, Name, SlfId, PrtId) "
               "values(2, '1.2.', '螺丝', 2, 1)");
    db.ExecSQL("insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Unit) "
               "values(1, 2, 'W001', '螺丝M3', 'LSM3', 'M3x10', '个')");
    db.ExecSQL("insert into ware(Id, ClassId, Code, Name, Unit) "
               "values(2, 2, 'W002', '螺丝M4', '个')");
    db.ExecSQL("insert into ware(Id, ClassId, Code, Name, Unit) values(3, 1, 'W003', '扳手', '把')");
    db.ExecSQL("insert into ware(Id, Code, Name, Unit) values(4, 'W004', '胶带', '卷')");
}

TUiFixture::~TUiFixture()
{
    // The database goes first, then the login is cleared so the next test starts with no operator.
    m_db.reset();
    LoginAs(QString());
}

void TUiFixture::LoginAs(const QString &login, const QString &rights)
{
    // Clear runs first so that no field set by an earlier login carries over.
    TheOperator().Clear();
    TheOperator().LoginId = login;
    TheOperator().Rights = rights;
}

RBuy TUiFixture::SaveBill(int supplierId, bool audited, int lines)
{
    RBuy bill = TBuyBill2::NewBill();
    bill.SupplierId = supplierId;
    bill.DeptId = 1;
    bill.BuymanId = 1;
    bill.TaxRate = 17;
    bill.Note = QStringLiteral("到货");
    // Line i gets ware i, quantity 10·i and price 1.17·i, so with three lines the second holds 20
    // at 2.34.
    for (int ware = 1; ware <= lines; ++ware) {
        RBuydl line;
        line.WareId = ware;
        line.Qty = ware * 10;
        line.Price = 1.17 * ware;
        line.Tax = 17;
        bill.Lines.append(line);
    }
    QString error;
    // A failed save or audit stops the whole run through qFatal rather than failing one test.
    if (!Outcome(TBuyBill2::Save(bill), error))
        qFatal("save failed: %s", qPrintable(error));
    if (audited && !TBuyBill2::Check(bill))
        qFatal("audit failed");
    return bill;
}

int TUiFixture::Count(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    // Reads the first column of the current row as an integer, which suits single-value queries
    // such as count(*).
    return set.DataSet()->Field(0)->AsInteger();
}
