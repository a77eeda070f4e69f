#pragma once

// The saved grid layouts of the purchasing windows (one number per grid, stored in syscols).
namespace Layouts {
inline constexpr int BuyLines = 1002;           // the arrival's line grid
inline constexpr int BuyFinder = 1212;          // the arrival finder's result
inline constexpr int BillGoodsPicker = 1101;    // the goods page of every bill picker
} // namespace Layouts
