#pragma once

#include "purchasing/BillStore.h"
#include "purchasing/OrderRecords.h"

// The purchase order: class-level operations on ROrder records (load, save, delete, audit,
// navigation come from the bill store). Only the author changes or deletes an order; an
// order is not deleted while arrivals were received against its lines, and the lines closed
// by hand stay closed in buordercom when it is.
//
// The builders from the documents upstream of an order keep one shape, each a new unsaved
// order (NewBill: server date, type 1, the operator as author, Discount 1 on every line):
//     FromPlan(const RPlan &)            department of the plan, no supplier, no handler;
//                                        the plan lines with PlanCode and PlandlId
//     FromInquiry(const RInquiry &)      department, handler and supplier of the inquiry;
//                                        its lines with their price and their links
//     FromApp(const RApp &)              department and applicant of the application; its
//                                        lines with AppdlId and the plan link they carry
//     FromAppLines(const RAppProgresses &) the quantity not yet ordered of each application
//                                        line, no price; nothing for an empty list
// They come with the plan, inquiry and application modules, which own those records.
class TOrderBill2 : public TBillStore<TOrderBill2, ROrder, ROrderdl>
{
public:
    TOrderBill2() = delete;

    static const TBillDecl<ROrder, ROrderdl> &Decl();
    static const TRecordDecl<ROrder> &HeaderDecl();
    static const TRecordDecl<ROrderdl> &LineDecl();

    // A new, empty order: server date, type 1, the current operator as author.
    static ROrder NewBill(TDatabase &database = TheDatabase());
    // The same order as a new one: no id, code, audit; lines without keys.
    static ROrder Copy(const ROrder &order, TDatabase &database = TheDatabase());
    // The order total: the sum of the line amounts (discount not applied) to 2 decimals.
    static double TotalOf(const ROrderdls &lines);
    // Quantity and price to 8 decimals, Fund = quantity × price to 2 decimals, null when 0.
    static void DeriveLine(ROrderdl &line);

    // Whether the order line may be taken off the order: not while an arrival names it.
    // The refusal names the arrival.
    static TResult CheckLineDelete(int dlId, TDatabase &database = TheDatabase());
};
