#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// One sheet as the import reads it: the titles of its first row and the rows below, each with
// its row number in the sheet (the titles are row 1) so that a bad row can be named.
// Cell values are a QString, a double, a QDateTime (cells formatted as dates) or null.
struct TSheet
{
    QString Name;
    QStringList Titles;
    QList<QVariantList> Rows;
    QList<int> RowNumbers;
};

// A workbook the import reads: an Excel 97–2003 workbook (.xls), an Office Open XML workbook
// (.xlsx), or comma-separated text (.csv, .txt) in GB18030 or UTF-8 taken as one sheet.
class TWorkbook
{
public:
    virtual ~TWorkbook() = default;
    // By the file's extension; null with the reason when the file cannot be read.
    static std::unique_ptr<TWorkbook> Open(const QString &path, QString *error);
    // The file filter of the open dialog.
    static QString FileFilter();

    virtual QStringList SheetNames() const = 0;
    // The whole sheet; false with the reason.
    virtual bool ReadSheet(int index, TSheet &sheet, QString *error) = 0;

    // Called now and then while a sheet is read, with how much of how much is read (rows or
    // bytes); false stops the reading: ReadSheet then fails with CancelledText().
    std::function<bool(qint64 done, qint64 total)> OnProgress;
    static QString CancelledText();

protected:
    // Reports progress; false when the reading is to stop.
    bool GoOn(qint64 done, qint64 total) const { return !OnProgress || OnProgress(done, total); }
    // How many rows are read between two reports.
    static constexpr int RowsPerReport = 256;
};

// The readers behind Open.
std::unique_ptr<TWorkbook> OpenXlsWorkbook(const QString &path, QString *error);
std::unique_ptr<TWorkbook> OpenXlsxWorkbook(const QString &path, QString *error);
std::unique_ptr<TWorkbook> OpenCsvWorkbook(const QString &path, QString *error);

// A sheet's rows: the first row gives the titles (a title left empty is named after its
// column, "列3"); rows that hold nothing are kept out.
void SetSheetRows(TSheet &sheet, QList<QVariantList> rows, const QList<int> &rowNumbers);
// The Excel serial day number of a date cell as a date and time (1900 or 1904 date system).
QDateTime ExcelDate(double serial, bool from1904 = false);
