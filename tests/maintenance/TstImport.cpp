/*
 * Exercises the import path end to end. TWorkbook opens .xls, .xlsx or CSV files into a TSheet
 * holding captions, rows and the sheet row each row came from, and TXmlScan, the reader beneath
 * the workbook, is also checked on its own. TImporter then matches sheet captions to the fields it
 * lists, prepares rows into a data set and saves them in one go. All tests share one full database
 * created once in initTestCase, so the goods tests either start by deleting ware or remove their
 * own rows afterwards, and several count rows before and after to show that a failed or cancelled
 * save left nothing. Progress callbacks that return false stop reading, preparing or saving at a
 * chosen report.
 */
#include "maintenance/TstImport.h"

#include "config/Settings.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "grids/DataExport.h"
#include "maintenance/Importer.h"
#include "maintenance/MaintenanceFixture.h"
#include "maintenance/Workbook.h"
#include "maintenance/XmlScan.h"

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace MaintenanceFixture;

namespace {
TDatabase &Db()
{
    return TheDatabase();
}

// Writes the bytes to a file named name inside dir and returns its path; the file goes away with
// dir, so callers keep the QTemporaryDir alive until reading is done.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Encodes text as GB18030, so the readers also meet a file that is neither UTF-8 nor marked by a
// byte order mark.
QByteArray Gb18030(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Opens the workbook and reads its sheet 0; on either failure it only logs the error and returns
// the sheet as it stands (empty after a failed open), so the calling test fails on its later
// comparisons rather than here.
TSheet ReadFirstSheet(const QString &path)
{
    QString error;
    std::unique_ptr<TWorkbook> book = TWorkbook::Open(path, &error);
    TSheet sheet;
    if (!book)
        qWarning("%s", qPrintable(error));
    else if (!book->ReadSheet(0, sheet, &error))
        qWarning("%s", qPrintable(error));
    return sheet;
}

// Prepares a sheet with the mapping by captions and saves it; the error, empty on success.
QString Import(const QString &kind, const TSheet &sheet, int *prepared = nullptr)
{
    // The targets listed by the importer are the fields that the sheet captions are matched
    // against.
    std::unique_ptr<TImporter> importer = TImporter::Create(kind);
    QList<TField *> targets;
    importer->ListTargets(targets);
    QString error;
    // DefaultMapping gives one entry per target, empty where no caption matched; a failed Prepare
    // returns before prepared is set.
    if (!importer->Prepare(sheet, TImporter::DefaultMapping(targets, sheet.Titles), &error))
        return error;
    if (prepared)
        *prepared = importer->Rows()->RecordCount();
    // The return value is dropped; callers read success from the error staying empty.
    importer->SaveRows(&error);
    return error;
}

const QString GoodsCsv = QStringLiteral("货号,品名,助查码,规格,基本单位,数值1,说明\r\n"
                                        "C-1,\"钢丝钳, 8\"\"\",GSQ,\"两行\n规格\",把,1.5,\r\n"
                                        " , ,,,,,\r\n"
                                        "C-2,剥线钳,,,把,,\r\n");
} // namespace

void TstImport::initTestCase()
{
    m_databases.CreateFull();
    // The goods captions are the labels of the database, as the program loads them.
    LoadCommonSettings();
}

// The same goods sheet is saved in both Excel formats, so both readers must give the same titles,
// rows and values.
void TstImport::readsWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << "goods.xls";
    QTest::newRow("xlsx") << "goods.xlsx";
}

void TstImport::readsWorkbooks()
{
    QFETCH(QString, file);
    QString error;
    std::unique_ptr<TWorkbook> book = TWorkbook::Open(Fixture(file), &error);
    QVERIFY2(book, qPrintable(error));
    QCOMPARE(book->SheetNames(), QStringList({"货品", "Sheet2"}));
    TSheet sheet;
    QVERIFY2(book->ReadSheet(0, sheet, &error), qPrintable(error));
    QCOMPARE(sheet.Titles, QStringList({"货号", "品名", "助查码", "规格", "基本单位", "数值1",
                                        "进货日期", "说明"}));
    // The row of spaces is left out; the one with only an unmapped cell stays.
    QCOMPARE(sheet.RowNumbers, QList<int>({2, 3, 5, 6}));
    // Cells keep their type: a code typed as a number comes back as the double 1002, a date as a
    // QDateTime at midnight, and an empty cell as a null variant rather than an empty string.
    QCOMPARE(sheet.Rows[0].value(0).toString(), QStringLiteral("A-001"));
    QCOMPARE(sheet.Rows[0].value(5).toDouble(), 12.5);
    QCOMPARE(sheet.Rows[0].value(6).toDateTime(), QDateTime(QDate(2013, 1, 16), QTime(0, 0)));
    QCOMPARE(sheet.Rows[1].value(0).toDouble(), 1002.0);
    QVERIFY(sheet.Rows[1].value(6).isNull());
    QCOMPARE(sheet.Rows[2].value(7).toString(), QStringLiteral("只有说明"));
    QCOMPARE(sheet.Rows[3].value(6).toDateTime().date(), QDate(2024, 2, 29));
    // Reading sheet 1 into the same TSheet must replace what it held; a sheet with only a caption
    // row gives no rows.
    QVERIFY(book->ReadSheet(1, sheet, &error));
    QCOMPARE(sheet.Titles, QStringList({"备注"}));
    QVERIFY(sheet.Rows.isEmpty());
}

void TstImport::readsEveryKindOfCell()
{
    // A workbook as other programs write it (see fixtures/make-cells-workbook.py).
    const TSheet sheet = ReadFirstSheet(Fixture("cells.xlsx"));
    // The expected values show the reader keeps entities and a line break decoded inside a cell,
    // numbers as doubles, an error cell as its text, and leading and trailing spaces.
    QCOMPARE(sheet.Name, QStringLiteral("明细"));
    QCOMPARE(sheet.Titles.mid(0, 4), QStringList({"货号", "说明", "合计", "是否"}));
    QCOMPARE(sheet.Titles.size(), 28);
    // Sheet rows 4 and 5 give no row, so Rows indexes 0 to 3 stand for sheet rows 2, 3, 6 and 7.
    QCOMPARE(sheet.RowNumbers, QList<int>({2, 3, 6, 7}));
    const QVariantList expected[] = {
        {"A&B<1>中", "第一行\n第二行", 3.0, "是"},
        {"XY", QVariant(), "#DIV/0!", "否"},
        {" 钢丝钳 ", 2.5, QVariant(), QVariant()}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            QVERIFY2(sheet.Rows[r].value(c) == expected[r][c],
                     qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c)
                                    .arg(sheet.Rows[r].value(c).toString())));
    // Index 27 is the last of the 28 titles, so a cell in the far right column still lands at its
    // own index.
    QCOMPARE(sheet.Rows[3].value(27), QVariant(-1000.0));
}

// Each row pairs raw bytes with what scansXml builds from them: texts of t and v elements plus a
// summary of each c element, joined with '|', or 'error ' and the start of the scanner's message.
void TstImport::scansXml_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("expected");
    auto utf8 = [](const char *text) { return QByteArray(text); };
    QTest::newRow("prefixes and quotes")
        << utf8("<x:sst xmlns:x='urn:x'><x:si><x:t xml:space=\"preserve\"> a </x:t></x:si>"
                "</x:sst>") << " a ";
    // Traced: the first c gives 'c B2 s 3' with s read as an int, then its v gives 7. The second c
    // has only r:id and a spaced r = "C2", so the prefixed attribute is not taken as r. Its
    // missing t gives empty text and its missing s gives the default -1, hence two spaces in 'c C2
    // -1'.
    QTest::newRow("cell attributes")
        << utf8("<row xmlns:r=\"urn:r\"><c r=\"B2\" s='3' t=\"s\"><v>7</v></c>"
                "<c r:id=\"x\"\n r = \"C2\"/></row>") << "c B2 s 3|7|c C2  -1";
    QTest::newRow("entities and references")
        << utf8("<t>&lt;&amp;&gt;&quot;&apos;&#20013;&#x6587;</t>") << "<&>\"'中文";
    QTest::newRow("instructions, comments, CDATA")
        << utf8("<?xml version=\"1.0\"?><!-- <t>no</t> --><t>a<![CDATA[<b>&amp;]]>c</t>")
        << "a<b>&amp;c";
    QTest::newRow("line ends") << utf8("<t>a\r\nb\rc</t>") << "a\nb\nc";
    // The empty t yields an empty text, so the join starts with '|'; ReadText on the second t
    // includes the text of the nested i, giving xyz.
    QTest::newRow("empty and nested") << utf8("<r><t/><t>x<i>y</i>z</t></r>") << "|xyz";
    // WriteBom puts a byte order mark before the UTF-16 text; the scanner gets only these bytes
    // and must still read the text.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QTest::newRow("UTF-16 with byte order mark") << QByteArray(utf16.encode(u"<t>中文</t>"))
                                                 << "中文";
    QStringEncoder gb("GB18030");
    QTest::newRow("declared GB18030")
        << QByteArray(gb.encode(u"<?xml version='1.0' encoding='GB18030'?><t>中文</t>"))
        << "中文";
    QTest::newRow("unknown entity") << utf8("<t>&nbsp;</t>") << "error 未知的实体 &nbsp;";
    QTest::newRow("crossed tags") << utf8("<a><b></a></b>") << "error 结束标记 a 不配对";
    QTest::newRow("cut short") << utf8("<a><t>x") << "error 内容不完整";
    QTest::newRow("document type")
        << utf8("<!DOCTYPE t [<!ENTITY e \"y\">]><t>&e;</t>") << "error 不接受文档类型声明";
}

void TstImport::scansXml()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, expected);
    // What the workbook reader takes: texts and values, and a cell's reference, type, style.
    QStringList got;
    TXmlScan scan(xml);
    // Scanning ends at the end of the document or at the first error, whichever comes first.
    while (scan.Next() != TXmlScan::EndDocument && !scan.HasError()) {
        if (scan.IsStart("t") || scan.IsStart("v"))
            got << scan.ReadText();
        else if (scan.IsStart("c"))
            got << QStringLiteral("c %1 %2 %3")
                       .arg(scan.Attribute("r"), scan.Attribute("t"))
                       .arg(scan.IntAttribute("s", -1));
    }
    // An error replaces everything gathered so far, so a row expecting an error never compares
    // texts.
    const QString result = scan.HasError() ? QStringLiteral("error ") + scan.ErrorString()
                                           : got.join(u'|');
    if (expected.startsWith(u"error "))
        QVERIFY2(result.startsWith(expected), qPrintable(result));      // and where it stopped
    else
        QCOMPARE(result, expected);
}

void TstImport::readsCsv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // One text in three encodings: UTF-8, UTF-8 behind its byte order mark, and GB18030 with no
    // mark; each must give the same sheet.
    QTest::newRow("UTF-8") << GoodsCsv.toUtf8();
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF") + GoodsCsv.toUtf8();
    QTest::newRow("GB18030") << Gb18030(GoodsCsv);
}

void TstImport::readsCsv()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const TSheet sheet = ReadFirstSheet(WriteFile(dir, "goods.csv", bytes));
    // A CSV file gives one sheet named after the file without its extension.
    QCOMPARE(sheet.Name, QStringLiteral("goods"));
    QCOMPARE(sheet.Titles.value(1), QStringLiteral("品名"));
    // Quoted commas, quotes and line breaks stay in their cell; the blank line is left out and
    // the rows keep the numbers of the lines they start on.
    QCOMPARE(sheet.Rows.size(), 2);
    QCOMPARE(sheet.Rows[0].value(1).toString(), QStringLiteral("钢丝钳, 8\""));
    QCOMPARE(sheet.Rows[0].value(3).toString(), QStringLiteral("两行\n规格"));
    QCOMPARE(sheet.RowNumbers, QList<int>({2, 5}));
}

void TstImport::unreadableFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // An empty name means no file is written, so Open is given a path that does not exist.
    QTest::newRow("missing") << "" << QByteArray() << "源文件";
    // Text under an Excel extension is refused with a message naming that format, and an unknown
    // extension is refused by its kind.
    QTest::newRow("text named .xls") << "a.xls" << QByteArray("货号,品名\n") << "不是 Excel 97-2003";
    QTest::newRow("text named .xlsx") << "a.xlsx" << QByteArray("货号,品名\n") << "不是 Excel 工作簿";
    QTest::newRow("other kind") << "a.doc" << QByteArray("x") << "不支持的文件类型";
}

void TstImport::unreadableFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = name.isEmpty() ? dir.filePath("none.xls") : WriteFile(dir, name, bytes);
    QString error;
    QVERIFY(!TWorkbook::Open(path, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TstImport::importsGoods_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << "goods.xls";
    QTest::newRow("xlsx") << "goods.xlsx";
}

void TstImport::importsGoods()
{
    QFETCH(QString, file);
    // Starts from one known goods row keyed 41 so the new keys can be checked; deleting first also
    // clears what earlier tests left in ware.
    Db().ExecCommand("delete from ware");
    Db().ExecCommand("insert into ware(Id, Code, Name) values(41, 'OLD', '原有')");
    const TSheet sheet = ReadFirstSheet(Fixture(file));
    std::unique_ptr<TImporter> importer = TImporter::Create("goods");
    QList<TField *> targets;
    importer->ListTargets(targets);
    const QStringList mapping = TImporter::DefaultMapping(targets, sheet.Titles);
    // Exactly six of the goods targets find a caption in the sheet; each other target has an empty
    // entry.
    QCOMPARE(mapping.count(QString()), targets.size() - 6);
    QString error;
    QVERIFY2(importer->Prepare(sheet, mapping, &error), qPrintable(error));
    TDataSet *rows = importer->Rows();
    // All four sheet rows are prepared, including the one from sheet row 5 whose only cell is
    // unmapped.
    QCOMPARE(rows->RecordCount(), 4);
    // The row with only an unmapped cell is prepared empty, and refused when saved: nothing
    // is written and the sheet row is named.
    QVERIFY(!importer->SaveRows(&error));
    QVERIFY2(error.startsWith(QStringLiteral("第 5 行: ")), qPrintable(error));
    QCOMPARE(Count(Db(), "select count(*) from ware"), 1);
    // Deleted from the prepared rows, the rest goes in, keyed after the highest key in order.
    rows->SetRecNo(3);
    QCOMPARE(importer->SheetRowOf(rows->CurrentRowId()), 5);
    rows->Delete();
    QVERIFY2(importer->SaveRows(&error), qPrintable(error));
    QCOMPARE(Count(Db(), "select count(*) from ware"), 4);
    TDataSet *saved = nullptr;
    TRecordSet set;
    set.OpenSQL("select Id, Code, Name, LookId, PartNo, Unit, F01, ClassId from ware "
                "where Id > 41 order by Id");
    saved = set.DataSet();
    // Traced: keys 42 to 44 follow 41. Each line ends with a bar because ClassId is null and
    // AsString gives empty text, and a null PartNo or F01 likewise shows as two bars together.
    const QStringList expected = {"42|A-001|螺丝刀|LSD|十字 6mm|把|12.5|",
                                  "43|1002|扳手|BS||把|3|",
                                  "44|A-004|钳子|QZ|8寸|把||"};
    QStringList got;
    for (saved->First(); !saved->Eof(); saved->Next()) {
        QStringList cells;
        for (TField *f : saved->Fields())
            cells << f->AsString();
        got << cells.join(u'|');
    }
    QCOMPARE(got, expected);
    // No category column was mapped, so every new goods row is saved without a ClassId.
    QCOMPARE(Count(Db(), "select count(*) from ware where ClassId is null and Id > 41"), 3);
}

void TstImport::badRowImportsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("message");
    // Each CSV puts good rows before the bad one, so the check below shows the good rows are not
    // saved either; messages count the caption line as row 1, putting the third data line at row
    // 4.
    QTest::newRow("text in a number column")
        << "goods" << "货号,品名,数值1\nB-1,甲,1\nB-2,乙,2\nB-3,丙,三\n"
        << "第 4 行 \"数值1\" 列不能作为数值1: '三' 不是有效的浮点数值";
    QTest::newRow("required name missing")
        << "goods" << "货号,品名\nB-1,甲\nB-2,\nB-3,丙\n" << "第 3 行: ";
    // One character more than the limit the message names.
    QTest::newRow("text longer than the column")
        << "goods" << "货号,品名\nB-1,甲\nB-2," + QString(31, u'长') + "\n" << "超过 30 个字";
    QTest::newRow("category that does not exist")
        << "goods" << "货号,品名,ClassId\nB-1,甲,\nB-2,乙,999\n" << "第 3 行: 没有 Id 为 999 的货品分类";
    QTest::newRow("supplier without a name")
        << "suppliers" << "供应商名称,联系人\n东方,张\n,李\n" << "第 3 行: 供应商名称必须填写";
    QTest::newRow("employee without a name")
        << "employees" << "姓名,性别\n张三,男\n,女\n" << "第 3 行: 名称不能为空";
}

void TstImport::badRowImportsNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, csv);
    QFETCH(QString, message);
    // One sum over the three tables these kinds write to, so a single count before and after shows
    // nothing was saved, whatever the kind.
    const QString counts = "select (select count(*) from ware) + (select count(*) from supplier)"
                           " + (select count(*) from employee)";
    const int before = Count(Db(), counts);
    QTemporaryDir dir;
    const QString error = Import(kind, ReadFirstSheet(WriteFile(dir, "bad.csv", csv.toUtf8())));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(Count(Db(), counts), before);
    // The failed save must also have ended its transaction, or later statements would run inside
    // it.
    QVERIFY(!Db().InTransaction());
}

void TstImport::importsSuppliersAndEmployees()
{
    QTemporaryDir dir;
    int prepared = 0;
    // A GB18030 file with an extra column that the check ignores; the count confirms each mapped
    // field landed in its column, the bank account kept as text with its space.
    QString error = Import("suppliers",
                           ReadFirstSheet(WriteFile(dir, "s.csv", Gb18030(
                               "助查码,供应商名称,联系人,开户银行,银行帐号,未用\n"
                               "DF,东方五金,张三,工商银行,6222 0001,x\n"))),
                           &prepared);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(prepared, 1);
    QCOMPARE(Count(Db(), "select count(*) from supplier where Name='东方五金' and Linkman='张三' "
                         "and BankId='6222 0001' and LookId='DF'"), 1);
    // The employee file is plain UTF-8 and is read through the same path.
    error = Import("employees", ReadFirstSheet(WriteFile(dir, "e.csv",
                                                         "姓名,性别,联系电话\n李四,男,13800\n")));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(Count(Db(), "select count(*) from employee where Name='李四' and Tel='13800'"), 1);
}

void TstImport::cancelLeavesNothing_data()
{
    // Where the stop is asked for: reading the file (stopAt: the report that says stop),
    // preparing the rows, saving them (the last report comes before the commit).
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stage");
    QTest::addColumn<int>("stopAt");
    // A stopAt of 1 stops an xlsx at its first report, while shared strings are read; 12 stops it
    // among the rows. A save stopped at 6 has written every row but not committed.
    QTest::newRow("csv read") << "many.csv" << "read" << 2;
    QTest::newRow("xlsx shared strings") << "many.xlsx" << "read" << 1;
    QTest::newRow("xlsx rows") << "many.xlsx" << "read" << 12;
    QTest::newRow("prepare") << "many.csv" << "prepare" << 3;
    QTest::newRow("save midway") << "many.csv" << "save" << 3;
    QTest::newRow("save before commit") << "many.csv" << "save" << 6;
}

void TstImport::cancelLeavesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, stage);
    QFETCH(int, stopAt);
    // A thousand rows make each stage report several times; the file is written with the program's
    // own exporters, CSV as UTF-8 or xlsx.
    constexpr int Rows = 1000;
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    TDataSet data;
    data.AddField<TWideStringField>(QStringLiteral("货号"));
    data.AddField<TWideStringField>(QStringLiteral("品名"));
    data.Open();
    for (int i = 0; i < Rows; ++i) {
        data.Append();
        data.Field(0)->SetValue(QStringLiteral("CX-%1").arg(i));
        data.Field(1)->SetValue(QStringLiteral("取消%1").arg(i));
        data.Post();
    }
    const RExportColumns columns = {{0, QStringLiteral("货号")}, {1, QStringLiteral("品名")}};
    if (file.endsWith(".csv"))
        WriteDelimitedFile(data, columns, path, u',', TExportEncoding::Utf8);
    else
        WriteXlsxFile(data, columns, path);
    const int before = Count(Db(), "select count(*) from ware");

    int reports = 0;
    // Counts every report and answers false from report stopAt on; only the one stage named in the
    // row is given it.
    auto stopper = [&](qint64, qint64) { return ++reports < stopAt; };
    QString error;
    std::unique_ptr<TWorkbook> book = TWorkbook::Open(path, &error);
    QVERIFY2(book, qPrintable(error));
    TSheet sheet;
    if (stage == "read") {
        book->OnProgress = stopper;
        QVERIFY(!book->ReadSheet(0, sheet, &error));
        QCOMPARE(error, TWorkbook::CancelledText());
        QCOMPARE(reports, stopAt);
        // Cleared after the stop so the next run of the same stage goes to the end.
        book->OnProgress = nullptr;
    }
    // Read again after a stop: every row, every text (shared strings included).
    QVERIFY2(book->ReadSheet(0, sheet, &error), qPrintable(error));
    QCOMPARE(sheet.Rows.size(), Rows);
    QCOMPARE(sheet.Rows.last().value(1).toString(), QStringLiteral("取消%1").arg(Rows - 1));

    std::unique_ptr<TImporter> importer = TImporter::Create("goods");
    QList<TField *> targets;
    importer->ListTargets(targets);
    const QStringList mapping = TImporter::DefaultMapping(targets, sheet.Titles);
    if (stage == "prepare") {
        importer->OnProgress = stopper;
        QVERIFY(!importer->Prepare(sheet, mapping, &error));
        QCOMPARE(error, TImporter::CancelledText());
        QVERIFY(importer->WasCancelled());
        // A cancelled Prepare leaves no half-filled rows.
        QVERIFY(importer->Rows()->IsEmpty());
        importer->OnProgress = nullptr;
    }
    QVERIFY2(importer->Prepare(sheet, mapping, &error), qPrintable(error));
    // A later successful Prepare clears the cancelled state.
    QVERIFY(!importer->WasCancelled());
    if (stage == "save") {
        importer->OnProgress = stopper;
        QVERIFY(!importer->SaveRows(&error));
        QCOMPARE(error, TImporter::CancelledText());
        QVERIFY(importer->WasCancelled());
        QCOMPARE(reports, stopAt);
        // Rolled back: not one row of those saved before the stop is left.
        QCOMPARE(Count(Db(), "select count(*) from ware"), before);
        QVERIFY(!Db().InTransaction());
        // The prepared rows outlive the rolled-back save, which lets the same importer save them
        // again below.
        QCOMPARE(importer->Rows()->RecordCount(), Rows);
        importer->OnProgress = nullptr;
    }
    // The same rows go in whole afterwards.
    QVERIFY2(importer->SaveRows(&error), qPrintable(error));
    QCOMPARE(Count(Db(), "select count(*) from ware"), before + Rows);
    // Removes this test's goods, as the database is shared with every later test and data row.
    Db().ExecCommand("delete from ware where Code like 'CX-%'");
}

void TstImport::templateMapsItself_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("goods") << "goods";
    QTest::newRow("suppliers") << "suppliers";
    QTest::newRow("employees") << "employees";
}

// The template for each kind has one caption per target and every target finds its caption, so a
// filled template imports without changing the mapping.
void TstImport::templateMapsItself()
{
    QFETCH(QString, kind);
    std::unique_ptr<TImporter> importer = TImporter::Create(kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(importer->TemplateName());
    QString error;
    QVERIFY2(importer->WriteTemplate(path, &error), qPrintable(error));
    const TSheet sheet = ReadFirstSheet(path);
    QList<TField *> targets;
    importer->ListTargets(targets);
    QCOMPARE(sheet.Titles.size(), targets.size());
    QVERIFY(!TImporter::DefaultMapping(targets, sheet.Titles).contains(QString()));
}
