/*
 * Builds the arrival summary sets from one statement per TBy grouping in Statements, chosen by
 * m_by. The constructor adds the grouping's fields, then quantity, amount and, for goods only, an
 * average price. QueryText fills the criteria's header and goods conditions into that statement.
 * Query then loads it with a per-row step that fills columns the select lacks: the year-month
 * label, the average price, or the category name and path read into m_classes at construction.
 */
#include "purchasing/BuySums.h"

#include "purchasing/SelectLoader.h"

#include "masterdata/WareCaptions.h"
#include "masterdata/WareCataSet.h"

namespace {
// The signed quantity and the signed amount recomputed from quantity and price (the stored
// line amount is not used).
const char *Sums = "sum(t.Sign*d.Qty) as Qty, sum(t.Sign*d.Qty*d.Price) as Fund";
// These are comma joins with their join condition in the where clause, so a line whose bill or
// type row is missing drops out of every grouping.
const char *Lines = "buy m, buydl d, buytype t";
const char *LinesJoined = "m.Id=d.MastId and m.TypeId=t.Id";

// Each grouping is ordered by what it groups (the engines differ in the order they give
// groups in otherwise).
struct TStatement
{
    const char *Columns;
    const char *Tables;         // joined to the lines
    // Starts with " and" because it is written straight after LinesJoined, just as Tables starts
    // with a comma to follow Lines.
    const char *Joins;
    // Serves as both the group by and the order by list. For goods it is the key the inner query
    // groups on.
    const char *Groups;
};

// Looked up as Statements[m_by], so the entries must stay in the order of TBy, ByDay through
// ByWareClass.
const TStatement Statements[] = {
    {"m.BizDate", "", "", "m.BizDate"},
    {"year(m.BizDate) as YearX, month(m.BizDate) as MonthX", "", "",
     "year(m.BizDate), month(m.BizDate)"},
    {"s.Name as SupplierName, s.Tel as SupplierTel, s.Linkman as SupplierLinkman",
     ", supplier s", " and m.SupplierId=s.Id", "s.Name, s.Tel, s.Linkman"},
    {"h.Name as DeptName", ", departments h", " and m.DeptId=h.Id", "h.Name"},
    {"e.Name as Buyman", ", employee e", " and m.BuymanId=e.Id", "e.Name"},
    // The goods grouping sums the lines per goods item first and joins the goods to those
    // sums (QueryText): grouping 300,000 lines by 13 texts costs three times as much.
    {"w.Id as WareId, w.Code as WareS01, w.Name as WareS02, w.LookId as WareS03, "
     "w.PartNo as WareS04, w.Brand as WareS05, w.Package as WareS06, w.Barcode as WareS07, "
     "w.S08 as WareS08, w.S09 as WareS09, w.S10 as WareS10, w.S11 as WareS11, "
     "w.Unit as WareS12",
     "", "", "d.WareId"},
    {"w.ClassId", ", ware w", " and d.WareId=w.Id", "w.ClassId"},
};
} // namespace

TBuysumSet::TBuysumSet(TBy by, TDatabase &database) : m_by(by), m_database(database)
{
    const auto text = [this](const char *name, int size, const char *label) {
        return AddFieldDef<TWideStringField>(QLatin1String(name), size, true,
                                             QString::fromUtf8(label));
    };
    switch (by) {
    case ByDay:
        AddField<TDateTimeField>(QStringLiteral("BizDate"), true, QStringLiteral("日期"));
        break;
    case ByMonth:
        AddField<TIntegerField>(QStringLiteral("YearX"), true, QStringLiteral("年"));
        AddField<TIntegerField>(QStringLiteral("MonthX"), true, QStringLiteral("月"));
        // Not selected; Query fills it from YearX and MonthX.
        text("YearMonthX", 20, "年月");
        break;
    case BySupplier:
        text("SupplierName", 50, "供货商");
        text("SupplierTel", 50, "电话");
        text("SupplierLinkman", 50, "联系人");
        break;
    case ByDept:
        text("DeptName", 50, "部门");
        break;
    case ByBuyman:
        text("Buyman", 50, "采购员");
        break;
    case ByWare:
        AddField<TIntegerField>(QStringLiteral("WareId"), false);
        for (int i = 1; i <= 12; ++i)
            text(qPrintable(QStringLiteral("WareS%1").arg(i, 2, 10, QLatin1Char('0'))), 50, "");
        break;
    case ByWareClass:
        AddField<TIntegerField>(QStringLiteral("ClassId"), false);
        text("WareClassName", 50, "货品类别");
        text("WareClassPath", 250, "货品分类");
        break;
    }
    QtyFld = AddField<TFloatField>(QStringLiteral("Qty"), true, QStringLiteral("数量"));
    FundFld = AddField<TCurrencyField>(QStringLiteral("Fund"), true, QStringLiteral("金额"));
    if (by == ByWare) {
        TField *average = AddField<TFloatField>(QStringLiteral("AvgPrice"), true,
                                                QStringLiteral("平均单价"));
        average->DisplayFormat = QStringLiteral("0.##");
    }
    CreateDataSet();
    if (by == ByWare) {
        WareCaptions::Apply(*m_data);
        // If the captions leave the unit column without a label, it gets this fallback.
        if (m_data->FieldByName(QStringLiteral("WareS12"))->DisplayLabel.isEmpty())
            m_data->FieldByName(QStringLiteral("WareS12"))->DisplayLabel =
                QStringLiteral("基本单位");
    }
    // The tree is read once here, so a category added later is named only by a set built
    // afterwards. Tree entries and paths are paired by position.
    if (by == ByWareClass) {
        // The categories' names and paths, read once.
        TWareCataSet categories;
        const RWareCatas tree = categories.LoadTree();
        const QStringList paths = TWareCataSet::Paths(tree);
        for (int i = 0; i < tree.size(); ++i)
            m_classes.insert(tree[i].Id, {tree[i].Name, paths[i]});
    }
}

QString TBuysumSet::QueryText(const TBuyWhere &criteria) const
{
    const TStatement &s = Statements[m_by];
    const QString conditions = criteria.HeaderConditions(m_database)
                               + criteria.GoodsConditions(m_database);
    const QString lines = QStringLiteral("%1 from %2%3 where %4%5%6")
        .arg(QLatin1String(Sums), QLatin1String(Lines), QLatin1String(s.Tables),
             QLatin1String(LinesJoined), QLatin1String(s.Joins), conditions);
    // Here %3 is d.WareId, so the inner query sums lines per goods key and the outer join adds the
    // goods columns. A key without a ware row drops out, and groups are ordered by w.Id.
    if (m_by == ByWare)
        return QStringLiteral("select %1, g.Qty, g.Fund from (select %3 as WareId, %2 group by "
                              "%3) g inner join ware w on w.Id=g.WareId order by w.Id")
            .arg(QLatin1String(s.Columns), lines, QLatin1String(s.Groups));
    return QStringLiteral("select %1, %2 group by %3 order by %3")
        .arg(QLatin1String(s.Columns), lines, QLatin1String(s.Groups));
}

void TBuysumSet::Query(const TBuyWhere &criteria)
{
    StartTiming();
    const int qty = QtyFld->Index();
    const int fund = FundFld->Index();
    std::function<void(TLoadRow &)> complete;
    switch (m_by) {
    case ByMonth: {
        const int year = m_data->FieldByName(QStringLiteral("YearX"))->Index();
        const int month = m_data->FieldByName(QStringLiteral("MonthX"))->Index();
        const int label = m_data->FieldByName(QStringLiteral("YearMonthX"))->Index();
        complete = [=](TLoadRow &row) {
            // May 2009 is 200905.
            row[label] = QStringLiteral("%1%2").arg(row[year].toInt())
                             .arg(row[month].toInt(), 2, 10, QLatin1Char('0'));
        };
        break;
    }
    case ByWare: {
        const int average = m_data->FieldByName(QStringLiteral("AvgPrice"))->Index();
        complete = [=](TLoadRow &row) {
            const double q = row[qty].toDouble();
            // A total quantity of zero, as when arrivals and returns cancel out, leaves AvgPrice
            // empty; otherwise Fund 10 over Qty 4 gives 2.5.
            if (q != 0)
                row[average] = row[fund].toDouble() / q;
        };
        break;
    }
    case ByWareClass: {
        const int id = m_data->FieldByName(QStringLiteral("ClassId"))->Index();
        const int name = m_data->FieldByName(QStringLiteral("WareClassName"))->Index();
        const int path = m_data->FieldByName(QStringLiteral("WareClassPath"))->Index();
        complete = [this, id, name, path](TLoadRow &row) {
            const auto found = m_classes.constFind(row[id].toInt());
            // A class key missing from m_classes leaves the name and path empty.
            if (found == m_classes.cend())
                return;
            row[name] = found->first;
            row[path] = found->second;
        };
        break;
    }
    default:
        break;
    }
    LoadSelect(m_database, m_data, QueryText(criteria), complete);
    m_data->First();
    StopTiming();
}
