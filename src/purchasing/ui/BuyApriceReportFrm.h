#pragma once

#include "reports/frame/CriteriaFrm.h"

class TBuyAprice;
class TChoiceCombo;
class TLookupCombo;
class TLookupEdit;
class TksDateTimePicker;

// The arrival price window "采购收货报表" (banner "收货价格平均表"): per goods item the
// average price of its arrival lines under the criteria and its latest price. 详情 (and a
// double click) lists the row's arrival lines under the same criteria in a new arrival
// report window.
class TBuyApriceReportFrm : public TCriteriaFrm
{
    Q_OBJECT
public:
    explicit TBuyApriceReportFrm(QWidget *owner = nullptr);

    TBuyAprice *Prices();
    // The arrival lines of the current row's goods item; the window they show in.
    QWidget *ShowRowLines();

    TksDateTimePicker *edtBeginDate, *edtEndDate;
    TLookupEdit *edtSupplier, *edtCata;
    TLookupCombo *lkpDept, *lkpBuyman;
    TChoiceCombo *cmbCheck;

private:
    TBuyAprice *m_prices = nullptr;
};
