#pragma once

#include "support/TestSupport.h"

#include <QObject>

// Clearing business data or all data, in one transaction.
class TstClearing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void businessDataOnly();
    void allData();
    void failureDeletesNothing();

private:
    std::unique_ptr<TTestDatabase> m_databases;
};
