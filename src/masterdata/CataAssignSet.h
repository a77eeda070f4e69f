#pragma once

#include "data/QuerySet.h"
#include "data/Result.h"
#include "data/TableDecl.h"
#include "masterdata/EmployeeSet.h"

#include <optional>

// The buyer responsible for a category. The code is what the tree beside it shows; the
// version is the category's when read.
struct RCataAssign
{
    int Id = 0;
    QString Code;
    std::optional<int> BuymanId;
    int RowVer = 0;
};
using RCataAssigns = QList<RCataAssign>;

class TCataAssignSet : public TQuerySet
{
    Q_OBJECT
public:
    static RCataAssigns LoadAssignments();
    // Writes, in one transaction, the assignments whose buyer differs from the one loaded
    // (every one that loaded does not hold), each raising its category's version. Refused as
    // outdated, with nothing written, when a category was saved, moved or deleted elsewhere
    // since it was read; the saved assignments get their new versions.
    static TResult SaveAssignments(RCataAssigns &assigns, const RCataAssigns &loaded = {});
    // The buyer column of the categories: written through it, never the tree's columns.
    static const TRecordDecl<RCataAssign> &Decl();
    // The buyer of the goods item's category.
    static bool BuyerOfWare(int wareId, REmployee &buyer);
    // The employee linked to an operator's login.
    static bool EmployeeOfOperator(const QString &loginId, REmployee &employee);
};
