#pragma once

#include <QString>

// The caption of a table in the system's messages ("采购收货单", "供应商"); the name itself
// when it has none.
QString TableCaption(const QString &table);
