/*
 * Binds the order line fields declared by TOrderBill2's line declaration. On each post it derives
 * quantity, price and amount by running the same DeriveLine the bill uses, on an ROrderdl.
 */
#include "purchasing/OrderdlSet.h"

#include "purchasing/OrderBill2.h"

TOrderdlSet::TOrderdlSet() : TDeclLineSet(TOrderBill2::LineDecl())
{
    dlIdFld = Field("dlId");
    MastIdFld = Field("MastId");
    WareIdFld = Field("WareId");
    for (int i = 0; i < 12; ++i) {
        WareSFld[i] = m_data->FieldByName(QStringLiteral("WareS%1").arg(i + 1, 2, 10,
                                                                        QLatin1Char('0')));
        WareSFld[i]->ReadOnly = true;
    }
    WareColorFld = Field("WareColor");
    WareSizeFld = Field("WareSize");
    WarePropFld = Field("WareProp");
    QtyFld = Field("Qty");
    PriceFld = Field("Price");
    FundFld = Field("Fund");
    FundFld->DisplayFormat = QStringLiteral("0.00");
    DiscountFld = Field("Discount");
    dlNoteFld = Field("dlNote");
    PlanCodeFld = Field("PlanCode");
    AppCodeFld = Field("AppCode");
    PlandlIdFld = Field("PlandlId");
    AppdlIdFld = Field("AppdlId");
    // Amount and the two codes cannot be typed; the amount is rewritten by Derive on every post.
    for (TField *f : {FundFld, PlanCodeFld, AppCodeFld})
        f->ReadOnly = true;
    m_data->BeforePost = [this](TDataSet &) { Derive(); };
}

void TOrderdlSet::Derive()
{
    // Only quantity and price go in, so the discount never enters the stored amount.
    ROrderdl l;
    l.Qty = QtyFld->Value();
    l.Price = PriceFld->Value();
    TOrderBill2::DeriveLine(l);
    QtyFld->SetValue(l.Qty);
    PriceFld->SetValue(l.Price);
    FundFld->SetValue(l.Fund);
}
