/*
 * Declares the payment bill: its header and line records, the SQL that loads them, and a bill
 * declaration with two save hooks. One hook rebuilds the stored sums from the lines; the other
 * refuses to settle an arrival beyond its amount. TPaymentSet is also the finder's list: its
 * constructor adds the header fields, and Query flushes the date criteria and opens the list SQL.
 * The static helpers create new or copied bills and compute the sums the derive hook stores.
 */
#include "payables/PaymentSet.h"

#include "purchasing/BillModel.h"

#include "data/RecordSet.h"
#include "data/Utils.h"

using BillModel::Number;

namespace {
// A payment's total counts an empty prepayment or other amount as 0 (a sum over a null
// would leave the whole total empty).
const char *HeaderSql =
    "select i.*, coalesce(i.PayFund,0)+coalesce(i.Prefund,0)+coalesce(i.OtherFund,0) "
    "as TotalFund, b.Name as BankName, p.Name as SupplierName, d.Name as DeptName, "
    "e.Name as HandmanName from ((((payment i left join fn_bank b on i.BankId=b.Id) "
    "left join supplier p on i.SupplierId=p.Id) left join employee e on i.HandmanId=e.Id) "
    "left join departments d on i.DeptId=d.Id) where i.Id=:Id";

// The arrival's total is shown with its type's sign, as the picker shows it.
const char *LinesSql =
    "select d.*, b.BizDate as BuyDate, t.Sign*b.TotalFund as ShldFund, e.Name as Buyman "
    "from (((paymentdl d left join buy b on d.BuyId=b.Id) left join buytype t "
    "on b.TypeId=t.Id) left join employee e on e.Id=b.BuymanId) where d.MastId=:MastId "
    "order by d.dlId";

// Uses the same joins and total expression as HeaderSql but has no key filter; QueryText appends
// the date conditions and the ordering.
const char *ListSql =
    "select d.*, coalesce(d.PayFund,0)+coalesce(d.Prefund,0)+coalesce(d.OtherFund,0) "
    "as TotalFund, p.Name as SupplierName, b.Name as BankName, w.Name as DeptName, "
    "e.Name as HandmanName from ((((payment d left join supplier p on d.SupplierId=p.Id) "
    "left join fn_bank b on d.BankId=b.Id) left join employee e on d.HandmanId=e.Id) "
    "left join departments w on d.DeptId=w.Id)";

// PayFund, DisFund and TotalFund are always rebuilt from the lines and the two header amounts, so
// any value edited into those fields is replaced.
void DeriveBeforeSave(RPayment &bill)
{
    bill.PayFund = TPaymentSet::PayFundOf(bill.Lines);
    bill.DisFund = TPaymentSet::DisFundOf(bill.Lines);
    bill.TotalFund = TPaymentSet::TotalOf(bill);
}

// Settling beyond an arrival's amount (payments and discounts of every payment, this one
// as just written) is refused for the arrivals this payment settles towards their amount;
// an arrival deleted meanwhile cannot be settled at all. The arrivals' rows are locked
// first, so that two workstations settling one arrival take turns.
TResult CheckSettlement(TDatabase &database, const RPayment &bill)
{
    // A payment without lines settles nothing, so there is nothing to lock or check.
    if (bill.Lines.isEmpty())
        return TResult::Done();
    const TDBParameters id{DBParam(QStringLiteral("Id"), bill.Id)};
    // Both statements find the arrivals through this payment's stored paymentdl rows, so the lines
    // must already be written when this hook runs.
    database.ExecSQL(QStringLiteral("update buy set Code=Code where Code in "
                                    "(select BuyCode from paymentdl where MastId=:Id)"), id);
    TRecordSet set(database);
    // For each arrival code this payment names: Total is the arrival's amount with its type's
    // sign, Settled is the sign-weighted pay plus discount over every payment, and Own is this
    // payment's share. The left join gives a null Id when no arrival has that code any more.
    set.OpenSQL(QStringLiteral(
        "select g.BuyCode, b.Id, t.Sign*b.TotalFund as Total, g.Settled, g.Own from (select "
        "pd.BuyCode, sum(pm.Sign*(coalesce(pd.dlPayFund,0)+coalesce(pd.dlDisFund,0))) "
        "as Settled, sum(case when pm.Id=:Id then pm.Sign*(coalesce(pd.dlPayFund,0)"
        "+coalesce(pd.dlDisFund,0)) else 0 end) as Own from paymentdl pd inner join payment "
        "pm on pd.MastId=pm.Id where pd.BuyCode in (select BuyCode from paymentdl where "
        "MastId=:Id) group by pd.BuyCode) g left join buy b on b.Code=g.BuyCode "
        "left join buytype t on b.TypeId=t.Id order by g.BuyCode"), id);
    TDataSet *d = set.DataSet();
    for (d->First(); !d->Eof(); d->Next()) {
        const QString code = d->Field(0)->AsString();
        if (d->Field(1)->IsNull())
            return TResult::Fail(QStringLiteral("收货单%1已经被删除,不能结算.").arg(code));
        const double total = RoundTo(d->Field(2)->AsFloat(), 4);
        const double settled = RoundTo(d->Field(3)->AsFloat(), 4);
        const double own = RoundTo(d->Field(4)->AsFloat(), 4);
        // An overrun counts only when this payment pushes the amount further past the total. With
        // a total of 100 and 120 settled, an Own of 20 fails but an Own of -5 passes. With a total
        // of -50, a settled -60 fails when Own is -10.
        const bool beyond = total >= 0 ? settled > total && own > 0
                                       : settled < total && own < 0;
        // The check stops at the first failing arrival in code order; for a total of 100 and 120
        // settled, the message shows an excess of 20.00.
        if (beyond)
            return TResult::Fail(
                QStringLiteral("收货单%1金额%2,结算加折扣共%3,超出%4,不能保存.")
                    .arg(code, FormatFloat(QStringLiteral("0.00"), total),
                         FormatFloat(QStringLiteral("0.00"), settled),
                         FormatFloat(QStringLiteral("0.00"), std::abs(settled - total))));
    }
    return TResult::Done();
}
} // namespace

const TRecordDecl<RPayment> &TPaymentSet::HeaderDecl()
{
    // In the order of the finder's list.
    static const TRecordDecl<RPayment> decl(QStringLiteral("payment"), QStringLiteral("Id"),
                                            &RPayment::Id, [](auto &d) {
        // TotalFund is marked Joined like the looked-up names, because HeaderSql and ListSql
        // compute it from the three amounts.
        d.Text("Code", &RPayment::Code, {20, "编号"})
            .Date("BizDate", &RPayment::BizDate, {-1, "日期"})
            .Link("SupplierId", &RPayment::SupplierId, {-1, nullptr, false})
            .Text("SupplierName", &RPayment::SupplierName, {50, "供应商"}).Joined()
            .Link("DeptId", &RPayment::DeptId, {-1, nullptr, false})
            .Text("DeptName", &RPayment::DeptName, {20, "部门"}).Joined()
            .Number("Prefund", &RPayment::Prefund, {-1, "预付"})
            .Number("OtherFund", &RPayment::OtherFund, {-1, "其他款"})
            .Number("PayFund", &RPayment::PayFund, {-1, "付款合计"})
            .Number("DisFund", &RPayment::DisFund, {-1, "折扣合计"})
            .Number("TotalFund", &RPayment::TotalFund, {-1, "合计"}).Joined()
            .Plain("Sign", &RPayment::Sign, {-1, "方向"})
            .Link("BankId", &RPayment::BankId, {-1, nullptr, false})
            .Text("BankName", &RPayment::BankName, {30, "账户"}).Joined()
            .Link("HandmanId", &RPayment::HandmanId, {-1, nullptr, false})
            .Text("HandmanName", &RPayment::HandmanName, {20, "经手人"}).Joined()
            .Text("Billman", &RPayment::Billman, {20, "制单人"}).OnInsert()
            .Date("BillTime", &RPayment::BillTime, {-1, "制单时间"})
            .Text("Checkman", &RPayment::Checkman, {20, "审核人"}).ReadOnly()
            .Date("CheckTime", &RPayment::CheckTime, {-1, "审核时间"}).ReadOnly()
            .Text("Note", &RPayment::Note, {50, "备注"});
    });
    return decl;
}

const TRecordDecl<RPaymentdl> &TPaymentSet::LineDecl()
{
    // Apart from the note, the only unjoined line fields are MastId, BuyId, BuyCode and the two
    // amounts; BuyDate, Buyman and ShldFund come from the joins in LinesSql.
    static const TRecordDecl<RPaymentdl> decl(QStringLiteral("paymentdl"), QStringLiteral("dlId"),
                                              &RPaymentdl::dlId, [](auto &d) {
        d.Plain("MastId", &RPaymentdl::MastId, {-1, nullptr, false})
            .Link("BuyId", &RPaymentdl::BuyId, {-1, nullptr, false})
            .Text("BuyCode", &RPaymentdl::BuyCode, {50, "收货单号"})
            .Date("BuyDate", &RPaymentdl::BuyDate, {-1, "收货日期"}).Joined()
            .Text("Buyman", &RPaymentdl::Buyman, {30, "业务员"}).Joined()
            .Number("ShldFund", &RPaymentdl::ShldFund, {-1, "总金额"}).Joined()
            .Number("dlPayFund", &RPaymentdl::dlPayFund, {-1, "本次结算"})
            .Number("dlDisFund", &RPaymentdl::dlDisFund, {-1, "本次折扣"})
            .Text("dlNote", &RPaymentdl::dlNote, {50, "备注"});
    });
    return decl;
}

const TBillDecl<RPayment, RPaymentdl> &TPaymentSet::Decl()
{
    static const TBillDecl<RPayment, RPaymentdl> decl{
        bkPayment, HeaderDecl(), &LineDecl(), &RPayment::Lines, QLatin1String(HeaderSql),
        QLatin1String(LinesSql), TUpdateAuthor::Record, nullptr, DeriveBeforeSave, nullptr,
        CheckSettlement};
    return decl;
}

// Parenting the criteria object to the set makes Qt delete it together with the set. The money
// columns display with separators and two decimals, so 1234.5 shows as 1,234.50.
TPaymentSet::TPaymentSet(TDatabase &database) : TQuerySet(database), m_where(new TPaymentWhere)
{
    m_where->setParent(this);
    HeaderDecl().AddFields(*this);
    IdFld = m_data->FieldByName(QStringLiteral("Id"));
    for (const char *money : {"Prefund", "OtherFund", "PayFund", "DisFund", "TotalFund"})
        m_data->FieldByName(QLatin1String(money))->DisplayFormat = QStringLiteral("#,##0.00");
}

QString TPaymentSet::QueryText() const
{
    TWhereBuilder b(Database());
    // The bounds are written against the d.BizDate alias, so they must stay in step with the alias
    // used in ListSql.
    b.FromDate(QStringLiteral("d.BizDate"), m_where->BeginDateFld)
        .ToDate(QStringLiteral("d.BizDate"), m_where->EndDateFld);
    return QLatin1String(ListSql) + b.AsWhere() + QStringLiteral(" order by d.Id");
}

void TPaymentSet::Query()
{
    // Edits still pending in the criteria row are flushed first, so the query sees the dates being
    // typed.
    m_where->FlushEdits();
    OpenSQL(QueryText());
}

RPayment TPaymentSet::NewBill(TDatabase &database)
{
    RPayment bill;
    const QDateTime now = database.ServerNow();
    // BizDate takes the server's date at midnight and BillTime the full server time, so both
    // follow the server clock rather than the workstation's.
    bill.BizDate = QDateTime(now.date(), QTime(0, 0));
    bill.Sign = 1;
    bill.Billman = TheOperator().LoginId;
    bill.BillTime = now;
    return bill;
}

RPayment TPaymentSet::Copy(const RPayment &bill, TDatabase &database)
{
    return CopyAsNew(bill, NewBill(database), &RPayment::BizDate);
}

double TPaymentSet::PayFundOf(const RPaymentdls &lines)
{
    return BillModel::SumOf(lines, &RPaymentdl::dlPayFund, 4);
}

double TPaymentSet::DisFundOf(const RPaymentdls &lines)
{
    return BillModel::SumOf(lines, &RPaymentdl::dlDisFund, 4);
}

double TPaymentSet::TotalOf(const RPayment &bill)
{
    // PayFund is summed again from the lines, so the stored field is not read, and DisFund is left
    // out. For example, a prepayment of 50, lines of 30 and 20.5 and no other amount give 100.5.
    return RoundTo(Number(bill.Prefund) + PayFundOf(bill.Lines) + Number(bill.OtherFund), 4);
}
