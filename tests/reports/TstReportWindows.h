/*
 * Declares the report-window test class; Qt Test runs init before and cleanup after each private
 * slot, and m_db holds the test database between them.
 */
#pragma once

#include "support/TestSupport.h"

#include <QObject>

class TstReportWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void placement_data();
    void placement();
    void chooserCreatesRenamesDeletes();
    void designSaveAndPreview();
    void designerEditsWithMouseAndKeys();
    void designerAsksOnlyAfterAChange();
    void designerDrawsBarcodes_data();
    void designerDrawsBarcodes();
    void previewPagesAndExports();
    void rights();

private:
    std::unique_ptr<TTestDatabase> m_db;
};
