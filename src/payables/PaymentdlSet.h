#pragma once

#include "payables/PaymentRecords.h"

#include "data/DeclLineSet.h"

// The editable lines of one payment, with the running totals of what they settle and
// discount, recomputed over all lines after every post and every removal.
class TPaymentdlSet : public TDeclLineSet<RPaymentdl>
{
    Q_OBJECT
public:
    TPaymentdlSet();

    // Appends a line for an arrival with its open amount as the settled amount.
    void AddArrival(int buyId, const QString &code, const QVariant &date, const QString &buyman,
                    double total, double open);

    double Totalfund() const { return m_totalfund; }
    double Disfund() const { return m_disfund; }

    TField *dlIdFld;
    TField *MastIdFld;
    TField *BuyIdFld;
    TField *BuyCodeFld;
    TField *BuyDateFld;
    TField *BuymanFld;
    TField *ShldFundFld;
    TField *dlPayFundFld;
    TField *dlDisFundFld;
    TField *dlNoteFld;

signals:
    void OnTotalfundChanged();

protected:
    void Filled() override { Recompute(); }

private:
    void Recompute();

    double m_totalfund = 0.0;
    double m_disfund = 0.0;
};
