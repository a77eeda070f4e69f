/*
 * Builds the invoice finder dialog over the invoice window's TbuInvSet. It places each criterion
 * of TbuInvWhere on a three-row panel and lists the results with a TotalFund footer.
 */
#include "payables/ui/buInvFinderFrm.h"

#include "payables/buInvSet.h"
#include "payables/ui/PayablesLayouts.h"

#include "reports/frame/CriteriaPanel.h"

TbuInvFinderFrm::TbuInvFinderFrm(QWidget *owner, TbuInvSet *invoices)
    : TBillFinderFrm(owner, {QStringLiteral("buInvFinderFrm"), QStringLiteral("打开"), QString(),
                             true, QSize(860, 500)},
                     invoices->Where())
{
    TbuInvWhere *w = invoices->Where();
    TCriteriaPanel *p = Panel();
    p->Add(w->BeginDateFld, QStringLiteral("日期(始)"), {0, 0});
    p->Add(w->EndDateFld, QStringLiteral("日期(止)"), {0, 1});
    p->Add(w->CheckStatusFld, QStringLiteral("审核"), {0, 2});
    // The supplier lookup takes two cells in its row; SupplierNameFld gets no control of its own.
    p->Add(w->SupplierIdFld, QStringLiteral("供货商"), {1, 0, 2});
    p->Add(w->InvNoFld, QStringLiteral("发票号码"), {1, 2});
    p->Add(w->CodeFld, QStringLiteral("编号"), {2, 0});
    p->Add(w->InvCodeFld, QStringLiteral("发票代码"), {2, 1});
    // Only TotalFund gets a sum footer; each pair gives a column's display width.
    AddBillList(invoices, {Layouts::InvoiceFinder, {QStringLiteral("TotalFund")},
                           {{"Code", 11}, {"InvCode", 12}, {"InvNo", 12}, {"InvDate", 10},
                            {"SupplierName", 16}, {"TotalFund", 10}, {"HandmanName", 7},
                            {"Note", 14}, {"Billman", 6}, {"Checkman", 6}}});
}
