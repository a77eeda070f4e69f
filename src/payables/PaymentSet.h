#pragma once

#include "payables/PaymentRecords.h"
#include "payables/PaymentWhere.h"

#include "data/QuerySet.h"
#include "purchasing/BillStore.h"

// The payment list of the finder and the payment bill object: load, save, delete, audit
// and navigation come from the bill store; any operator may change a payment that is not
// audited, only its author deletes it. A save refuses to settle an arrival beyond its
// amount, counting what other workstations committed meanwhile.
class TPaymentSet : public TQuerySet, public TBillStore<TPaymentSet, RPayment, RPaymentdl>
{
    Q_OBJECT
public:
    using TStore = TBillStore<TPaymentSet, RPayment, RPaymentdl>;
    using TStore::Load;     // the bill's, not the set's select loader

    explicit TPaymentSet(TDatabase &database = TheDatabase());

    static const TBillDecl<RPayment, RPaymentdl> &Decl();
    static const TRecordDecl<RPayment> &HeaderDecl();
    static const TRecordDecl<RPaymentdl> &LineDecl();

    // A new payment: server date, direction 增加, the current operator as author.
    static RPayment NewBill(TDatabase &database = TheDatabase());
    static RPayment Copy(const RPayment &bill, TDatabase &database = TheDatabase());
    // What a payment settles and discounts: the sums of its lines as currency (4 decimals).
    static double PayFundOf(const RPaymentdls &lines);
    static double DisFundOf(const RPaymentdls &lines);
    // 合计: prepayment + settled + other amount; the discount is not part of it.
    static double TotalOf(const RPayment &bill);

    TPaymentWhere *Where() const { return m_where; }
    // The payments in the criteria's date range, in key order.
    void Query();
    QString QueryText() const;

    TField *IdFld;

private:
    TPaymentWhere *m_where;
};
