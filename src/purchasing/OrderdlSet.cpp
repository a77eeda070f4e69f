#include "purchasing/OrderdlSet.h"

#include "purchasing/OrderBill2.h"

namespace {
// Makes the fields of a client data set from the line declaration.
struct TFieldMaker
{
    TKsClientDataSet &Set;
    TField *AddField(TFieldType type, const QString &name, int size, bool visible,
                     const QString &label)
    {
        return Set.AddFieldDef(type, name, size, visible, label);
    }
};
} // namespace

TOrderdlSet::TOrderdlSet()
{
    const TRecordDecl<ROrderdl> &decl = TOrderBill2::LineDecl();
    TFieldMaker maker{*this};
    m_reader = std::make_unique<TRecordDecl<ROrderdl>::TReader>(decl.AddFields(maker));
    const auto field = [this, &decl](auto member) {
        return m_reader->Fields()[size_t(decl.IndexOf(member))];
    };
    dlIdFld = field(&ROrderdl::dlId);
    MastIdFld = field(&ROrderdl::MastId);
    WareIdFld = field(&ROrderdl::WareId);
    for (int i = 0; i < 12; ++i) {
        WareSFld[i] = field(Element(&ROrderdl::WareS, i));
        WareSFld[i]->ReadOnly = true;
    }
    WareColorFld = field(&ROrderdl::WareColor);
    WareSizeFld = field(&ROrderdl::WareSize);
    WarePropFld = field(&ROrderdl::WareProp);
    QtyFld = field(&ROrderdl::Qty);
    PriceFld = field(&ROrderdl::Price);
    FundFld = field(&ROrderdl::Fund);
    FundFld->DisplayFormat = QStringLiteral("0.00");
    DiscountFld = field(&ROrderdl::Discount);
    dlNoteFld = field(&ROrderdl::dlNote);
    PlanCodeFld = field(&ROrderdl::PlanCode);
    AppCodeFld = field(&ROrderdl::AppCode);
    PlandlIdFld = field(&ROrderdl::PlandlId);
    AppdlIdFld = field(&ROrderdl::AppdlId);
    for (TField *f : {FundFld, PlanCodeFld, AppCodeFld})
        f->ReadOnly = true;
    CreateDataSet();
    m_data->BeforePost = [this](TDataSet &) { Derive(); };
}

TOrderdlSet::~TOrderdlSet() = default;

void TOrderdlSet::Derive()
{
    ROrderdl l;
    l.Qty = QtyFld->Value();
    l.Price = PriceFld->Value();
    TOrderBill2::DeriveLine(l);
    QtyFld->SetValue(l.Qty);
    PriceFld->SetValue(l.Price);
    FundFld->SetValue(l.Fund);
}

ROrderdls TOrderdlSet::AsDatas() const
{
    ROrderdls lines;
    if (!m_data->Active())
        return lines;
    m_data->CheckBrowseMode();
    const TBookmark mark = m_data->GetBookmark();
    m_data->DisableControls();
    lines.reserve(m_data->RecordCount());
    for (m_data->First(); !m_data->Eof(); m_data->Next())
        lines << m_reader->Record();
    if (m_data->BookmarkValid(mark))
        m_data->GotoBookmark(mark);
    m_data->EnableControls();
    return lines;
}

void TOrderdlSet::SetAsDatas(const ROrderdls &lines)
{
    if (!m_data->Active())
        m_data->Open();
    m_data->DisableControls();
    m_data->Cancel();
    m_data->EmptyDataSet();
    for (const ROrderdl &line : lines) {
        m_data->Append();
        m_reader->Write(line);
        m_data->Post();
    }
    m_data->First();
    m_data->EnableControls();
}

void TOrderdlSet::AppendLine(const ROrderdl &line)
{
    if (!m_data->Active())
        m_data->Open();
    m_data->Append();
    m_reader->Write(line);
    m_data->Post();
}
