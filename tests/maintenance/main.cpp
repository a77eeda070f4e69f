/*
 * Runs the schema upgrade, backup, import and clearing tests as one test program.
 */
#include "maintenance/TstBackup.h"
#include "maintenance/TstClearing.h"
#include "maintenance/TstImport.h"
#include "maintenance/TstSchemaUpgrade.h"
#include "support/TestSupport.h"

OPENBUY_TEST_MAIN(new TstSchemaUpgrade, new TstBackup, new TstImport, new TstClearing)
