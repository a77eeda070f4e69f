/*
 * Runs the payment and invoice test objects in one executable.
 */
#include "payables/TestObjects.h"
#include "support/TestSupport.h"

OPENBUY_TEST_MAIN(NewPaymentTest(), NewInvoiceTest())
