#pragma once

#include "data/BillKinds.h"
#include "data/Result.h"

#include <QList>
#include <QString>
#include <QVariant>

class TDatabase;

// The steps every purchasing and payables bill shares, on the kind's tables as the
// catalogue of bill kinds names them (header keyed by Id with Code, Billman, BillTime,
// Checkman, CheckTime; lines keyed by dlId naming their header in MastId).
namespace BillModel {

// Navigation by key; 0 when there is no such bill.
int PriorId(TDatabase &database, const TBillKindInfo &kind, int id);
int NextId(TDatabase &database, const TBillKindInfo &kind, int id);
bool LastId(TDatabase &database, const TBillKindInfo &kind, int &id);

// Why the guarded header update matched no row (read again by Id); author is the login the
// guard bound.
QString ExplainUpdate(TDatabase &database, const TBillKindInfo &kind, int id,
                      const QString &author);
// Why the guarded header delete matched no row.
QString ExplainDelete(TDatabase &database, const TBillKindInfo &kind, int id);

// Removes the stored lines of a header that are not among the kept ids.
void RemoveOtherLines(TDatabase &database, const TBillKindInfo &kind, int mastId,
                      const QList<int> &keptIds);

// Audits a bill without auditor, un-audits one with (only by its auditor). Needs the
// kind's audit right (a silent abort otherwise). On success checkman and checkTime hold
// the new values; a refusal or a failed update comes back with its text.
TResult CheckBill(TDatabase &database, const TBillKindInfo &kind, int id, QString &checkman,
                  QVariant &checkTime);

// Values as the bill tables store them: empty text and ids of 0 or less as null where a
// link is meant, numbers that are 0 as null where an amount is meant.
QVariant NullLink(const QVariant &value);
QVariant NullIfZero(const QVariant &value);
double Number(const QVariant &value);       // empty counts as 0

} // namespace BillModel
