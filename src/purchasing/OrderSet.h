#pragma once

#include "purchasing/OrderWhere.h"

#include "data/RecordSet.h"

// One row per purchase order with the sums of its lines (the order finder and the order
// list report). With line criteria the sums count only the matching lines, while TotalFund
// stays the whole order's; Fund applies the discount, so a line without one adds nothing.
// ComFlag shows "√" once every line of the order is complete or closed. Orders without
// lines are not listed.
class TOrderSet : public TRecordSet
{
    Q_OBJECT
public:
    explicit TOrderSet(TDatabase &database = TheDatabase());

    TOrderWhere *Where() const { return m_where; }
    void Query();
    QString QueryText() const;

    TField *IdFld;
    TField *CodeFld;
    TField *BizDateFld;
    TField *DeptIdFld;
    TField *DeptNameFld;
    TField *SupplierIdFld;
    TField *SupplierNameFld;
    TField *BuymanIdFld;
    TField *BuymanNameFld;
    TField *TotalFundFld;
    TField *NoteFld;
    TField *TimeLimitFld;
    TField *DetailCountFld;
    TField *QtyFld;
    TField *FundFld;
    TField *ComFlagFld;

private:
    TOrderWhere *m_where;
};
