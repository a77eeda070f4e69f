#pragma once

#include "payables/PaymentSet.h"
#include "purchasing/ui/BillFrmOf.h"

class QPushButton;
class TChoiceCombo;
class TLookupCombo;
class TPayPickerFrm;
class TPaymentdlSet;
class TksDateTimePicker;
class TksEdit;
struct RBuyGathering;

// The payment window "采购付款" (bill kind 2): the settled arrivals as lines, a prepayment
// and an other amount; 合计 = 预付 + the lines' settled total + 其他款.
class TPayBillFrm : public TBillFrmOf<TPaymentSet, RPayment>
{
    Q_OBJECT
public:
    explicit TPayBillFrm(QWidget *owner = nullptr);

    TksDateTimePicker *edtBizDate1;
    TChoiceCombo *cmbSign1;             // 方向
    TLookupCombo *lkpHouse1;            // 部门
    TLookupCombo *lkpClient1;           // 单位
    TLookupCombo *lkpBank1;             // 帐户
    TksEdit *edtPrefund1;               // 预付
    TksEdit *edtOtherFund1;             // 其他款
    TksEdit *edtTotal1;                 // 合计, computed
    TLookupCombo *lkpHandman1;          // 经手人
    TksEdit *edtNote1;
    QPushButton *btnOpenArrival;        // "调出单据"

    TPaymentdlSet *Lines() const { return m_lines; }
    TPaymentSet *FinderPayments() const { return m_payments; }
    TPayPickerFrm *Picker() const { return m_picker; }

    // The picker's callback: a line settling the arrival's open amount, the cursor on it.
    // An audited or closed payment takes nothing.
    void AddArrival(const RBuyGathering &arrival);
    // New for a supplier (the payables statement's "付款").
    void NewForSupplier(int supplierId);

protected:
    void Display(const RPayment &bill) override;
    void Collect(RPayment &bill) override;
    bool CheckLines(const RPayment &bill) override;
    void PrintCurrent() override;
    bool RunFinder() override;
    TDataSet *FinderList() const override;
    void AddLines() override;
    int NeighbourId(bool forward) override;

private:
    void CreateHeader();
    void SetupGrid();
    void ShowTotal();
    void OpenArrival();

    TPaymentdlSet *m_lines;
    TPaymentSet *m_payments;
    TPayPickerFrm *m_picker = nullptr;
};
