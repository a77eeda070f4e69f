#include "purchasing/ui/UiTestObjects.h"
#include "support/TestSupport.h"

#include "demo/ArrivalClient.h"

int main(int argc, char **argv)
{
    // A window test starts this executable again as a second workstation.
    if (IsClientProcess(argc, argv)) {
        QCoreApplication app(argc, argv);
        return RunClientProcess(argc, argv);
    }
    QApplication app(argc, argv);
    return RunTestObjects(argc, argv,
                          {NewBillFrmTest(), NewBuyBillFrmTest(), NewBuyPickerFinderTest(),
                           NewOrderWindowTest(), NewBuyReportsTest()});
}
