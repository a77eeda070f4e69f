#include "payables/ui/PayPickerFrm.h"

#include "payables/ui/PayablesLayouts.h"

#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksPopupMenu.h"
#include "purchasing/BuyGathering.h"
#include "shell/base/Mall.h"

TPayPickerFrm::TPayPickerFrm(QWidget *owner)
    : TBillPickerFrm(owner, {QStringLiteral("PayPickerFrm"), QStringLiteral("选择"), false, true})
{
    TPickerMode arrivals;
    arrivals.Layout = Layouts::PaymentPicker;
    arrivals.Create = [this](QObject *owner) {
        m_arrivals = new TBuyGathering;
        m_arrivals->setParent(owner);
        // Widths until the operator saves a layout of his own.
        // The open amount in sight, until the operator saves a layout of his own; every row
        // is the payment's supplier.
        const std::pair<TField *, int> widths[] = {
            {m_arrivals->CodeFld, 11}, {m_arrivals->OldCodeFld, 9},
            {m_arrivals->BizDateFld, 10}, {m_arrivals->BuymanNameFld, 7},
            {m_arrivals->TypeNameFld, 8}, {m_arrivals->NoteFld, 10},
            {m_arrivals->TotalFundFld, 10}, {m_arrivals->PaymentFundFld, 10},
            {m_arrivals->DiscountFundFld, 8}, {m_arrivals->BalanceFundFld, 10}};
        for (const auto &[field, chars] : widths)
            field->DisplayWidth = chars;
        for (TField *hidden : {m_arrivals->IdFld, m_arrivals->DeptIdFld, m_arrivals->DeptNameFld,
                               m_arrivals->SupplierIdFld, m_arrivals->SupplierNameFld,
                               m_arrivals->BuymanIdFld, m_arrivals->TypeIdFld})
            hidden->Visible = false;
        return m_arrivals->DataSet();
    };
    arrivals.Take = [this] {
        if (OnArrival)
            OnArrival(m_arrivals->AsData());
    };
    arrivals.Setup = [this](TksDBGrid &grid) {
        TksPopupMenu *menu = grid.PopupMenuKs();
        TksPopupMenu::AddSeparator(menu, 0);
        TksPopupMenu::AddCommandItem(menu, QStringLiteral("调出单据"), true, [this] {
            if (!m_arrivals->DataSet()->IsEmpty())
                TheMall().OpenBill(bkBuy, this, m_arrivals->IdFld->AsInteger());
        }, this);
        grid.SetSumFooter(m_arrivals->BalanceFundFld);
    };
    AddMode(std::move(arrivals));
}

void TPayPickerFrm::ShowFor(QWidget *billWindow, int supplierId, const QString &supplierName)
{
    SetSupplier(supplierId, supplierName);
    SetMode(0);
    Refresh();
    ShowBeside(billWindow);
}

void TPayPickerFrm::Refresh()
{
    // Every arrival of the supplier, audited or not and whatever its date; payments saved
    // since the last look count.
    TBuyWhere *where = m_arrivals->Where();
    where->Clear();
    where->SupplierIdFld->SetValue(SupplierId());
    where->SupplierNameFld->SetValue(SupplierName());
    m_arrivals->Query();
    m_arrivals->ShowOpenOnly(true);
    m_arrivals->DataSet()->First();
}
