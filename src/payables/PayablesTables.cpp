#include "payables/PayablesTables.h"

#include "payables/PaymentSet.h"

void DeclarePayablesTables()
{
    TPaymentSet::Decl();
}
