#pragma once

#include "purchasing/ui/BillFrm.h"

#include "data/Database.h"
#include "data/Result.h"

// The record operations of a bill window from its bill class. Every bill class of the
// system offers the same class-level operations (Load, Save, CheckDelete, Delete, Check,
// PriorId, NextId, NewBill, Copy) on its record, which carries Id, Code, Billman and
// CheckTime; a kind's window then only shows a record and collects one from its controls.
// Date names the record's business date, which the empty bill has none of (invoices:
// &RInv::InvDate).
template<class TBill2, class RBill, auto Date = &RBill::BizDate>
class TBillFrmOf : public TBillFrm
{
public:
    using TBillFrm::TBillFrm;
    using TRecord = RBill;

    const RBill &Current() const { return m_current; }
    // A record built elsewhere (from an upstream document): shown, in state 0 when new.
    void ShowBill(const RBill &bill)
    {
        m_current = bill;
        ShowCurrentBill();
    }

protected:
    // Fills the controls and the line set from the record.
    virtual void Display(const RBill &bill) = 0;
    // Copies the window's values (header, lines, total) into the record.
    virtual void Collect(RBill &bill) = 0;
    // Refuses lines the bill cannot be saved with (the message shown).
    virtual bool CheckLines(const RBill &bill) = 0;

    // A new bill as 新建 shows it and as the save of a new bill starts from.
    virtual RBill FreshBill()
    {
        RBill bill = TBill2::NewBill();
        bill.BillTime = TheDatabase().ServerNow();
        return bill;
    }

    bool LoadCurrent(int id) override
    {
        RBill bill;
        if (!TBill2::Load(id, bill))
            return false;
        m_current = bill;
        return true;
    }
    void ShowCurrent() override { Display(m_current); }
    void ShowNew() override { Display(FreshBill()); }
    void ShowCopy() override
    {
        RBill copy = TBill2::Copy(m_current);
        copy.BillTime = TheDatabase().ServerNow();
        Display(copy);
    }
    void ShowEmpty() override
    {
        m_current = RBill();
        m_current.*Date = QVariant();
        Display(m_current);
    }
    int CurrentId() const override { return m_current.Id; }
    bool CurrentAudited() const override { return !m_current.CheckTime.isNull(); }
    QString CurrentBillman() const override { return m_current.Billman; }
    QString CurrentCode() const override { return m_current.Code; }

    bool SaveCurrent(bool fresh) override
    {
        RBill bill = fresh ? FreshBill() : m_current;
        Collect(bill);
        if (!CheckLines(bill))
            return false;
        if (const TResult saved = TBill2::Save(bill); !saved) {
            ShowSaveFailure(saved.Text);
            return false;
        }
        m_current = bill;
        return true;
    }
    bool CheckDeleteCurrent(QString &text) override
    {
        const TResult checked = TBill2::CheckDelete(m_current);
        text = checked.Text;
        return checked.Ok;
    }
    bool DeleteCurrent(QString &error) override
    {
        const TResult deleted = TBill2::Delete(m_current);
        error = deleted.Text;
        return deleted.Ok;
    }
    bool CheckCurrent(QString &error) override
    {
        const TResult checked = TBill2::Check(m_current);
        error = checked.Text;
        return checked.Ok;
    }
    int PriorIdOfCurrent() const override { return TBill2::PriorId(m_current); }
    int NextIdOfCurrent() const override { return TBill2::NextId(m_current); }

    RBill m_current;
};
