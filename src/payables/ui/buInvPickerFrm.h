#pragma once

#include "purchasing/ui/BillPickerFrm.h"

#include <functional>

class TBuyDetails;
class TBuyTypeSet;
struct RInvdl;

// The invoice's picker "到货记录": every arrival line of the invoice's supplier that no
// saved invoice names, audited or not. Enter or a double click hands one to the invoice;
// "自动隐藏" decides whether the picker then hides.
class TbuInvPickerFrm : public TBillPickerFrm
{
    Q_OBJECT
public:
    explicit TbuInvPickerFrm(QWidget *owner);

    // Lists the supplier's lines not invoiced yet and shows the picker beside the window.
    void ShowFor(QWidget *billWindow, int supplierId, const QString &supplierName);
    TBuyDetails *ArrivalLines() const { return m_lines; }

    std::function<void(const RInvdl &)> OnLine;

private:
    void Refresh();

    TBuyDetails *m_lines = nullptr;
    TBuyTypeSet *m_types = nullptr;
};
