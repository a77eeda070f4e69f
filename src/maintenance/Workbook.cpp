/*
 * Picks a reader for a workbook by its extension and holds the steps every reader shares. Open
 * hands the path to OpenXlsWorkbook, OpenXlsxWorkbook or OpenCsvWorkbook. Each reader gives
 * SetSheetRows the raw rows of a sheet, which turns them into titles, padded data rows and their
 * sheet row numbers. ExcelDate turns a serial day number into a date and time.
 */
#include "maintenance/Workbook.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

std::unique_ptr<TWorkbook> TWorkbook::Open(const QString &path, QString *error)
{
    const QFileInfo info(path);
    // The existence check comes first, so a missing file gets its own message rather than one from
    // a reader.
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("源文件%1不存在,请检查.").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    // Lowercased, so "Data.XLSX" opens like "data.xlsx"; only the extension chooses the reader.
    const QString suffix = info.suffix().toLower();
    if (suffix == u"xls")
        return OpenXlsWorkbook(path, error);
    if (suffix == u"xlsx" || suffix == u"xlsm")
        return OpenXlsxWorkbook(path, error);
    if (suffix == u"csv" || suffix == u"txt")
        return OpenCsvWorkbook(path, error);
    if (error)
        *error = QStringLiteral("不支持的文件类型: %1 (请使用 .xls, .xlsx 或 .csv 文件)")
                     .arg(info.fileName());
    return nullptr;
}

QString TWorkbook::CancelledText()
{
    return QStringLiteral("读取已取消.");
}

QString TWorkbook::FileFilter()
{
    return QStringLiteral("Excel文件(*.xls *.xlsx);;逗号分隔文本(*.csv *.txt);;所有文件(*)");
}

namespace {
bool Blank(const QVariant &value)
{
    if (value.isNull())
        return true;
    if (value.typeId() != QMetaType::QString)
        return false;
    // Blank: nothing left once spaces and control characters are taken off both ends.
    for (const QChar c : value.toString())
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            return false;
    return true;
}
} // namespace

void SetSheetRows(TSheet &sheet, QList<QVariantList> rows, const QList<int> &rowNumbers)
{
    sheet.Titles.clear();
    sheet.Rows.clear();
    sheet.RowNumbers.clear();
    if (rows.isEmpty())
        return;
    // The first row always becomes the titles, even when it is blank.
    const QVariantList titles = rows.first();
    qsizetype width = 0;
    // The width is that of the longest row, the title row included, so a cell past the last title
    // still gets a column: titles "A","B" over a row of three cells give A, B, 列3.
    for (const QVariantList &row : rows)
        width = std::max(width, row.size());
    for (qsizetype c = 0; c < width; ++c) {
        const QString title = titles.value(c).toString().trimmed();
        sheet.Titles << (title.isEmpty() ? QStringLiteral("列%1").arg(c + 1) : title);
    }
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QVariantList &row = rows[r];
        // Blank rows are dropped before padding, so the numbers of the kept rows can have gaps.
        if (std::all_of(row.cbegin(), row.cend(), Blank))
            continue;
        // Padded with nulls so that Rows[i][c] lines up with Titles[c].
        row.resize(width);
        sheet.Rows << std::move(row);
        // A reader may give fewer numbers than rows; the fallback is the index plus one, with the
        // title row as 1.
        sheet.RowNumbers << rowNumbers.value(r, int(r + 1));
    }
}

QDateTime ExcelDate(double serial, bool from1904)
{
    // Day 0 of the 1900 system is 1899-12-30 counting the 29th of February 1900 that never
    // was; serials from 61 on come out right with that base.
    const QDate base = from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // floor rather than truncation, so -0.25 gives day -1 plus 18 hours, not day 0 minus 6 hours.
    const qint64 days = qint64(std::floor(serial));
    // The fraction of the day in whole milliseconds: 45000.5 gives day 45000 plus 43200000 ms,
    // noon.
    const qint64 msecs = qint64(std::llround((serial - double(days)) * 86400000.0));
    return QDateTime(base.addDays(days), QTime(0, 0)).addMSecs(msecs);
}
