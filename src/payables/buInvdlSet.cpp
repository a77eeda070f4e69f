#include "payables/buInvdlSet.h"

#include "payables/buInvBill2.h"

#include "config/Settings.h"
#include "masterdata/WareCaptions.h"

TbuInvdlSet::TbuInvdlSet() : TDeclLineSet(TbuInvBill2::LineDecl())
{
    BuydlIdFld = Field("BuydlId");
    QtyFld = Field("Qty");
    PriceFld = Field("Price");
    FundFld = Field("Fund");
    dlNoteFld = Field("dlNote");
    for (TField *f : m_data->Fields())
        f->ReadOnly = f != dlNoteFld;
    QtyFld->DisplayFormat = QtyFormat();
    PriceFld->DisplayFormat = PriceFormat();
    Field("PurePrice")->DisplayFormat = PriceFormat();
    FundFld->DisplayFormat = QStringLiteral("0.00");
    WareCaptions::Apply(*m_data);
    // What an invoice is checked by, on screen and on paper, until the operator saves a
    // layout of his own: code, name, part number, unit; the attributes and the plan and
    // application codes are hidden.
    WareCaptions::ShowAttributes(*m_data, {9, 18, 0, 10, 0, 0, 0, 0, 0, 0, 0, 4});
    for (const char *hidden : {"WareColor", "WareSize", "WareProp", "PlanCode", "AppCode"})
        Field(hidden)->Visible = false;
    const std::pair<const char *, int> widths[] = {
        {"Qty", 9}, {"Price", 10}, {"Fund", 11}, {"Tax", 4}, {"PurePrice", 10},
        {"dlNote", 14}, {"OrderCode", 11}};
    for (const auto &[name, chars] : widths)
        Field(name)->DisplayWidth = chars;
}
