/*
 * Declares the tables of the TBuyBill2 and TOrderBill2 bill kinds.
 */
#include "purchasing/PurchasingTables.h"

#include "purchasing/BuyBill2.h"
#include "purchasing/OrderBill2.h"

void DeclarePurchasingTables()
{
    TBuyBill2::Decl();
    TOrderBill2::Decl();
}
