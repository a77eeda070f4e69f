#pragma once

#include "reports/frame/CriteriaFrm.h"

class TOrderSet;
class TChoiceCombo;
class TLookupCombo;
class TLookupEdit;
class TksDateTimePicker;
class TksEdit;

// The order finder "打开": criteria over the orders, the orders found in the order
// window's list (completed ones marked "√"); "打开" (or a double click) closes it with OK on
// a row of that list.
class TbuOrderFinderFrm : public TCriteriaFrm
{
    Q_OBJECT
public:
    TbuOrderFinderFrm(QWidget *owner, TOrderSet *orders);

    TksDateTimePicker *edtBeginDate;    // "日期(始)"
    TksDateTimePicker *edtEndDate;      // "日期(止)"
    TChoiceCombo *cmbCheck;             // "审核"
    TLookupCombo *lkpType;              // "类别"
    TLookupCombo *lkpBuyman;            // "采购员"
    TLookupCombo *lkpDept;              // "部门"
    TLookupEdit *edtSupplier;
    TLookupEdit *edtCata;
    TLookupEdit *edtWare;
    TksEdit *edtWareS01;
    TksEdit *edtWareS02;
    TksEdit *edtWareS03;
    TksDBGrid *DBGrid1;
};
