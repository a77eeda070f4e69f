#pragma once

#include "purchasing/ui/BillFinderFrm.h"

class TBuyBillSums;

// The arrival finder "打开": criteria over the arrivals, the bills found in the bill
// window's list; "打开" (or a double click) closes it with OK on a row of that list.
class TBuyFinderFrm : public TGoodsBillFinderFrm
{
    Q_OBJECT
public:
    TBuyFinderFrm(QWidget *owner, TBuyBillSums *sums);
};
