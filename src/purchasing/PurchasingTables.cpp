#include "purchasing/PurchasingTables.h"

#include "purchasing/BuyBill2.h"

void DeclarePurchasingTables()
{
    TBuyBill2::Decl();
}
