/*
 * Two fixed lists, built at the first call and shared afterwards: the window ids and the bill
 * kinds whose main-window items stay disabled.
 */
#include "shell/base/WindowIds.h"

const QList<TWindowId> &WindowsNotYetBuilt()
{
    namespace W = WindowIds;
    static const QList<TWindowId> windows = {
        W::PlanReports, W::PlanSum, W::AppReports, W::Missions, W::InquiryReports,
        W::OrderReports, W::OrderSum,
        W::ShldoutFund, W::ShldoutBook, W::PriceManager,
    };
    return windows;
}

const QList<TBillKind> &BillWindowsNotYetBuilt()
{
    static const QList<TBillKind> kinds = {bkShldout, bkPlan, bkInquiry, bkApp, bkQuality};
    return kinds;
}
