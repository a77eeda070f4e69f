#include "purchasing/BuyBill2.h"

#include "purchasing/BuyLineRules.h"

#include "data/Utils.h"

using BillModel::Number;

namespace {
const char *HeaderSql =
    "select i.*, h.Name as DeptName, t.Name as TypeName, p.Name as SupplierName, "
    "e.Name as BuymanName from ((((buy i left join departments h on i.DeptId=h.Id) "
    "left join supplier p on i.SupplierId=p.Id) left join employee e on i.BuymanId=e.Id) "
    "left join buytype t on i.TypeId=t.Id) where i.Id=:Id";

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
    DeriveLines(bill);
    bill.TotalFund = TBuyBill2::TotalOf(bill.Lines);
}

// The invoices and inspections that reference the bill's lines.
TResult CheckReferences(TDatabase &database, const RBuy &bill)
{
    QString text;
    const TDBParameters params{DBParam(QStringLiteral("Id"), bill.Id)};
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
    if (!set.DataSet()->IsEmpty())
        text = QStringLiteral("质检单%1已经引用本单明细,不允许删除,除非先删除相应的质检记录.\r\n")
                   .arg(set.DataSet()->Field(0)->AsString()) + text;
    return text.isEmpty() ? TResult::Done() : TResult::Fail(text);
}
} // namespace

const TRecordDecl<RBuy> &TBuyBill2::HeaderDecl()
{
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
        for (int i = 0; i < 12; ++i)
            d.Add(QStringLiteral("WareS%1").arg(i + 1, 2, 10, QLatin1Char('0')), TNullRule::Text,
                  TWriteMode::Joined, Element(&RBuydl::WareS, i), {});
    });
    return decl;
}

const TBillDecl<RBuy, RBuydl> &TBuyBill2::Decl()
{
    static const TBillDecl<RBuy, RBuydl> decl{
        bkBuy, HeaderDecl(), &LineDecl(), &RBuy::Lines, QLatin1String(HeaderSql),
        QLatin1String(LinesSql), TUpdateAuthor::Record, DeriveAfterLoad, DeriveBeforeSave,
        CheckReferences};
    return decl;
}

double TBuyBill2::TotalOf(const RBuydls &lines)
{
    double total = 0.0;
    for (const RBuydl &l : lines)
        total += Number(l.Fund);
    return RoundTo(total, 2);
}

RBuy TBuyBill2::NewBill(TDatabase &database)
{
    RBuy bill;
    const QDateTime now = database.ServerNow();
    bill.BizDate = QDateTime(now.date(), QTime(0, 0));
    bill.TypeId = 1;
    bill.Billman = TheOperator().LoginId;
    return bill;
}

RBuy TBuyBill2::Copy(const RBuy &bill, TDatabase &database)
{
    RBuy copy = bill;
    const RBuy fresh = NewBill(database);
    copy.Id = 0;
    copy.Code.clear();
    copy.BizDate = fresh.BizDate;
    copy.Billman = fresh.Billman;
    copy.BillTime = QVariant();
    copy.Checkman.clear();
    copy.CheckTime = QVariant();
    for (RBuydl &l : copy.Lines) {
        l.dlId = 0;
        l.MastId = 0;
    }
    return copy;
}
