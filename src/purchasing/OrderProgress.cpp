/*
 * Builds the order execution list. One query reads every order line under the criteria with its
 * header, goods, upstream codes and arrived quantity and date. A per-row step on load then fills
 * the columns derived in memory: a zero arrival shown empty, the quantity still due, the
 * completion mark and the amount. The arrivals come either from correlated subqueries or from one
 * grouped subquery joined on the order line, as chosen by TArrivalRead. ToggleClose and CloseLine
 * write hand closures to buordercom and keep the loaded row in step, while FilterCategory,
 * WareTotals and TotalsByWare work on the loaded rows without a query.
 */
#include "purchasing/OrderProgress.h"

#include "purchasing/SelectLoader.h"

#include "data/RecordSet.h"
#include "data/Transaction.h"
#include "data/Utils.h"
#include "masterdata/WareCaptions.h"

namespace {
// Aliases match the field names the constructor declares. OrderQty, BizDate and OrderdlId are also
// the names that the outer query of QueryText filters and sorts on. The list ends in a comma
// because the arrival columns follow it.
const char *Columns =
    "m.Id as BillId, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, m.TypeId, "
    "t.Name as TypeName, m.SupplierId, p.Name as SupplierName, m.BuymanId, "
    "e.Name as BuymanName, m.TimeLimit, m.TaxRate, m.Note, d.dlId as OrderdlId, d.WareId, "
    "a.Code as CataCode, a.Name as CataName, am.Code as AppCode, pm.Code as PlanCode, "
    "w.Code as WareS01, w.Name as WareS02, w.LookId as WareS03, w.PartNo as WareS04, "
    "w.Brand as WareS05, w.Package as WareS06, w.Barcode as WareS07, w.S08 as WareS08, "
    "w.S09 as WareS09, w.S10 as WareS10, w.S11 as WareS11, w.Unit as WareS12, d.WareColor, "
    "d.WareSize, d.WareProp, d.Qty as OrderQty, d.Price, d.Discount, d.dlNote, d.PlandlId, "
    "d.AppdlId, ";

// Every header look-up and the upstream codes are left joins, so a missing one leaves nulls. The
// join to buordercom yields ComId only for lines closed by hand. Goods is an inner join, as in the
// count in Query.
const char *Joins =
    "((((((((((((buorderfrm m inner join buorderfrmdl d on m.Id=d.MastId) "
    "inner join ware w on d.WareId=w.Id) left join departments h on h.Id=m.DeptId) "
    "left join supplier p on p.Id=m.SupplierId) left join buordertype t on t.Id=m.TypeId) "
    "left join employee e on e.Id=m.BuymanId) left join buordercom c on d.dlId=c.OrdlId) "
    "left join wareclass a on w.ClassId=a.Id) left join buappfrmdl ad on ad.dlId=d.AppdlId) "
    "left join buappfrm am on am.Id=ad.MastId) left join buplanfrmdl pd on pd.dlId=d.PlandlId) "
    "left join buplanfrm pm on pm.Id=pd.MastId)";

// The arrived quantity and date of the line d, one subquery each.
const char *CorrelatedArrivals =
    "(select sum(sd.Qty*st.Sign)+0.1-0.1 from ((buydl sd inner join buy sm on "
    "sm.Id=sd.MastId) left join buytype st on st.Id=sm.TypeId) where sd.OrdlId=d.dlId) "
    "as CompleteQty, (select max(sm.BizDate) from (buydl sd inner join buy sm on "
    "sm.Id=sd.MastId) where sd.OrdlId=d.dlId) as ArrDate, c.OrdlId as ComId";

QVariant NullDouble()
{
    // A null typed as double, so a cleared quantity or amount stays a floating-point null rather
    // than an untyped one.
    return QVariant(QMetaType(QMetaType::Double));
}

// The quantity still due as the rows show it: 8 decimals, null when 0.
QVariant Residual(const QVariant &ordered, const QVariant &arrived)
{
    // Example: ordered 10 and arrived 7.5 gives 2.5. A null on either side counts as 0, so ordered
    // 10 with nothing arrived gives 10, and 10 against 10 gives null.
    const double due = RoundTo(ordered.toDouble() - arrived.toDouble(), 8);
    return due == 0.0 ? NullDouble() : QVariant(due);
}

QString CompletionMark(const QVariant &comId, const QVariant &residual)
{
    // A hand closure wins over the quantities. Otherwise a positive due leaves the mark empty, and
    // a null due (nothing due) or a negative due (over-delivered) gives "√".
    if (!comId.isNull())
        return QStringLiteral("中止");
    return residual.toDouble() > 0 ? QString() : QStringLiteral("√");
}
} // namespace

TOrderProgress::TOrderProgress(TDatabase &database)
    : m_database(database), m_where(new TOrderWhere)
{
    // Parented to the list, so it is destroyed with it.
    m_where->setParent(this);
    // Helpers for the recurring field kinds: ids get no caption, while texts, numbers and dates
    // carry the caption given.
    const auto id = [this](const char *name) {
        return AddField<TIntegerField>(QLatin1String(name), false);
    };
    const auto text = [this](const char *name, int size, const char *label) {
        return AddFieldDef<TWideStringField>(QLatin1String(name), size, true,
                                             QString::fromUtf8(label));
    };
    const auto number = [this](const char *name, const char *label) {
        return AddField<TFloatField>(QLatin1String(name), true, QString::fromUtf8(label));
    };
    const auto date = [this](const char *name, const char *label) {
        return AddField<TDateTimeField>(QLatin1String(name), true, QString::fromUtf8(label));
    };
    BillIdFld = id("BillId");
    CodeFld = text("Code", 20, "编号");
    OldCodeFld = text("OldCode", 30, "单号");
    BizDateFld = date("BizDate", "订单日期");
    TypeIdFld = id("TypeId");
    TypeNameFld = text("TypeName", 50, "类别");
    DeptIdFld = id("DeptId");
    DeptNameFld = text("DeptName", 20, "部门");
    SupplierIdFld = id("SupplierId");
    SupplierNameFld = text("SupplierName", 50, "供应商");
    BuymanIdFld = id("BuymanId");
    BuymanNameFld = text("BuymanName", 30, "采购员");
    TimeLimitFld = date("TimeLimit", "交货期限");
    TaxRateFld = AddField<TIntegerField>(QStringLiteral("TaxRate"), true, QStringLiteral("税率"));
    NoteFld = text("Note", 250, "主表备注");
    OrderdlIdFld = id("OrderdlId");
    WareIdFld = id("WareId");
    // CataCode has no caption; FilterCategory matches on it.
    CataCodeFld = AddFieldDef<TWideStringField>(QStringLiteral("CataCode"), 50, false);
    CataNameFld = text("CataName", 30, "类别");
    for (int i = 0; i < 12; ++i) {
        // Captions are the goods labels.
        const QString name = QStringLiteral("WareS%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // WareS04 (i = 3) is 200 wide and the others 50. The field name stands as caption until
        // WareCaptions::Apply sets the goods labels after CreateDataSet.
        WareSFld[i] = AddFieldDef<TWideStringField>(name, i == 3 ? 200 : 50, true, name);
    }
    WareColorFld = text("WareColor", 30, "WareColorLabel");
    WareSizeFld = text("WareSize", 30, "WareSizeLabel");
    WarePropFld = text("WareProp", 30, "WarePropLabel");
    OrderQtyFld = number("OrderQty", "数量|订单");
    CompleteQtyFld = number("CompleteQty", "数量|已到");
    ResidualQtyFld = number("ResidualQty", "数量|未到");
    ArrDateFld = date("ArrDate", "到货日期");
    ComIdFld = id("ComId");
    ComFlagFld = text("ComFlag", 4, "完成");
    PriceFld = number("Price", "单价");
    DiscountFld = number("Discount", "折扣");
    FundFld = number("Fund", "金额");
    // Amounts show two decimals, matching the rounding of Fund on load.
    FundFld->DisplayFormat = QStringLiteral("0.00");
    dlNoteFld = text("dlNote", 50, "细表备注");
    PlanCodeFld = text("PlanCode", 20, "计划号");
    AppCodeFld = text("AppCode", 20, "申请号");
    AppdlIdFld = id("AppdlId");
    PlandlIdFld = id("PlandlId");
    CreateDataSet();
    WareCaptions::Apply(*DataSet());
}

// Without conditions, every arrival line tied to an order line is grouped. With conditions, only
// arrival lines whose order line passes them are grouped; the conditions are appended after "where
// 1=1" since each starts with " and". The result has one row per OrdlId: ArrQty, the quantities
// summed with their type's Sign, and ArrDate, the latest arrival date.
QString TOrderProgress::ArrivedSql(const QString &headerConditions,
                                  const QString &lineConditions)
{
    // One supplier's or one goods item's lines should not cost a pass over every arrival
    // line.
    const QString lines = headerConditions.isEmpty() && lineConditions.isEmpty()
        ? QStringLiteral("sd.OrdlId is not null")
        : QStringLiteral("sd.OrdlId in (select d.dlId from buorderfrmdl d inner join "
                         "buorderfrm m on m.Id=d.MastId where 1=1%1%2)")
              .arg(headerConditions, lineConditions);
    // "+0.1-0.1" makes the sum a floating-point column in both dialects.
    return QStringLiteral(
        "select sd.OrdlId, sum(sd.Qty*st.Sign)+0.1-0.1 as ArrQty, max(sm.BizDate) as ArrDate "
        "from ((buydl sd inner join buy sm on sm.Id=sd.MastId) "
        "left join buytype st on st.Id=sm.TypeId) where %1 group by sd.OrdlId").arg(lines);
}

// Null quantities count as 0, and the difference is cast to numeric and rounded to 8 decimals, as
// Residual does for loaded rows, so the SQL filters and the shown due agree. Example: 10 ordered
// and 7.5 arrived gives 2.5.
QString TOrderProgress::ResidualSql(const QString &qty, const QString &arrived)
{
    return QStringLiteral("round(cast(coalesce(%1,0)-coalesce(%2,0) as numeric),8)")
        .arg(qty, arrived);
}

QString TOrderProgress::QueryText(TArrivalRead read) const
{
    // Header conditions are computed once. They are used in the outer query and, for the grouped
    // read, inside the arrivals subquery too.
    const QString header = m_where->HeaderConditions(m_database);
    const QString conditions = header + m_where->LineConditions(m_database, true);
    const QString arrivals = read == TArrivalRead::Correlated
        ? QString::fromLatin1(CorrelatedArrivals)
        : QStringLiteral("x.ArrQty as CompleteQty, x.ArrDate, c.OrdlId as ComId");
    // The grouped read left-joins the per-line arrivals as x, so lines without arrivals keep a
    // null ArrQty. Its subquery joins only d and m, so it takes the line conditions built with
    // false. The outer query, which joins goods and categories, takes those built with true.
    const QString from = read == TArrivalRead::Correlated
        ? QString::fromLatin1(Joins)
        : QStringLiteral("(%1 left join (%2) x on x.OrdlId=d.dlId)")
              .arg(QLatin1String(Joins),
                   ArrivedSql(header, m_where->LineConditions(m_database, false)));
    const QString select = QStringLiteral("select %1%2 from %3%4")
        .arg(QLatin1String(Columns), arrivals, from, TWhereBuilder::AsWhere(conditions));
    // The completion criterion needs the arrived quantity, so it filters the lines read.
    QString kept;
    const QString due = ResidualSql(QStringLiteral("q.OrderQty"), QStringLiteral("q.CompleteQty"));
    // Finished 1 keeps open lines (due above 0, not closed), 2 keeps complete ones (due 0 or
    // below, not closed), and 3 keeps closed ones. When Finished is unset or holds any other
    // value, every line is read without wrapping.
    switch (TWhereBuilder::IsSet(m_where->FinishedFld) ? m_where->FinishedFld->AsInteger() : 0) {
    case 1:
        kept = QStringLiteral("%1>0 and q.ComId is null").arg(due);
        break;
    case 2:
        kept = QStringLiteral("%1<=0 and q.ComId is null").arg(due);
        break;
    case 3:
        kept = QStringLiteral("q.ComId is not null");
        break;
    default:
        return select + QStringLiteral(" order by m.BizDate, d.dlId");
    }
    // The select is wrapped as q because the due is computed from its aliases OrderQty and
    // CompleteQty; for the same reason the outer sort uses the aliases BizDate and OrderdlId.
    return QStringLiteral("select q.* from (%1) q where %2 order by q.BizDate, q.OrderdlId")
        .arg(select, kept);
}

void TOrderProgress::Query(TArrivalRead read)
{
    // Pending criteria edits are posted first so that they take part in the query.
    m_where->FlushEdits();
    StartTiming();
    TRecordSet count(m_database);
    // The count joins only what the conditions may refer to (header, line, goods, category). It
    // gives the total for progress and is taken before the rows are read.
    count.OpenSQL(QStringLiteral("select count(*) from ((buorderfrm m inner join buorderfrmdl d "
                                 "on m.Id=d.MastId) inner join ware w on d.WareId=w.Id) "
                                 "left join wareclass a on w.ClassId=a.Id")
                  + TWhereBuilder::AsWhere(m_where->HeaderConditions(m_database)
                                           + m_where->LineConditions(m_database, true)));
    const int lines = count.DataSet()->Field(0)->AsInteger();
    // Column indexes are looked up once here and captured by value into the per-row step.
    const int ordered = OrderQtyFld->Index();
    const int arrived = CompleteQtyFld->Index();
    const int residual = ResidualQtyFld->Index();
    const int comId = ComIdFld->Index();
    const int comFlag = ComFlagFld->Index();
    const int price = PriceFld->Index();
    const int discount = DiscountFld->Index();
    const int fund = FundFld->Index();
    // A category or goods filter left from an earlier call is cleared so every new row is visible.
    m_data->ClearFilter();
    LoadSelect(m_database, m_data, QueryText(read),
        [=](TLoadRow &row) {
            // A sum of exactly 0, such as an arrival and a return of the same quantity, is shown
            // empty like a line with no arrivals.
            if (!row[arrived].isNull() && row[arrived].toDouble() == 0.0)
                row[arrived] = NullDouble();
            row[residual] = Residual(row[ordered], row[arrived]);
            row[comFlag] = CompletionMark(row[comId], row[residual]);
            // An empty quantity, price or discount leaves the amount empty.
            const bool priced = !row[ordered].isNull() && !row[price].isNull()
                && !row[discount].isNull();
            // Example: 3 × 2.5 × 0.9 = 6.75. The discount multiplies here, unlike in the order
            // total.
            row[fund] = priced ? QVariant(RoundTo(row[ordered].toDouble() * row[price].toDouble()
                                                      * row[discount].toDouble(), 2))
                               : NullDouble();
        },
        [this, lines](int row) { DoProgress(std::max(lines, row), row); });
    // The cursor is placed on the first row after loading.
    m_data->First();
    StopTiming();
}

ROrderProgress TOrderProgress::AsData() const
{
    ROrderProgress r;
    r.BillId = BillIdFld->AsInteger();
    r.Code = CodeFld->AsString();
    r.OldCode = OldCodeFld->AsString();
    r.BizDate = BizDateFld->IsNull() ? QVariant() : QVariant(BizDateFld->AsDateTime());
    r.TypeId = TypeIdFld->AsInteger();
    r.TypeName = TypeNameFld->AsString();
    r.DeptId = DeptIdFld->AsInteger();
    r.DeptName = DeptNameFld->AsString();
    r.SupplierId = SupplierIdFld->AsInteger();
    r.SupplierName = SupplierNameFld->AsString();
    r.BuymanId = BuymanIdFld->AsInteger();
    r.BuymanName = BuymanNameFld->AsString();
    r.TimeLimit = TimeLimitFld->IsNull() ? QVariant() : QVariant(TimeLimitFld->AsDateTime());
    r.TaxRate = TaxRateFld->AsInteger();
    r.Note = NoteFld->AsString();
    r.OrderdlId = OrderdlIdFld->AsInteger();
    r.WareId = WareIdFld->AsInteger();
    r.CataCode = CataCodeFld->AsString();
    r.CataName = CataNameFld->AsString();
    for (int i = 0; i < 12; ++i)
        r.WareS[i] = WareSFld[i]->AsString();
    r.WareColor = WareColorFld->AsString();
    r.WareSize = WareSizeFld->AsString();
    r.WareProp = WarePropFld->AsString();
    // Quantities, amounts and links are taken with Value() so their null state carries over into
    // the record.
    r.OrderQty = OrderQtyFld->Value();
    r.CompleteQty = CompleteQtyFld->Value();
    r.ResidualQty = ResidualQtyFld->Value();
    r.ArrDate = ArrDateFld->IsNull() ? QVariant() : QVariant(ArrDateFld->AsDateTime());
    r.ComId = ComIdFld->Value();
    r.ComFlag = ComFlagFld->AsString();
    r.Price = PriceFld->Value();
    r.Discount = DiscountFld->Value();
    r.Fund = FundFld->Value();
    r.dlNote = dlNoteFld->AsString();
    r.PlanCode = PlanCodeFld->AsString();
    r.AppCode = AppCodeFld->AsString();
    r.AppdlId = AppdlIdFld->Value();
    r.PlandlId = PlandlIdFld->Value();
    return r;
}

void TOrderProgress::FilterCategory(const QString &key)
{
    // An empty key and "sys-all" both clear the filter.
    if (key.isEmpty() || key == QLatin1String("sys-all")) {
        m_data->ClearFilter();
        return;
    }
    const int cataCode = CataCodeFld->Index();
    if (key == QLatin1String("sys-classed") || key == QLatin1String("sys-nulled")) {
        const bool classed = key == QLatin1String("sys-classed");
        m_data->SetFilter([cataCode, classed](const TDataSet &d, int rowId) {
            // "sys-classed" keeps rows whose CataCode is not empty and "sys-nulled" keeps the
            // empty ones: a row stays when its emptiness differs from classed.
            return d.StoredValue(rowId, cataCode).toString().isEmpty() != classed;
        });
        return;
    }
    m_data->SetFilter([cataCode, key](const TDataSet &d, int rowId) {
        // A case-insensitive prefix match: key "01" keeps "01" and "0102" but not "1001".
        return d.StoredValue(rowId, cataCode).toString().startsWith(key, Qt::CaseInsensitive);
    });
}

bool TOrderProgress::CloseLine(int dlId, bool close, TDatabase &database)
{
    // Closing inserts through a select on buorderfrmdl, so a deleted line inserts nothing, and it
    // skips a line already in buordercom. Opening deletes the line's buordercom row. The id is
    // bound twice, once per parameter name. In either case, exactly one affected row means the
    // change happened.
    TTransaction transaction(database);
    // Guarded, so that a line closed, opened or deleted elsewhere meanwhile changes nothing.
    const int rows = close
        ? database.ExecSQL(QStringLiteral(
              "insert into buordercom(OrdlId) select dlId from buorderfrmdl where dlId=:OrdlId "
              "and not exists (select 1 from buordercom where OrdlId=:Line)"),
              {DBParam(QStringLiteral("OrdlId"), dlId), DBParam(QStringLiteral("Line"), dlId)})
        : database.ExecSQL(QStringLiteral("delete from buordercom where OrdlId=:OrdlId"),
                           {DBParam(QStringLiteral("OrdlId"), dlId)});
    // Any other count returns before Commit is reached.
    if (rows != 1)
        return false;
    transaction.Commit();
    return true;
}

bool TOrderProgress::ToggleClose()
{
    if (!m_data->Active() || m_data->IsEmpty())
        return false;
    const int line = OrderdlIdFld->AsInteger();
    // A row without ComId is open, so the toggle closes it.
    const bool closing = ComIdFld->IsNull();
    if (!CloseLine(line, closing, m_database))
        return false;
    // The database has changed, so the loaded row is updated in place instead of requerying. The
    // mark is recomputed from the row's due, so reopening a line with nothing due shows "√".
    m_data->Edit();
    ComIdFld->SetValue(closing ? QVariant(line) : QVariant());
    ComFlagFld->SetValue(CompletionMark(ComIdFld->Value(), ResidualQtyFld->Value()));
    m_data->Post();
    return true;
}

QHash<int, TOrderWareTotals> TOrderProgress::TotalsByWare() const
{
    QHash<int, TOrderWareTotals> totals;
    const int ware = WareIdFld->Index();
    const int ordered = OrderQtyFld->Index();
    const int arrived = CompleteQtyFld->Index();
    const int residual = ResidualQtyFld->Index();
    const int comId = ComIdFld->Index();
    // Positions run over the rows that RecordCount reports, and RowIdAt maps each position to its
    // stored row.
    for (int pos = 0; pos < m_data->RecordCount(); ++pos) {
        const int row = m_data->RowIdAt(pos);
        TOrderWareTotals &t = totals[m_data->StoredValue(row, ware).toInt()];
        // A null due reads as 0 and lands in no bucket. Example: ordered 10 and arrived 12 gives a
        // due of -2 and Over -2; ordered 10 and arrived 4 on a closed line adds 6 to Closed.
        const double due = m_data->StoredValue(row, residual).toDouble();
        t.Ordered += m_data->StoredValue(row, ordered).toDouble();
        t.Arrived += m_data->StoredValue(row, arrived).toDouble();
        if (due > 0 && !m_data->StoredValue(row, comId).isNull())
            t.Closed += due;
        else if (due > 0)
            t.Open += due;
        else if (due < 0)
            t.Over += due;
    }
    return totals;
}

TOrderWareTotals TOrderProgress::WareTotals(int wareId)
{
    const int ware = WareIdFld->Index();
    // The filter stays in place, so the shown rows are those of that goods item. A goods item
    // without rows gives all-zero totals through value().
    m_data->SetFilter([ware, wareId](const TDataSet &d, int rowId) {
        return d.StoredValue(rowId, ware).toInt() == wareId;
    });
    return TotalsByWare().value(wareId);
}
