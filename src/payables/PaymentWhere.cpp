/*
 * Builds the payment finder's criteria: a begin date and an end date on one row.
 */
#include "payables/PaymentWhere.h"

TPaymentWhere::TPaymentWhere()
{
    BeginDateFld = AddFromDate(QStringLiteral("BeginDate"));
    EndDateFld = AddToDate(QStringLiteral("EndDate"));
    CreateCriteriaRow();
}
