/*
 * Builds the payment finder dialog over the payment window's TPaymentSet, with a begin and an end
 * date as its only criteria and a result list of payments. The two date pickers are kept as
 * members.
 */
#include "payables/ui/PaymentFinderFrm.h"

#include "payables/PaymentSet.h"
#include "payables/ui/PayablesLayouts.h"

#include "grids/ui/ksDateTimePicker.h"
#include "reports/frame/CriteriaPanel.h"

TPaymentFinderFrm::TPaymentFinderFrm(QWidget *owner, TPaymentSet *payments)
    : TBillFinderFrm(owner, {QStringLiteral("PaymentFinderFrm"), QStringLiteral("打开"), QString(),
                             true, QSize(820, 480)},
                     payments->Where())
{
    TPaymentWhere *w = payments->Where();
    TCriteriaPanel *p = Panel();
    // Panel::Add returns the control it created; this cast relies on date fields getting a
    // TksDateTimePicker.
    edtBeginDate = static_cast<TksDateTimePicker *>(
        p->Add(w->BeginDateFld, QStringLiteral("时间段"), {0, 0}));
    edtEndDate = static_cast<TksDateTimePicker *>(p->Add(w->EndDateFld, QStringLiteral("至"),
                                                         {0, 1}));
    // The paid, discount and total columns get sum footers, and each pair gives a column's display
    // width.
    AddBillList(payments, {Layouts::PaymentFinder,
                           {QStringLiteral("PayFund"), QStringLiteral("DisFund"),
                            QStringLiteral("TotalFund")},
                           {{"Code", 11}, {"BizDate", 10}, {"SupplierName", 16},
                            {"DeptName", 8}, {"Prefund", 9}, {"OtherFund", 8}, {"PayFund", 10},
                            {"DisFund", 8}, {"TotalFund", 10}, {"Sign", 4}, {"BankName", 10},
                            {"HandmanName", 7}, {"Billman", 6}, {"Checkman", 6},
                            {"Note", 14}}});
}
