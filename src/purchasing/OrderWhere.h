#pragma once

#include "data/CustomWhere.h"

// Criteria of the lists over purchase orders and their lines. Every field is nullable; a
// criterion is not set when null (ids also when 0 or less, texts when empty; links are set
// whenever not null). The goods category selects lines whose goods' category code begins
// with the criterion's code; the three goods texts count only without a goods item.
class TOrderWhere : public TCustomWhere
{
    Q_OBJECT
public:
    TOrderWhere();

    TField *BeginDateFld;
    TField *EndDateFld;
    TField *SupplierIdFld;
    TField *SupplierNameFld;
    TField *DeptIdFld;
    TField *DeptNameFld;
    TField *BuymanIdFld;
    TField *BuymanNameFld;
    TField *WareIdFld;
    TField *WareS01Fld;
    TField *WareS02Fld;
    TField *WareS03Fld;
    TField *TimeLimitFld;           // delivery due on or before
    TField *OrderTypeIdFld;
    TField *OrderTypeNameFld;
    TField *CodeFld;
    TField *UserCodeFld;            // the operator's number (OldCode)
    TField *PlanCodeFld;
    TField *ChecksFld;              // audited (true) or not (false)
    TField *dlNoteFld;
    TField *CataCodeFld;
    TField *CataNameFld;
    TField *FinishedFld;            // 1 not complete, 2 complete, 3 closed
    TField *AppdlIdFld;
    TField *PlandlIdFld;

    // Conditions on the order header (alias m), each " and …".
    QString HeaderConditions(const TDatabase &database) const;
    // Conditions on the order line (alias d) and its goods: through the joined goods
    // (alias w) and category (alias a) when the statement has them, else through
    // subqueries on d.WareId.
    QString LineConditions(const TDatabase &database, bool goodsJoined) const;
};
