#pragma once

#include "purchasing/ui/BillPickerFrm.h"

#include <functional>

class TWareList;
struct RWare;

// The order picker "选择": inquiry, plan or application lines or goods to take into an
// order. The modes over inquiries, plans and applications are declared and stay disabled
// until those documents exist.
class TbuOrderPickerFrm : public TBillPickerFrm
{
    Q_OBJECT
public:
    enum TMode { pmInquiries = 0, pmPlans = 1, pmApps = 2, pmOther = 3 };

    explicit TbuOrderPickerFrm(QWidget *owner);

    // The goods callback of the order window.
    std::function<void(const RWare &)> OnWare;
    TWareList *WareList() const { return m_wares; }

    QRadioButton *rbInquiries;      // "来自询价"
    QRadioButton *rbPlans;          // "来自计划"
    QRadioButton *rbApps;           // "来自申请"
    QRadioButton *rbOther;          // "其他订货"

private:
    TWareList *m_wares = nullptr;
};
