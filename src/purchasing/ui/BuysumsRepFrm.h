#pragma once

#include "reports/frame/CriteriaFrm.h"

class TBuysumSet;
class TChartsFrm;
class TBuyWhere;
class TChoiceCombo;
class TLookupCombo;
class TLookupEdit;
class TksDateTimePicker;

// The arrival summary window "报表" (banner "采购收货汇总分析"): quantities and amounts of
// the arrivals under the criteria, summed by what "对象" chooses (日期, 月份, 供货商, 部门,
// 采购员, 货品, 货品分类; 供货商 at start).
class TBuysumsRepFrm : public TCriteriaFrm
{
    Q_OBJECT
public:
    enum TGrouping { grDay, grMonth, grSupplier, grDept, grBuyman, grWare, grWareClass };

    explicit TBuysumsRepFrm(QWidget *owner = nullptr);

    // 图表分析: the chart window on the grouping shown.
    TChartsFrm *ShowChart();
    // The set of a grouping (made when first chosen).
    TBuysumSet *Sums(int grouping);

    TksDateTimePicker *edtBeginDate, *edtEndDate;
    TLookupCombo *lkpType, *lkpBuyman, *lkpDept;
    TLookupEdit *edtSupplier, *edtCata;
    TChoiceCombo *cmbCheck;

private:
    TBuyWhere *m_criteria;
    TBuysumSet *m_sums[7] = {};
};
