/*
 * Reads .xlsx and .xlsm workbooks, which are zip archives read through minizip's unz functions,
 * with their XML parts scanned by TXmlScan. Open reads xl/workbook.xml and its relationships to
 * pair each sheet name with the part that holds it and to learn the date system. ReadSheet first
 * calls LoadShared, which reads the shared strings and the date styles once per workbook. It then
 * unpacks the sheet's part with Part and walks its row and c elements, placing each cell by its
 * reference. Cell turns one c element into text, a number, a date or null.
 */
#include "maintenance/Workbook.h"
#include "maintenance/XmlScan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <unzip.h>

namespace {
// Parts larger than this are refused rather than unpacked (a workbook of a few hundred
// thousand rows stays well below it).
constexpr quint64 MaxPartSize = 1024ull * 1024 * 1024;

// Turns the letters of a cell reference into a column index from 0, stopping at the first
// character that is not an uppercase letter. "B12" gives 2 - 1 = 1 and "AA3" gives 26 + 1 - 1 =
// 26. A reference without letters gives -1, and the cap keeps a long run of letters from growing
// the sum.
int ColumnOf(QByteArrayView reference)
{
    int column = 0;
    for (const char c : reference) {
        if (c < 'A' || c > 'Z' || column > 16384)
            break;
        column = column * 26 + (c - 'A' + 1);
    }
    return column - 1;
}

// Whether a number format shows a date or a time: the built-in ones, or a format code with
// date letters outside quoted text.
bool IsDateFormat(int id, const QString &code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
        || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // A quote opens or closes literal text, whose letters do not count: 0.0 "days" is not a
        // date.
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[')
            bracket = true;
        else if (c == u']')
            bracket = false;
        else if (!bracket && (QStringLiteral("ydhsmYDHSM年月日").contains(c)))
            return true;
    }
    return false;
}

class TXlsxWorkbook : public TWorkbook
{
public:
    ~TXlsxWorkbook() override
    {
        if (m_zip)
            unzClose(m_zip);
    }

    bool Open(const QString &path, QString *error)
    {
        const QString shown = QDir::toNativeSeparators(path);
        // Kept in m_zip before any part is read, so the destructor still closes the archive if a
        // part is missing.
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        QByteArray workbook;
        QByteArray rels;
        // Without the workbook part and its relationships, the sheets cannot be found.
        if (!m_zip || !Part("xl/workbook.xml", workbook)
            || !Part("xl/_rels/workbook.xml.rels", rels)) {
            if (error)
                *error = QStringLiteral("%1: 不是 Excel 工作簿 (.xlsx), 或文件已损坏").arg(shown);
            return false;
        }
        QHash<QString, QString> targets;
        for (TXmlScan xml(rels); xml.Next() != TXmlScan::EndDocument && !xml.HasError();) {
            if (xml.IsStart("Relationship")) {
                QString target = xml.Attribute("Target");
                // A target starting with / is taken from the root of the archive, and any other
                // from xl/: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
                target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(xml.Attribute("Id"), target);
            }
        }
        for (TXmlScan xml(workbook); xml.Next() != TXmlScan::EndDocument && !xml.HasError();) {
            // Either "1" or "true" selects the 1904 date system, which Cell then passes to
            // ExcelDate for every date cell.
            if (xml.IsStart("workbookPr"))
                m_from1904 = xml.Attribute("date1904") == u"1"
                    || xml.Attribute("date1904") == u"true";
            if (xml.IsStart("sheet")) {
                // The relationship id is r:id; "id" without a prefix is not written.
                m_names << xml.Attribute("name");
                // A sheet whose id has no relationship gets an empty part name; m_names and
                // m_parts always grow together, so one index serves both.
                m_parts << targets.value(xml.Attribute("id"));
            }
        }
        return true;
    }

    QStringList SheetNames() const override { return m_names; }

    bool ReadSheet(int index, TSheet &sheet, QString *error) override
    {
        QByteArray data;
        bool stopped = false;
        // LoadShared runs before the sheet part is unpacked; stopped tells a cancel apart from
        // damaged strings, so the message can be CancelledText().
        if (index < 0 || index >= m_names.size() || !LoadShared(&stopped)
            || !Part(m_parts[index].toUtf8().constData(), data)) {
            if (error)
                *error = stopped ? CancelledText()
                                 : QStringLiteral("无法读取工作表 %1").arg(m_names.value(index));
            return false;
        }
        QList<QVariantList> rows;
        QList<int> numbers;
        TXmlScan xml(data);
        QVariantList *row = nullptr;
        qsizetype width = 0;
        while (xml.Next() != TXmlScan::EndDocument && !xml.HasError()) {
            if (xml.IsStart("row")) {
                // Progress is counted in bytes of the sheet part and checked every RowsPerReport
                // rows, from the first row on.
                if (rows.size() % RowsPerReport == 0 && !GoOn(xml.Position(), xml.Size())) {
                    if (error)
                        *error = CancelledText();
                    return false;
                }
                const int number = xml.IntAttribute("r");
                rows.append(QVariantList());
                // The pointer into rows is replaced at every row start, which is the only place
                // rows grows.
                row = &rows.last();
                // Reserved to the widest row so far, since the rows of a sheet are mostly of one
                // width.
                row->reserve(width);
                // A row without a usable r follows the previous number, or is 1 when it comes
                // first: rows marked 3, none and none get 3, 4 and 5.
                numbers << (number > 0 ? number : (numbers.isEmpty() ? 1 : numbers.last() + 1));
            } else if (xml.IsStart("c") && row) {
                const QByteArrayView ref = xml.RawAttribute("r");
                // A cell without a reference goes right after the last cell of the row so far.
                const int column = ref.isEmpty() ? int(row->size()) : ColumnOf(ref);
                // Cell reads on to the cell's end element, so the loop never resumes inside a c; a
                // missing s gives style 0.
                QVariant value = Cell(xml, xml.RawAttribute("t"), xml.IntAttribute("s"));
                // A cell whose reference gives -1 or a column of 16384 or more is read but
                // dropped.
                if (column >= 0 && column < 16384) {
                    // Gaps before a cell are filled with nulls: a row holding only C5 becomes
                    // null, null, value.
                    if (row->size() <= column)
                        row->resize(column + 1);
                    (*row)[column] = std::move(value);
                    // width only feeds the reserve above; SetSheetRows works out the width again.
                    width = std::max(width, row->size());
                }
            }
        }
        // A damaged part fails the whole sheet, even when rows were read.
        if (xml.HasError()) {
            if (error)
                *error = QStringLiteral("工作表 %1 已损坏: %2")
                             .arg(m_names[index], xml.ErrorString());
            return false;
        }
        // Rows are numbered as in the sheet: the first row read holds the titles.
        sheet.Name = m_names[index];
        SetSheetRows(sheet, std::move(rows), numbers);
        return true;
    }

private:
    // The value of one <c> element; the scan ends on its end element. Read from the bytes
    // where it can be: a sheet has a value per cell, most of them numbers and string indexes.
    QVariant Cell(TXmlScan &xml, QByteArrayView type, int style)
    {
        QByteArrayView value;
        QString text;
        bool inlineText = false;
        // The scan starts on the c start element; for <c/>, the first Next gives its end element
        // and the value stays empty.
        while (!xml.IsEnd("c") && xml.Next() != TXmlScan::EndDocument && !xml.HasError()) {
            // Only start elements matter; r is entered rather than skipped, so the t of each
            // rich-text run inside is is added.
            if (xml.Token() != TXmlScan::StartElement)
                continue;
            // The value may point into the document or into m_buffer, which every cell reuses, so
            // it is used before the next cell is read.
            if (xml.IsStart("v"))
                value = xml.ReadText(m_buffer);
            else if (xml.IsStart("is"))
                inlineText = true;
            else if (xml.IsStart("t") && inlineText)
                text += xml.ReadText();
            else if (!xml.IsStart("r"))
                xml.Skip();         // formulas, phonetic runs, run properties
        }
        // s: the value is an index into the shared strings; an index that does not parse gives
        // null, and one out of range gives an empty string.
        if (type == "s") {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            return ok ? m_shared.value(index) : QVariant();
        }
        if (type == "inlineStr")
            return text;
        if (type == "str" || type == "e")
            return QString::fromUtf8(value);
        // "1" gives the first text; any other value gives the second.
        if (type == "b")
            return value == "1" ? QStringLiteral("是") : QStringLiteral("否");
        // A cell without a value, such as one that only has a style, is null.
        if (value.isEmpty())
            return QVariant();
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that does not parse as a number is kept as text.
        if (!ok)
            return QString::fromUtf8(value);
        // Only numbers whose style shows dates become dates: 45000.5 gives noon of day 45000
        // counted from the workbook's base.
        if (m_dateStyles.contains(style))
            return ExcelDate(number, m_from1904);
        return number;
    }

    bool Part(const char *name, QByteArray &data)
    {
        // Locating the entry makes it the current file for the calls below.
        if (unzLocateFile(m_zip, name, 2) != UNZ_OK)
            return false;
        unz_file_info64 info;
        // The size from the archive's directory is checked against MaxPartSize before any memory
        // is taken.
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.uncompressed_size > MaxPartSize || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        data.resize(qsizetype(info.uncompressed_size));
        qsizetype done = 0;
        while (done < data.size()) {
            // Read in chunks of at most 16 MiB, since the read takes an unsigned count; a read of
            // 0 or less ends the loop, and the size check below then fails the part.
            const int read = unzReadCurrentFile(m_zip, data.data() + done,
                                                unsigned(std::min<qsizetype>(data.size() - done,
                                                                             1 << 24)));
            if (read <= 0)
                break;
            done += read;
        }
        // The check of the part's CRC comes with the close.
        return unzCloseCurrentFile(m_zip) == UNZ_OK && done == data.size();
    }

    // The shared strings and which cell styles show dates, read once; false when the
    // strings are damaged (every sheet would show wrong texts) or the reading was stopped
    // (read again next time).
    bool LoadShared(bool *stopped)
    {
        // After the first complete pass the result is kept, so damaged strings fail every sheet; a
        // cancel returns before m_loaded is set, so the next call reads again.
        if (m_loaded)
            return m_sharedOk;
        QByteArray strings;
        if (Part("xl/sharedStrings.xml", strings)) {
            TXmlScan xml(strings);
            QString current;
            m_shared.clear();
            while (xml.Next() != TXmlScan::EndDocument && !xml.HasError()) {
                // Checked at an si start, every RowsPerReport strings, counting bytes of the part.
                if (xml.IsStart("si") && m_shared.size() % RowsPerReport == 0
                    && !GoOn(xml.Position(), xml.Size())) {
                    m_shared.clear();
                    *stopped = true;
                    return false;
                }
                if (xml.IsStart("si"))
                    current.clear();
                else if (xml.IsStart("rPh"))
                    xml.Skip();
                else if (xml.IsStart("t"))
                    current += xml.ReadText();
                else if (xml.IsEnd("si"))
                    m_shared << current;
            }
            if (xml.HasError()) {
                // Damaged strings are remembered as a failure: m_sharedOk stays false.
                m_loaded = true;
                return false;
            }
        }
        // A workbook without a shared strings part still loads; every s cell then gives an empty
        // string.
        m_loaded = true;
        m_sharedOk = true;
        QByteArray styles;
        // Styles are optional; without them no cell becomes a date.
        if (Part("xl/styles.xml", styles)) {
            QHash<int, QString> codes;
            TXmlScan xml(styles);
            bool cellXfs = false;
            // xf counts the xf elements of cellXfs in order, which is the number a cell's s
            // attribute refers to.
            int xf = 0;
            while (xml.Next() != TXmlScan::EndDocument && !xml.HasError()) {
                if (xml.IsStart("numFmt")) {
                    // A custom format code is only found if its numFmt comes before the xf that
                    // uses it.
                    codes.insert(xml.IntAttribute("numFmtId"), xml.Attribute("formatCode"));
                } else if (xml.IsStart("cellXfs")) {
                    cellXfs = true;
                } else if (xml.IsEnd("cellXfs")) {
                    cellXfs = false;
                } else if (cellXfs && xml.IsStart("xf")) {
                    const int id = xml.IntAttribute("numFmtId");
                    if (IsDateFormat(id, codes.value(id)))
                        m_dateStyles.insert(xf);
                    ++xf;
                }
            }
        }
        return true;
    }

    unzFile m_zip = nullptr;
    QStringList m_names;
    // The part name of each sheet, at the same index as m_names.
    QStringList m_parts;
    bool m_from1904 = false;
    bool m_loaded = false;
    bool m_sharedOk = false;
    // Indexed by the number in an s cell.
    QStringList m_shared;
    QByteArray m_buffer;            // a cell value put together from pieces
    // Positions in cellXfs whose number format shows a date or time.
    QSet<int> m_dateStyles;
};
} // namespace

std::unique_ptr<TWorkbook> OpenXlsxWorkbook(const QString &path, QString *error)
{
    auto book = std::make_unique<TXlsxWorkbook>();
    if (!book->Open(path, error))
        return nullptr;
    return book;
}
