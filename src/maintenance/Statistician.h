#pragma once

#include <QStringList>

// The clearing of business data and of all data: fixed lists of unconditional deletes, a line
// table before its header, the bills before the master tables. Each runs on the one
// connection inside the caller's transaction and reports whether it got to the end; a
// failing statement raises.
class TStatistician
{
public:
    static bool ClearPurchaseBills();
    static bool ClearSalesBills();
    static bool ClearStockBills();
    // The sales, purchase and stock bills, then the master tables.
    static bool ClearAllData();

    // The tables each list empties, in order.
    static const QStringList &PurchaseTables();
    static const QStringList &SalesTables();
    static const QStringList &StockTables();
    static const QStringList &MasterTables();
};

// The clearing window's OK: the business data, or all data, in one transaction. False with
// the database's reason; nothing is deleted then.
bool ClearData(bool allData, QString *error);
