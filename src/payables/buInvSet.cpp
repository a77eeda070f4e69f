/*
 * Builds the invoice finder's criteria and the query that lists invoices from buinvfrm with their
 * supplier and handler names. TbuInvWhere holds one criteria row of dates, a supplier lookup, text
 * fields and an audit choice. TbuInvSet owns that row and, on Query, flushes pending edits, turns
 * the criteria into a where clause through TWhereBuilder and opens the joined select ordered by
 * Id.
 */
#include "payables/buInvSet.h"

#include "payables/buInvBill2.h"

TbuInvWhere::TbuInvWhere()
{
    BeginDateFld = AddFromDate(QStringLiteral("BeginDate"));
    EndDateFld = AddToDate(QStringLiteral("EndDate"));
    SupplierIdFld = AddLookup(QStringLiteral("SupplierId"), QStringLiteral("supplier"),
                              &SupplierNameFld);
    CodeFld = AddText(QStringLiteral("Code"));
    InvCodeFld = AddText(QStringLiteral("InvCode"));
    InvNoFld = AddText(QStringLiteral("InvNo"));
    CheckStatusFld = AddChoice(QStringLiteral("CheckStatus"), Choices::Audit());
    CreateCriteriaRow();
}

// The where object is parented to the set, so Qt deletes it together with the set.
TbuInvSet::TbuInvSet(TDatabase &database) : TQuerySet(database), m_where(new TbuInvWhere)
{
    m_where->setParent(this);
    // The set's fields come from the invoice header declaration, which must include TotalFund
    // because FieldByName looks it up on the next line.
    TbuInvBill2::HeaderDecl().AddFields(*this);
    m_data->FieldByName(QStringLiteral("TotalFund"))->DisplayFormat =
        QStringLiteral("#,##0.00");
}

QString TbuInvSet::QueryText() const
{
    const TbuInvWhere &w = *m_where;
    TWhereBuilder b(Database());
    b.FromDate(QStringLiteral("m.InvDate"), w.BeginDateFld)
        .ToDate(QStringLiteral("m.InvDate"), w.EndDateFld)
        .Id(QStringLiteral("m.SupplierId"), w.SupplierIdFld)
        .Contains(QStringLiteral("m.Code"), w.CodeFld)
        .Contains(QStringLiteral("m.InvCode"), w.InvCodeFld)
        .Contains(QStringLiteral("m.InvNo"), w.InvNoFld)
        .Audited(w.CheckStatusFld);
    // Left joins keep invoices whose supplier or handler id matches no row; their names come back
    // null. The where clause goes between the joins and the order by.
    return QStringLiteral("select m.*, h.Name as SupplierName, e.Name as HandmanName from "
                          "((buinvfrm m left join supplier h on m.SupplierId=h.Id) "
                          "left join employee e on m.HandmanId=e.Id)")
        + b.AsWhere() + QStringLiteral(" order by m.Id");
}

void TbuInvSet::Query()
{
    // Edits are flushed first so that a value still being typed in a criteria control reaches the
    // fields QueryText reads.
    m_where->FlushEdits();
    OpenSQL(QueryText());
}
