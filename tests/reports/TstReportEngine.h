/*
 * Declares the report-engine test slots for Qt Test; each slot ending in _data supplies the rows
 * for the slot of the same name without it, which Qt Test then runs once per row.
 */
#pragma once

#include <QObject>

class TstReportEngine : public QObject
{
    Q_OBJECT
private slots:
    void templateXmlRoundTrip();
    void templateXmlRejectsForeignFile();
    void substitute_data();
    void substitute();
    void deepExpressions_data();
    void deepExpressions();
    void paginationRepeatsColumnHeader();
    void firstPageBeforeTheRest();
    void bandTallerThanPageStillPlaced();
    void stretchedRow_data();
    void stretchedRow();
    void stretchedRowsBreakBeforeBottomMargin();
    void standardBillWrapsAndTotals();
    void billPdfIsSearchable();
    void exports();
    void barcodes();
    void csvDataSet();
};
