#pragma once

#include "purchasing/BuyRecords.h"

#include "data/RecordSet.h"

// The arrival types in key order (the type list of the arrival window).
class TBuyTypeSet : public TRecordSet
{
    Q_OBJECT
public:
    explicit TBuyTypeSet(TDatabase &database = TheDatabase());

    void Query();
    RBuyType AsData() const;

    TField *IdFld;
    TField *NameFld;
    TField *SignFld;            // +1 arrival, -1 return
};
