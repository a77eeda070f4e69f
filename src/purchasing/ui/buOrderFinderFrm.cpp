#include "purchasing/ui/buOrderFinderFrm.h"

#include "purchasing/OrderSet.h"
#include "purchasing/ui/PurchasingLayouts.h"

#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/Lookups.h"
#include "reports/frame/CriteriaPanel.h"

TbuOrderFinderFrm::TbuOrderFinderFrm(QWidget *owner, TOrderSet *orders)
    : TCriteriaFrm(owner,
                   {QStringLiteral("buOrderFinderFrm"), QStringLiteral("打开"), QString(), true},
                   orders->Where())
{
    TOrderWhere *w = orders->Where();
    TCriteriaPanel *p = Panel();
    edtBeginDate = static_cast<TksDateTimePicker *>(p->Add(w->BeginDateFld,
                                                           QStringLiteral("日期(始)"), {0, 0}));
    edtEndDate = static_cast<TksDateTimePicker *>(p->Add(w->EndDateFld,
                                                         QStringLiteral("日期(止)"), {0, 1}));
    cmbCheck = static_cast<TChoiceCombo *>(p->Add(w->ChecksFld, QStringLiteral("审核"), {0, 2}));
    lkpType = static_cast<TLookupCombo *>(p->Add(w->OrderTypeIdFld, QStringLiteral("类别"),
                                                 {1, 0}));
    lkpBuyman = static_cast<TLookupCombo *>(p->Add(w->BuymanIdFld, QStringLiteral("采购员"),
                                                   {1, 1}));
    lkpDept = static_cast<TLookupCombo *>(p->Add(w->DeptIdFld, QStringLiteral("部门"), {1, 2}));
    edtSupplier = static_cast<TLookupEdit *>(p->Add(w->SupplierIdFld, QStringLiteral("供货商"),
                                                    {2, 0, 2}));
    edtCata = static_cast<TLookupEdit *>(p->Add(w->CataCodeFld, QStringLiteral("货品类别"),
                                                {2, 2}));
    edtWare = static_cast<TLookupEdit *>(p->Add(w->WareIdFld, QStringLiteral("货物"), {3, 0, 2}));
    const auto caption = [](const char *name) {
        return WareCaptions::Caption(QLatin1String(name));
    };
    edtWareS01 = static_cast<TksEdit *>(p->Add(w->WareS01Fld, caption("WareS01"), {4, 0}));
    edtWareS02 = static_cast<TksEdit *>(p->Add(w->WareS02Fld, caption("WareS02"), {4, 1}));
    edtWareS03 = static_cast<TksEdit *>(p->Add(w->WareS03Fld, caption("WareS03"), {4, 2}));

    TCriteriaView list;
    list.Layout = Layouts::OrderFinder;
    list.Footers = {QStringLiteral("TotalFund")};
    list.Create = [orders](QObject *) {
        // Widths until the operator saves a layout of his own.
        const std::pair<TField *, int> widths[] = {
            {orders->CodeFld, 11}, {orders->BizDateFld, 10}, {orders->DeptNameFld, 10},
            {orders->SupplierNameFld, 16}, {orders->BuymanNameFld, 8},
            {orders->TotalFundFld, 11}, {orders->NoteFld, 16}, {orders->TimeLimitFld, 10},
            {orders->DetailCountFld, 4}, {orders->QtyFld, 9}, {orders->FundFld, 11},
            {orders->ComFlagFld, 4}};
        for (const auto &[field, chars] : widths)
            field->DisplayWidth = chars;
        TCriteriaSource source;
        source.Set = orders;
        source.Data = orders->DataSet();
        source.Where = orders->Where();
        source.Query = [orders] {
            orders->Query();
            // In key order, so that 上一单 and 下一单 walk the orders as they were entered.
            orders->DataSet()->SetSortText(QStringLiteral("Id"));
            orders->DataSet()->First();
        };
        return source;
    };
    AddView(std::move(list));
    DBGrid1 = Grid();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ResetClick();
}
