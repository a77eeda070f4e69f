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
}
