/*
 * Opens a delimited text file as a workbook with one sheet. Open reads and decodes the whole file
 * once and picks the separator. Each ReadSheet call parses that text anew with ParseDelimited,
 * which returns rows of QVariants plus the file line where each row starts, and hands them to
 * SetSheetRows. Progress flows from the parser through the workbook's GoOn, and a cancel yields no
 * rows at all. OpenCsvWorkbook is the only entry point, giving nullptr when the file cannot be
 * opened.
 */
#include "maintenance/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// Text as spreadsheet programs write it: UTF-8 (with or without a byte order mark) when the
// bytes are valid UTF-8, else GB18030, the code page of Chinese desktops.
QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Decoding the whole buffer statelessly lets hasError report any invalid sequence. Plain ASCII
    // always passes as UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    // The GB18030 result is returned without an error check.
    return gb.decode(bytes);
}

// RFC 4180 fields: a quoted field may hold the separator, quotes (doubled) and line breaks.
// goOn is asked every few rows with the characters read; false stops (*stopped is set).
template<class GoOn>
QList<QVariantList> ParseDelimited(const QString &text, QChar separator, QList<int> *lineNumbers,
                                   int rowsPerReport, GoOn goOn, bool *stopped)
{
    QList<QVariantList> rows;
    QVariantList row;
    QString field;
    // quoted means the parser is inside an open quote. wasQuoted means the current field began
    // with a quote, so "" gives an empty string, while nothing between two separators gives a null
    // QVariant.
    bool quoted = false;
    bool wasQuoted = false;
    // line counts every line break, including those inside quoted fields. rowLine is the line on
    // which the current record starts.
    int line = 1;
    int rowLine = 1;
    auto endField = [&] {
        row << (field.isEmpty() && !wasQuoted ? QVariant() : QVariant(field));
        field.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endField();
        rows << row;
        *lineNumbers << rowLine;
        row.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Two quotes in a row inside a quoted field stand for one quote. A single quote
                // closes the field's quoting, and any characters after it join the same field, so
                // "ab"c reads as abc.
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF, a lone CR and a lone LF each end exactly one record.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRow();
            rowLine = ++line;
            // goOn receives the characters consumed so far and the total. A stop discards every
            // row parsed so far.
            if (rows.size() % rowsPerReport == 0 && !goOn(i, n)) {
                *stopped = true;
                return {};
            }
        } else {
            field += c;
        }
    }
    // A last record without a final line break is still kept, while a trailing break adds no empty
    // row.
    if (!field.isEmpty() || wasQuoted || !row.isEmpty())
        endRow();
    return rows;
}

class TCsvWorkbook : public TWorkbook
{
public:
    bool Open(const QString &path, QString *error)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                                      file.errorString());
            return false;
        }
        m_text = DecodeText(file.readAll());
        m_name = QFileInfo(path).completeBaseName();
        // A tab-separated text (the program's own .txt export) or commas.
        const QString firstLine = m_text.left(m_text.indexOf(u'\n'));
        // Tabs are chosen only for a .txt name whose first line holds a tab. Everything else, .csv
        // included, splits on commas.
        m_separator = QFileInfo(path).suffix().compare(u"txt", Qt::CaseInsensitive) == 0
                && firstLine.contains(u'\t')
            ? u'\t'
            : u',';
        return true;
    }

    QStringList SheetNames() const override { return {m_name}; }

    // The text is parsed again on every call, so reading the sheet twice costs two full passes.
    bool ReadSheet(int index, TSheet &sheet, QString *error) override
    {
        if (index != 0) {
            if (error)
                *error = QStringLiteral("文本文件只有一个表");
            return false;
        }
        QList<int> lines;
        bool stopped = false;
        QList<QVariantList> rows = ParseDelimited(
            m_text, m_separator, &lines, RowsPerReport,
            [this](qint64 done, qint64 total) { return GoOn(done, total); }, &stopped);
        if (stopped) {
            if (error)
                *error = CancelledText();
            return false;
        }
        sheet.Name = m_name;
        SetSheetRows(sheet, std::move(rows), lines);
        return true;
    }

private:
    QString m_text;
    QString m_name;
    QChar m_separator = u',';
};
} // namespace

std::unique_ptr<TWorkbook> OpenCsvWorkbook(const QString &path, QString *error)
{
    auto book = std::make_unique<TCsvWorkbook>();
    // On failure Open has already filled error, and the caller gets nullptr.
    if (!book->Open(path, error))
        return nullptr;
    return book;
}
