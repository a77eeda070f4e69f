/*
 * Runs every purchasing test object in one executable. When the process is started as a load
 * client, it runs only the client work.
 */
#include "purchasing/TestObjects.h"
#include "support/TestSupport.h"

#include "demo/ArrivalClient.h"

int main(int argc, char **argv)
{
    // The concurrency test starts this executable again as its load clients.
    if (IsClientProcess(argc, argv)) {
        // A client needs no widgets, so it gets a QCoreApplication; the tests need a QApplication.
        QCoreApplication app(argc, argv);
        return RunClientProcess(argc, argv);
    }
    QApplication app(argc, argv);
    return RunTestObjects(argc, argv, {NewBillStoreTest(), NewBuyBillTest(), NewBuyListsTest(),
                                       NewOrderTest(), NewConcurrencyTest(),
                                       NewQueryShapesTest(), NewQueryPlansTest()});
}
