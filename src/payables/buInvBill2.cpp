/*
 * Declares the purchase invoice: its header and line records, the SQL that loads them, and a bill
 * declaration with two save hooks. One hook recomputes the total from the line amounts; the other
 * checks that each arrival line still exists and is on no other invoice. The lines store only the
 * arrival line id and a note. Goods, quantities, prices and the codes of the source order, plan
 * and application are read through joins starting from buydl. Static helpers create new or copied
 * invoices, list the line problems before a save, and turn an arrival detail into an invoice line.
 */
#include "payables/buInvBill2.h"

#include "purchasing/BillModel.h"
#include "purchasing/BuyDetails.h"

#include "data/RecordSet.h"
#include "data/Utils.h"

#include <QHash>

using BillModel::Number;

namespace {
// Loads one invoice by :Id; the left joins keep the invoice even when its supplier or handler row
// is missing.
const char *HeaderSql =
    "select i.*, p.Name as SupplierName, e.Name as HandmanName from ((buinvfrm i "
    "left join supplier p on i.SupplierId=p.Id) left join employee e on i.HandmanId=e.Id) "
    "where i.Id=:Id";

// The arrival line's goods, quantity, price and amount as stored, with its bill's tax rate
// and the price without tax (shown, not stored).
const char *LinesSql =
    "select d.*, b.WareSize, b.WareColor, b.WareProp, b.Qty, b.Price, b.Fund, "
    "m.TaxRate as Tax, b.Price/(1+m.TaxRate*0.01) as PurePrice, om.Code as OrderCode, "
    "pm.Code as PlanCode, am.Code as AppCode, w.Id as WareId, w.Code as WareS01, "
    "w.Name as WareS02, w.LookId as WareS03, w.PartNo as WareS04, w.Brand as WareS05, "
    "w.Package as WareS06, w.Barcode as WareS07, w.S08 as WareS08, w.S09 as WareS09, "
    "w.S10 as WareS10, w.S11 as WareS11, w.Unit as WareS12 from (((((((((buinvfrmdl d "
    "left join buydl b on d.BuydlId=b.dlId) left join buy m on m.Id=b.MastId) "
    "left join ware w on b.WareId=w.Id) left join buorderfrmdl od on od.dlId=b.OrdlId) "
    "left join buorderfrm om on om.Id=od.MastId) left join buappfrmdl ad on ad.dlId=b.AppdlId) "
    "left join buappfrm am on am.Id=ad.MastId) left join buplanfrmdl pd on pd.dlId=b.PlandlId) "
    "left join buplanfrm pm on pm.Id=pd.MastId) where d.MastId=:MastId order by d.dlId";

// The total is always rebuilt from the line amounts, so a total edited into the header is not
// kept.
void DeriveBeforeSave(RInv &bill)
{
    bill.TotalFund = TbuInvBill2::TotalOf(bill.Lines);
}

// Inside the save: every arrival line still exists and no other invoice names it. The
// arrivals' rows are locked first, as a delete of the arrival locks them.
TResult CheckArrivalLines(TDatabase &database, const RInv &bill)
{
    // An invoice without lines has no arrival to lock or check.
    if (bill.Lines.isEmpty())
        return TResult::Done();
    const TDBParameters id{DBParam(QStringLiteral("Id"), bill.Id)};
    // The lock goes through buydl to each arrival bill these stored invoice lines name, so the
    // lines must already be written when this hook runs.
    database.ExecSQL(QStringLiteral("update buy set Code=Code where Id in (select b.MastId "
                                    "from buydl b inner join buinvfrmdl d on d.BuydlId=b.dlId "
                                    "where d.MastId=:Id)"), id);
    TRecordSet set(database);
    set.OpenSQL(TbuInvBill2::ArrivalLinesCheckSql(), id);
    // Maps each stored line id to its 1-based row in the bill, so messages name the row the
    // operator sees. An id not found in the bill maps to 0.
    QHash<int, int> rowOf;
    for (int i = 0; i < bill.Lines.size(); ++i)
        rowOf.insert(bill.Lines[i].dlId, i + 1);
    QStringList problems;
    TDataSet *d = set.DataSet();
    for (d->First(); !d->Eof(); d->Next()) {
        const int row = rowOf.value(d->Field(0)->AsInteger());
        if (d->Field(1)->IsNull())
            problems << QStringLiteral("明细第 %1 行的收货记录已经被删除.").arg(row);
        else if (!d->Field(2)->IsNull())
            problems << QStringLiteral("明细第 %1 行的收货记录已经开在发票%2上.")
                            .arg(row).arg(d->Field(2)->AsString());
    }
    // A line named on several other invoices yields the same message several times, so duplicates
    // are dropped.
    problems.removeDuplicates();
    return problems.isEmpty() ? TResult::Done()
                              : TResult::Fail(problems.join(QStringLiteral("\r\n")));
}
} // namespace

// The condition x.MastId<>d.MastId excludes this invoice's own lines, and an arrival line on two
// other invoices gives two rows for one line.
QString TbuInvBill2::ArrivalLinesCheckSql()
{
    // The other invoices' lines are only those naming this invoice's arrival lines: joined
    // to every invoice line, the check read all of them on each save.
    return QStringLiteral(
        "select d.dlId, b.dlId as Arrived, x.Code from (buinvfrmdl d left join buydl b "
        "on b.dlId=d.BuydlId) left join (select od.BuydlId, od.MastId, o.Code from buinvfrmdl "
        "od inner join buinvfrm o on o.Id=od.MastId where od.BuydlId in (select BuydlId from "
        "buinvfrmdl where MastId=:Id)) x on x.BuydlId=d.BuydlId and x.MastId<>d.MastId "
        "where d.MastId=:Id order by d.dlId");
}

const TRecordDecl<RInv> &TbuInvBill2::HeaderDecl()
{
    // In the order of the finder's list.
    static const TRecordDecl<RInv> decl(QStringLiteral("buinvfrm"), QStringLiteral("Id"),
                                        &RInv::Id, [](auto &d) {
        d.Text("Code", &RInv::Code, {20, "编号"})
            .Text("InvCode", &RInv::InvCode, {50, "发票代码"})
            .Text("InvNo", &RInv::InvNo, {50, "发票号码"})
            .Date("InvDate", &RInv::InvDate, {-1, "日期"})
            .Link("SupplierId", &RInv::SupplierId, {-1, nullptr, false})
            .Text("SupplierName", &RInv::SupplierName, {50, "供货商"}).Joined()
            .Number("TotalFund", &RInv::TotalFund, {-1, "金额"})
            .Link("HandmanId", &RInv::HandmanId, {-1, nullptr, false})
            .Text("HandmanName", &RInv::HandmanName, {20, "经手人"}).Joined()
            .Text("Note", &RInv::Note, {50, "备注"})
            .Text("Billman", &RInv::Billman, {20, "制单人"}).OnInsert()
            .Date("BillTime", &RInv::BillTime, {-1, "制单时间"})
            .Text("Checkman", &RInv::Checkman, {20, "审核人"}).ReadOnly()
            .Date("CheckTime", &RInv::CheckTime, {-1, "审核时间"}).ReadOnly();
    });
    return decl;
}

const TRecordDecl<RInvdl> &TbuInvBill2::LineDecl()
{
    // In the order of the line grid; only BuydlId and dlNote are stored.
    static const TRecordDecl<RInvdl> decl(QStringLiteral("buinvfrmdl"), QStringLiteral("dlId"),
                                          &RInvdl::dlId, [](auto &d) {
        d.Plain("MastId", &RInvdl::MastId, {-1, nullptr, false})
            .Link("BuydlId", &RInvdl::BuydlId, {-1, nullptr, false})
            .Plain("WareId", &RInvdl::WareId, {-1, nullptr, false}).Joined();
        // The names run from WareS01 to WareS12 with two-digit zero padding, matching the aliases
        // in LinesSql and filling WareS[0] to WareS[11].
        for (int i = 0; i < 12; ++i) {
            const QString name = QStringLiteral("WareS%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            d.Add(name, TNullRule::Text, TWriteMode::Joined, Element(&RInvdl::WareS, i),
                  {50, nullptr, true});
        }
        d.Text("WareColor", &RInvdl::WareColor, {30, "WareColorLabel"}).Joined()
            .Text("WareSize", &RInvdl::WareSize, {30, "WareSizeLabel"}).Joined()
            .Text("WareProp", &RInvdl::WareProp, {30, "WarePropLabel"}).Joined()
            .Number("Qty", &RInvdl::Qty, {-1, "数量"}).Joined()
            .Number("Price", &RInvdl::Price, {-1, "单价"}).Joined()
            .Number("Fund", &RInvdl::Fund, {-1, "金额"}).Joined()
            .Number("Tax", &RInvdl::Tax, {-1, "税率"}).Joined()
            .Number("PurePrice", &RInvdl::PurePrice, {-1, "去税价"}).Joined()
            .Text("dlNote", &RInvdl::dlNote, {50, "备注"})
            .Text("OrderCode", &RInvdl::OrderCode, {20, "订单号"}).Joined()
            .Text("PlanCode", &RInvdl::PlanCode, {20, "计划号"}).Joined()
            .Text("AppCode", &RInvdl::AppCode, {20, "申请号"}).Joined();
    });
    return decl;
}

const TBillDecl<RInv, RInvdl> &TbuInvBill2::Decl()
{
    static const TBillDecl<RInv, RInvdl> decl{
        bkInvoice, HeaderDecl(), &LineDecl(), &RInv::Lines, QLatin1String(HeaderSql),
        QLatin1String(LinesSql), TUpdateAuthor::Operator, nullptr, DeriveBeforeSave, nullptr,
        CheckArrivalLines};
    return decl;
}

RInv TbuInvBill2::NewBill(TDatabase &database)
{
    RInv bill;
    const QDateTime now = database.ServerNow();
    bill.InvDate = QDateTime(now.date(), QTime(0, 0));
    bill.Billman = TheOperator().LoginId;
    bill.BillTime = now;
    return bill;
}

RInv TbuInvBill2::Copy(const RInv &bill, TDatabase &database)
{
    return CopyAsNew(bill, NewBill(database), &RInv::InvDate);
}

double TbuInvBill2::TotalOf(const RInvdls &lines)
{
    // The sum is rounded to 2 decimals, whereas the payment sums use 4.
    return BillModel::SumOf(lines, &RInvdl::Fund, 2);
}

QStringList TbuInvBill2::LineProblems(const RInvdls &lines)
{
    QStringList problems;
    if (lines.isEmpty())
        problems << QStringLiteral("明细不能为空,至少需要添加一条记录");
    // Every ordered pair is checked, so rows 1 and 3 that are equal give two messages ("1 with 3"
    // and "3 with 1"), and three equal rows give six.
    for (int i = 0; i < lines.size(); ++i)
        for (int j = 0; j < lines.size(); ++j)
            if (i != j && lines[i].BuydlId == lines[j].BuydlId)
                problems << QStringLiteral("明细第 %1 行与第 %2 行的记录重复.").arg(i + 1).arg(j + 1);
    return problems;
}

RInvdl TbuInvBill2::LineOf(const RBuyDetail &arrival, int sign)
{
    // The arrival lists show quantity and amount with the type's sign; an invoice shows
    // them as the arrival line stores them.
    const auto stored = [sign](const QVariant &v) {
        // Dividing by the sign undoes the sign the lists show: a quantity shown as -5 with sign -1
        // is stored as 5. Null values and a sign of 0 pass through unchanged, so there is never a
        // division by zero.
        return v.isNull() || sign == 0 ? v : QVariant(v.toDouble() / sign);
    };
    RInvdl l;
    l.BuydlId = arrival.dlId;
    l.WareId = arrival.WareId;
    for (int i = 0; i < 12; ++i)
        l.WareS[i] = arrival.WareS[i];
    l.WareColor = arrival.WareColor;
    l.WareSize = arrival.WareSize;
    l.WareProp = arrival.WareProp;
    l.Qty = stored(arrival.Qty);
    // The price, tax rate and price without tax are copied as they are; only the quantity and
    // amount carry the sign.
    l.Price = arrival.Price;
    l.Fund = stored(arrival.Fund);
    l.Tax = arrival.TaxRate;
    l.PurePrice = arrival.PurePrice;
    l.OrderCode = arrival.OrderCode;
    l.PlanCode = arrival.PlanCode;
    l.AppCode = arrival.AppCode;
    return l;
}
