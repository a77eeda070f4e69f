/*
 * Writes a data set's rows to tab- or comma-separated text, an HTML table or an xlsx workbook.
 * Each writer first opens its output (TTextFile, or TXlsxBook for workbooks), so a file that
 * cannot be created fails before the data set moves. A TRowWalk then visits the rows, and CellText
 * gives each column's text. The walk is declared after the output, so it is destroyed first and
 * puts the data set back on its row, with controls enabled, even when a write throws midway.
 * Nothing replaces the target until Close or Commit succeeds.
 */
#include "grids/DataExport.h"

#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "grids/XlsxBook.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

#include <functional>

namespace {
// Walks the rows first to last without the grid following, and returns to the row it found.
class TRowWalk
{
public:
    // CheckBrowseMode runs before the bookmark is taken. Controls stay disabled from here until
    // the destructor, so the grid never follows the walk.
    explicit TRowWalk(TDataSet &dataSet) : m_data(dataSet)
    {
        m_data.CheckBrowseMode();
        m_data.DisableControls();
        m_bookmark = m_data.GetBookmark();
    }
    // Runs during unwinding too, when a row callback throws. The row is restored before controls
    // are enabled, so bound controls see only that row.
    ~TRowWalk()
    {
        if (m_data.BookmarkValid(m_bookmark))
            m_data.GotoBookmark(m_bookmark);
        m_data.EnableControls();
    }
    // Calls row once per record from First and returns the number of calls. Besides Eof, the loop
    // ends once RecNo reaches RecordCount, so it stops at that record without one more Next.
    int Run(const std::function<void()> &row)
    {
        int count = 0;
        for (m_data.First(); !m_data.Eof(); m_data.Next()) {
            row();
            ++count;
            if (m_data.RecNo() >= m_data.RecordCount())
                break;
        }
        return count;
    }

private:
    TDataSet &m_data;
    TBookmark m_bookmark = NoBookmark;
};

QString CellText(const TDataSet &dataSet, int fieldIndex, TExportText text)
{
    const TField *field = dataSet.Field(fieldIndex);
    return text == TExportText::FieldText ? field->AsString() : field->DisplayText();
}

// Written beside the target and put in its place only when complete: a full disk or a failed
// write leaves no half file, and an older export of the same name stays as it was.
class TTextFile
{
public:
    // QSaveFile writes to a file beside the target. A failure to open raises EOpenBuyError with
    // the file system's reason.
    TTextFile(const QString &path, TExportEncoding encoding)
        : m_file(path),
          m_encoder(encoding == TExportEncoding::Utf8 ? "UTF-8" : "GB18030")
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw EOpenBuyError(QStringLiteral("无法创建文件 %1:\r\n%2")
                                    .arg(path, m_file.errorString()));
    }
    // Each line is encoded whole with its CR LF. A short write cancels the file and throws.
    void Line(const QString &text)
    {
        const QByteArray bytes = m_encoder.encode(text + QStringLiteral("\r\n"));
        if (m_file.write(bytes) != bytes.size())
            Fail();
    }
    void Close()
    {
        if (!m_file.commit())
            Fail();
    }

private:
    // The reason is read before cancelWriting discards the partial file, so the message carries
    // the failed write's own error.
    [[noreturn]] void Fail()
    {
        const QString why = m_file.errorString();
        m_file.cancelWriting();
        throw EOpenBuyError(QStringLiteral("写文件 %1 失败:\r\n%2").arg(m_file.fileName(), why));
    }

    QSaveFile m_file;
    QStringEncoder m_encoder;
};

// A number as it stands (sign, digits, thousands separators, decimals) is never a formula.
bool IsPlainNumber(const QString &value)
{
    // Comma groups must be exactly three digits after a first group of one to three. So -1,234.50
    // and 007 match, while 1,23 and 1e5 do not. The expression is compiled once.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?$"));
    return number.match(value).hasMatch();
}
} // namespace

QString DelimitedValue(const QString &value, QChar separator)
{
    QString v = value;
    // A spreadsheet opening the file runs a cell that starts like a formula: the quote mark
    // keeps it text, as spreadsheet programs advise.
    if (!v.isEmpty() && QStringView(u"=+-@\t\r").contains(v.front()) && !IsPlainNumber(v))
        v.prepend(u'\'');
    // The test runs after the quote mark may have been added. With a comma separator any double
    // quote forces quoting; with another separator only a leading one does. For example, a,b
    // becomes "a,b", and with tabs 5" stays as it is.
    const bool quote = v.contains(separator) || v.contains(u'\n') || v.contains(u'\r')
        || (separator == u',' ? v.contains(u'"') : v.startsWith(u'"'));
    if (!quote)
        return v;
    // Inner quotes are doubled before wrapping, so "x becomes """x".
    v.replace(u'"', QLatin1String("\"\""));
    return u'"' + v + u'"';
}

int WriteDelimitedFile(TDataSet &dataSet, const RExportColumns &columns, const QString &path,
                       QChar separator, TExportEncoding encoding, TExportText text)
{
    TTextFile file(path, encoding);
    QString line;
    // Every value, the last included, is followed by the separator, so a line ends with a
    // separator before its CR LF.
    for (const RExportColumn &c : columns)
        line += DelimitedValue(c.Caption, separator) + separator;
    file.Line(line);
    TRowWalk walk(dataSet);
    const int count = walk.Run([&] {
        line.clear();
        for (const RExportColumn &c : columns)
            line += DelimitedValue(CellText(dataSet, c.FieldIndex, text), separator) + separator;
        file.Line(line);
    });
    // Only a successful Close puts the file in the target's place. The returned count comes from
    // the walk.
    file.Close();
    return count;
}

QString HtmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

int WriteHtmlFile(TDataSet &dataSet, const RExportColumns &columns, const QString &path,
                  TExportEncoding encoding, TExportText text)
{
    TTextFile file(path, encoding);
    const auto cell = [](const QString &value) {
        // The &nbsp; after each value gives an empty value's cell some content, and nowrap keeps a
        // value on one line.
        return QStringLiteral("<td nowrap>") + HtmlEscaped(value) + QStringLiteral("&nbsp;</td>");
    };
    // The code page is declared so that a browser does not have to guess it.
    const QString charset = encoding == TExportEncoding::Utf8 ? QStringLiteral("UTF-8")
                                                              : QStringLiteral("GB18030");
    for (const char *tag : {"<html>", "<head>"})
        file.Line(QLatin1String(tag));
    // The declared charset is the same name the encoder in TTextFile was given.
    file.Line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                             "charset=%1\">").arg(charset));
    for (const char *tag : {"<title></title>", "</head>", "<body>", "<table>", "<tr>"})
        file.Line(QLatin1String(tag));
    for (const RExportColumn &c : columns)
        file.Line(cell(c.Caption));
    file.Line(QStringLiteral("</tr>"));
    TRowWalk walk(dataSet);
    const int count = walk.Run([&] {
        file.Line(QStringLiteral("<tr>"));
        for (const RExportColumn &c : columns)
            file.Line(cell(CellText(dataSet, c.FieldIndex, text)));
        file.Line(QStringLiteral("</tr>"));
    });
    for (const char *tag : {"</table>", "</body>", "</html>"})
        file.Line(QLatin1String(tag));
    file.Close();
    return count;
}

int WriteXlsxFile(TDataSet &dataSet, const RExportColumns &columns, const QString &path,
                  TExportText text)
{
    TXlsxBook book(path);
    lxw_worksheet *sheet = book.Sheet();
    // Both formats use number format @ (text); the caption format adds bold.
    lxw_format *textFormat = workbook_add_format(book.Book());
    format_set_num_format(textFormat, "@");
    lxw_format *captionFormat = workbook_add_format(book.Book());
    format_set_num_format(captionFormat, "@");
    format_set_bold(captionFormat);
    // Every cell is text, as the grid shows it, so codes keep their leading zeros.
    worksheet_set_column(sheet, 0, lxw_col_t(std::max<qsizetype>(columns.size(), 1) - 1), 14,
                         textFormat);
    // The column format above covers columns 0 to n-1, held at 0 instead of -1 when there are no
    // columns. Captions go in row 0.
    for (int c = 0; c < columns.size(); ++c)
        book.Check(worksheet_write_string(sheet, 0, lxw_col_t(c),
                                          columns[c].Caption.toUtf8().constData(),
                                          captionFormat));
    // Run's result equals this count, since both grow once per row.
    int count = 0;
    TRowWalk walk(dataSet);
    count = walk.Run([&] {
        // Row 0 holds the captions, so row is count + 1, read before count grows: the first record
        // goes to row 1.
        const lxw_row_t row = lxw_row_t(count + 1);
        for (int c = 0; c < columns.size(); ++c) {
            const QString value = CellText(dataSet, columns[c].FieldIndex, text);
            // An empty value writes no cell; the column's text format still applies to it.
            if (!value.isEmpty())
                book.Check(worksheet_write_string(sheet, row, lxw_col_t(c),
                                                  value.toUtf8().constData(), textFormat));
        }
        ++count;
    });
    // Commit reads the workbook back before it replaces the target. If anything throws first,
    // TXlsxBook's destructor removes the unfinished file.
    book.Commit();
    return count;
}
