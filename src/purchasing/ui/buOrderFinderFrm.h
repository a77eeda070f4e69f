#pragma once

#include "purchasing/ui/BillFinderFrm.h"

class TOrderSet;

// The order finder "打开": criteria over the orders, the orders found in the order
// window's list (completed ones marked "√"); "打开" (or a double click) closes it with OK on
// a row of that list.
class TbuOrderFinderFrm : public TGoodsBillFinderFrm
{
    Q_OBJECT
public:
    TbuOrderFinderFrm(QWidget *owner, TOrderSet *orders);
};
