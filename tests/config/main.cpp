/*
 * Runs every configuration test class in the listed order under one QApplication, which the widget
 * tests need.
 */
#include "TstConfiger.h"
#include "TstConnectDatabase.h"
#include "TstDBConfigFrm.h"
#include "TstLoginFrm.h"
#include "TstOperator.h"
#include "TstOperatorsFrm.h"
#include "TstOptionEdtFrm.h"
#include "TstQamLookup.h"
#include "TstSettings.h"
#include "support/TestSupport.h"

#include "config/PasswordHash.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Many logins here: hashes of few iterations keep them quick (TstOperator checks the
    // real count).
    SetPasswordIterations(1000);
    // RunTestObjects receives the test objects as a list of newly created instances.
    return RunTestObjects(argc, argv, {new TstConfiger, new TstQamLookup, new TstDBConfigFrm,
                                       new TstConnectDatabase,
                                       new TstOperator, new TstSettings, new TstLoginFrm,
                                       new TstOperatorsFrm, new TstOptionEdtFrm});
}
