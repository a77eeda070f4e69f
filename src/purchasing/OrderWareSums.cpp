#include "purchasing/OrderWareSums.h"

#include "purchasing/OrderProgress.h"
#include "purchasing/SelectLoader.h"

#include "data/Utils.h"
#include "masterdata/WareCaptions.h"

TOrderWareSums::TOrderWareSums(TDatabase &database)
    : m_database(database), m_where(new TOrderWhere)
{
    m_where->setParent(this);
    const auto number = [this](const char *name, const char *label) {
        return AddField<TFloatField>(QLatin1String(name), true, QString::fromUtf8(label));
    };
    WareIdFld = AddField<TIntegerField>(QStringLiteral("WareId"), false);
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("WareS%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        WareSFld[i] = AddFieldDef<TWideStringField>(name, i == 3 ? 200 : 50, true, name);
    }
    WareColorFld = AddFieldDef<TWideStringField>(QStringLiteral("WareColor"), 30, true,
                                                 QStringLiteral("WareColorLabel"));
    WareSizeFld = AddFieldDef<TWideStringField>(QStringLiteral("WareSize"), 30, true,
                                                QStringLiteral("WareSizeLabel"));
    WarePropFld = AddFieldDef<TWideStringField>(QStringLiteral("WareProp"), 30, true,
                                                QStringLiteral("WarePropLabel"));
    OrderQtyFld = number("OrderQty", "数量|订单");
    BuyQtyFld = number("BuyQty", "数量|到货");
    TerminateQtyFld = number("TerminateQty", "数量|中止");
    ResidualQtyFld = number("ResidualQty", "数量|未到");
    OverQtyFld = number("OverQty", "数量|超到");
    OrderFundFld = number("OrderFund", "订单金额");
    OrderFundFld->DisplayFormat = QStringLiteral("0.00");
    BuyFundFld = number("BuyFund", "到货金额");
    CreateDataSet();
    WareCaptions::Apply(*DataSet());
}

QString TOrderWareSums::QueryText() const
{
    const QString conditions = m_where->HeaderConditions(m_database)
        + m_where->LineConditions(m_database, false);
    return QStringLiteral(
        "select d.WareId, w.Code as WareS01, w.Name as WareS02, w.LookId as WareS03, "
        "w.PartNo as WareS04, w.Brand as WareS05, w.Package as WareS06, w.Barcode as WareS07, "
        "w.S08 as WareS08, w.S09 as WareS09, w.S10 as WareS10, w.S11 as WareS11, "
        "w.Unit as WareS12, d.WareColor, d.WareSize, d.WareProp, sum(d.Qty) as OrderQty, "
        "sum(d.Qty*d.Price*d.Discount) as OrderFund from buorderfrm m, buorderfrmdl d, ware w "
        "where m.Id=d.MastId and d.WareId=w.Id%1 group by d.WareId, w.Code, w.Name, "
        "w.LookId, w.PartNo, w.Brand, w.Package, w.Barcode, w.S08, w.S09, w.S10, w.S11, "
        "w.Unit, d.WareColor, d.WareSize, d.WareProp").arg(conditions);
}

void TOrderWareSums::Query()
{
    m_where->FlushEdits();
    StartTiming();
    DoProgress2(0, 0, QStringLiteral("正在查询订单..."));
    LoadSelect(m_database, m_data, QueryText());
    TOrderProgress progress(m_database);
    progress.Where()->Assign(*m_where);
    // The goods summary counts every line, whatever its completion.
    progress.Where()->FinishedFld->Clear();
    progress.Query();
    const QHash<int, TOrderWareTotals> totals = progress.TotalsByWare();
    const bool openOnly = TWhereBuilder::IsSet(m_where->FinishedFld)
        && m_where->FinishedFld->AsInteger() == 1;
    const auto nonZero = [](double value) { return value == 0.0 ? QVariant() : QVariant(value); };
    const int rows = m_data->RecordCount();
    m_data->DisableControls();
    // From the end, so that removing a row leaves the positions still to visit in place.
    for (int pos = rows - 1; pos >= 0; --pos) {
        m_data->SetRecNo(pos + 1);
        const TOrderWareTotals t = totals.value(WareIdFld->AsInteger());
        // A goods item with nothing still due leaves the list of open goods.
        if (openOnly && int(t.Open) <= 0) {
            m_data->Delete();
        } else {
            m_data->Edit();
            if (!OrderFundFld->IsNull())
                OrderFundFld->SetValue(RoundTo(OrderFundFld->AsFloat(), 2));
            BuyQtyFld->SetValue(t.Arrived);
            TerminateQtyFld->SetValue(nonZero(t.Closed));
            OverQtyFld->SetValue(nonZero(t.Over));
            ResidualQtyFld->SetValue(t.Open);
            m_data->Post();
        }
        DoProgress2(rows, rows - pos, QStringLiteral("正在提取数据..."));
    }
    m_data->First();
    m_data->EnableControls();
    DoProgress2(0, 0, QString());
    StopTiming();
}
