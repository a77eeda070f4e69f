#pragma once

class TField;

// The numbers a bill line takes. With quantity and price at most a million each, a line's
// amount stays below 10^12 and a bill's total of thousands of such lines still keeps its
// cents exactly in a double; the tax rate is a percentage.
namespace LineLimits {
constexpr double MaxQtyPrice = 1000000;
constexpr int MaxTaxRate = 100;

// Quantities between -MaxQtyPrice and MaxQtyPrice (a return may be typed with a minus
// sign), prices between 0 and MaxQtyPrice.
void Apply(TField *qty, TField *price);
} // namespace LineLimits
