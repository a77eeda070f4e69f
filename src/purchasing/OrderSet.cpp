/*
 * Builds and runs the one select behind the order list. TOrderWhere supplies the header and line
 * conditions, and QueryText wraps them around grouped sums of each order's lines and a count of
 * each order's open lines. Query flushes pending criteria edits before opening that text. Result
 * columns reach the declared fields by name, so each field name has to match a column alias of the
 * select.
 */
#include "purchasing/OrderSet.h"

#include "purchasing/OrderProgress.h"

// Id columns are declared with no size and not nullable; the text columns take a size, are
// nullable and carry the caption shown in the list. Parenting the criteria object to the set lets
// Qt delete it with the set.
TOrderSet::TOrderSet(TDatabase &database) : TRecordSet(database), m_where(new TOrderWhere)
{
    m_where->setParent(this);
    const auto id = [this](const char *name) {
        return AddField<TIntegerField>(QLatin1String(name), -1, false);
    };
    const auto text = [this](const char *name, int size, const char *label) {
        return AddField<TWideStringField>(QLatin1String(name), size, true,
                                          QString::fromUtf8(label));
    };
    IdFld = id("Id");
    CodeFld = text("Code", 20, "编号");
    ComFlagFld = text("ComFlag", 4, "完成");
    BizDateFld = AddField<TDateTimeField>(QStringLiteral("BizDate"), -1, true,
                                          QStringLiteral("日期"));
    DeptIdFld = id("DeptId");
    DeptNameFld = text("DeptName", 20, "部门");
    SupplierIdFld = id("SupplierId");
    SupplierNameFld = text("SupplierName", 50, "供应商");
    BuymanIdFld = id("BuymanId");
    BuymanNameFld = text("BuymanName", 30, "采购员");
    TotalFundFld = AddField<TCurrencyField>(QStringLiteral("TotalFund"), -1, true,
                                            QStringLiteral("合计"));
    NoteFld = text("Note", 250, "备注");
    TimeLimitFld = AddField<TDateTimeField>(QStringLiteral("TimeLimit"), -1, true,
                                            QStringLiteral("交货期限"));
    DetailCountFld = AddField<TIntegerField>(QStringLiteral("DetailCount"), -1, true,
                                             QStringLiteral("种数"));
    QtyFld = AddField<TFloatField>(QStringLiteral("Qty"), -1, true, QStringLiteral("数量"));
    FundFld = AddField<TFloatField>(QStringLiteral("Fund"), -1, true, QStringLiteral("金额"));
    FundFld->DisplayFormat = QStringLiteral("#.00");
}

QString TOrderSet::QueryText() const
{
    // false: this statement joins no goods or category table, so the category and goods text
    // criteria come as subqueries on d.WareId.
    const QString header = m_where->HeaderConditions(Database());
    const QString lines = m_where->LineConditions(Database(), false);
    // The orders listed: those the header criteria take with a line the line criteria take.
    const QString orders = lines.isEmpty()
        ? header
        : header + QStringLiteral(" and m.Id in (select d.MastId from buorderfrmdl d "
                                  "where 1=1%1)").arg(lines);
    // Open lines per order, over all its lines (not only those the line criteria take).
    const QString open = QStringLiteral(
        "select od.MastId, sum(case when oc.OrdlId is null and %1>0 then 1 else 0 end) "
        "as OpenLines from ((buorderfrmdl od left join buordercom oc on oc.OrdlId=od.dlId) "
        "left join (%2) x on x.OrdlId=od.dlId) "
        "where od.MastId in (select m.Id from buorderfrm m where 1=1%3) group by od.MastId")
        .arg(TOrderProgress::ResidualSql(QStringLiteral("od.Qty"), QStringLiteral("x.ArrQty")),
             TOrderProgress::ArrivedSql(orders), orders);
    // The inner join drops orders with no lines, and the where takes header and line conditions
    // together, so Qty, Fund and DetailCount sum only matching lines. ComFlag reads OpenLines: an
    // order with three lines, one of them open with 5 still due, has OpenLines 1 and gets no flag;
    // with none open, max is 0 and it shows √.
    return QStringLiteral(
        "select m.Id, m.Code, m.BizDate, m.DeptId, h.Name as DeptName, m.SupplierId, "
        "p.Name as SupplierName, m.BuymanId, e.Name as BuymanName, m.TotalFund, m.Note, "
        "m.TimeLimit, sum(d.Qty) as Qty, sum(d.Qty*d.Price*d.Discount) as Fund, "
        "count(*) as DetailCount, case when max(s.OpenLines)=0 then '√' end as ComFlag "
        "from (((((buorderfrm m inner join buorderfrmdl d on m.Id=d.MastId) "
        "left join departments h on h.Id=m.DeptId) left join supplier p on p.Id=m.SupplierId) "
        "left join employee e on e.Id=m.BuymanId) left join (%1) s on s.MastId=m.Id) "
        "where 1=1%2 group by m.Id, m.Code, m.BizDate, m.DeptId, h.Name, m.SupplierId, "
        "p.Name, m.BuymanId, e.Name, m.TotalFund, m.Note, m.TimeLimit")
        .arg(open, header + lines);
}

void TOrderSet::Query()
{
    // Values still in criteria editors are written to their fields first, or the query would run
    // on the previous ones.
    m_where->FlushEdits();
    OpenSQL(QueryText());
}
