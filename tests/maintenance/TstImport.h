#pragma once

#include "support/TestSupport.h"

#include <QObject>

// The workbook readers (.xls, .xlsx, CSV) and the import of goods, suppliers and employees:
// mapping, prepared rows, all-or-nothing saving with the bad row named, the template.
class TstImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsWorkbooks_data();
    void readsWorkbooks();
    void readsEveryKindOfCell();
    void scansXml_data();
    void scansXml();
    void readsCsv_data();
    void readsCsv();
    void unreadableFiles_data();
    void unreadableFiles();
    void importsGoods_data();
    void importsGoods();
    void badRowImportsNothing_data();
    void badRowImportsNothing();
    void importsSuppliersAndEmployees();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void templateMapsItself_data();
    void templateMapsItself();

private:
    TTestDatabase m_databases;
};
