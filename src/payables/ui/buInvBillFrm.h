#pragma once

#include "payables/buInvBill2.h"
#include "purchasing/ui/BillFrmOf.h"

class TLookupCombo;
class TbuInvPickerFrm;
class TbuInvSet;
class TbuInvdlSet;
class TksDateTimePicker;
class TksEdit;

// The purchase invoice window "发票" (bill kind 7): the arrival lines a supplier's tax
// invoice covers.
class TbuInvBillFrm : public TBillFrmOf<TbuInvBill2, RInv, &RInv::InvDate>
{
    Q_OBJECT
public:
    explicit TbuInvBillFrm(QWidget *owner = nullptr);

    TksDateTimePicker *edtInvDate1;     // 开票日期
    TksEdit *edtInvCode1;               // 发票代码
    TksEdit *edtInvNo1;                 // 发票号码
    TLookupCombo *lkpClient1;           // 供货方
    TLookupCombo *lkpHandman1;          // 经手
    TksEdit *edtNote1;

    TbuInvdlSet *Lines() const { return m_lines; }
    TbuInvSet *FinderInvoices() const { return m_invoices; }
    TbuInvPickerFrm *Picker() const { return m_picker; }

    // The picker's callback: one line for the arrival line, the cursor on its remark. An
    // audited or closed invoice takes nothing.
    void AddLine(const RInvdl &line);

protected:
    void Display(const RInv &bill) override;
    void Collect(RInv &bill) override;
    bool CheckLines(const RInv &bill) override;
    void PrintCurrent() override;
    bool RunFinder() override;
    TDataSet *FinderList() const override;
    void AddLines() override;

private:
    void CreateHeader();
    void SetupGrid();

    TbuInvdlSet *m_lines;
    TbuInvSet *m_invoices;
    TbuInvPickerFrm *m_picker = nullptr;
};
