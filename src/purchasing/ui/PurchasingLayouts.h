#pragma once

// The saved grid layouts of the purchasing windows (one number per grid, stored in syscols).
namespace Layouts {
inline constexpr int BuyLines = 1002;           // the arrival's line grid
inline constexpr int BuyFinder = 1212;          // the arrival finder's result
inline constexpr int BillGoodsPicker = 1101;    // the goods page of every bill picker
inline constexpr int BuyOrderPicker = 1255;     // the arrival picker's order lines
inline constexpr int PlanLinesPicker = 1275;    // the plan lines page of every bill picker
inline constexpr int OrderLines = 1254;         // the order's line grid
inline constexpr int OrderFinder = 1253;        // the order finder's result
inline constexpr int InquiryLinesPicker = 1276; // the order picker's inquiry lines
inline constexpr int AppLinesPicker = 1291;     // the application lines page of bill pickers
inline constexpr int BuyReportLines = 1215;     // the arrival report's lines
inline constexpr int BuyReportBills = 1244;     // the arrival report's bills
inline constexpr int BuyReportGathering = 1252; // the arrival report's settled and open amounts
inline constexpr int BuyPrices = 1282;          // the arrival price window
// The arrival summary window, one layout per grouping.
inline constexpr int BuySumByDate = 1240;
inline constexpr int BuySumByMonth = 1243;
inline constexpr int BuySumBySupplier = 1217;
inline constexpr int BuySumByDept = 1278;
inline constexpr int BuySumByBuyer = 1218;
inline constexpr int BuySumByWare = 1216;
inline constexpr int BuySumByCategory = 1238;
} // namespace Layouts
