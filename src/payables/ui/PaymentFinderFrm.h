#pragma once

#include "purchasing/ui/BillFinderFrm.h"

class TPaymentSet;
class TksDateTimePicker;

// The payment finder "打开": the payments of a date range, each end optional, in the
// payment window's own list; "打开" (or a double click) closes it with OK on a row.
class TPaymentFinderFrm : public TBillFinderFrm
{
    Q_OBJECT
public:
    TPaymentFinderFrm(QWidget *owner, TPaymentSet *payments);

    TksDateTimePicker *edtBeginDate;    // "时间段"
    TksDateTimePicker *edtEndDate;      // "至"
};
