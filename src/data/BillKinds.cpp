#include "data/BillKinds.h"

namespace {
const TBillKindInfo Kinds[] = {
    {bkOrder, "buorderfrm", "buorderfrmdl", "OD", 1055, "采购订单"},
    {bkBuy, "buy", "buydl", "AR", 1017, "采购收货"},
    {bkPayment, "payment", "paymentdl", "FK", 1026, "付款单"},
    {bkShldout, "shouldout", "", "YF", 1025, "其他应付"},
    {bkPlan, "buplanfrm", "buplanfrmdl", "PL", 1056, "采购计划"},
    {bkInquiry, "buinquiryfrm", "buinquiryfrmdl", "IQ", 1058, "采购询价"},
    {bkApp, "buappfrm", "buappfrmdl", "AP", 1064, "采购申请"},
    {bkInvoice, "buinvfrm", "buinvfrmdl", "IV", 1066, "发票"},
    {bkQuality, "buqualifrm", "buqualifrmdl", "QA", 1070, "采购质检单"},
};
} // namespace

const TBillKindInfo *BillKindInfo(int kind)
{
    for (const TBillKindInfo &info : Kinds)
        if (info.Kind == kind)
            return &info;
    return nullptr;
}
