#pragma once

#include "purchasing/BillStore.h"
#include "purchasing/BuyRecords.h"
#include "purchasing/OrderRecords.h"

// The purchase arrival bill: class-level operations on RBuy records (load, save, delete,
// audit, navigation come from the bill store). Any operator may change an unaudited
// arrival; only its author deletes it.
//
// The builders from upstream documents fill a new record through NewBill; those from plans
// and applications (FromPlan, FromApp, FromAppLines) come with those documents.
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

    // A new arrival for what is still due on an order: its department, buyer, supplier,
    // tax rate and remark, and one line per order line that is neither complete nor closed,
    // for the quantity still due (read from the arrivals stored now). No lines when
    // nothing is due.
    static RBuy FromOrder(const ROrder &order, TDatabase &database = TheDatabase());
    // A new arrival for order lines chosen in the order execution: header from the first
    // row, one line per row for its quantity still due; nothing for no rows.
    static RBuy FromOrderLines(const ROrderProgresses &rows,
                               TDatabase &database = TheDatabase());
    // The arrival line for an order execution row: goods, attributes, the quantity still
    // due, the order's price after its discount (an empty discount is none) and the links.
    static RBuydl LineFromOrder(const ROrderProgress &row);
    // The order lines that the bill receives more of than they still expect (other
    // arrivals as stored now, this bill's stored lines not counted), one sentence each;
    // empty when none. A return receives nothing.
    static QStringList OverArrivals(const RBuy &bill, TDatabase &database = TheDatabase());
};
