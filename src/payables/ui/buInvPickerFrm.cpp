/*
 * Builds the invoice picker as one mode that lists a supplier's arrival lines from TBuyDetails.
 * Each Refresh reloads the purchase types, resets the line criteria to the supplier and the
 * not-invoiced state, queries, and moves to the first row. Take turns the current row into an
 * invoice line through TbuInvBill2::LineOf, using the sign of the row's type, and hands it to
 * OnLine.
 */
#include "payables/ui/buInvPickerFrm.h"

#include "payables/buInvBill2.h"
#include "payables/ui/PayablesLayouts.h"

#include "grids/ui/ksDBGrid.h"
#include "purchasing/BuyDetails.h"
#include "purchasing/BuyTypeSet.h"

TbuInvPickerFrm::TbuInvPickerFrm(QWidget *owner)
    : TBillPickerFrm(owner, {QStringLiteral("buInvPickerFrm"), QStringLiteral("选择"), false,
                             false})
{
    // The types list is kept so that each row's sign can be looked up when a line is taken.
    m_types = new TBuyTypeSet;
    m_types->setParent(this);
    TPickerMode lines;
    lines.Caption = QStringLiteral("到货记录");
    lines.Layout = Layouts::InvoicePicker;
    lines.Create = [this](QObject *owner) {
        m_lines = new TBuyDetails;
        m_lines->setParent(owner);
        // What an invoice is checked against comes first, until the operator saves a layout.
        for (TField *f : m_lines->DataSet()->Fields())
            f->Visible = false;
        const std::pair<const char *, int> shown[] = {
            {"Code", 11}, {"BizDate", 10}, {"WareS01", 9}, {"WareS02", 18}, {"WareS12", 4},
            {"Qty", 8}, {"Price", 9}, {"Fund", 10}, {"TaxRate", 4}, {"OrderCode", 11},
            {"OldCode", 10}, {"BuymanName", 7}, {"TypeName", 7}, {"dlNote", 12}};
        for (const auto &[name, chars] : shown) {
            TField *f = m_lines->F(name);
            f->Visible = true;
            f->DisplayWidth = chars;
        }
        return m_lines->DataSet();
    };
    lines.Take = [this] {
        if (!OnLine)
            return;
        const RBuyDetail row = m_lines->AsData();
        // Example: a row whose TypeId is missing from the types list uses sign 1; otherwise the
        // found type's SignFld value goes to LineOf.
        const bool found = m_types->DataSet()->Locate(QStringLiteral("Id"), row.TypeId);
        OnLine(TbuInvBill2::LineOf(row, found ? m_types->SignFld->AsInteger() : 1));
    };
    lines.Setup = [this](TksDBGrid &grid) {
        grid.SetSumFooter(m_lines->F("Fund"));
        grid.SetSumFooter(m_lines->F("Qty"));
    };
    AddMode(std::move(lines));
}

void TbuInvPickerFrm::ShowFor(QWidget *billWindow, int supplierId, const QString &supplierName)
{
    SetSupplier(supplierId, supplierName);
    SetMode(0);
    Refresh();
    ShowBeside(billWindow);
}

void TbuInvPickerFrm::Refresh()
{
    // Types are queried again on each refresh, so the sign comes from the current type rows.
    m_types->Query();
    // Clearing first drops any criteria left from an earlier supplier before the new ones are set.
    TBuyWhere *where = m_lines->Where();
    where->Clear();
    where->SupplierIdFld->SetValue(SupplierId());
    where->SupplierNameFld->SetValue(SupplierName());
    where->InvTypeFld->SetValue(1);         // not invoiced by any saved invoice
    m_lines->Query();
    // The cursor starts on the first row after each query.
    m_lines->DataSet()->First();
}
