/*
 * Declares the arrival bill (buy header, buydl lines) for the bill store and builds new arrivals.
 * The store gets the header and line declarations, the two load statements, a derivation after
 * load and one before save, and the reference, settlement and removed-line checks. New bills start
 * from NewBill, as copies, from an order or from chosen order execution rows. Each way except Copy
 * ends in DeriveLines, which recomputes the line amounts from quantity, price and the bill's tax
 * rate. OverArrivals compares what a bill receives per order line with what that line still
 * expects.
 */
#include "purchasing/BuyBill2.h"

#include "purchasing/BuyLineRules.h"

#include "data/Utils.h"

#include <QHash>
#include <QSet>

using BillModel::Number;

namespace {
// Every name comes through a left join, so a bill whose department, supplier, buyer or type row is
// missing still loads, with that name null; the aliases are the header's Joined fields.
const char *HeaderSql =
    "select i.*, h.Name as DeptName, t.Name as TypeName, p.Name as SupplierName, "
    "e.Name as BuymanName from ((((buy i left join departments h on i.DeptId=h.Id) "
    "left join supplier p on i.SupplierId=p.Id) left join employee e on i.BuymanId=e.Id) "
    "left join buytype t on i.TypeId=t.Id) where i.Id=:Id";

// The inner join on ware drops any line whose goods row is missing. The order, application and
// plan codes are reached through their detail lines. The goods columns are aliased WareS01 to
// WareS12 to match the line declaration. Lines come in dlId order.
const char *LinesSql =
    "SELECT d.*, am.Code as AppCode, om.Code as OrderCode, pm.Code as PlanCode, "
    "w.Code as WareS01, w.Name as WareS02, w.LookId as WareS03, w.PartNo as WareS04, "
    "w.Brand as WareS05, w.Package as WareS06, w.Barcode as WareS07, w.S08 as WareS08, "
    "w.S09 as WareS09, w.S10 as WareS10, w.S11 as WareS11, w.Unit as WareS12 "
    "FROM (((((((buydl AS d INNER JOIN ware AS w ON d.WareId=w.Id) "
    "left join buorderfrmdl od on od.dlId=d.OrdlId) "
    "left join buorderfrm om on om.Id=od.MastId) "
    "left join buappfrmdl ad on ad.dlId=d.AppdlId) "
    "left join buappfrm am on am.Id=ad.MastId) "
    "left join buplanfrmdl pd on pd.dlId=d.PlandlId) "
    "left join buplanfrm pm on pm.Id=pd.MastId) where d.MastId=:MastId order by d.dlId";

// The line amounts from quantity, price and the bill's rate; what a line stored as its
// rate is not used.
void DeriveLines(RBuy &bill)
{
    // Every line's rate is overwritten with the bill's, and quantity and price are copied back
    // from DeriveBuyLine along with the derived amounts.
    for (RBuydl &l : bill.Lines) {
        l.Tax = bill.TaxRate;
        TBuyLineValues v{l.Qty, l.Price, l.Tax, {}, {}, {}};
        DeriveBuyLine(v);
        l.Qty = v.Qty;
        l.Price = v.Price;
        l.Fund = v.Fund;
        l.PurePrice = v.PurePrice;
        l.PureFund = v.PureFund;
    }
}

// Unlike DeriveLines, only the amounts without tax are filled; the stored quantity, price and
// amount stay as loaded.
void DeriveAfterLoad(RBuy &bill)
{
    for (RBuydl &l : bill.Lines) {
        l.Tax = bill.TaxRate;
        TBuyLineValues v{l.Qty, l.Price, l.Tax, {}, {}, {}};
        DeriveBuyLine(v);
        l.PurePrice = v.PurePrice;
        l.PureFund = v.PureFund;
    }
}

void DeriveBeforeSave(RBuy &bill)
{
    // The lines are derived first so that the total is the sum of the amounts that are saved with
    // them.
    DeriveLines(bill);
    bill.TotalFund = TBuyBill2::TotalOf(bill.Lines);
}

// The invoices and inspections that reference the bill's lines, and the payments that
// settle it (matched by its code, as open amounts are).
TResult CheckReferences(TDatabase &database, const RBuy &bill)
{
    // The message puts the inspection first, then the invoice, then the payment; each query names
    // only the code of its first row.
    QString text;
    const TDBParameters params{DBParam(QStringLiteral("Id"), bill.Id)};
    // Inside a delete the bill's row is locked first: a payment or invoice saved meanwhile
    // locks it too (payables), so one of the two waits and then sees the other.
    if (database.InTransaction())
        database.ExecSQL(QStringLiteral("update buy set Code=Code where Id=:Id"), params);
    // The same record set is reopened for each query, so each test reads only the result of the
    // statement just run.
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select om.Code from ((buydl a inner join buinvfrmdl o on "
                               "a.dlId=o.BuydlId) inner join buinvfrm om on o.MastId=om.Id) "
                               "where a.MastId=:Id"), params);
    if (!set.DataSet()->IsEmpty())
        text = QStringLiteral("发票单%1已经引用本单明细,不允许删除,除非先删除相应的发票记录.\r\n")
                   .arg(set.DataSet()->Field(0)->AsString());
    set.OpenSQL(QStringLiteral("select bm.Code from ((buydl a inner join buqualifrmdl b on "
                               "a.dlId=b.BuydlId) inner join buqualifrm bm on b.MastId=bm.Id) "
                               "where a.MastId=:Id"), params);
    // Prepended, so an inspection is reported ahead of an invoice.
    if (!set.DataSet()->IsEmpty())
        text = QStringLiteral("质检单%1已经引用本单明细,不允许删除,除非先删除相应的质检记录.\r\n")
                   .arg(set.DataSet()->Field(0)->AsString()) + text;
    // Payments are matched through the bill's code, not its id. Ordered by payment id, so the
    // lowest id is the one named.
    set.OpenSQL(QStringLiteral("select pm.Code from (paymentdl pd inner join payment pm on "
                               "pd.MastId=pm.Id) inner join buy b on b.Code=pd.BuyCode "
                               "where b.Id=:Id order by pm.Id"), params);
    if (!set.DataSet()->IsEmpty())
        text += QStringLiteral("付款单%1已经结算本单,不允许删除,除非先删除相应的付款记录.\r\n")
                    .arg(set.DataSet()->Field(0)->AsString());
    return text.isEmpty() ? TResult::Done() : TResult::Fail(text);
}

// Payments may not have settled more of an arrival than its total once saved: a save that
// lowers the total (or turns it into a return) below what payments and discounts settled
// is refused, naming the payments. The header row was just written, so a payment saved
// meanwhile (it locks the arrival's row too) either is counted here or waits for us.
TResult CheckSettled(TDatabase &database, const RBuy &bill)
{
    TRecordSet set(database);
    // Each row is one payment line on this bill, with its paid and discount amounts signed by the
    // payment and the bill total signed by the arrival type. The left join keeps the rows when the
    // type is missing.
    set.OpenSQL(QStringLiteral(
        "select pm.Code, pm.Sign*(coalesce(pd.dlPayFund,0)+coalesce(pd.dlDisFund,0)) as Settled, "
        "t.Sign*b.TotalFund as Total from ((paymentdl pd inner join payment pm on "
        "pm.Id=pd.MastId) inner join buy b on b.Code=pd.BuyCode) left join buytype t on "
        "t.Id=b.TypeId where b.Id=:Id order by pm.Id, pd.dlId"),
        {DBParam(QStringLiteral("Id"), bill.Id)});
    TDataSet *d = set.DataSet();
    if (d->IsEmpty())
        return TResult::Done();
    // The total is the same on every row because all rows belong to one bill, so the first row's
    // value serves.
    const double total = RoundTo(d->Field(2)->AsFloat(), 4);
    double settled = 0.0;
    QStringList payments;
    for (d->First(); !d->Eof(); d->Next()) {
        settled += d->Field(1)->AsFloat();
        // A payment with several lines for this bill is named once.
        if (const QString code = d->Field(0)->AsString(); !payments.contains(code))
            payments << code;
    }
    // Both sides are rounded to 4 decimals before comparing, so float residue from the summing
    // does not count as excess.
    settled = RoundTo(settled, 4);
    // Beyond the total in its own direction, as a payment's save counts it.
    const bool beyond = total >= 0 ? settled > total : settled < total;
    if (!beyond)
        return TResult::Done();
    const auto money = [](double v) { return FormatFloat(QStringLiteral("0.00"), v); };
    return TResult::Fail(
        QStringLiteral("付款单%1已经结算本单%2(含折扣),本单金额%3低于已结算金额,不能保存,"
                       "除非先修改相应的付款记录.")
            .arg(payments.join(QStringLiteral("、")), money(settled), money(total)));
}

// Invoices and inspections naming stored lines that the save would remove: the window
// refused the removal when it was made, another workstation may have named a line since.
TResult CheckRemovedLines(TDatabase &database, const RBuy &bill, const QList<int> &kept)
{
    // Only keys above 0 are stored lines; a new line's key of 0 is left out of the list.
    QStringList ids;
    for (int id : kept)
        if (id > 0)
            ids << QString::number(id);
    // With no kept keys the condition is empty, so every stored line counts as removed. Kept keys
    // 5, 0 and 7 give " and a.dlId not in (5,7)".
    const QString removed = ids.isEmpty()
        ? QString() : QStringLiteral(" and a.dlId not in (%1)").arg(ids.join(u','));
    const TDBParameters params{DBParam(QStringLiteral("Id"), bill.Id)};
    QString text;
    TRecordSet set(database);
    // Inspections are checked first and invoices appended after them; each query names only the
    // first code found.
    set.OpenSQL(QStringLiteral("select qm.Code from (buydl a inner join buqualifrmdl q on "
                               "q.BuydlId=a.dlId) inner join buqualifrm qm on qm.Id=q.MastId "
                               "where a.MastId=:Id%1").arg(removed), params);
    if (!set.DataSet()->IsEmpty())
        text = QStringLiteral("质检单%1已引用此记录，不能删除；除非先删除质检单上的记录\r\n")
                   .arg(set.DataSet()->Field(0)->AsString());
    set.OpenSQL(QStringLiteral("select im.Code from (buydl a inner join buinvfrmdl i on "
                               "i.BuydlId=a.dlId) inner join buinvfrm im on im.Id=i.MastId "
                               "where a.MastId=:Id%1").arg(removed), params);
    if (!set.DataSet()->IsEmpty())
        text += QStringLiteral("发票单%1已引用此记录，不能删除；除非先删除发票单上的记录\r\n")
                    .arg(set.DataSet()->Field(0)->AsString());
    return text.isEmpty() ? TResult::Done() : TResult::Fail(text);
}
} // namespace

const TRecordDecl<RBuy> &TBuyBill2::HeaderDecl()
{
    // A function-local static, so the declaration is built on the first call and shared after
    // that. The fields marked Joined are the names that HeaderSql's joins supply.
    static const TRecordDecl<RBuy> decl(QStringLiteral("buy"), QStringLiteral("Id"), &RBuy::Id,
                                        [](auto &d) {
        d.Text("Code", &RBuy::Code)
            .Text("OldCode", &RBuy::OldCode)
            .Link("SupplierId", &RBuy::SupplierId)
            .Link("BuymanId", &RBuy::BuymanId)
            .Date("BizDate", &RBuy::BizDate)
            .Link("DeptId", &RBuy::DeptId)
            .Link("TypeId", &RBuy::TypeId)
            .Plain("TaxRate", &RBuy::TaxRate)
            .Number("TotalFund", &RBuy::TotalFund)
            .Text("Billman", &RBuy::Billman).OnInsert()
            .Date("BillTime", &RBuy::BillTime)
            .Text("Checkman", &RBuy::Checkman).ReadOnly()
            .Date("CheckTime", &RBuy::CheckTime).ReadOnly()
            .Text("Note", &RBuy::Note)
            .Text("DeptName", &RBuy::DeptName).Joined()
            .Text("TypeName", &RBuy::TypeName).Joined()
            .Text("BuymanName", &RBuy::BuymanName).Joined()
            .Text("SupplierName", &RBuy::SupplierName).Joined();
    });
    return decl;
}

const TRecordDecl<RBuydl> &TBuyBill2::LineDecl()
{
    static const TRecordDecl<RBuydl> decl(QStringLiteral("buydl"), QStringLiteral("dlId"),
                                          &RBuydl::dlId, [](auto &d) {
        d.Plain("MastId", &RBuydl::MastId)
            .Link("WareId", &RBuydl::WareId)
            .Text("WareColor", &RBuydl::WareColor)
            .Text("WareSize", &RBuydl::WareSize)
            .Text("WareProp", &RBuydl::WareProp)
            .Number("Qty", &RBuydl::Qty)
            .Number("Price", &RBuydl::Price)
            .Number("Tax", &RBuydl::Tax)
            .Amount("Fund", &RBuydl::Fund)
            .Text("dlNote", &RBuydl::dlNote)
            .Link("OrdlId", &RBuydl::OrdlId)
            .Link("PlandlId", &RBuydl::PlandlId)
            .Link("AppdlId", &RBuydl::AppdlId)
            .Text("AppCode", &RBuydl::AppCode).Joined()
            .Text("PlanCode", &RBuydl::PlanCode).Joined()
            .Text("OrderCode", &RBuydl::OrderCode).Joined();
        // The column names run from i + 1 padded to two digits: i = 0 gives WareS01 and i = 11
        // gives WareS12. These match LinesSql's aliases and element i of WareS.
        for (int i = 0; i < 12; ++i)
            d.Add(QStringLiteral("WareS%1").arg(i + 1, 2, 10, QLatin1Char('0')), TNullRule::Text,
                  TWriteMode::Joined, Element(&RBuydl::WareS, i), {});
    });
    return decl;
}

const TBillDecl<RBuy, RBuydl> &TBuyBill2::Decl()
{
    // Holds the addresses of the two static declarations, so both outlive it. The empty slot
    // passes no hook.
    static const TBillDecl<RBuy, RBuydl> decl{
        bkBuy, HeaderDecl(), &LineDecl(), &RBuy::Lines, QLatin1String(HeaderSql),
        QLatin1String(LinesSql), TUpdateAuthor::Record, DeriveAfterLoad, DeriveBeforeSave,
        CheckReferences, CheckSettled, {}, CheckRemovedLines};
    return decl;
}

double TBuyBill2::TotalOf(const RBuydls &lines)
{
    double total = 0.0;
    // Rounded once, after summing: amounts 1.234 and 2.345 add up to 3.579 and give 3.58.
    for (const RBuydl &l : lines)
        total += Number(l.Fund);
    return RoundTo(total, 2);
}

RBuy TBuyBill2::NewBill(TDatabase &database)
{
    RBuy bill;
    const QDateTime now = database.ServerNow();
    // The date is the server's, set to midnight, so the workstation clock and the time of day play
    // no part.
    bill.BizDate = QDateTime(now.date(), QTime(0, 0));
    bill.TypeId = 1;
    bill.Billman = TheOperator().LoginId;
    return bill;
}

RBuy TBuyBill2::Copy(const RBuy &bill, TDatabase &database)
{
    // The header fields carry over, then id, code, audit and bill time are cleared. Date and
    // author come from a fresh NewBill, so the copy is dated today under the current operator.
    RBuy copy = bill;
    const RBuy fresh = NewBill(database);
    copy.Id = 0;
    copy.Code.clear();
    copy.BizDate = fresh.BizDate;
    copy.Billman = fresh.Billman;
    copy.BillTime = QVariant();
    copy.Checkman.clear();
    copy.CheckTime = QVariant();
    // Zeroed line and master keys make the lines save as new rows; the order, plan and application
    // links stay.
    for (RBuydl &l : copy.Lines) {
        l.dlId = 0;
        l.MastId = 0;
    }
    return copy;
}

namespace {
// The order price as paid: after the line's discount; an empty discount is none.
QVariant PriceAfterDiscount(const QVariant &price, const QVariant &discount)
{
    if (price.isNull() || discount.isNull())
        return price;
    // A price of 12.5 with discount 0.9 gives 11.25, kept to 8 decimals.
    return RoundTo(price.toDouble() * discount.toDouble(), 8);
}
} // namespace

RBuydl TBuyBill2::LineFromOrder(const ROrderProgress &row)
{
    RBuydl l;
    l.WareId = row.WareId;
    for (int i = 0; i < 12; ++i)
        l.WareS[i] = row.WareS[i];
    l.WareColor = row.WareColor;
    l.WareSize = row.WareSize;
    l.WareProp = row.WareProp;
    l.Qty = row.ResidualQty;
    l.Price = PriceAfterDiscount(row.Price, row.Discount);
    // The rate set here is replaced with the bill's when DeriveLines runs on the finished bill.
    l.Tax = 0;
    l.dlNote = row.dlNote;
    l.OrderCode = row.Code;
    l.PlanCode = row.PlanCode;
    l.AppCode = row.AppCode;
    l.OrdlId = row.OrderdlId;
    // The plan and application links pass through NullLink; the order link is copied as it stands.
    l.PlandlId = BillModel::NullLink(row.PlandlId);
    l.AppdlId = BillModel::NullLink(row.AppdlId);
    return l;
}

RBuy TBuyBill2::FromOrder(const ROrder &order, TDatabase &database)
{
    RBuy bill = NewBill(database);
    bill.DeptId = order.DeptId;
    bill.DeptName = order.DeptName;
    bill.BuymanId = order.BuymanId;
    bill.BuymanName = order.BuymanName;
    bill.SupplierId = order.SupplierId;
    bill.SupplierName = order.SupplierName;
    bill.TaxRate = order.TaxRate;
    bill.Note = order.Note;
    // What arrived so far and which lines are closed, as stored now.
    TRecordSet set(database);
    // Per order line, the subquery sums the quantities of every stored arrival line, signed by its
    // arrival type. A row in buordercom marks that order line as closed.
    set.OpenSQL(QStringLiteral(
        "select d.dlId, (select sum(sd.Qty*st.Sign) from ((buydl sd inner join buy sm on "
        "sm.Id=sd.MastId) left join buytype st on st.Id=sm.TypeId) where sd.OrdlId=d.dlId)"
        "+0.1-0.1 as ArrQty, c.OrdlId as ComId from buorderfrmdl d left join buordercom c "
        "on c.OrdlId=d.dlId where d.MastId=:Id"), {DBParam(QStringLiteral("Id"), order.Id)});
    QHash<int, double> arrived;
    QSet<int> closed;
    for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next()) {
        arrived.insert(d->Field(0)->AsInteger(), d->Field(1)->AsFloat());
        if (!d->Field(2)->IsNull())
            closed.insert(d->Field(0)->AsInteger());
    }
    for (const ROrderdl &l : order.Lines) {
        // Ordered 10 with 4 arrived gives a line for 6, and 10 arrived skips the line. An order
        // line with no stored row counts 0 arrived, so its whole quantity is due.
        const double due = RoundTo(Number(l.Qty) - arrived.value(l.dlId), 8);
        if (closed.contains(l.dlId) || due <= 0)
            continue;
        ROrderProgress row;
        row.WareId = l.WareId;
        for (int i = 0; i < 12; ++i)
            row.WareS[i] = l.WareS[i];
        row.WareColor = l.WareColor;
        row.WareSize = l.WareSize;
        row.WareProp = l.WareProp;
        row.ResidualQty = due;
        row.Price = l.Price;
        row.Discount = l.Discount;
        row.dlNote = l.dlNote;
        row.Code = order.Code;
        row.PlanCode = l.PlanCode;
        row.AppCode = l.AppCode;
        row.OrderdlId = l.dlId;
        row.PlandlId = l.PlandlId;
        row.AppdlId = l.AppdlId;
        bill.Lines.append(LineFromOrder(row));
    }
    // Amounts are derived before the total is summed from them.
    DeriveLines(bill);
    bill.TotalFund = TotalOf(bill.Lines);
    return bill;
}

RBuy TBuyBill2::FromOrderLines(const ROrderProgresses &rows, TDatabase &database)
{
    // No rows give a default record, not NewBill's, so it has no date and no author.
    if (rows.isEmpty())
        return RBuy();
    RBuy bill = NewBill(database);
    const ROrderProgress &first = rows.first();
    bill.DeptId = first.DeptId;
    bill.DeptName = first.DeptName;
    bill.BuymanId = first.BuymanId;
    bill.BuymanName = first.BuymanName;
    bill.SupplierId = first.SupplierId;
    bill.SupplierName = first.SupplierName;
    bill.TaxRate = first.TaxRate;
    bill.Note = first.Note;
    bill.TotalFund = 0;
    for (const ROrderProgress &row : rows)
        bill.Lines.append(LineFromOrder(row));
    DeriveLines(bill);
    return bill;
}

QStringList TBuyBill2::OverArrivals(const RBuy &bill, TDatabase &database)
{
    QHash<int, double> receiving;
    // Quantities are summed per order line, so two lines taken from the same order line count
    // together; lines without an order link are left out.
    for (const RBuydl &l : bill.Lines)
        if (!BillModel::NullLink(l.OrdlId).isNull())
            receiving[l.OrdlId.toInt()] += Number(l.Qty);
    if (receiving.isEmpty())
        return {};
    TRecordSet set(database);
    set.OpenSQL(QStringLiteral("select Sign from buytype where Id=:Id"),
                {DBParam(QStringLiteral("Id"), bill.TypeId)});
    // A missing type counts as sign 1. A zero or negative sign (a return) is never checked.
    const int sign = set.DataSet()->IsEmpty() ? 1 : set.DataSet()->Field(0)->AsInteger();
    if (sign <= 0)
        return {};
    QStringList ids;
    for (auto it = receiving.cbegin(); it != receiving.cend(); ++it)
        ids << QString::number(it.key());
    // Other arrivals exclude this bill's stored lines (MastId <> :Id), so a saved bill being
    // edited does not count its old quantities against itself. LineNo is the order line's position
    // in its order, by dlId.
    set.OpenSQL(QStringLiteral(
        "select d.dlId, m.Code, d.Qty, (select count(*) from buorderfrmdl n where "
        "n.MastId=d.MastId and n.dlId<=d.dlId) as LineNo, (select sum(sd.Qty*st.Sign) from "
        "((buydl sd inner join buy sm on sm.Id=sd.MastId) left join buytype st on "
        "st.Id=sm.TypeId) where sd.OrdlId=d.dlId and sd.MastId<>:Id)+0.1-0.1 as ArrQty "
        "from buorderfrmdl d inner join buorderfrm m on m.Id=d.MastId where d.dlId in (%1) "
        "order by m.Code, d.dlId").arg(ids.join(u',')),
        {DBParam(QStringLiteral("Id"), bill.Id)});
    // Up to 8 decimals, with trailing zeros dropped.
    const auto text = [](double value) { return FormatFloat(QStringLiteral("0.########"), value); };
    QStringList over;
    for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next()) {
        // Ordered 10 with 7 arrived elsewhere gives 3 due: receiving 3 passes and receiving 5 is
        // reported.
        const double due = RoundTo(d->FieldByName(QStringLiteral("Qty"))->AsFloat()
                                       - d->FieldByName(QStringLiteral("ArrQty"))->AsFloat(), 8);
        const double now = RoundTo(receiving.value(d->Field(0)->AsInteger()), 8);
        if (now <= due)
            continue;
        over << QStringLiteral("订单 %1 第 %2 行未到数量为 %3, 本次收货 %4, 超出订单。")
                    .arg(d->Field(1)->AsString())
                    .arg(d->FieldByName(QStringLiteral("LineNo"))->AsInteger())
                    .arg(text(due), text(now));
    }
    return over;
}
