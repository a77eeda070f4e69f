#include "purchasing/ui/BuyFinderFrm.h"

#include "purchasing/BuyBillSums.h"
#include "purchasing/ui/PurchasingLayouts.h"

#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksDateTimePicker.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/WareCaptions.h"
#include "masterdata/ui/Lookups.h"
#include "reports/frame/CriteriaPanel.h"

TBuyFinderFrm::TBuyFinderFrm(QWidget *owner, TBuyBillSums *sums)
    : TCriteriaFrm(owner, {QStringLiteral("BuyFinderFrm"), QStringLiteral("打开"), QString(), true},
                   sums->Where())
{
    TBuyWhere *w = sums->Where();
    TCriteriaPanel *p = Panel();
    edtBeginDate = static_cast<TksDateTimePicker *>(p->Add(w->BeginDateFld,
                                                           QStringLiteral("日期(始)"), {0, 0}));
    edtEndDate = static_cast<TksDateTimePicker *>(p->Add(w->EndDateFld,
                                                         QStringLiteral("日期(止)"), {0, 1}));
    cmbCheck = static_cast<TChoiceCombo *>(p->Add(w->CheckStatusFld, QStringLiteral("审核"),
                                                  {0, 2}));
    lkpType = static_cast<TLookupCombo *>(p->Add(w->TypeIdFld, QStringLiteral("类型"), {1, 0}));
    lkpBuyman = static_cast<TLookupCombo *>(p->Add(w->BuymanIdFld, QStringLiteral("采购员"),
                                                   {1, 1}));
    lkpDept = static_cast<TLookupCombo *>(p->Add(w->DeptIdFld, QStringLiteral("部门"), {1, 2}));
    edtSupplier = static_cast<TLookupEdit *>(p->Add(w->SupplierIdFld, QStringLiteral("供货商"),
                                                    {2, 0, 2}));
    edtCata = static_cast<TLookupEdit *>(p->Add(w->CataCodeFld, QStringLiteral("货品类别"),
                                                {2, 2}));
    edtWare = static_cast<TLookupEdit *>(p->Add(w->WareIdFld, QStringLiteral("货物"), {3, 0, 2}));
    const auto caption = [](const char *name) { return WareCaptions::Caption(QLatin1String(name)); };
    edtWareS01 = static_cast<TksEdit *>(p->Add(w->WareS01Fld, caption("WareS01"), {4, 0}));
    edtWareS02 = static_cast<TksEdit *>(p->Add(w->WareS02Fld, caption("WareS02"), {4, 1}));
    edtWareS03 = static_cast<TksEdit *>(p->Add(w->WareS03Fld, caption("WareS03"), {4, 2}));

    TCriteriaView list;
    list.Layout = Layouts::BuyFinder;
    list.Footers = {QStringLiteral("TotalFund")};
    list.Create = [sums](QObject *) {
        // Widths until the operator saves a layout of his own.
        const std::pair<TField *, int> widths[] = {
            {sums->IdFld, 5}, {sums->CodeFld, 11}, {sums->OldCodeFld, 14},
            {sums->DeptNameFld, 10}, {sums->SupplierNameFld, 16}, {sums->BuymanNameFld, 8},
            {sums->TypeNameFld, 8}, {sums->TotalFundFld, 11}, {sums->NoteFld, 16},
            {sums->DetailCountFld, 4}, {sums->QtyFld, 9}, {sums->FundFld, 11}};
        for (const auto &[field, chars] : widths)
            field->DisplayWidth = chars;
        TCriteriaSource source;
        source.Set = sums;
        source.Data = sums->DataSet();
        source.Where = sums->Where();
        source.Query = [sums] {
            sums->Query();
            // In key order, so that 上一单 and 下一单 walk the bills as they were entered.
            sums->DataSet()->SetSortText(QStringLiteral("Id"));
            sums->DataSet()->First();
        };
        return source;
    };
    AddView(std::move(list));
    DBGrid1 = Grid();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ResetClick();
}
