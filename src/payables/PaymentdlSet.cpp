#include "payables/PaymentdlSet.h"

#include "payables/PaymentSet.h"

TPaymentdlSet::TPaymentdlSet()
{
    m_reader.emplace(TPaymentSet::LineDecl().AddFields(*this));
    auto field = [this](const char *name) { return m_data->FieldByName(QLatin1String(name)); };
    dlIdFld = field("dlId");
    MastIdFld = field("MastId");
    BuyIdFld = field("BuyId");
    BuyCodeFld = field("BuyCode");
    BuyDateFld = field("BuyDate");
    BuymanFld = field("Buyman");
    ShldFundFld = field("ShldFund");
    dlPayFundFld = field("dlPayFund");
    dlDisFundFld = field("dlDisFund");
    dlNoteFld = field("dlNote");
    for (TField *f : {BuyCodeFld, BuyDateFld, BuymanFld, ShldFundFld})
        f->ReadOnly = true;
    for (TField *f : {ShldFundFld, dlPayFundFld, dlDisFundFld})
        f->DisplayFormat = QStringLiteral("0.00");
    BuyDateFld->DisplayFormat = QStringLiteral("yyyy-MM-dd");
    CreateDataSet();
    m_data->AfterPost = [this](TDataSet &) { Recompute(); };
    connect(m_data, &TDataSet::RowsRemoved, this, [this] { Recompute(); });
}

void TPaymentdlSet::Recompute()
{
    if (m_filling)
        return;
    m_totalfund = FieldSum(dlPayFundFld);
    m_disfund = FieldSum(dlDisFundFld);
    emit OnTotalfundChanged();
}

RPaymentdls TPaymentdlSet::AsDatas() const
{
    RPaymentdls lines;
    if (!m_data->Active())
        return lines;
    m_data->CheckBrowseMode();
    const TBookmark mark = m_data->GetBookmark();
    m_data->DisableControls();
    lines.reserve(m_data->RecordCount());
    for (m_data->First(); !m_data->Eof(); m_data->Next())
        lines.append(m_reader->Record());
    if (m_data->BookmarkValid(mark))
        m_data->GotoBookmark(mark);
    m_data->EnableControls();
    return lines;
}

void TPaymentdlSet::SetAsDatas(const RPaymentdls &lines)
{
    m_filling = true;
    m_data->DisableControls();
    m_data->EmptyDataSet();
    for (const RPaymentdl &l : lines) {
        m_data->Append();
        m_reader->Write(l);
        m_data->Post();
    }
    m_data->First();
    m_data->EnableControls();
    m_filling = false;
    Recompute();
}

void TPaymentdlSet::AddArrival(int buyId, const QString &code, const QVariant &date,
                               const QString &buyman, double total, double open)
{
    m_data->Append();
    dlIdFld->SetValue(-1);
    MastIdFld->SetValue(-1);
    BuyIdFld->SetValue(buyId);
    BuyCodeFld->SetValue(code);
    BuyDateFld->SetValue(date);
    BuymanFld->SetValue(buyman);
    ShldFundFld->SetValue(total);
    dlPayFundFld->SetValue(open);
    m_data->Post();
}
