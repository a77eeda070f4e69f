#include "payables/ui/buInvFinderFrm.h"

#include "payables/buInvSet.h"
#include "payables/ui/PayablesLayouts.h"

#include "grids/ui/ksDBGrid.h"
#include "reports/frame/CriteriaPanel.h"

TbuInvFinderFrm::TbuInvFinderFrm(QWidget *owner, TbuInvSet *invoices)
    : TCriteriaFrm(owner, {QStringLiteral("buInvFinderFrm"), QStringLiteral("打开"), QString(),
                           true, QSize(860, 500)},
                   invoices->Where())
{
    TbuInvWhere *w = invoices->Where();
    TCriteriaPanel *p = Panel();
    p->Add(w->BeginDateFld, QStringLiteral("日期(始)"), {0, 0});
    p->Add(w->EndDateFld, QStringLiteral("日期(止)"), {0, 1});
    p->Add(w->CheckStatusFld, QStringLiteral("审核"), {0, 2});
    p->Add(w->SupplierIdFld, QStringLiteral("供货商"), {1, 0, 2});
    p->Add(w->InvNoFld, QStringLiteral("发票号码"), {1, 2});
    p->Add(w->CodeFld, QStringLiteral("编号"), {2, 0});
    p->Add(w->InvCodeFld, QStringLiteral("发票代码"), {2, 1});
    TCriteriaView list;
    list.Layout = Layouts::InvoiceFinder;
    list.Footers = {QStringLiteral("TotalFund")};
    list.Create = [invoices](QObject *) {
        const std::pair<const char *, int> widths[] = {
            {"Code", 11}, {"InvCode", 12}, {"InvNo", 12}, {"InvDate", 10},
            {"SupplierName", 16}, {"TotalFund", 10}, {"HandmanName", 7}, {"Note", 14},
            {"Billman", 6}, {"Checkman", 6}};
        for (const auto &[name, chars] : widths)
            invoices->DataSet()->FieldByName(QLatin1String(name))->DisplayWidth = chars;
        TCriteriaSource source;
        source.Set = invoices;
        source.Data = invoices->DataSet();
        source.Where = invoices->Where();
        source.Query = [invoices] {
            invoices->Query();
            invoices->DataSet()->First();
        };
        return source;
    };
    AddView(std::move(list));
    DBGrid1 = Grid();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ResetClick();
}
