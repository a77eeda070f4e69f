#pragma once

#include "reports/frame/CriteriaFrm.h"

#include <QVariant>

#include <array>

class QCheckBox;
class TBuyBillSums;
class TBuyDetails;
class TBuyGathering;
class TBuyWhere;
class TChoiceCombo;
class TLookupCombo;
class TLookupEdit;
class TksDateTimePicker;
class TksEdit;

// The arrival lines another window asks for (the price list's 详情, the execution reports):
// a null value leaves its criterion unset.
struct RArrivalLinesAsked
{
    QVariant BeginDate, EndDate;
    int SupplierId = 0, DeptId = 0, BuymanId = 0, WareId = 0;
    QString PlanCode;
    QVariant OrdlId;
};

// The arrival report window "采购到货报表": one set of criteria over three views, the
// arrival lines ("收货明细表", where it starts), the arrival bills ("收货单列表") and the
// arrivals with what payments have settled of them ("付款汇总表", settled ones included).
// 开票 and 质检 select lines, so they reach the lines view only.
class TBuyReportsFrm : public TCriteriaFrm
{
    Q_OBJECT
public:
    enum TView { vwLines, vwBills, vwGathering };

    explicit TBuyReportsFrm(QWidget *owner = nullptr);

    TBuyDetails *Lines();
    TBuyBillSums *Bills();
    TBuyGathering *Gathering();

    // Empties the lines view's criteria, sets only the asked ones and lists the lines.
    void ShowArrivalLines(const RArrivalLinesAsked &asked);
    // The arrivals of one plan line.
    void ShowPlanLineArrivals(int plandlId);

    TksDateTimePicker *edtBeginDate, *edtEndDate;
    TLookupCombo *lkpSupplier, *lkpDept, *lkpBuyman, *lkpType;
    TLookupEdit *edtCata, *edtWare;
    TksEdit *edtCode;
    TChoiceCombo *cmbCheck, *cmbInvoice, *cmbInspection;
    QCheckBox *chkMore;
    TksEdit *edtWareS01, *edtWareS02, *edtWareS03;

private:
    void BillViewMenu(TksDBGrid &grid);

    TBuyWhere *m_criteria;
    TBuyDetails *m_lines = nullptr;
    TBuyBillSums *m_bills = nullptr;
    TBuyGathering *m_gathering = nullptr;
};

// The goods attributes of the arrival reports, in characters, until the operator saves a
// layout of his own.
extern const std::array<int, 12> ReportGoodsWidths;

// Opens a new arrival report window on the asked lines (right 采购到货报表 first).
TBuyReportsFrm *ShowArrivalLines(QWidget *owner, const RArrivalLinesAsked &asked);
