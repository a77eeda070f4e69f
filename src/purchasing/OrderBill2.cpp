/*
 * Declares how a purchase order and its lines map to buorderfrm and buorderfrmdl, with the
 * derivation and reference checks that this declaration carries. Decl ties together the header and
 * line declarations, the two load queries, DeriveBeforeSave and the two reference checks. Each
 * declaration is a function-local static, built once on its first call. Before a save every line
 * is derived and the total is recomputed from the derived amounts. Deleting the order, dropping
 * stored lines in a save, and removing one line through CheckLineDelete are each refused while an
 * arrival line (buydl.OrdlId) names an affected order line.
 */
#include "purchasing/OrderBill2.h"

#include "purchasing/BuyLineRules.h"

#include "data/Utils.h"

using BillModel::Number;

namespace {
// The names come through left joins, so a missing department, supplier, handler or type leaves its
// name null instead of dropping the order.
const char *HeaderSql =
    "select i.*, h.Name as DeptName, p.Name as SupplierName, e.Name as BuymanName, "
    "t.Name as TypeName from ((((buorderfrm i left join departments h on i.DeptId=h.Id) "
    "left join supplier p on i.SupplierId=p.Id) left join employee e on i.BuymanId=e.Id) "
    "left join buordertype t on i.TypeId=t.Id) where i.Id=:Id";

// Lines are read in dlId order. The goods join is inner, so a line whose goods record is missing
// is not read. The application and plan codes come through left joins on the line's links. The
// goods columns are aliased WareS01 to WareS12 to match LineDecl.
const char *LinesSql =
    "SELECT d.*, am.Code as AppCode, pm.Code as PlanCode, w.Code as WareS01, "
    "w.Name as WareS02, w.LookId as WareS03, w.PartNo as WareS04, w.Brand as WareS05, "
    "w.Package as WareS06, w.Barcode as WareS07, w.S08 as WareS08, w.S09 as WareS09, "
    "w.S10 as WareS10, w.S11 as WareS11, w.Unit as WareS12 "
    "FROM (((((buorderfrmdl AS d INNER JOIN ware AS w ON d.WareId=w.Id) "
    "left join buappfrmdl ad on ad.dlId=d.AppdlId) left join buappfrm am on am.Id=ad.MastId) "
    "left join buplanfrmdl pd on pd.dlId=d.PlandlId) "
    "left join buplanfrm pm on pm.Id=pd.MastId) where d.MastId=:MastId order by d.dlId";

// An arrival names the order line to be removed.
QString LineInUse(const QString &arrivalCode)
{
    // The refusal names the arrival bill whose line refers to the order line; CheckRemovedLines
    // and CheckLineDelete share this text.
    return QStringLiteral("收货单%1已引用此订单记录,不能删除; 除非先删除收货单上的记录\r\n")
        .arg(arrivalCode);
}

void DeriveBeforeSave(ROrder &order)
{
    // Lines are derived first so that the total sums the derived amounts.
    for (ROrderdl &l : order.Lines)
        TOrderBill2::DeriveLine(l);
    order.TotalFund = TOrderBill2::TotalOf(order.Lines);
}

// Arrivals received against the order's lines.
TResult CheckReferences(TDatabase &database, const ROrder &order)
{
    TRecordSet set(database);
    // Any arrival line naming any line of this order refuses. Only the first arrival code returned
    // is named, so one refusal can stand for several arrivals.
    set.OpenSQL(QStringLiteral("select bm.Code from ((buorderfrmdl o inner join buydl b on "
                               "o.dlId=b.OrdlId) inner join buy bm on bm.Id=b.MastId) "
                               "where o.MastId=:Id"),
                {DBParam(QStringLiteral("Id"), order.Id)});
    if (set.DataSet()->IsEmpty())
        return TResult::Done();
    return TResult::Fail(QStringLiteral("收货单%1已经引用本订单明细,不允许删除,"
                                        "除非先删除相应的收货单记录.")
                             .arg(set.DataSet()->Field(0)->AsString()));
}

// Arrivals received against stored lines that the save would remove.
TResult CheckRemovedLines(TDatabase &database, const ROrder &order, const QList<int> &kept)
{
    // Only stored lines (id above 0) are excluded, because new lines carry no key. With kept {12,
    // 0, 15} the query adds " and o.dlId not in (12,15)". When no stored id is kept, every stored
    // line of the order counts as removed.
    QStringList ids;
    for (int id : kept)
        if (id > 0)
            ids << QString::number(id);
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select bm.Code from ((buorderfrmdl o inner join buydl b on "
                               "o.dlId=b.OrdlId) inner join buy bm on bm.Id=b.MastId) "
                               "where o.MastId=:Id%1")
                    .arg(ids.isEmpty() ? QString()
                                       : QStringLiteral(" and o.dlId not in (%1)")
                                             .arg(ids.join(u','))),
                {DBParam(QStringLiteral("Id"), order.Id)});
    if (set.DataSet()->IsEmpty())
        return TResult::Done();
    return TResult::Fail(LineInUse(set.DataSet()->Field(0)->AsString()));
}
} // namespace

const TRecordDecl<ROrder> &TOrderBill2::HeaderDecl()
{
    // Built once on the first call. The four names marked Joined are the aliases that HeaderSql
    // joins in.
    static const TRecordDecl<ROrder> decl(QStringLiteral("buorderfrm"), QStringLiteral("Id"),
                                          &ROrder::Id, [](auto &d) {
        d.Text("Code", &ROrder::Code)
            .Text("OldCode", &ROrder::OldCode)
            .Link("SupplierId", &ROrder::SupplierId)
            .Link("BuymanId", &ROrder::BuymanId)
            .Date("BizDate", &ROrder::BizDate)
            .Link("DeptId", &ROrder::DeptId)
            .Plain("TaxRate", &ROrder::TaxRate)
            .Date("TimeLimit", &ROrder::TimeLimit)
            .Link("TypeId", &ROrder::TypeId)
            .Number("TotalFund", &ROrder::TotalFund)
            .Text("Paymethod", &ROrder::Paymethod)
            .Text("Billman", &ROrder::Billman).OnInsert()
            .Date("BillTime", &ROrder::BillTime)
            .Text("Checkman", &ROrder::Checkman).ReadOnly()
            .Date("CheckTime", &ROrder::CheckTime).ReadOnly()
            .Text("Note", &ROrder::Note)
            .Text("DeptName", &ROrder::DeptName).Joined()
            .Text("SupplierName", &ROrder::SupplierName).Joined()
            .Text("BuymanName", &ROrder::BuymanName).Joined()
            .Text("TypeName", &ROrder::TypeName).Joined();
    });
    return decl;
}

const TRecordDecl<ROrderdl> &TOrderBill2::LineDecl()
{
    static const TRecordDecl<ROrderdl> decl(QStringLiteral("buorderfrmdl"),
                                            QStringLiteral("dlId"), &ROrderdl::dlId,
                                            [](auto &d) {
        d.Plain("MastId", &ROrderdl::MastId, {-1, nullptr, false})
            .Link("WareId", &ROrderdl::WareId, {-1, nullptr, false});
        // Names run from WareS01 to WareS12: the number is padded to two digits, so i = 0 gives
        // "WareS01". They must match the aliases of LinesSql.
        for (int i = 0; i < 12; ++i) {
            // Captions are the goods labels; whoever shows the set applies them.
            d.Add(QStringLiteral("WareS%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                  TNullRule::Text, TWriteMode::Joined, Element(&ROrderdl::WareS, i), {50});
        }
        d.Text("WareColor", &ROrderdl::WareColor, {30, "WareColorLabel"})
            .Text("WareSize", &ROrderdl::WareSize, {30, "WareSizeLabel"})
            .Text("WareProp", &ROrderdl::WareProp, {30, "WarePropLabel"})
            .Number("Qty", &ROrderdl::Qty, {-1, "数量"})
            .Number("Price", &ROrderdl::Price, {-1, "单价"})
            .Amount("Fund", &ROrderdl::Fund, {-1, "金额"})
            .Number("Discount", &ROrderdl::Discount, {-1, "折扣"})
            .Text("dlNote", &ROrderdl::dlNote, {50, "备注"})
            .Text("PlanCode", &ROrderdl::PlanCode, {20, "计划号"}).Joined()
            .Text("AppCode", &ROrderdl::AppCode, {20, "申请号"}).Joined()
            .Link("PlandlId", &ROrderdl::PlandlId, {-1, nullptr, false})
            .Link("AppdlId", &ROrderdl::AppdlId, {-1, nullptr, false});
    });
    return decl;
}

const TBillDecl<ROrder, ROrderdl> &TOrderBill2::Decl()
{
    // Decl builds on HeaderDecl and LineDecl, so those statics are built first. The message
    // receives the line number (%1) when a line update returns no proper identifier.
    static const TBillDecl<ROrder, ROrderdl> decl{
        bkOrder, HeaderDecl(), &LineDecl(), &ROrder::Lines, QLatin1String(HeaderSql),
        QLatin1String(LinesSql), TUpdateAuthor::Operator, nullptr, DeriveBeforeSave,
        CheckReferences, nullptr, QStringLiteral("细表第%1行更新未返回正确标识,原因未知."),
        CheckRemovedLines};
    return decl;
}

void TOrderBill2::DeriveLine(ROrderdl &line)
{
    // The arrival's rule without tax: no values without tax on an order.
    TBuyLineValues v{line.Qty, line.Price, 0, {}, {}, {}};
    // DeriveBuyLine gets a tax rate of 0 and empty values without tax. Only quantity, price and
    // amount are copied back, since an order keeps no values without tax.
    DeriveBuyLine(v);
    line.Qty = v.Qty;
    line.Price = v.Price;
    line.Fund = v.Fund;
}

double TOrderBill2::TotalOf(const ROrderdls &lines)
{
    return BillModel::SumOf(lines, &ROrderdl::Fund, 2);
}

ROrder TOrderBill2::NewBill(TDatabase &database)
{
    ROrder order;
    // The business date is the server's date at midnight, so every workstation dates new orders
    // alike, whatever its own clock says.
    order.BizDate = QDateTime(database.ServerNow().date(), QTime(0, 0));
    order.TypeId = 1;
    order.Billman = TheOperator().LoginId;
    return order;
}

ROrder TOrderBill2::Copy(const ROrder &order, TDatabase &database)
{
    // The copy is built on a fresh NewBill from the same database; BizDate is the one member named
    // to CopyAsNew.
    return CopyAsNew(order, NewBill(database), &ROrder::BizDate);
}

TResult TOrderBill2::CheckLineDelete(int dlId, TDatabase &database)
{
    // An id below 1 is a line not yet stored, which no arrival can name, so removal is allowed
    // without a query.
    if (dlId < 1)
        return TResult::Done();
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select bm.Code from (buydl bd inner join buy bm on "
                               "bm.Id=bd.MastId) where bd.OrdlId=:dlId"),
                {DBParam(QStringLiteral("dlId"), dlId)});
    if (set.DataSet()->IsEmpty())
        return TResult::Done();
    // Only the first arrival found is named.
    return TResult::Fail(LineInUse(set.DataSet()->Field(0)->AsString()));
}
