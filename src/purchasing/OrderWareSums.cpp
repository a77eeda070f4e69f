/*
 * Produces the order goods summary in one select loaded straight into the set. QueryText joins the
 * ordered sums per goods item and attribute combination to the execution sums per goods item.
 * Query loads that select through LoadSelect, rounding and normalising the numeric columns of each
 * row as it is stored. The criteria come from the owned TOrderWhere and are flushed before each
 * query. The constructor declares every field before CreateDataSet, after which WareCaptions
 * relabels the goods columns.
 */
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
        // Zero-padded names: i = 3 gives WareS04, the one column declared 200 wide; the other
        // eleven take 50.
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
    const QString header = m_where->HeaderConditions(m_database);
    const QString lines = m_where->LineConditions(m_database, false);
    const QString conditions = header + lines;
    // The execution of each goods item over the same order lines, whatever their
    // completion, in one grouped read: what the order execution shows line by line.
    const QString due = TOrderProgress::ResidualSql(QStringLiteral("d.Qty"),
                                                    QStringLiteral("x.ArrQty"));
    // Subquery s groups by goods item and attributes, while e groups only by goods item, so every
    // attribute row of an item repeats the item's execution figures. Per line the due figure
    // splits three ways: 10 ordered and 4 arrived leaves 6, counted as TerminateQty when the line
    // is closed and as ResidualQty when not; 12 arrived leaves -2, counted in OverQty.
    const QString sums = QStringLiteral(
        "select s.*, e.BuyQty, e.TerminateQty, e.OverQty, e.ResidualQty from (select d.WareId, "
        "%1, d.WareColor, d.WareSize, d.WareProp, sum(d.Qty) as OrderQty, "
        "sum(d.Qty*d.Price*d.Discount) as OrderFund from buorderfrm m, buorderfrmdl d, ware w "
        "where m.Id=d.MastId and d.WareId=w.Id%2 group by d.WareId, w.Code, w.Name, w.LookId, "
        "w.PartNo, w.Brand, w.Package, w.Barcode, w.S08, w.S09, w.S10, w.S11, w.Unit, "
        "d.WareColor, d.WareSize, d.WareProp) s left join (select d.WareId, "
        "sum(x.ArrQty) as BuyQty, "
        "sum(case when c.OrdlId is not null and %3>0 then %3 end) as TerminateQty, "
        "sum(case when %3<0 then %3 end) as OverQty, "
        "sum(case when c.OrdlId is null and %3>0 then %3 end) as ResidualQty "
        "from ((buorderfrm m inner join buorderfrmdl d on m.Id=d.MastId) "
        "left join (%4) x on x.OrdlId=d.dlId) left join buordercom c on c.OrdlId=d.dlId "
        "where 1=1%2 group by d.WareId) e on e.WareId=s.WareId")
        .arg(WareCaptions::SelectList(), conditions, due,
             TOrderProgress::ArrivedSql(header, lines));
    // Finished 1: the goods with a whole unit or more still due.
    const bool openOnly = TWhereBuilder::IsSet(m_where->FinishedFld)
        && m_where->FinishedFld->AsInteger() == 1;
    // The comparison drops goods with only a fraction due, such as 0.5, and goods whose
    // ResidualQty is null because no open line has anything due.
    return openOnly ? QStringLiteral("select q.* from (%1) q where q.ResidualQty>=1").arg(sums)
                    : sums;
}

void TOrderWareSums::Query()
{
    m_where->FlushEdits();
    StartTiming();
    DoProgress2(0, 0, QStringLiteral("正在查询订单..."));
    // Column positions are looked up once, so the per-row step reads and writes by index.
    const int fund = OrderFundFld->Index();
    const int arrived = BuyQtyFld->Index();
    const int open = ResidualQtyFld->Index();
    const int closed = TerminateQtyFld->Index();
    const int over = OverQtyFld->Index();
    const auto number = [](const QVariant &value) {
        // Null becomes 0 and other values are rounded to 8 decimals, so a sum such as
        // -2.0000000001 is stored as -2.
        return value.isNull() ? 0.0 : RoundTo(value.toDouble(), 8);
    };
    LoadSelect(m_database, m_data, QueryText(),
        [=](TLoadRow &row) {
            // The ordered amount is rounded to 2 decimals only when the sum gave a value; a null
            // sum stays empty.
            if (!row[fund].isNull())
                row[fund] = RoundTo(row[fund].toDouble(), 2);
            // Arrived and still due read 0 when nothing; closed and over-arrived stay empty.
            row[arrived] = number(row[arrived]);
            row[open] = number(row[open]);
            for (int column : {closed, over}) {
                const double value = number(row[column]);
                // For example an OverQty of -0.000000001 rounds to 0 and is stored empty.
                row[column] = value == 0.0 ? QVariant() : QVariant(value);
            }
        },
        [this](int row) { DoProgress2(0, row, QStringLiteral("正在提取数据...")); });
    // Leaves the cursor on the first row; the empty text then clears the progress message.
    m_data->First();
    DoProgress2(0, 0, QString());
    StopTiming();
}
