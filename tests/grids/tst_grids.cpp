/*
 * Checks, without a window, the layout text that orders, hides and sizes grid columns, its storage
 * per id in syscols, and the writers that export a data set as delimited text, HTML or a workbook.
 * TstGridLayout applies layout strings to a fixed four-column default list and compares a compact
 * Describe string. TstDataExport fills a data set with FillLines and SampleRows, writes into a
 * temporary directory and reads the bytes back in the chosen code page. The full-disk case wraps
 * one export call in TFileSizeLimit, which lowers the process's file size limit only for that
 * call. Both test objects are run by the shared test main macro.
 */
#include "support/TestSupport.h"

#include "GridTestData.h"
#include "data/Exceptions.h"
#include "grids/DataExport.h"
#include "grids/GridLayout.h"
#include "data/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// Lets RLayoutColumns be held in a QVariant, which QTest data rows need for any column of that
// type.
Q_DECLARE_METATYPE(RLayoutColumns)

namespace {
// A disk that is full after so many bytes: writes beyond the limit fail as on a full disk
// (EFBIG instead of ENOSPC), for this process only and until the object goes.
class TFileSizeLimit
{
public:
    // Only the soft limit changes; the hard limit copied from m_saved stays, so the destructor can
    // raise the soft limit back. SIGXFSZ is ignored before the limit drops: with the default
    // action, a write past the limit would end the whole test process, while ignored it only makes
    // the write fail with EFBIG.
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // signal returns the previous disposition, kept so that the destructor puts back whatever
        // handler was there before.
        m_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        // The limit is restored before the handler, so no write between the two steps can exceed
        // the lowered limit with the old handler back in place.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_handler);
    }

private:
    // Soft and hard limit as found at construction; value-initialised, so the destructor has
    // defined fields even if getrlimit failed.
    rlimit m_saved{};
    sighandler_t m_handler = nullptr;
};

// Four visible columns in a fixed order with widths 60, 120, 70 and 200. Every apply case starts
// from this list, so the expected strings in apply_data show how the text moved or changed it.
RLayoutColumns Defaults()
{
    return {{"Code", true, 60}, {"Name", true, 120}, {"Qty", true, 70}, {"Note", true, 200}};
}

// Packs each column as name:visible:width, visible as 1 or 0, joined by single spaces; the
// defaults give Code:1:60 Name:1:120 Qty:1:70 Note:1:200. One string shows order, flags and widths
// in a single failure message.
QString Describe(const RLayoutColumns &columns)
{
    QStringList parts;
    for (const RLayoutColumn &c : columns)
        parts << QStringLiteral("%1:%2:%3").arg(c.FieldName).arg(c.Visible ? 1 : 0).arg(c.Width);
    return parts.join(u' ');
}

// Reads the whole file and decodes it in the export's code page; a file that cannot be opened
// gives an empty string, so the caller's comparison fails instead of the test stopping.
QString ReadText(const QString &path, TExportEncoding encoding)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QStringDecoder decoder(encoding == TExportEncoding::Utf8 ? "UTF-8" : "GB18030");
    return decoder.decode(f.readAll());
}

// Maps field names to export columns through the field's index in the data set and its label, in
// the order given, which is the order the writers put them in the file.
RExportColumns Columns(const TDataSet &ds, const QStringList &names)
{
    RExportColumns columns;
    for (const QString &n : names)
        columns.append({ds.FieldByName(n)->Index(), ds.FieldByName(n)->Label()});
    return columns;
}
} // namespace

class TstGridLayout : public QObject
{
    Q_OBJECT
private slots:
    // Layout text holds one Field=FlagWidth entry per line, the flag True or False. Known fields
    // that are listed move to the front in listed order, and the rest keep their default order
    // behind them. For example, Qty=True40, Gone=True99, Code=True61 yields Qty:1:40, then
    // Code:1:61, then Name and Note unchanged.
    void apply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty: defaults")
            << "" << "Code:1:60 Name:1:120 Qty:1:70 Note:1:200";
        QTest::newRow("hide and width")
            << "Name=False80" << "Name:0:80 Code:1:60 Qty:1:70 Note:1:200";
        QTest::newRow("full order")
            << "Note=True50\r\nQty=True40\r\nName=True30\r\nCode=False20"
            << "Note:1:50 Qty:1:40 Name:1:30 Code:0:20";
        QTest::newRow("unknown field takes no place")
            << "Qty=True40\r\nGone=True99\r\nCode=True61"
            << "Qty:1:40 Code:1:61 Name:1:120 Note:1:200";
        // The expected result is exactly the defaults, including Qty's 70, so the valid line
        // before the unreadable width is not applied either.
        QTest::newRow("bad width stops, order untouched")
            << "Qty=True40\r\nCode=Truex" << "Code:1:60 Name:1:120 Qty:1:70 Note:1:200";
        // Field names and flags match whatever their case: qty finds Qty, and false hides it.
        QTest::newRow("case of names and flags")
            << "qty=false45" << "Qty:0:45 Code:1:60 Name:1:120 Note:1:200";
        // A line without = is skipped, and a bare \n separates lines just as \r\n does.
        QTest::newRow("lines without a value are skipped")
            << "garbage\nName=True99" << "Name:1:99 Code:1:60 Qty:1:70 Note:1:200";
    }
    void apply()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        RLayoutColumns columns = Defaults();
        ApplyLayoutText(columns, text);
        QCOMPARE(Describe(columns), expected);
    }

    // LayoutText joins the entries with \r\n, leaves no trailing break and spells the flags True
    // and False. Applying that text to the reversed default list gives back the original order, so
    // the order comes from the text alone, not from the list it is applied to.
    void textRoundTrip()
    {
        RLayoutColumns columns = Defaults();
        columns[1].Visible = false;
        const QString text = LayoutText(columns);
        QCOMPARE(text, QStringLiteral("Code=True60\r\nName=False120\r\n"
                                      "Qty=True70\r\nNote=True200"));
        RLayoutColumns again = Defaults();
        std::reverse(again.begin(), again.end());
        ApplyLayoutText(again, text);
        QCOMPARE(Describe(again), Describe(columns));
    }

    // Layout texts are stored per id in the syscols table of the test database. Id 9001 starts
    // empty. A second save for the same id replaces the text instead of adding a row, which the
    // final query proves by counting exactly one row with F02 = 9001. Id 9002 stays separate.
    void syscols()
    {
        TTestDatabase db;
        db.CreateFull();
        QCOMPARE(LoadLayoutText(9001), QString());
        QVERIFY(SaveLayoutText(9001, QStringLiteral("Code=True60")));
        QVERIFY(SaveLayoutText(9001, QStringLiteral("Code=False61")));   // updates the row
        QVERIFY(SaveLayoutText(9002, QStringLiteral("Name=True10")));
        QCOMPARE(LoadLayoutText(9001), QStringLiteral("Code=False61"));
        QCOMPARE(LoadLayoutText(9002), QStringLiteral("Name=True10"));
        TRecordSet rows;
        QCOMPARE(rows.OpenSQL(QStringLiteral("select F02 from syscols where F02=:Id"),
                              {DBParam(QStringLiteral("Id"), 9001)}), 1);
    }
};

// m_dir lives as long as the test object, so all cases but the full-disk one write into one
// temporary directory, removed at the end.
class TstDataExport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Each delimiter in both code pages. The encoding travels as an int and is cast back to
    // TExportEncoding in the test.
    void delimited_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("csv gb18030") << int(TExportEncoding::Gb18030) << QChar(u',');
        QTest::newRow("csv utf-8") << int(TExportEncoding::Utf8) << QChar(u',');
        QTest::newRow("txt gb18030") << int(TExportEncoding::Gb18030) << QChar(u'\t');
        QTest::newRow("txt utf-8") << int(TExportEncoding::Utf8) << QChar(u'\t');
    }
    // The writer returns the number of data rows, 4, and writes the labels as a header. Every
    // field, the last included, ends with the separator, and every line ends with \r\n; a null
    // value leaves an empty field (B01's amount, the last line's date). The record is set to 3
    // beforehand to check that the writer puts it back after walking all rows.
    void delimited()
    {
        QFETCH(int, encoding);
        QFETCH(QChar, separator);
        TDataSet ds;
        FillLines(ds, SampleRows());
        ds.SetRecNo(3);
        const QString path = m_dir.filePath(QStringLiteral("out.txt"));
        const auto enc = TExportEncoding(encoding);
        QCOMPARE(WriteDelimitedFile(ds, Columns(ds, {"Code", "Name", "Amount", "BizDate"}),
                                    path, separator, enc), 4);
        QCOMPARE(ds.RecNo(), 3);            // back on its row
        const QString s = separator;
        // A comma in a comma-separated value is quoted, or the line gets a column too many.
        const QString bolt = separator == u',' ? "\"螺栓, M8\"" : "螺栓, M8";
        const QString expected =
            "代码" + s + "名称" + s + "金额" + s + "日期" + s + "\r\n"
            "A02" + s + bolt + s + "25.5" + s + "2026-12-01" + s + "\r\n"
            "A01" + s + "垫片" + s + "1234" + s + "2026-12-02" + s + "\r\n"
            "B01" + s + "螺栓 M10" + s + s + "2026-12-03" + s + "\r\n"
            "A01" + s + "轴承" + s + "80" + s + s + "\r\n";
        QCOMPARE(ReadText(path, enc), expected);
        // The other code page does not read the same bytes back.
        const auto other = enc == TExportEncoding::Utf8 ? TExportEncoding::Gb18030
                                                        : TExportEncoding::Utf8;
        QVERIFY(ReadText(path, other) != expected);
    }

    // DelimitedValue puts quotes around a value holding the separator, a quote, a line break or a
    // carriage return, and doubles the quotes inside. A tab needs quotes only in tab-separated
    // text. Text starting with =, +, - or @ gets a leading apostrophe unless it reads as a plain
    // signed number. The apostrophe is added before quoting, so =HYPERLINK(...) in CSV becomes a
    // quoted value starting with '=.
    void delimitedValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("txt");
        QTest::newRow("plain") << "螺栓 M8" << "螺栓 M8" << "螺栓 M8";
        QTest::newRow("comma") << "螺栓, M8" << "\"螺栓, M8\"" << "螺栓, M8";
        QTest::newRow("inch quote") << "12\" 管" << "\"12\"\" 管\"" << "12\" 管";
        QTest::newRow("leading quote") << "\"A\"级" << "\"\"\"A\"\"级\"" << "\"\"\"A\"\"级\"";
        QTest::newRow("line break") << "多行\n备注" << "\"多行\n备注\"" << "\"多行\n备注\"";
        QTest::newRow("tab") << "a\tb" << "a\tb" << "\"a\tb\"";
        QTest::newRow("formula") << "=1+2" << "'=1+2" << "'=1+2";
        QTest::newRow("formula with quotes") << "=HYPERLINK(\"x\",\"y\")"
            << "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"" << "'=HYPERLINK(\"x\",\"y\")";
        QTest::newRow("plus") << "+86 21 5550100" << "'+86 21 5550100" << "'+86 21 5550100";
        QTest::newRow("minus formula") << "-2+3" << "'-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)" << "'@SUM(A1)";
        // A tab before = also draws the apostrophe; in tab-separated text that tab then forces
        // quotes as well.
        QTest::newRow("leading tab") << "\t=1" << "'\t=1" << "\"'\t=1\"";
        QTest::newRow("leading CR") << "\r=1" << "\"'\r=1\"" << "\"'\r=1\"";
        QTest::newRow("negative number") << "-12.50" << "-12.50" << "-12.50";
        QTest::newRow("signed number") << "+3" << "+3" << "+3";
        // A negative amount with thousands separators stays a number with no apostrophe; only the
        // comma, in CSV, makes it quoted.
        QTest::newRow("negative money") << "-1,234.00" << "\"-1,234.00\"" << "-1,234.00";
    }
    void delimitedValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, csv);
        QFETCH(QString, txt);
        QCOMPARE(DelimitedValue(value, u','), csv);
        QCOMPARE(DelimitedValue(value, u'\t'), txt);
    }

    // TExportText::DisplayText exports the text the grid shows, so amounts carry thousands
    // separators and two decimals: -1234.5 becomes -1,234.50, quoted for its comma. Numbers keep
    // their minus sign bare, while the name column's text starting with - gets the apostrophe.
    void negativeNumbersStayNumbers()
    {
        TDataSet ds;
        QList<QVariantList> rows = SampleRows();
        rows[0][3] = -10.0;
        rows[0][4] = -1234.5;
        rows[1][2] = "-垫片";
        FillLines(ds, rows);
        const QString path = m_dir.filePath(QStringLiteral("signs.csv"));
        WriteDelimitedFile(ds, Columns(ds, {"Name", "Qty", "Amount"}), path, u',',
                           TExportEncoding::Utf8, TExportText::DisplayText);
        const QStringList lines = ReadText(path, TExportEncoding::Utf8).split("\r\n");
        QCOMPARE(lines.value(1), QStringLiteral("\"螺栓, M8\",-10,\"-1,234.50\","));
        QCOMPARE(lines.value(2), QStringLiteral("'-垫片,3,\"1,234.00\","));
    }

    void fullDiskLeavesNoHalfFile_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("csv") << "csv";
        QTest::newRow("html") << "html";
        QTest::newRow("xlsx") << "xlsx";
    }
    // 3000 rows make far more than 16 KiB of output in each of the three formats, so every writer
    // hits EFBIG partway. The test expects an EOpenBuyError naming the path, the old file's bytes
    // unchanged and no other file in the directory. Whatever partial output a writer produced must
    // therefore be gone.
    void fullDiskLeavesNoHalfFile()
    {
        QFETCH(QString, format);
        TDataSet ds;
        QList<QVariantList> rows;
        for (int i = 0; i < 3000; ++i)
            rows.append({i, QStringLiteral("C%1").arg(i), QStringLiteral("货品 %1").arg(i),
                         double(i), i * 1.5, QVariant(), QStringLiteral("备注 %1").arg(i)});
        FillLines(ds, rows);
        // A directory of its own, so the file list below sees only this case's files.
        QTemporaryDir dir;
        const QString path = dir.filePath("list." + format);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the export of yesterday");
        old.close();
        const RExportColumns columns = Columns(ds, {"Code", "Name", "Qty", "Note"});
        QString error;
        {
            // The limit holds only inside this block; the destructor lifts it before the checks
            // below reopen the file.
            TFileSizeLimit full(16 * 1024);
            try {
                if (format == u"csv")
                    WriteDelimitedFile(ds, columns, path, u',', TExportEncoding::Utf8);
                else if (format == u"html")
                    WriteHtmlFile(ds, columns, path, TExportEncoding::Utf8);
                else
                    WriteXlsxFile(ds, columns, path);
            } catch (const EOpenBuyError &e) {
                error = e.Message();
            }
        }
        // The caught message is printed on failure; an empty error means no exception reached the
        // catch.
        QVERIFY2(error.contains(path), qPrintable(error));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the export of yesterday"));
        // QDir::Hidden is included so that a leftover dot-file from the failed write would also
        // show up in the list.
        const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
        QCOMPARE(files(), QStringList("list." + format));
        // With room on the disk the same export replaces the old file.
        if (format == u"csv")
            QCOMPARE(WriteDelimitedFile(ds, columns, path, u',', TExportEncoding::Utf8), 3000);
        // For html and xlsx nothing is written a second time, so this repeats the first check; for
        // csv it shows the replacing write left no extra file either.
        QCOMPARE(files(), QStringList("list." + format));
    }

    void html_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("gb18030") << int(TExportEncoding::Gb18030);
        QTest::newRow("utf-8") << int(TExportEncoding::Utf8);
    }
    // The page starts with <html>, names its code page on the third line, and lays out one <tr>
    // for the header and one per data row, five in all. Each cell is written as <td
    // nowrap>value&nbsp;</td>. The first row's name is given markup and an ampersand to check
    // escaping.
    void html()
    {
        QFETCH(int, encoding);
        TDataSet ds;
        QList<QVariantList> rows = SampleRows();
        rows[0][2] = QStringLiteral("<b>螺栓</b> & 垫圈");
        FillLines(ds, rows);
        const QString path = m_dir.filePath(QStringLiteral("out.html"));
        const auto enc = TExportEncoding(encoding);
        QCOMPARE(WriteHtmlFile(ds, Columns(ds, {"Code", "Name", "Amount"}), path, enc), 4);
        const QStringList lines = ReadText(path, enc).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(0), QStringLiteral("<html>"));
        QVERIFY(lines.value(2).contains(enc == TExportEncoding::Utf8 ? "UTF-8" : "GB18030"));
        const int header = int(lines.indexOf(QStringLiteral("<table>")));
        QCOMPARE(lines.mid(header, 5), QStringList({"<table>", "<tr>",
                 "<td nowrap>代码&nbsp;</td>", "<td nowrap>名称&nbsp;</td>",
                 "<td nowrap>金额&nbsp;</td>"}));
        // A value cannot break the table; money shows as the grid shows it.
        QVERIFY(lines.contains("<td nowrap>&lt;b&gt;螺栓&lt;/b&gt; &amp; 垫圈&nbsp;</td>"));
        QVERIFY(lines.contains("<td nowrap>1,234.00&nbsp;</td>"));
        QCOMPARE(lines.count(QStringLiteral("<tr>")), 5);
        // The page ends with the closing tags and a final \r\n, which split turns into a last
        // empty string.
        QCOMPARE(lines.mid(lines.size() - 4), QStringList({"</table>", "</body>", "</html>", ""}));
    }

    // With no rows the writer still writes the header line, with its trailing comma, and returns
    // 0.
    void emptyDataSet()
    {
        TDataSet ds;
        FillLines(ds, {});
        const QString path = m_dir.filePath(QStringLiteral("empty.csv"));
        QCOMPARE(WriteDelimitedFile(ds, Columns(ds, {"Code"}), path, u',',
                                    TExportEncoding::Utf8), 0);
        QCOMPARE(ReadText(path, TExportEncoding::Utf8), QStringLiteral("代码,\r\n"));
    }

    // A file inside a directory that does not exist cannot be created; the writer reports this by
    // throwing EOpenBuyError, not by returning a count.
    void unwritableFile()
    {
        TDataSet ds;
        FillLines(ds, SampleRows());
        QVERIFY_THROWS_EXCEPTION(EOpenBuyError,
            WriteDelimitedFile(ds, Columns(ds, {"Code"}), m_dir.filePath("no/such/dir.csv"),
                               u',', TExportEncoding::Utf8));
    }

    // Reads the workbook back through the xlsx2csv program, found on PATH, and fails if it does
    // not finish within 30 seconds. The expected CSV shows that text cells stay text, so 007 keeps
    // its zeros. Numbers stay numbers (10, 5.5), and money cells carry a two-decimal format
    // (25.50, 1,234.00).
    void xlsxReadBack()
    {
        TDataSet ds;
        QList<QVariantList> rows = SampleRows();
        rows[1][1] = QStringLiteral("007");          // a code keeps its leading zeros
        FillLines(ds, rows);
        const QString path = m_dir.filePath(QStringLiteral("out.xlsx"));
        QCOMPARE(WriteXlsxFile(ds, Columns(ds, {"Code", "Name", "Qty", "Amount"}), path), 4);
        QProcess reader;
        reader.start(QStringLiteral("xlsx2csv"), {path});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QString csv = QString::fromUtf8(reader.readAllStandardOutput());
        const QStringList lines = csv.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0).trimmed(), QStringLiteral("代码,名称,数量,金额"));
        QCOMPARE(lines.value(1).trimmed(), QStringLiteral("A02,\"螺栓, M8\",10,25.50"));
        QCOMPARE(lines.value(2).trimmed(), QStringLiteral("007,垫片,3,\"1,234.00\""));
        QCOMPARE(lines.value(3).trimmed(), QStringLiteral("B01,螺栓 M10,5.5,"));
        // Header, four data lines and one more line of output from the reader make five.
        QCOMPARE(lines.size(), 5);
    }
};

OPENBUY_TEST_MAIN(new TstGridLayout, new TstDataExport)

#include "tst_grids.moc"
