/*
 * Runs the test object NewCriteriaFrameTest returns, through OPENBUY_TEST_MAIN.
 */
#include "support/TestSupport.h"

QObject *NewCriteriaFrameTest();

OPENBUY_TEST_MAIN(NewCriteriaFrameTest())
