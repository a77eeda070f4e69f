#pragma once

#include "purchasing/BillStore.h"
#include "purchasing/BuyRecords.h"

// The purchase arrival bill: class-level operations on RBuy records (load, save, delete,
// audit, navigation come from the bill store). Any operator may change an unaudited
// arrival; only its author deletes it.
//
// The builders from upstream documents (FromPlan, FromApp, FromOrder, FromOrderLines,
// FromAppLines) come with those documents; they fill a record through NewBill.
class TBuyBill2 : public TBillStore<TBuyBill2, RBuy, RBuydl>
{
public:
    TBuyBill2() = delete;

    static const TBillDecl<RBuy, RBuydl> &Decl();
    static const TRecordDecl<RBuy> &HeaderDecl();
    static const TRecordDecl<RBuydl> &LineDecl();

    // A new, empty bill: server date, type 1, the current operator as author.
    static RBuy NewBill(TDatabase &database = TheDatabase());
    // The same bill as a new one: no id, code, audit; lines without keys.
    static RBuy Copy(const RBuy &bill, TDatabase &database = TheDatabase());
    // The bill total: the sum of the line amounts to 2 decimals.
    static double TotalOf(const RBuydls &lines);
};
