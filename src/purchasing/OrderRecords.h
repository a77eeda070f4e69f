#pragma once

#include "data/BillKinds.h"

#include <QList>
#include <QString>
#include <QVariant>

// One purchase order line in memory. Nullable numbers and links are QVariant: null means
// empty (a number) or no link.
struct ROrderdl
{
    int dlId = 0;
    int MastId = 0;
    int WareId = 0;
    QString WareS[12];          // WareS01 … WareS12, display only
    QString WareColor;
    QString WareSize;
    QString WareProp;
    QVariant Qty;
    QVariant Price;
    QVariant Discount;          // a factor; the builders set 1, an empty one counts as 0
    QVariant Fund;              // Qty x Price to 2 decimals, the discount not applied
    QString dlNote;
    QString PlanCode;
    QString AppCode;
    QVariant PlandlId;
    QVariant AppdlId;
};
using ROrderdls = QList<ROrderdl>;

// One purchase order in memory: the header with its lines.
struct ROrder
{
    int Id = 0;
    QString Code;
    QString OldCode;            // the operator's own order number (单号)
    QVariant BizDate;
    int DeptId = 0;
    int TypeId = 1;
    int BuymanId = 0;
    int SupplierId = 0;
    QString DeptName;
    QString TypeName;
    QString BuymanName;
    QString SupplierName;
    int TaxRate = 0;
    QVariant TotalFund;
    QVariant TimeLimit;         // delivery date
    QString Paymethod;
    QVariant BillTime;
    QVariant CheckTime;
    QString Billman;
    QString Checkman;
    QString Note;
    ROrderdls Lines;

    bool Audited() const { return !CheckTime.isNull(); }
};
template<>
struct TBillRecord<bkOrder>
{
    using Type = ROrder;
};

// One row of the order execution: an order line with its header, how much arrived and
// how much is still due.
struct ROrderProgress
{
    int BillId = 0;
    QString Code;
    QString OldCode;
    QVariant BizDate;
    int TypeId = 0;
    QString TypeName;
    int DeptId = 0;
    QString DeptName;
    int SupplierId = 0;
    QString SupplierName;
    int BuymanId = 0;
    QString BuymanName;
    QVariant TimeLimit;
    int TaxRate = 0;
    QString Note;
    int OrderdlId = 0;
    int WareId = 0;
    QString CataCode;
    QString CataName;
    QString WareS[12];
    QString WareColor;
    QString WareSize;
    QString WareProp;
    QVariant OrderQty;
    QVariant CompleteQty;       // arrived, signed by the arrival types; null when none
    QVariant ResidualQty;       // still due; negative when more arrived; null when 0
    QVariant ArrDate;
    QVariant ComId;             // not null: closed by hand
    QString ComFlag;            // "中止", "√" or empty
    QVariant Price;
    QVariant Discount;
    QVariant Fund;
    QString dlNote;
    QString PlanCode;
    QString AppCode;
    QVariant AppdlId;
    QVariant PlandlId;
};
using ROrderProgresses = QList<ROrderProgress>;
