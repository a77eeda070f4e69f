#pragma once

#include "purchasing/OrderBill2.h"
#include "purchasing/ui/BillFrmOf.h"

class QLabel;
class QPushButton;
class TLookupCombo;
class TOrderSet;
class TOrderdlSet;
class TbuOrderFinderFrm;
class TbuOrderPickerFrm;
class TksDateTimePicker;
class TksEdit;
struct RWare;

// The purchase order window "采购订单" (bill kind 0).
class TbuOrderBillFrm : public TBillFrmOf<TOrderBill2, ROrder>
{
    Q_OBJECT
public:
    explicit TbuOrderBillFrm(QWidget *owner = nullptr);

    TksDateTimePicker *edtBizDate;
    TLookupCombo *lkpType;          // 类别
    TksEdit *edtOldCode;            // 单  号
    TLookupCombo *lkpHouse;         // 部门
    TLookupCombo *lkpClient;        // 供货商
    TksEdit *edtTaxRate;            // 含税(%)
    TLookupCombo *cmbPaymethod;     // 付款方式: a pick list, or typed
    TLookupCombo *lkpBuyman;        // 经手人
    TksEdit *edtNote;
    TksDateTimePicker *edtTimeLimit; // 交货期
    QPushButton *btnArrival;        // "生成到货"

    TOrderdlSet *Lines() const { return m_lines; }
    // Created on the first 添加明细 / 查找.
    TbuOrderPickerFrm *Picker() const { return m_picker; }
    TbuOrderFinderFrm *Finder() const { return m_finder; }
    TOrderSet *FinderOrders() const { return m_finderList; }

    // The picker's goods callback: one line for the goods item (discount 1), the cursor on
    // its quantity. A closed or audited order takes nothing.
    void AddWare(const RWare &ware);
    // "生成到货": an arrival of what is still due, opened unsaved in the arrival window.
    void MakeArrival();

protected:
    void Display(const ROrder &order) override;
    void Collect(ROrder &order) override;
    bool CheckLines(const ROrder &order) override;
    void PrintCurrent() override;
    bool RunFinder() override;
    TDataSet *FinderList() const override;
    void AddLines() override;
    bool CheckLineDelete(QString &text) override;

private:
    void CreateHeader();
    void SetupGrid();

    TOrderdlSet *m_lines;
    TOrderSet *m_finderList;
    TbuOrderPickerFrm *m_picker = nullptr;
    TbuOrderFinderFrm *m_finder = nullptr;
};
