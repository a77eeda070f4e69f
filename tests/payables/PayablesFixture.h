#pragma once

#include "support/TestSupport.h"

#include "purchasing/BuyRecords.h"

#include <QVariant>

#include <memory>

// A new database with two suppliers, a department, a buyer, a bank account, goods 1 to 3
// and the operator sa logged in with every right the payables test.
class TPayablesFixture
{
public:
    TPayablesFixture();
    ~TPayablesFixture();

    static void LoginAs(const QString &login, const QString &rights = QString());
    // A saved arrival of the supplier: one line per (quantity, price) pair; type 2 is a
    // return (sign -1).
    static RBuy SaveArrival(int supplierId, const QList<QPair<double, double>> &lines,
                            int typeId = 1);
    static QVariant Scalar(const QString &sql);
    static int Count(const QString &sql) { return Scalar(sql).toInt(); }

private:
    std::unique_ptr<TTestDatabase> m_db;
};
