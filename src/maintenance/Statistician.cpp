/*
 * Empties fixed lists of tables on the shared database connection with unconditional deletes. Each
 * list puts a detail table before its header, and ClearAllData clears the bills before the master
 * tables. ClearData wraps the clearing in one transaction: an exception from any delete skips the
 * commit and becomes a false result with the database's message.
 */
#include "maintenance/Statistician.h"

#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/Transaction.h"

namespace {
// Deletes every row of each table in the given order. It returns true once all have run; a failing
// delete raises instead.
bool ClearTables(const QStringList &tables)
{
    for (const QString &table : tables)
        TheDatabase().ExecCommand(QStringLiteral("delete from %1").arg(table));
    return true;
}
} // namespace

const QStringList &TStatistician::PurchaseTables()
{
    static const QStringList tables{
        "paymentdl",    "payment",     "buinvfrmdl",     "buinvfrm",     "buqualifrmdl",
        "buqualifrm",   "buydl",       "buy",            "buordercom",   "buorderfrmdl",
        "buorderfrm",   "buinquiryfrmdl", "buinquiryfrm", "buappcom",    "buappfrmdl",
        "buappfrm",     "buplancom",   "buplanfrmdl",    "buplanfrm",    "shouldout"};
    return tables;
}

const QStringList &TStatistician::SalesTables()
{
    static const QStringList tables{"outlay",    "receiptdl", "receipt",      "saledl",
                                    "sale",      "slorderfrmdl", "slorderfrm", "slquotfrmdl",
                                    "slquotfrm", "slplanfrmdl",  "slplanfrm",  "shouldin"};
    return tables;
}

const QStringList &TStatistician::StockTables()
{
    static const QStringList tables{"carrydl", "carry", "putindl", "putin",     "takeoutdl",
                                    "takeout", "movedl", "move",  "regulatedl", "regulate"};
    return tables;
}

const QStringList &TStatistician::MasterTables()
{
    // The supplier prices go with the goods and suppliers they price: kept, they would price
    // the goods and suppliers imported next under the same numbers.
    static const QStringList tables{"fn_bank",   "employee", "supplierdocs", "suppwares",
                                    "supplier",  "ware",     "departments",  "wareclass"};
    return tables;
}

bool TStatistician::ClearPurchaseBills()
{
    return ClearTables(PurchaseTables());
}

bool TStatistician::ClearSalesBills()
{
    return ClearTables(SalesTables());
}

bool TStatistician::ClearStockBills()
{
    return ClearTables(StockTables());
}

bool TStatistician::ClearAllData()
{
    // Each Clear function returns true or raises, so the stock bills follow whenever the first two
    // got through.
    if (ClearSalesBills() && ClearPurchaseBills())
        ClearStockBills();
    // Operators stay; the employee they were is gone.
    TheDatabase().ExecCommand(QStringLiteral("update [operator] set EmployeeId=null"));
    ClearTables(MasterTables());
    return true;
}

// With allData, everything ClearAllData empties is cleared as well as the purchase bills. error is
// written only on failure.
bool ClearData(bool allData, QString *error)
{
    try {
        TTransaction transaction;
        TStatistician::ClearPurchaseBills();
        if (allData)
            TStatistician::ClearAllData();
        transaction.Commit();
    } catch (const EOpenBuyError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    return true;
}
