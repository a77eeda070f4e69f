#pragma once

#include "purchasing/BuyWhere.h"

#include "data/Database.h"
#include "data/KsClientDataSet.h"

// The arrival summaries: quantities (signed by the arrival type) and amounts (quantity
// times price of each line, signed) summed per day, month, supplier, department, buyer,
// goods item or goods category under the arrival criteria. Arrivals whose supplier, buyer,
// department or goods row is missing drop out of the groupings that join it.
class TBuysumSet : public TKsClientDataSet
{
    Q_OBJECT
public:
    enum TBy { ByDay, ByMonth, BySupplier, ByDept, ByBuyman, ByWare, ByWareClass };

    explicit TBuysumSet(TBy by, TDatabase &database = TheDatabase());
    TBy By() const { return m_by; }
    void Query(const TBuyWhere &criteria);
    QString QueryText(const TBuyWhere &criteria) const;

    TField *QtyFld;
    TField *FundFld;

private:
    TBy m_by;
    TDatabase &m_database;
    QHash<int, std::pair<QString, QString>> m_classes;     // by Id: name, full path
};

class TBuysum4daySet : public TBuysumSet
{
    Q_OBJECT
public:
    explicit TBuysum4daySet(TDatabase &database = TheDatabase()) : TBuysumSet(ByDay, database) {}
};

class TBuysum4monthSet : public TBuysumSet
{
    Q_OBJECT
public:
    explicit TBuysum4monthSet(TDatabase &database = TheDatabase())
        : TBuysumSet(ByMonth, database) {}
};

class TBuysum4supplierSet : public TBuysumSet
{
    Q_OBJECT
public:
    explicit TBuysum4supplierSet(TDatabase &database = TheDatabase())
        : TBuysumSet(BySupplier, database) {}
};

class TBuysum4deptSet : public TBuysumSet
{
    Q_OBJECT
public:
    explicit TBuysum4deptSet(TDatabase &database = TheDatabase())
        : TBuysumSet(ByDept, database) {}
};

class TBuysum4manSet : public TBuysumSet
{
    Q_OBJECT
public:
    explicit TBuysum4manSet(TDatabase &database = TheDatabase())
        : TBuysumSet(ByBuyman, database) {}
};

class TBuysum4wareSet : public TBuysumSet
{
    Q_OBJECT
public:
    explicit TBuysum4wareSet(TDatabase &database = TheDatabase())
        : TBuysumSet(ByWare, database) {}
};

class TBuysum4Wareclass : public TBuysumSet
{
    Q_OBJECT
public:
    explicit TBuysum4Wareclass(TDatabase &database = TheDatabase())
        : TBuysumSet(ByWareClass, database) {}
};
