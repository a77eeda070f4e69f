/*
 * Registers the payment and invoice bill declarations through their Decl accessors.
 */
#include "payables/PayablesTables.h"

#include "payables/PaymentSet.h"
#include "payables/buInvBill2.h"

void DeclarePayablesTables()
{
    TPaymentSet::Decl();
    TbuInvBill2::Decl();
}
