#pragma once

#include "purchasing/OrderRecords.h"

#include "data/DeclLineSet.h"

// The editable lines of one purchase order, with the order line columns as fields. Every
// post rounds quantity and price to 8 decimals and sets the amount (quantity × price to 2
// decimals, empty when 0); the discount is entered, not derived.
class TOrderdlSet : public TDeclLineSet<ROrderdl>
{
    Q_OBJECT
public:
    TOrderdlSet();

    TField *dlIdFld;
    TField *MastIdFld;
    TField *WareIdFld;
    TField *WareSFld[12];       // WareS01Fld … WareS12Fld
    TField *WareColorFld;
    TField *WareSizeFld;
    TField *WarePropFld;
    TField *QtyFld;
    TField *PriceFld;
    TField *FundFld;
    TField *DiscountFld;
    TField *dlNoteFld;
    TField *PlanCodeFld;
    TField *AppCodeFld;
    TField *PlandlIdFld;
    TField *AppdlIdFld;

private:
    void Derive();
};
