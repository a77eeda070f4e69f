#pragma once

#include <QString>

class TBuyGathering;

// The columns of the open arrivals as the payment picker shows them, and as the console
// tool exports them: the open amount in sight, the supplier's name left out (every row is
// the one supplier's, unless all suppliers are listed).
void ShowAsOpenArrivals(TBuyGathering &arrivals, bool oneSupplier);

// Lists the arrivals of the supplier (0: of all suppliers) that are not settled yet, with
// what payments have settled and discounted of them.
void QueryOpenArrivals(TBuyGathering &arrivals, int supplierId,
                       const QString &supplierName = QString());

// The payment picker's search: without text the arrivals with something open; with text
// every arrival of the list whose code (编号) or own number (单号) contains it, settled ones
// included, so that a paid arrival can still be found. Returns what the list now shows.
QString SearchOpenArrivals(TBuyGathering &arrivals, const QString &text);
