#pragma once

#include "data/BillKinds.h"

#include <QList>
#include <QString>
#include <QVariant>

// One invoiced arrival line. Only BuydlId and dlNote are the invoice's own; the goods,
// quantity, price and amount are the arrival line's as stored (without the type's sign),
// its tax rate and price without tax shown beside them.
struct RInvdl
{
    int dlId = 0;
    int MastId = 0;
    int BuydlId = 0;
    int WareId = 0;
    QString WareS[12];          // WareS01 … WareS12
    QString WareColor;
    QString WareSize;
    QString WareProp;
    QVariant Qty;
    QVariant Price;
    QVariant Fund;
    QVariant Tax;
    QVariant PurePrice;
    QString dlNote;
    QString OrderCode;
    QString PlanCode;
    QString AppCode;
};
using RInvdls = QList<RInvdl>;

// One purchase invoice: a supplier's tax invoice and the arrival lines it covers.
struct RInv
{
    int Id = 0;
    QString Code;
    QString InvCode;            // 发票代码
    QString InvNo;              // 发票号码, required
    QVariant InvDate;
    int SupplierId = 0;
    QString SupplierName;
    int HandmanId = 0;
    QString HandmanName;
    QVariant TotalFund;
    QString Note;
    QString Billman;
    QString Checkman;
    QVariant BillTime;
    QVariant CheckTime;
    RInvdls Lines;

    bool Audited() const { return !CheckTime.isNull(); }
};
template<>
struct TBillRecord<bkInvoice>
{
    using Type = RInv;
};
