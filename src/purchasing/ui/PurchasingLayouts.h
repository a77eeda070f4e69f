#pragma once

// The saved grid layouts of the purchasing windows (one number per grid, stored in syscols).
namespace Layouts {
inline constexpr int BuyLines = 1002;           // the arrival's line grid
inline constexpr int BuyFinder = 1212;          // the arrival finder's result
inline constexpr int BillGoodsPicker = 1101;    // the goods page of every bill picker
inline constexpr int BuyOrderPicker = 1255;     // the arrival picker's order lines
inline constexpr int PlanLinesPicker = 1275;    // the plan lines page of every bill picker
} // namespace Layouts
