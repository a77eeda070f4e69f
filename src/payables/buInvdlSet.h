#pragma once

#include "payables/InvRecords.h"

#include "data/DeclLineSet.h"

// The lines of one invoice: the arrival lines it covers, shown with their goods, quantity,
// price and amount; only the remark is the operator's to change.
class TbuInvdlSet : public TDeclLineSet<RInvdl>
{
    Q_OBJECT
public:
    TbuInvdlSet();

    TField *BuydlIdFld;
    TField *QtyFld;
    TField *PriceFld;
    TField *FundFld;
    TField *dlNoteFld;
};
