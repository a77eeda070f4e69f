#pragma once

#include "purchasing/ui/BillPickerFrm.h"

#include <functional>

class TWareList;
struct RWare;

// The arrival picker "选择": order lines, plan lines or goods to take into an arrival. The
// order and plan modes are declared and stay disabled until those documents exist.
class TBuyPickerFrm : public TBillPickerFrm
{
    Q_OBJECT
public:
    enum TMode { pmOrders = 0, pmPlans = 1, pmOther = 2 };

    explicit TBuyPickerFrm(QWidget *owner);

    // The goods callback of the bill window.
    std::function<void(const RWare &)> OnWare;
    TWareList *WareList() const { return m_wares; }

    QRadioButton *rbOrders;
    QRadioButton *rbPlans;
    QRadioButton *rbOther;

private:
    TWareList *m_wares = nullptr;
};
