#pragma once

#include <QList>
#include <QString>

class TDataSet;

// The code page of exported text: GB18030 is what spreadsheet programs on Chinese desktops
// read; UTF-8 for everything else.
enum class TExportEncoding { Gb18030, Utf8 };
// Which text a cell gets: the field's plain text (AsString) or what the grid shows.
enum class TExportText { FieldText, DisplayText };

struct RExportColumn
{
    int FieldIndex = 0;
    QString Caption;
};
using RExportColumns = QList<RExportColumn>;

// Every writer reads the rows from the first to the last with bound controls quiet and puts
// the data set back on its row afterwards. A file that cannot be written raises
// EOpenBuyError with the file system's reason; the target is then as it was before (the file
// is written beside it and renamed when complete). The result is the number of rows written.

// A header line of captions, then one line per row; every value is followed by the
// separator and lines end with CR LF. Values pass through DelimitedValue.
int WriteDelimitedFile(TDataSet &dataSet, const RExportColumns &columns, const QString &path,
                       QChar separator, TExportEncoding encoding,
                       TExportText text = TExportText::FieldText);
// An HTML table, one tag group per line: the captions, then a row per record.
int WriteHtmlFile(TDataSet &dataSet, const RExportColumns &columns, const QString &path,
                  TExportEncoding encoding, TExportText text = TExportText::DisplayText);
// A workbook with the captions in row 1 and the rows below, every cell a text cell.
int WriteXlsxFile(TDataSet &dataSet, const RExportColumns &columns, const QString &path,
                  TExportText text = TExportText::DisplayText);
// A value of a delimited line. Quoted as RFC 4180 does when it holds the separator, a line
// break or (in comma-separated files) a double quote, so that every line has the header's
// columns; a value that a spreadsheet would run as a formula (=, +, -, @, tab, CR first) gets
// a leading ' unless it is a plain number such as -12.50.
QString DelimitedValue(const QString &value, QChar separator);
// Escapes &, <, > and quotes so that a value cannot break the table.
QString HtmlEscaped(const QString &text);
