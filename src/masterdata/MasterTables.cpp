/*
 * Builds the record declarations of every master table in one pass.
 */
#include "masterdata/MasterTables.h"

#include "masterdata/CataAssignSet.h"
#include "masterdata/DeptSet.h"
#include "masterdata/EmployeeSet.h"
#include "masterdata/HouseSet.h"
#include "masterdata/ItemSet.h"
#include "masterdata/SupplierDocsSet.h"
#include "masterdata/SupplierSet.h"
#include "masterdata/SuppwareSet.h"
#include "masterdata/UnitSet.h"
#include "masterdata/WareCataSet.h"
#include "masterdata/WareSet.h"

// Each Decl call constructs its function-local static declaration now instead of on first use; the
// sets return that same object later.
void DeclareMasterTables()
{
    TDeptSet::Decl();
    TEmployeeSet::Decl();
    THouseSet::Decl();
    TUnitSet::Decl();
    TBankSet::Decl();
    TbuPlanTypeSet::Decl();
    TbuOrderTypeSet::Decl();
    TShldoutItemSet::Decl();
    TSupplierSet::Decl();
    TSupplierDocsSet::Decl();
    TSuppwareSet::Decl();
    TWareSet::Decl();
    TWareCataSet::Decl();
    TCataAssignSet::Decl();
}
