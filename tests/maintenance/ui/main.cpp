/*
 * Runs the maintenance window tests as their own test program.
 */
#include "maintenance/ui/TstMaintenanceWindows.h"
#include "support/TestSupport.h"

OPENBUY_TEST_MAIN(new TstMaintenanceWindows)
