#pragma once

#include "payables/InvRecords.h"

#include "purchasing/BillStore.h"

#include <QStringList>

struct RBuyDetail;

// The purchase invoice: class-level operations on RInv records (load, save, delete, audit,
// navigation come from the bill store). Only its author changes or deletes an invoice. A
// save refuses an arrival line that was deleted or invoiced elsewhere meanwhile.
class TbuInvBill2 : public TBillStore<TbuInvBill2, RInv, RInvdl>
{
public:
    TbuInvBill2() = delete;

    static const TBillDecl<RInv, RInvdl> &Decl();
    static const TRecordDecl<RInv> &HeaderDecl();
    static const TRecordDecl<RInvdl> &LineDecl();

    // A new invoice: the server's date, the current operator as author, no handler.
    static RInv NewBill(TDatabase &database = TheDatabase());
    static RInv Copy(const RInv &bill, TDatabase &database = TheDatabase());
    // The invoice amount: the sum of the arrival lines' amounts to 2 decimals.
    static double TotalOf(const RInvdls &lines);
    // What the lines cannot be saved with: none at all, or one arrival line twice (each
    // ordered pair of the two rows named once); empty when they can.
    static QStringList LineProblems(const RInvdls &lines);
    // The invoice line for an arrival line as the arrival lists show it (with the sign of
    // its arrival type, given).
    static RInvdl LineOf(const RBuyDetail &arrival, int sign);
    // The save's check of the stored lines of invoice :Id: each line (dlId), the arrival
    // line it names (Arrived, null when deleted) and the Code of every other invoice
    // naming that arrival line.
    static QString ArrivalLinesCheckSql();
};
