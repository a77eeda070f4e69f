#pragma once

#include "purchasing/OrderWhere.h"

#include "data/Database.h"
#include "data/KsClientDataSet.h"

// The order goods summary: one row per goods item and colour, size and property with the
// ordered quantity and amount (discount applied) under the criteria, and the execution of
// that goods item over all its attribute combinations: arrived, still due on closed lines,
// over-arrived and still due on open lines. Finished 1 keeps the rows with something due.
// BuyFund stays empty. Reports its steps through OnProgress2.
class TOrderWareSums : public TKsClientDataSet
{
    Q_OBJECT
public:
    explicit TOrderWareSums(TDatabase &database = TheDatabase());

    TOrderWhere *Where() const { return m_where; }
    void Query();
    QString QueryText() const;

    TField *WareIdFld;
    TField *WareSFld[12];
    TField *WareColorFld;
    TField *WareSizeFld;
    TField *WarePropFld;
    TField *OrderQtyFld;
    TField *BuyQtyFld;
    TField *TerminateQtyFld;
    TField *ResidualQtyFld;
    TField *OverQtyFld;
    TField *OrderFundFld;
    TField *BuyFundFld;

private:
    TDatabase &m_database;
    TOrderWhere *m_where;
};
