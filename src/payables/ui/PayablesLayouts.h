#pragma once

// The saved grid layouts of the payables windows (one number per grid, stored in syscols).
namespace Layouts {
inline constexpr int PaymentLines = 1052;       // the payment's line grid
inline constexpr int PaymentFinder = 1229;      // the payment finder's result
inline constexpr int PaymentPicker = 1250;      // the open arrivals of the payment picker
inline constexpr int InvoiceLines = 1284;       // the invoice's line grid
inline constexpr int InvoiceFinder = 1282;      // the invoice finder's result
inline constexpr int InvoicePicker = 1283;      // the arrival lines of the invoice picker
} // namespace Layouts
