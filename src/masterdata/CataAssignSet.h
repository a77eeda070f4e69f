#pragma once

#include "data/QuerySet.h"
#include "data/Result.h"
#include "masterdata/EmployeeSet.h"

#include <optional>

// The buyer responsible for a category, by category code.
struct RCataAssign
{
    QString Code;
    std::optional<int> BuymanId;
    int RowVer = 0;         // the category's version when read: its code meant it then
};
using RCataAssigns = QList<RCataAssign>;

class TCataAssignSet : public TQuerySet
{
    Q_OBJECT
public:
    static RCataAssigns LoadAssignments();
    // Writes every assignment in one transaction. Refused as outdated, with nothing written,
    // when a code names no category or another category than when it was read (the tree was
    // saved elsewhere since, which renumbers the codes).
    static TResult SaveAssignments(const RCataAssigns &assigns);
    // The buyer of the goods item's category.
    static bool BuyerOfWare(int wareId, REmployee &buyer);
    // The employee linked to an operator's login.
    static bool EmployeeOfOperator(const QString &loginId, REmployee &employee);
};
