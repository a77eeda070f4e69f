/*
 * A fixed table describing bill kinds 0 to 8, with a linear lookup by kind. Each row gives a
 * kind's header and line tables, its code prefix, its audit right and its caption.
 */
#include "data/BillKinds.h"

#include "data/Rights.h"

namespace {
// One row per kind; the other-payables kind (bkShldout) has an empty line-table name.
const TBillKindInfo Kinds[] = {
    {bkOrder, "buorderfrm", "buorderfrmdl", "OD", Rights::OrderAudit, "采购订单"},
    {bkBuy, "buy", "buydl", "AR", Rights::BuyAudit, "采购收货"},
    {bkPayment, "payment", "paymentdl", "FK", Rights::PaymentAudit, "付款单"},
    {bkShldout, "shouldout", "", "YF", Rights::ShldoutAudit, "其他应付"},
    {bkPlan, "buplanfrm", "buplanfrmdl", "PL", Rights::PlanAudit, "采购计划"},
    {bkInquiry, "buinquiryfrm", "buinquiryfrmdl", "IQ", Rights::InquiryAudit, "采购询价"},
    {bkApp, "buappfrm", "buappfrmdl", "AP", Rights::AppAudit, "采购申请"},
    {bkInvoice, "buinvfrm", "buinvfrmdl", "IV", Rights::InvoiceAudit, "发票"},
    {bkQuality, "buqualifrm", "buqualifrmdl", "QA", Rights::QualityAudit, "采购质检单"},
};
} // namespace

// Searches the static table in order; the returned pointer stays valid for the whole run, and a
// kind not in the table yields nullptr.
const TBillKindInfo *BillKindInfo(int kind)
{
    for (const TBillKindInfo &info : Kinds)
        if (info.Kind == kind)
            return &info;
    return nullptr;
}
