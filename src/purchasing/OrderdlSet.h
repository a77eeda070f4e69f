#pragma once

#include "purchasing/OrderRecords.h"

#include "data/KsClientDataSet.h"
#include "data/TableDecl.h"

#include <memory>

class TDatabase;

// The editable lines of one purchase order, with the order line columns as fields. Every
// post rounds quantity and price to 8 decimals and sets the amount (quantity × price to 2
// decimals, empty when 0); the discount is entered, not derived.
class TOrderdlSet : public TKsClientDataSet
{
    Q_OBJECT
public:
    TOrderdlSet();
    ~TOrderdlSet() override;

    // Posts a pending edit and returns every row in order; the cursor stays where it was.
    ROrderdls AsDatas() const;
    // Replaces all rows by the lines given, each derived as it is posted.
    void SetAsDatas(const ROrderdls &lines);
    // Appends one line (derived) and leaves the cursor on it.
    void AppendLine(const ROrderdl &line);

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

    std::unique_ptr<TRecordDecl<ROrderdl>::TReader> m_reader;
};
