#pragma once

#include "purchasing/ui/BillFinderFrm.h"

class TbuInvSet;

// The invoice finder "打开": invoices by date, supplier and audit state in the invoice
// window's own list; "打开" (or a double click) closes it with OK on a row.
class TbuInvFinderFrm : public TBillFinderFrm
{
    Q_OBJECT
public:
    TbuInvFinderFrm(QWidget *owner, TbuInvSet *invoices);

};
