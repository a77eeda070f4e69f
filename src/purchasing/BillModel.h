#pragma once

#include "data/BillKinds.h"
#include "data/Database.h"
#include "data/Result.h"
#include "data/Utils.h"

#include <QList>
#include <QString>
#include <QVariant>

// The steps every purchasing and payables bill shares, on the kind's tables as the
// catalogue of bill kinds names them (header keyed by Id with Code, Billman, BillTime,
// Checkman, CheckTime; lines keyed by dlId naming their header in MastId).
namespace BillModel {

// Navigation by key; 0 when there is no such bill.
int PriorId(TDatabase &database, const TBillKindInfo &kind, int id);
int NextId(TDatabase &database, const TBillKindInfo &kind, int id);
bool LastId(TDatabase &database, const TBillKindInfo &kind, int &id);

// Why the guarded header update matched no row (read again by Id); author is the login the
// guard bound, version the one the bill was read at. A bill changed or audited elsewhere
// comes back outdated.
TResult ExplainUpdate(TDatabase &database, const TBillKindInfo &kind, int id,
                      const QString &author, int version);
// Why the guarded header delete matched no row.
TResult ExplainDelete(TDatabase &database, const TBillKindInfo &kind, int id, int version);
// A stored line that the save updates and that is gone: another workstation removed it
// (position: 1-based, in the bill's order).
TResult LineGone(int position);
// A save or delete that the database refused, in the program's words: the records that the
// header or a line names and that were deleted meanwhile, else what the failure means.
// header and lines: the parameters of the statements, by column.
TResult Refused(TDatabase &database, const EDatabaseError &error, const TBillKindInfo &kind,
                const TDBParameters &header, const QList<TDBParameters> &lines);

// Removes the stored lines of a header that are not among the kept ids.
void RemoveOtherLines(TDatabase &database, const TBillKindInfo &kind, int mastId,
                      const QList<int> &keptIds);

// Audits a bill without auditor, un-audits one with (only by its auditor), as the window
// showed it: a bill saved elsewhere since it was read at version is refused as outdated.
// Needs the kind's audit right (a silent abort otherwise). On success checkman, checkTime and
// version hold the new values; a refusal or a failed update comes back with its text.
TResult CheckBill(TDatabase &database, const TBillKindInfo &kind, int id, QString &checkman,
                  QVariant &checkTime, int &version);

// Values as the bill tables store them: empty text and ids of 0 or less as null where a
// link is meant, numbers that are 0 as null where an amount is meant.
QVariant NullLink(const QVariant &value);
QVariant NullIfZero(const QVariant &value);
double Number(const QVariant &value);       // empty counts as 0

// A column summed over a bill's lines, empty values as 0, to the decimals the bill keeps
// (amounts 2, the payments' currency 4).
template<class RLine>
double SumOf(const QList<RLine> &lines, QVariant RLine::*column, int decimals)
{
    double sum = 0.0;
    for (const RLine &l : lines)
        sum += Number(l.*column);
    return RoundTo(sum, decimals);
}

} // namespace BillModel
