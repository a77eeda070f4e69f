#pragma once

#include "purchasing/ui/BillPickerFrm.h"

#include <functional>

class QLabel;
class TBuyGathering;
struct RBuyGathering;

// The payment's picker: the arrivals of the payment's supplier that are not settled yet,
// with their open amounts; a code or number typed in the search edit finds any of the
// supplier's arrivals, settled ones too, and the bar under the list says which are shown.
// "选入", Enter or a double click hands one to the payment and hides the picker. Its menu
// opens the arrival of the current row.
class TPayPickerFrm : public TBillPickerFrm
{
    Q_OBJECT
public:
    explicit TPayPickerFrm(QWidget *owner);

    // Lists the open arrivals of the supplier again and shows the picker beside the window.
    void ShowFor(QWidget *billWindow, int supplierId, const QString &supplierName);
    TBuyGathering *Arrivals() const { return m_arrivals; }
    QLabel *lblShown = nullptr;     // what the list shows

    std::function<void(const RBuyGathering &)> OnArrival;

private:
    void Refresh();
    void Search(const QString &text);

    TBuyGathering *m_arrivals = nullptr;
};
