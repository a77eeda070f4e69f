#pragma once

#include "purchasing/OrderRecords.h"
#include "purchasing/OrderWhere.h"

#include "data/Database.h"
#include "data/KsClientDataSet.h"

#include <QHash>

// The execution totals of one goods item over the visible rows of an order execution.
struct TOrderWareTotals
{
    double Ordered = 0;
    double Arrived = 0;
    double Closed = 0;          // still due on closed lines
    double Open = 0;            // still due on lines not closed
    double Over = 0;            // arrived beyond the order: a negative total
};

// The order execution: one row per order line under the criteria, in order of date and
// line, with what arrived against it (every arrival, audited or not, signed by its type),
// what is still due and whether it is complete ("√"), closed by hand ("中止") or open.
// The Finished criterion keeps the open (1), complete (2) or closed (3) lines only.
// Emits OnProgress(lines, line) while it fills.
class TOrderProgress : public TKsClientDataSet
{
    Q_OBJECT
public:
    // How the arrived quantity and date of each line are read: one correlated subquery
    // pair per line, or one grouped read of the arrivals joined to the lines. Both give the
    // same rows; the benchmark compares them.
    enum class TArrivalRead { Correlated, Grouped };

    explicit TOrderProgress(TDatabase &database = TheDatabase());

    static constexpr TArrivalRead DefaultRead = TArrivalRead::Grouped;

    TOrderWhere *Where() const { return m_where; }
    void Query(TArrivalRead read = DefaultRead);
    QString QueryText(TArrivalRead read = DefaultRead) const;

    ROrderProgress AsData() const;
    // "sys-all" shows every row, "sys-classed" goods with a category, "sys-nulled" those
    // without, any other key the goods of that category and below.
    void FilterCategory(const QString &key);
    // Closes the current line (中止) or opens it again; false, with nothing changed, when
    // the set has no row or another workstation did the same meanwhile.
    bool ToggleClose();
    // Closes an order line (close) or opens it again, guarded: false when it already was, or
    // the line is gone. Joins the caller's transaction.
    static bool CloseLine(int dlId, bool close, TDatabase &database = TheDatabase());
    // The totals of one goods item over its rows; the set stays filtered on that goods.
    TOrderWareTotals WareTotals(int wareId);
    // The totals of every goods item over the visible rows, in one pass.
    QHash<int, TOrderWareTotals> TotalsByWare() const;

    // Pieces of SQL that the order list shares: the arrived quantity (ArrQty) and latest
    // arrival date (ArrDate) per order line (OrdlId), and a line's quantity still due. With
    // header conditions (" and m.…") and line conditions (" and d.…", the order line) only
    // the arrivals of the order lines they take are read.
    static QString ArrivedSql(const QString &headerConditions = QString(),
                              const QString &lineConditions = QString());
    static QString ResidualSql(const QString &qty, const QString &arrived);

    TField *BillIdFld;
    TField *CodeFld;
    TField *OldCodeFld;
    TField *BizDateFld;
    TField *TypeIdFld;
    TField *TypeNameFld;
    TField *DeptIdFld;
    TField *DeptNameFld;
    TField *SupplierIdFld;
    TField *SupplierNameFld;
    TField *BuymanIdFld;
    TField *BuymanNameFld;
    TField *TimeLimitFld;
    TField *TaxRateFld;
    TField *NoteFld;
    TField *OrderdlIdFld;
    TField *WareIdFld;
    TField *CataCodeFld;
    TField *CataNameFld;
    TField *WareSFld[12];
    TField *WareColorFld;
    TField *WareSizeFld;
    TField *WarePropFld;
    TField *OrderQtyFld;
    TField *CompleteQtyFld;
    TField *ResidualQtyFld;
    TField *ArrDateFld;
    TField *ComIdFld;
    TField *ComFlagFld;
    TField *PriceFld;
    TField *DiscountFld;
    TField *FundFld;
    TField *dlNoteFld;
    TField *PlanCodeFld;
    TField *AppCodeFld;
    TField *AppdlIdFld;
    TField *PlandlIdFld;

private:
    TDatabase &m_database;
    TOrderWhere *m_where;
};
