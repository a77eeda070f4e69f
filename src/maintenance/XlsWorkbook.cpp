/*
 * Reads Excel 97–2003 workbooks through FreeXL for TWorkbook::Open. OpenXlsWorkbook builds a
 * TXlsWorkbook, whose Open opens the FreeXL handle and collects the sheet names. ReadSheet then
 * selects a sheet on that same handle and pulls every cell within the sheet's dimensions into rows
 * of QVariant. It reports progress by rows and hands the rows to SetSheetRows. FreeXlText turns
 * FreeXL return codes into the message shown to the user.
 */
#include "maintenance/Workbook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <freexl.h>

namespace {
QString FreeXlText(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("文件不存在");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("内存不足");
    // The header, signature and missing-workbook codes all mean the file is not an .xls, whatever
    // its extension.
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("不是 Excel 97-2003 工作簿 (.xls)");
    // Any other code keeps its number in the message.
    default: return QStringLiteral("工作簿已损坏或无法读取 (错误 %1)").arg(code);
    }
}

// An Excel 97–2003 workbook read through FreeXL; the handle is kept until the workbook goes.
class TXlsWorkbook : public TWorkbook
{
public:
    ~TXlsWorkbook() override
    {
        if (m_handle)
            freexl_close(m_handle);
    }

    bool Open(const QString &path, QString *error)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        if (rc != FREEXL_OK) {
            // Cleared so that the destructor, which closes any non-null handle, has nothing to
            // close after a failed open.
            m_handle = nullptr;
            if (error)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                      FreeXlText(rc));
            return false;
        }
        unsigned int count = 0;
        // count starts at 0, so a failed info call leaves a workbook with no sheets.
        freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned short i = 0; i < count; ++i) {
            const char *name = nullptr;
            freexl_get_worksheet_name(m_handle, i, &name);
            // A sheet without a name is named by its position: the third becomes "Sheet3".
            m_names << (name ? QString::fromUtf8(name) : QStringLiteral("Sheet%1").arg(i + 1));
        }
        return true;
    }

    QStringList SheetNames() const override { return m_names; }

    bool ReadSheet(int index, TSheet &sheet, QString *error) override
    {
        unsigned int rows = 0;
        unsigned short columns = 0;
        // The index is checked before FreeXL sees it; for a bad index, m_names.value gives an
        // empty name in the message.
        if (index < 0 || index >= m_names.size()
            || freexl_select_active_worksheet(m_handle, (unsigned short)index) != FREEXL_OK
            || freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK) {
            if (error)
                *error = QStringLiteral("无法读取工作表 %1").arg(m_names.value(index));
            return false;
        }
        QList<QVariantList> values;
        QList<int> numbers;
        values.reserve(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            // Reports every RowsPerReport rows, starting at row 0, with done and total counted in
            // rows; a cancel at the first report stops before any row is read.
            if (r % RowsPerReport == 0 && !GoOn(r, rows)) {
                if (error)
                    *error = CancelledText();
                return false;
            }
            QVariantList row;
            row.reserve(columns);
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                // A cell FreeXL cannot read becomes null, so the cells after it keep their
                // columns.
                if (freexl_get_cell_value(m_handle, r, c, &cell) != FREEXL_OK) {
                    row << QVariant();
                    continue;
                }
                row << Value(cell);
            }
            values << row;
            // FreeXL counts rows from 0 and the sheet from 1.
            numbers << int(r + 1);
        }
        sheet.Name = m_names[index];
        SetSheetRows(sheet, std::move(values), numbers);
        return true;
    }

private:
    static QVariant Value(const FreeXL_CellValue &cell)
    {
        switch (cell.type) {
        // Whole numbers become doubles, so every number reaches the import as a double.
        case FREEXL_CELL_INT: return double(cell.value.int_value);
        case FREEXL_CELL_DOUBLE: return cell.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        // Time cells stay as the text FreeXL gives; only dates and date-times become QDateTime.
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(cell.value.text_value);
        case FREEXL_CELL_DATE:
            // A date becomes midnight of that day; text that is not in yyyy-MM-dd form gives an
            // invalid date.
            return QDateTime(QDate::fromString(QString::fromLatin1(cell.value.text_value),
                                               QStringLiteral("yyyy-MM-dd")),
                             QTime(0, 0));
        case FREEXL_CELL_DATETIME:
            return QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                         QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        default: return QVariant();
        }
    }

    // Owned by this workbook from a successful Open until the destructor.
    const void *m_handle = nullptr;
    QStringList m_names;
};
} // namespace

std::unique_ptr<TWorkbook> OpenXlsWorkbook(const QString &path, QString *error)
{
    auto book = std::make_unique<TXlsWorkbook>();
    if (!book->Open(path, error))
        return nullptr;
    return book;
}
