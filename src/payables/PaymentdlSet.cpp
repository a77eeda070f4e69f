/*
 * Builds the payment line set from the line declaration, caches its fields and sets their
 * read-only flags, formats and widths. It keeps two running sums, the settled and the discounted
 * amounts. Recompute runs after each post, after row removals and on Filled, but it returns early
 * while the set is filling, and it signals OnTotalfundChanged every time it runs.
 */
#include "payables/PaymentdlSet.h"

#include "payables/PaymentSet.h"

TPaymentdlSet::TPaymentdlSet() : TDeclLineSet(TPaymentSet::LineDecl())
{
    dlIdFld = Field("dlId");
    MastIdFld = Field("MastId");
    BuyIdFld = Field("BuyId");
    BuyCodeFld = Field("BuyCode");
    BuyDateFld = Field("BuyDate");
    BuymanFld = Field("Buyman");
    ShldFundFld = Field("ShldFund");
    dlPayFundFld = Field("dlPayFund");
    dlDisFundFld = Field("dlDisFund");
    dlNoteFld = Field("dlNote");
    // The arrival's code, date, handler and total come from the arrival itself and cannot be
    // edited on the line.
    for (TField *f : {BuyCodeFld, BuyDateFld, BuymanFld, ShldFundFld})
        f->ReadOnly = true;
    for (TField *f : {ShldFundFld, dlPayFundFld, dlDisFundFld})
        f->DisplayFormat = QStringLiteral("0.00");
    BuyDateFld->DisplayFormat = QStringLiteral("yyyy-MM-dd");
    // Widths on screen and on paper, until the operator saves a layout of his own.
    const std::pair<TField *, int> widths[] = {
        {BuyCodeFld, 12}, {BuyDateFld, 10}, {BuymanFld, 8}, {ShldFundFld, 12},
        {dlPayFundFld, 12}, {dlDisFundFld, 10}, {dlNoteFld, 20}};
    for (const auto &[field, chars] : widths)
        field->DisplayWidth = chars;
    m_data->AfterPost = [this](TDataSet &) { Recompute(); };
    connect(m_data, &TDataSet::RowsRemoved, this, [this] { Recompute(); });
}

void TPaymentdlSet::Recompute()
{
    if (Filling())
        return;
    m_totalfund = FieldSum(dlPayFundFld);
    m_disfund = FieldSum(dlDisFundFld);
    emit OnTotalfundChanged();
}

void TPaymentdlSet::AddArrival(int buyId, const QString &code, const QVariant &date,
                               const QString &buyman, double total, double open)
{
    RPaymentdl line;
    // The discount stays null, so the line starts by settling exactly the open amount the caller
    // passes; for example, a total of 100 with an open amount of 60 gives a dlPayFund of 60.
    line.dlId = line.MastId = -1;
    line.BuyId = buyId;
    line.BuyCode = code;
    line.BuyDate = date;
    line.Buyman = buyman;
    line.ShldFund = total;
    line.dlPayFund = open;
    AppendLine(line);
}
