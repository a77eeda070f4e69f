/*
 * Builds the payment picker as one TBillPickerFrm mode over a TBuyGathering list of arrivals. The
 * mode's Create makes the list, Take passes the current row to OnArrival, Setup adds a menu item
 * that opens the arrival plus a balance footer, Bar makes the label that reports what is shown,
 * and Search filters by text. ShowFor sets the supplier, selects the mode, reloads the list and
 * shows the picker beside the bill window.
 */
#include "payables/ui/PayPickerFrm.h"

#include "payables/OpenArrivals.h"
#include "payables/ui/PayablesLayouts.h"

#include "grids/ui/ksDBGrid.h"
#include "grids/ui/ksPopupMenu.h"
#include "purchasing/BuyGathering.h"
#include "grids/ui/ksEdit.h"
#include "shell/base/Mall.h"

#include <QLabel>

TPayPickerFrm::TPayPickerFrm(QWidget *owner)
    : TBillPickerFrm(owner, {QStringLiteral("PayPickerFrm"), QStringLiteral("选择"), false, true})
{
    TPickerMode arrivals;
    arrivals.Layout = Layouts::PaymentPicker;
    arrivals.Create = [this](QObject *owner) {
        // m_arrivals stays null until the base calls Create; Take, Refresh and Search all read it.
        m_arrivals = new TBuyGathering;
        m_arrivals->setParent(owner);
        // Widths until the operator saves a layout of his own.
        ShowAsOpenArrivals(*m_arrivals, true);
        return m_arrivals->DataSet();
    };
    arrivals.Take = [this] {
        // When no callback is set, taking a row does nothing.
        if (OnArrival)
            OnArrival(m_arrivals->AsData());
    };
    arrivals.Setup = [this](TksDBGrid &grid) {
        TksPopupMenu *menu = grid.PopupMenuKs();
        TksPopupMenu::AddSeparator(menu, 0);
        TksPopupMenu::AddCommandItem(menu, QStringLiteral("调出单据"), true, [this] {
            // On an empty list the item does nothing; otherwise it opens the current arrival by
            // its Id.
            if (!m_arrivals->DataSet()->IsEmpty())
                TheMall().OpenBill(bkBuy, this, m_arrivals->IdFld->AsInteger());
        }, this);
        grid.SetSumFooter(m_arrivals->BalanceFundFld);
    };
    arrivals.Bar = [this](QWidget *page) {
        lblShown = new QLabel(page);
        lblShown->setObjectName(QStringLiteral("lblShown"));
        return lblShown;
    };
    arrivals.Search = [this](const QString &text) { Search(text); };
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
    // The current search text is applied again after reloading, so the filter and the label
    // survive a refresh.
    QueryOpenArrivals(*m_arrivals, SupplierId(), SupplierName());
    Search(edtSearch->text());
}

void TPayPickerFrm::Search(const QString &text)
{
    const QString shown = SearchOpenArrivals(*m_arrivals, text);
    // lblShown is null until the mode's Bar runs, so the label is set only once it exists.
    if (lblShown)
        lblShown->setText(shown);
}
