#pragma once

#include "purchasing/ui/BillPickerFrm.h"

#include <functional>

class TBuyGathering;
struct RBuyGathering;

// The payment's picker: the arrivals of the payment's supplier that are not settled yet,
// with their open amounts; "选入", Enter or a double click hands one to the payment and
// hides the picker. Its menu opens the arrival of the current row.
class TPayPickerFrm : public TBillPickerFrm
{
    Q_OBJECT
public:
    explicit TPayPickerFrm(QWidget *owner);

    // Lists the open arrivals of the supplier again and shows the picker beside the window.
    void ShowFor(QWidget *billWindow, int supplierId, const QString &supplierName);
    TBuyGathering *Arrivals() const { return m_arrivals; }

    std::function<void(const RBuyGathering &)> OnArrival;

private:
    void Refresh();

    TBuyGathering *m_arrivals = nullptr;
};
