/*
 * Runs the payment and invoice window tests in one test executable.
 */
#include "payables/ui/UiTestObjects.h"
#include "support/TestSupport.h"

OPENBUY_TEST_MAIN(NewPayBillFrmTest(), NewInvBillFrmTest())
