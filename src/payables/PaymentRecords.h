#pragma once

#include "data/BillKinds.h"

#include <QList>
#include <QString>
#include <QVariant>

// One settled arrival of a payment. Amounts and the arrival's date are nullable; BuyDate,
// Buyman and ShldFund are the arrival's, shown only.
struct RPaymentdl
{
    int dlId = 0;
    int MastId = 0;
    int BuyId = 0;
    QString BuyCode;            // open amounts match arrivals by their code
    QVariant BuyDate;
    QString Buyman;
    QVariant ShldFund;          // the arrival's total with its type's sign
    QVariant dlPayFund;         // 本次结算
    QVariant dlDisFund;         // 本次折扣
    QString dlNote;
};
using RPaymentdls = QList<RPaymentdl>;

// One payment: the settled arrivals, a prepayment and an other amount not allocated to any
// arrival. The total (合计) is never stored: PayFund + Prefund + OtherFund.
struct RPayment
{
    int Id = 0;
    QString Code;
    QVariant BizDate;
    int SupplierId = 0;
    QString SupplierName;
    int DeptId = 0;
    QString DeptName;
    QVariant Prefund;
    QVariant OtherFund;
    QVariant PayFund;
    QVariant DisFund;
    QVariant TotalFund;
    int Sign = 1;               // 1 增加, -1 减少
    int BankId = 0;
    QString BankName;
    int HandmanId = 0;
    QString HandmanName;
    QString Billman;
    QString Checkman;
    QVariant BillTime;
    QVariant CheckTime;
    QString Note;
    RPaymentdls Lines;

    bool Audited() const { return !CheckTime.isNull(); }
};
template<>
struct TBillRecord<bkPayment>
{
    using Type = RPayment;
};
