#pragma once

#include "purchasing/ui/BillPickerFrm.h"

#include <functional>

class QComboBox;
class QLineEdit;
class TOrderProgress;
class TWareList;
struct ROrderProgress;
struct RWare;

// The arrival picker "选择": order lines, plan lines or goods to take into an arrival. The
// plan mode is declared and stays disabled until plans exist.
class TBuyPickerFrm : public TBillPickerFrm
{
    Q_OBJECT
public:
    enum TMode { pmOrders = 0, pmPlans = 1, pmOther = 2 };

    explicit TBuyPickerFrm(QWidget *owner);

    // The callbacks of the bill window.
    std::function<void(const RWare &)> OnWare;
    std::function<void(const ROrderProgress &)> OnOrder;
    TWareList *WareList() const { return m_wares; }
    // The order lines of the bill's supplier not yet complete; made on first use.
    TOrderProgress *Orders() const { return m_orders; }
    // Reads the order lines again for the bill's supplier and the state list ("刷新").
    void RefreshOrders();

    QRadioButton *rbOrders;
    QRadioButton *rbPlans;
    QRadioButton *rbOther;
    // The order page's bar, made with its grid.
    QLineEdit *edtSupplier = nullptr;   // "供应商", the bill's
    QComboBox *cmbState = nullptr;      // "状态": "未完成", not to be changed here
    QPushButton *btnRefresh = nullptr;  // "刷新"

private:
    QWidget *OrderBar(QWidget *page);

    TWareList *m_wares = nullptr;
    TOrderProgress *m_orders = nullptr;
};
