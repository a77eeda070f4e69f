#pragma once

#include "data/CustomWhere.h"

// Criteria of the payment finder: the business date range, each end optional.
class TPaymentWhere : public TCustomWhere
{
    Q_OBJECT
public:
    TPaymentWhere();

    TField *BeginDateFld;
    TField *EndDateFld;
};
