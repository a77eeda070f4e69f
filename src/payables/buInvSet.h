#pragma once

#include "data/CustomWhere.h"
#include "data/QuerySet.h"

// Criteria of the invoice finder.
class TbuInvWhere : public TCustomWhere
{
    Q_OBJECT
public:
    TbuInvWhere();

    TField *BeginDateFld;
    TField *EndDateFld;
    TField *SupplierIdFld;
    TField *SupplierNameFld;
    TField *CodeFld;
    TField *InvCodeFld;
    TField *InvNoFld;
    TField *CheckStatusFld;
};

// The invoices of the finder, in key order.
class TbuInvSet : public TQuerySet
{
    Q_OBJECT
public:
    explicit TbuInvSet(TDatabase &database = TheDatabase());

    TbuInvWhere *Where() const { return m_where; }
    void Query();
    QString QueryText() const;

private:
    TbuInvWhere *m_where;
};
