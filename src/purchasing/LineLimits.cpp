/*
 * Bounds a line's quantity and price fields to the LineLimits ranges.
 */
#include "purchasing/LineLimits.h"

#include "data/Field.h"

void LineLimits::Apply(TField *qty, TField *price)
{
    qty->MinValue = -MaxQtyPrice;
    qty->MaxValue = MaxQtyPrice;
    price->MinValue = 0;
    price->MaxValue = MaxQtyPrice;
}
