#pragma once

#include "payables/PaymentRecords.h"

#include "data/KsClientDataSet.h"
#include "data/TableDecl.h"

#include <optional>

// The editable lines of one payment, with the running totals of what they settle and
// discount, recomputed over all lines after every post and every removal.
class TPaymentdlSet : public TKsClientDataSet
{
    Q_OBJECT
public:
    TPaymentdlSet();

    // Posts a pending edit and returns every row in order; the cursor stays where it was.
    RPaymentdls AsDatas() const;
    // Replaces all rows; the totals are computed once at the end.
    void SetAsDatas(const RPaymentdls &lines);
    // Appends a line for an arrival with its open amount as the settled amount.
    void AddArrival(int buyId, const QString &code, const QVariant &date, const QString &buyman,
                    double total, double open);

    double Totalfund() const { return m_totalfund; }
    double Disfund() const { return m_disfund; }

    // Makes the set's fields from the line declaration (the reader keeps the adapter's
    // signature: name, size, visibility, caption).
    TField *AddField(TFieldType type, const QString &name, int size, bool visible,
                     const QString &label)
    {
        return AddFieldDef(type, name, size, visible, label);
    }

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

private:
    void Recompute();

    std::optional<TRecordDecl<RPaymentdl>::TReader> m_reader;
    double m_totalfund = 0.0;
    double m_disfund = 0.0;
    bool m_filling = false;
};
