/*
 * Lists one row per arrival bill with the sums of its lines, from header and goods criteria held
 * in a TBuyWhere. The constructor adds the shared header fields, then the total, note, line count,
 * quantity and amount. Query takes pending criteria edits and then runs the statement QueryText
 * builds from the header and goods conditions.
 */
#include "purchasing/BuyBillSums.h"

TBuyBillSums::TBuyBillSums(TDatabase &database)
    : TRecordSet(database), m_where(new TBuyWhere)
{
    // Parented to the set, so the criteria object is deleted with it.
    m_where->setParent(this);
    auto id = [this](const char *name, const char *label = "") {
        // A field shows only when it has a label; the default empty label hides it.
        const bool visible = *label != 0;
        return AddField<TIntegerField>(QLatin1String(name), -1, visible,
                                       QString::fromUtf8(label));
    };
    auto text = [this](const char *name, int size, const char *label) {
        return AddField<TWideStringField>(QLatin1String(name), size, true,
                                          QString::fromUtf8(label));
    };
    // The shared header fields are added first, so they come ahead of the sums.
    AddHeaderFields([this](TFieldType type, const QString &name, int size, bool visible,
                           const QString &label) {
        return AddField(type, name, size, visible, label);
    });
    TotalFundFld = AddField<TCurrencyField>(QStringLiteral("TotalFund"), -1, true,
                                            QStringLiteral("合计"));
    NoteFld = text("Note", 50, "备注");
    DetailCountFld = id("DetailCount", "种数");
    QtyFld = AddField<TFloatField>(QStringLiteral("Qty"), -1, true, QStringLiteral("数量"));
    FundFld = AddField<TFloatField>(QStringLiteral("Fund"), -1, true, QStringLiteral("金额"));
    FundFld->DisplayFormat = QStringLiteral("#.00");
}

QString TBuyBillSums::QueryText() const
{
    const QString header = m_where->HeaderConditions(Database());
    // The lines are summed per bill first and then joined to the header and its names:
    // grouping the joined rows by every header column costs several times more. With header
    // criteria only the chosen bills' lines are summed.
    const QString bills = header.isEmpty()
        ? QString()
        : QStringLiteral(" and d.MastId in (select m.Id from buy m where 1=1%1)").arg(header);
    // %1 limits the summed lines to the chosen bills, %2 applies the goods criteria to the lines,
    // and %3 applies the header criteria again to the outer rows. The amount is summed from
    // quantity times price, not from the stored amount. The inner join drops bills with no
    // matching line. A missing type leaves the sign null, so the signed sums are null.
    return QStringLiteral(
        "select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, h.Name as DeptName, "
        "m.SupplierId, p.Name as SupplierName, m.BuymanId, e.Name as BuymanName, m.TypeId, "
        "t.Name as TypeName, t.Sign*m.TotalFund as TotalFund, m.Note, "
        "t.Sign*s.Qty as Qty, t.Sign*s.Fund as Fund, s.DetailCount "
        "from (((((buy m inner join (select d.MastId, sum(d.Qty) as Qty, "
        "sum(d.Qty*d.Price) as Fund, count(*) as DetailCount from buydl d where 1=1%1%2 "
        "group by d.MastId) s on m.Id=s.MastId) "
        "left join buytype t on m.TypeId=t.Id) left join departments h on m.DeptId=h.Id) "
        "left join supplier p on m.SupplierId=p.Id) left join employee e on m.BuymanId=e.Id) "
        "where 1=1%3")
        .arg(bills, m_where->GoodsConditions(Database()), header);
}

void TBuyBillSums::Query()
{
    // Edits still pending in the criteria are taken in before the statement is built.
    m_where->FlushEdits();
    OpenSQL(QueryText());
}
