/*
 * Tests the report engine on templates built in code. It covers XML round trips, expression
 * substitution and its nesting limit, page breaking, rows that stretch to fit wrapped text, the
 * standard bill, exports to PDF, images, xlsx and RTF, barcodes and CSV data sets. Each layout
 * test attaches data sets to a TRep under names such as d0, sets its Report() template, calls
 * CreateLayout and then LayoutAll or LayoutNextPage, and inspects the TPagePrimitive items of the
 * resulting pages. NotedLines supplies rows coded R1, R2 and so on, NotedRows lays each one out as
 * six objects, and PrintedRow finds those six again in the output.
 */
#include "TstReportEngine.h"

#include "ReportFixture.h"
#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "data/Utils.h"
#include "reports/Barcode.h"
#include "reports/Rep.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"
#include "reports/StandardTemplates.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds a template that uses every object kind and many field settings, so a save and load
// through XML must carry all of them for the two templates to compare equal.
TReportTemplate EveryKind()
{
    TReportTemplate t;
    t.Page.Landscape = true;
    t.Page.LeftMargin = 9.5;
    TReportBand band;
    band.Kind = TBandKind::MasterData;
    band.DataSet = QStringLiteral("d1");
    band.Height = 7.5;
    // One object per kind, from 0 through AutoSums. k % 2 and k % 3 vary the flags so both values
    // of each appear, and x = k × 10.5 with width 10 keeps the objects apart. The text mixes
    // XML-special characters, quotes and a field reference, which the writer must escape and the
    // reader restore.
    for (int k = 0; k <= int(TObjectKind::AutoSums); ++k) {
        TReportObject o;
        o.Kind = TObjectKind(k);
        o.Rect = QRectF(k * 10.5, 1, 10, 5.5);
        o.Text = QStringLiteral("名称 <&> [d0.Name] \"x\"");
        o.Bold = k % 2;
        o.Frame = k % 3 == 0;
        o.WordWrap = k % 2 == 0;
        o.Stretch = k % 3 == 1;
        o.Format = QStringLiteral(",0.00");
        o.BarcodeType = k == int(TObjectKind::Barcode) ? QStringLiteral("QR") : QString();
        o.Picture = k == int(TObjectKind::Picture) ? QByteArray("\x89PNG\0\1", 6) : QByteArray();
        band.Objects.append(o);
    }
    t.Bands.append(band);
    // The data band was appended first, yet the round-trip test finds the title band first, so
    // EnsureBand places a band by its kind instead of appending it.
    t.EnsureBand(TBandKind::PageFooter).Height = 9;
    t.EnsureBand(TBandKind::ReportTitle).Height = 20;
    return t;
}

// Rows of code, note and quantity, as a bill's lines with a remark column.
std::unique_ptr<TDataSet> NotedLines(const QStringList &notes)
{
    // Fields are added in the order Code, Note, Qty, which fixes indexes 0 to 2 in each load row.
    // Row i gets code R(i+1) and quantity i+1. First rewinds the set so a layout starts at the
    // first row.
    auto d = std::make_unique<TDataSet>();
    d->AddField<TStringField>(QStringLiteral("Code"), true, QStringLiteral("编号"));
    d->AddField<TMemoField>(QStringLiteral("Note"), true, QStringLiteral("备注"));
    d->AddField<TFloatField>(QStringLiteral("Qty"), true, QStringLiteral("数量"));
    d->Open();
    d->BeginLoad(int(notes.size()));
    for (int i = 0; i < notes.size(); ++i) {
        QVariant *row = d->AppendLoadRow();
        row[0] = QStringLiteral("R%1").arg(i + 1);
        row[1] = notes[i];
        row[2] = double(i + 1);
    }
    d->EndLoad();
    d->First();
    return d;
}

TReportObject Object(TObjectKind kind, const QRectF &rect, const QString &text = QString())
{
    TReportObject o;
    o.Kind = kind;
    o.Rect = rect;
    o.Text = text;
    return o;
}

// A row 6 mm high: code, a framed note that wraps, quantity; a frame round the row, a
// rule between code and note and one under the row stretch with it.
TReportTemplate NotedRows(bool wrap)
{
    // The object order matters: PrintedRow expects a row's six primitives in a run that starts
    // with the code. The vertical line at x 20 has zero width and the rule at y 6 has zero height,
    // which is how PrintedRow tells them apart.
    TReportTemplate t;
    TReportBand &row = t.EnsureBand(TBandKind::MasterData);
    row.Height = 6;
    row.Objects = {Object(TObjectKind::Text, QRectF(0, 0, 20, 6), QStringLiteral("[d0.Code]")),
                   Object(TObjectKind::Text, QRectF(20, 0, 60, 6), QStringLiteral("[d0.Note]")),
                   Object(TObjectKind::Text, QRectF(80, 0, 20, 6), QStringLiteral("[d0.Qty]")),
                   Object(TObjectKind::Rect, QRectF(0, 0, 100, 6)),
                   Object(TObjectKind::Line, QRectF(20, 0, 0, 6)),
                   Object(TObjectKind::Line, QRectF(0, 6, 100, 0))};
    row.Objects[0].WordWrap = false;
    row.Objects[1].WordWrap = wrap;
    row.Objects[1].Frame = true;
    for (int i : {3, 4, 5})
        row.Objects[i].Stretch = true;
    TReportBand &footer = t.EnsureBand(TBandKind::PageFooter);
    footer.Height = 8;
    // Footer height 8 mm. stretchedRowsBreakBeforeBottomMargin subtracts this 8 to get the lowest
    // point rows may reach.
    footer.Objects = {Object(TObjectKind::Text, QRectF(0, 2, 60, 5), QStringLiteral("第 [Page] 页"))};
    return t;
}

// What one row of NotedRows printed, found by its code.
struct TPrintedRow
{
    TPagePrimitive Code, Note, Qty, Frame, Bar, Rule;     // Bar: the line between code and note
    bool Found = false;
};

// Scans the pages in order for the first text primitive equal to code and takes the six primitives
// from there; once Found is set, later matches are ignored. If code never appears, every member
// stays default and Found stays false.
TPrintedRow PrintedRow(const TReportLayout &layout, const QString &code)
{
    TPrintedRow row;
    for (int i = 0; i < layout.PageCount() && !row.Found; ++i) {
        const QList<TPagePrimitive> &items = layout.Page(i).Items;
        // The bound j + 5 < size ensures that all six primitives read by mid(j, 6) exist.
        for (int j = 0; j + 5 < items.size() && !row.Found; ++j) {
            if (items[j].Text != code)
                continue;
            // A row's objects stand together, the code first (they go from left to right).
            row.Found = true;
            const double left = items[j].Rect.left();
            for (const TPagePrimitive &p : items.mid(j, 6)) {
                using K = TPagePrimitive::Kind;
                // Texts are told apart by their left edge relative to the code. With the code at
                // x, the note starts at x + 20, which is under x + 50 and so counts as Note, and
                // the quantity at x + 80 counts as Qty. Of the two lines, the one with height is
                // the bar and the flat one is the rule.
                if (p.Type == K::Text)
                    (p.Rect.left() == left ? row.Code
                                           : p.Rect.left() < left + 50 ? row.Note : row.Qty) = p;
                else if (p.Type == K::Rect)
                    row.Frame = p;
                else
                    (p.Rect.height() > 0 ? row.Bar : row.Rule) = p;
            }
        }
    }
    return row;
}

// Repeats the phrase until the text holds at least the requested number of characters, then cuts
// it to exactly that many.
QString LongNote(int characters)
{
    QString note;
    while (note.size() < characters)
        note += QStringLiteral("供货商须随货附质检报告, 包装破损的整箱退回; ");
    return note.left(characters);
}
} // namespace

void TstReportEngine::templateXmlRoundTrip()
{
    const TReportTemplate t = EveryKind();
    QCOMPARE(t.Bands.first().Kind, TBandKind::ReportTitle);   // bands keep their order
    TReportTemplate back;
    QString error;
    // Writing to XML and reading back must give a template equal to the original; if reading
    // fails, its error message is shown.
    QVERIFY2(back.FromXml(t.ToXml(), &error), qPrintable(error));
    QVERIFY(back == t);
}

void TstReportEngine::templateXmlRejectsForeignFile()
{
    TReportTemplate t = EveryKind();
    QString error;
    // A document whose root is not the expected element is refused with some message. An unknown
    // band kind is refused with a message that names it.
    QVERIFY(!t.FromXml("<TfrxReport Version=\"6\"/>", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!t.FromXml("<report><band kind=\"Nope\"/></report>", &error));
    QVERIFY(error.contains(QStringLiteral("Nope")));
    QVERIFY(t == EveryKind());                  // a failed load changes nothing
}

// BillLines' Fund column sums to 1,876.80 over 3 rows, and the sum prints with thousands
// separators. An unknown plain variable gives an empty string, while an unknown u. field gives
// back its own name. An empty variable prints as a single space, so <[Empty]> becomes < >.
void TstReportEngine::substitute_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "合计" << "" << "合计";
    QTest::newRow("field") << "[d0.WareName]" << "" << "不锈钢螺栓M8";
    QTest::newRow("money field") << "[d0.Fund]" << "" << "102.00";
    QTest::newRow("format") << "数量 [d0.Qty] 件" << "0.00" << "数量 120.00 件";
    QTest::newRow("field of d1 missing") << "[d1.Name]" << "" << "";
    QTest::newRow("sum") << "[SUM(d0.Fund)]" << "" << "1,876.80";
    QTest::newRow("count") << "[COUNT(d0)] 行" << "" << "3 行";
    QTest::newRow("capitals") << "[AmountInWords(SUM(d0.Fund))]" << ""
                              << AmountInWords(1876.8);
    QTest::newRow("total from variable") << "[AmountInWords(Total)]" << "" << AmountInWords(1876.8);
    QTest::newRow("variable") << "单号: [Code]" << "" << "单号: AR26120007";
    QTest::newRow("unknown variable yields nothing") << "[Nope]" << "" << "";
    QTest::newRow("u field") << "[u.Supplier]" << "" << "华东五金有限公司";
    QTest::newRow("unknown u field yields its name") << "[u.Nope]" << "" << "Nope";
    QTest::newRow("empty variable is a blank") << "<[Empty]>" << "" << "< >";
    QTest::newRow("two expressions") << "[Page]/[Code]" << "" << "1/AR26120007";
}

void TstReportEngine::substitute()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    auto lines = BillLines();
    TRep rep;
    AddBillVariables(rep);
    rep.AddVar(QStringLiteral("Empty"), QString());
    // The variable with an empty name must be dropped, and the count of 8 names includes Empty.
    // The format argument applies to the expression's value, so 0.00 turns Qty 120 into 120.00.
    rep.AddVar(QString(), QStringLiteral("ignored"));
    rep.AddDataSet(QStringLiteral("d0"), lines.get());
    QCOMPARE(rep.VarNames().size(), 8);
    QCOMPARE(rep.Context().Substitute(text, format), expected);
}

void TstReportEngine::deepExpressions_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("closed");
    QTest::newRow("5,000") << 5000 << true;
    QTest::newRow("20,000") << 20000 << true;
    QTest::newRow("20,000 never closed") << 20000 << false;
}

void TstReportEngine::deepExpressions()
{
    // A template in the shared table once overflowed the stack (5,000) or took 5.9 GB (20,000).
    QFETCH(int, depth);
    QFETCH(bool, closed);
    // The expression is depth opening calls around 12.5, followed by depth closing parentheses, or
    // by none when closed is false. With depth 5,000 and closed, that is 5,000 × 14 + 4 + 5,000 =
    // 75,004 characters.
    const QString expression = QStringLiteral("AmountInWords(").repeated(depth)
                             + QStringLiteral("12.5") + (closed ? QStringLiteral(")") : QString())
                                                            .repeated(depth);
    auto lines = BillLines();
    TRep rep;
    rep.AddDataSet(QStringLiteral("d0"), lines.get());
    QElapsedTimer clock;
    clock.start();
    QString shown;
    // Evaluate must refuse with a message that starts with the 32-level limit and stays under 200
    // characters, however long the expression is. Substitute puts the same refusal in place of the
    // bracketed text.
    rep.Context().Evaluate(expression, &shown);
    QVERIFY2(shown.startsWith(QStringLiteral("打印样式中的表达式括号嵌套超过 32 层, 不能计算")),
             qPrintable(shown.left(80)));
    QVERIFY(shown.size() < 200);
    const QString text = QStringLiteral("大写: [") + expression + u']';
    QVERIFY(rep.Context().Substitute(text).startsWith(QStringLiteral("大写: 打印样式中的表达式")));
    // Printing refuses the template with the reason before anything is laid out.
    TReportObject o;
    o.Text = text;
    // An object holding the expression is put in the title band so CreateLayout meets it.
    // CreateLayout must throw EConvertError asking for the template to be changed; reaching QFAIL
    // means it did not throw.
    rep.Report().EnsureBand(TBandKind::ReportTitle).Objects.append(o);
    try {
        rep.CreateLayout();
        QFAIL("a template with a too deep expression was laid out");
    } catch (const EConvertError &e) {
        QVERIFY(e.Message().contains(QStringLiteral("请在打印设计中修改")));
    }
    // The timer started before the first evaluation, so all three refusals together must take
    // under 2 s, even at 20,000 levels.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // Nesting within the limit is evaluated as before.
    const QString two = QStringLiteral("[AmountInWords(AmountInWords(SUM(d0.Fund)))]");
    // Two levels of nesting draw no refusal, and an expression within the limit still evaluates to
    // the total in words.
    QCOMPARE(TReportContext::NestingRefusal(two), QString());
    QCOMPARE(rep.Context().Substitute(QStringLiteral("[AmountInWords(SUM(d0.Fund))]")),
             AmountInWords(1876.8));
}

void TstReportEngine::paginationRepeatsColumnHeader()
{
    // 200 goods rows on the list template must span at least 4 pages. TableRows collects the data
    // rows from every page, ending with code G00200.
    auto list = GoodsList(200);
    TRep rep;
    rep.AddDataSet(QStringLiteral("d0"), list.get());
    rep.Report() = StandardListTemplate(QStringLiteral("货品列表"), false);
    auto layout = rep.CreateLayout();
    layout->LayoutAll();
    QVERIFY(layout->Finished());
    QVERIFY(layout->PageCount() >= 4);
    QCOMPARE(layout->TableRows().size(), 200);
    QCOMPARE(layout->TableHeader(), QStringList({"编号", "名称", "单位", "数量", "金额"}));
    QCOMPARE(layout->TableRows().last().at(0), QStringLiteral("G00200"));
    int footers = 0;
    for (int i = 0; i < layout->PageCount(); ++i) {
        const TReportPage &page = layout->Page(i);
        bool header = false;
        QString pageNumber;
        for (const TPagePrimitive &p : page.Items) {
            header = header || p.Text == u"名称";
            footers += p.Text == u"合计";
            // ReplacePages with the final page count gives the text compared below with page i + 1
            // of PageCount.
            if (p.Text.startsWith(QStringLiteral("第 ")))
                pageNumber = TReportContext::ReplacePages(p.Text, layout->PageCount());
            // No item may end lower than 12 units above the page's bottom edge, with 0.01 allowed
            // for rounding.
            QVERIFY2(p.Rect.bottom() <= page.Size.height() - 12 + 0.01, qPrintable(p.Text));
        }
        QVERIFY2(header, qPrintable(QStringLiteral("page %1").arg(i + 1)));
        QCOMPARE(pageNumber, QStringLiteral("第 %1 页 / 共 %2 页").arg(i + 1)
                                 .arg(layout->PageCount()));
    }
    // 合计 appears once in the whole report, while the column header, checked through 名称, repeats on
    // every page.
    QCOMPARE(footers, 1);
}

void TstReportEngine::firstPageBeforeTheRest()
{
    auto list = GoodsList(5000);
    TRep rep;
    rep.AddDataSet(QStringLiteral("d0"), list.get());
    rep.Report() = StandardListTemplate(QStringLiteral("货品列表"), false);
    auto layout = rep.CreateLayout();
    // LayoutNextPage lays out one page only. With 5,000 rows the layout stays unfinished and fewer
    // than 100 rows have been taken, so the first page can be shown before the rest are laid out.
    QVERIFY(layout->LayoutNextPage());
    QCOMPARE(layout->PageCount(), 1);
    QVERIFY(!layout->Finished());
    QVERIFY(layout->TableRows().size() < 100);
    QCOMPARE(list->RecNo(), 1);                 // the data set itself does not move
}

void TstReportEngine::bandTallerThanPageStillPlaced()
{
    auto list = GoodsList(3);
    TRep rep;
    rep.AddDataSet(QStringLiteral("d0"), list.get());
    TReportTemplate &t = rep.Report();
    TReportBand &data = t.EnsureBand(TBandKind::MasterData);
    // A 400 mm data band fits no page, yet each of the 3 rows must still be placed, one per page.
    data.Height = 400;
    TReportObject o;
    o.Text = QStringLiteral("[d0.Code]");
    o.Rect = QRectF(0, 0, 30, 6);
    data.Objects.append(o);
    auto layout = rep.CreateLayout();
    layout->LayoutAll();
    QCOMPARE(layout->PageCount(), 3);
    QCOMPARE(layout->TableRows().size(), 3);
}

void TstReportEngine::stretchedRow_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<double>("atLeast");        // the row's height, millimetres
    QTest::newRow("short note: designed height") << "按时交货" << true << 6.0;
    QTest::newRow("long note grows the row") << LongNote(120) << true << 20.0;
    QTest::newRow("line breaks of the note") << "一\n二\n三" << true << 10.0;
    QTest::newRow("note that does not wrap is cut") << LongNote(120) << false << 6.0;
}

void TstReportEngine::stretchedRow()
{
    QFETCH(QString, note);
    QFETCH(bool, wrap);
    QFETCH(double, atLeast);
    auto lines = NotedLines({note, QStringLiteral("下一行")});
    TRep rep;
    rep.AddDataSet(QStringLiteral("d0"), lines.get());
    rep.Report() = NotedRows(wrap);
    auto layout = rep.CreateLayout();
    layout->LayoutAll();
    const TPrintedRow row = PrintedRow(*layout, QStringLiteral("R1"));
    const TPrintedRow next = PrintedRow(*layout, QStringLiteral("R2"));
    QVERIFY(row.Found && next.Found);
    // The row's height is the distance from the top of R1's code to the top of R2's code. In the
    // designed case it must be exactly 6; in the other cases it must be at least the listed value.
    const double top = row.Code.Rect.top();
    const double height = next.Code.Rect.top() - top;
    QVERIFY2(height >= atLeast, qPrintable(QString::number(height)));
    if (atLeast == 6.0)
        QCOMPARE(height, 6.0);
    QCOMPARE(row.Note.Text, note);              // the whole note, grown into its own frame
    QCOMPARE(row.Note.Rect.height(), height);
    QCOMPARE(row.Frame.Rect.height(), height);  // the row's frame follows
    QCOMPARE(row.Bar.Rect.bottom(), top + height);
    QCOMPARE(row.Rule.Rect.top(), top + height); // the rule under the row moves down
    QCOMPARE(row.Rule.Rect.height(), 0.0);
    QCOMPARE(row.Code.Rect.height(), 6.0);      // objects not marked to stretch keep theirs
    QCOMPARE(row.Qty.Rect.height(), 6.0);
}

void TstReportEngine::stretchedRowsBreakBeforeBottomMargin()
{
    QStringList notes;
    // Of the first 30 rows, every third (i % 3 == 0) gets a one-character note and the rest get
    // notes of 80 + 7i characters, from 87 to 283. The 3000-character note becomes row R31.
    for (int i = 0; i < 30; ++i)
        notes << (i % 3 == 0 ? QStringLiteral("短") : LongNote(80 + i * 7));
    notes << LongNote(3000);                    // taller than a page: cut at the margin
    auto lines = NotedLines(notes);
    TRep rep;
    rep.AddDataSet(QStringLiteral("d0"), lines.get());
    rep.Report() = NotedRows(true);
    const TPageSettings &page = rep.Report().Page;
    // The lowest point a row may reach: the page height, less the bottom margin, less the 8 mm
    // page footer from NotedRows.
    const double limit = page.PageHeight() - page.BottomMargin - 8;
    auto layout = rep.CreateLayout();
    layout->LayoutAll();
    QCOMPARE(layout->TableRows().size(), notes.size());
    QVERIFY(layout->PageCount() >= 4);          // at the designed 6 mm all fit on one page
    double tallest = 0;
    for (int i = 0; i < layout->PageCount(); ++i) {
        double bottom = 0;
        for (const TPagePrimitive &p : layout->Page(i).Items) {
            if (p.Text.startsWith(QStringLiteral("第 ")))
                continue;                       // the page footer below the limit
            QVERIFY2(p.Rect.bottom() <= limit + 0.001,
                     qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(p.Rect.bottom())));
            bottom = std::max(bottom, p.Rect.bottom());
        }
        if (i + 1 >= layout->PageCount())
            break;
        // The page breaks only when the next row, grown, no longer fits.
        const TPagePrimitive &first = layout->Page(i + 1).Items.first();
        const double nextRow = PrintedRow(*layout, first.Text).Frame.Rect.height();
        tallest = std::max(tallest, nextRow);
        QVERIFY2(bottom + nextRow > limit,
                 qPrintable(QStringLiteral("page %1 ends at %2").arg(i + 1).arg(bottom)));
    }
    // A tallest row above 20 shows that rows really grew past the designed 6 mm.
    QVERIFY(tallest > 20);
    // Renders the first and last pages at 110 into PNG files under /tmp for viewing; nothing is
    // checked on them.
    for (int i : {0, layout->PageCount() - 1})
        PageImage(layout->Page(i), layout->PageCount(), 110)
            .save(QStringLiteral("/tmp/reports-stretched-%1.png").arg(i + 1));
    const TPrintedRow huge = PrintedRow(*layout, QStringLiteral("R31"));
    // R31 is taller than a page, so its frame and its rule end exactly at limit, and its note is
    // aligned to the top.
    QCOMPARE(huge.Frame.Rect.bottom(), limit);
    QCOMPARE(huge.Rule.Rect.top(), limit);
    QCOMPARE(huge.Note.Align & Qt::AlignVertical_Mask, int(Qt::AlignTop));   // its beginning
}

// The standard arrival: a long address and a long note wrap and push what follows down
// instead of being cut, the 合计 row carries the quantity, and amounts on the lines print
// with the thousands separators of the total.
void TstReportEngine::standardBillWrapsAndTotals()
{
    // Each text field gets size 100. Fund's display format 0.00 has no thousands separator, yet
    // the line amount must still print as 1,746.00.
    auto lines = std::make_unique<TDataSet>();
    for (const char *name : {"WareS01", "WareS02", "WareS04", "WareS05", "WareS12", "dlNote"})
        lines->AddField<TWideStringField>(QLatin1String(name), true, QLatin1String(name))
            ->Size = 100;
    for (const char *name : {"Qty", "Price", "Fund"})
        lines->AddField<TFloatField>(QLatin1String(name), true, QLatin1String(name));
    lines->FieldByName(QStringLiteral("Fund"))->DisplayFormat = QStringLiteral("0.00");
    lines->Open();
    const QString note = LongNote(90);
    // Amounts: 120 × 0.85 = 102, 240 × 0.12 = 28.8 and 36 × 48.5 = 1,746, together 1,876.80.
    // Quantities sum to 120 + 240 + 36 = 396, the value expected beside 合计. Only W002 gets the
    // long note.
    const struct { const char *code; double qty, price; } rows[] = {
        {"W001", 120, 0.85}, {"W002", 240, 0.12}, {"W017", 36, 48.5}};
    for (const auto &r : rows) {
        lines->Append();
        lines->FieldByName(QStringLiteral("WareS01"))->SetAsString(QLatin1String(r.code));
        lines->FieldByName(QStringLiteral("Qty"))->SetAsFloat(r.qty);
        lines->FieldByName(QStringLiteral("Price"))->SetAsFloat(r.price);
        lines->FieldByName(QStringLiteral("Fund"))->SetAsFloat(r.qty * r.price);
        lines->FieldByName(QStringLiteral("dlNote"))
            ->SetAsString(QLatin1String(r.code) == QLatin1String("W002") ? note : QString());
        lines->Post();
    }
    lines->First();
    const QString address = QStringLiteral("上海市浦东新区张江高科技园区碧波路六百九十号"
                                           "三号楼五层东区五零二室");
    TRep rep;
    AddBillVariables(rep);
    rep.AddVar(QStringLiteral("SupplierAddr"), address);
    rep.AddVar(QStringLiteral("SupplierTel"), QStringLiteral("021-55501010"));
    rep.AddVar(QStringLiteral("Note"), QStringLiteral("月底前对账"));
    rep.AddDataSets({lines.get()});
    rep.Report() = StandardTemplate(1001);
    auto layout = rep.CreateLayout();
    layout->LayoutAll();
    QCOMPARE(layout->PageCount(), 1);
    const QList<TPagePrimitive> &items = layout->Page(0).Items;
    // Saves the page as a PNG under /tmp for viewing; the image is not checked.
    PageImage(layout->Page(0), 1, 110).save(QStringLiteral("/tmp/reports-standard-bill.png"));

    // Returns the first text primitive equal to the trimmed search text, or a default-constructed
    // primitive. The isValid checks below use this to tell whether a match was found.
    const auto find = [&items](const QString &text) {
        for (const TPagePrimitive &p : items)
            if (p.Type == TPagePrimitive::Kind::Text && p.Text == text.trimmed())
                return p;
        return TPagePrimitive();
    };
    QVERIFY(find(address).Rect.height() > 6);
    QVERIFY(find(note).Rect.height() > 6.5);
    // Nothing is cut and nothing prints over anything else.
    for (int i = 0; i < items.size(); ++i)
        for (int j = i + 1; j < items.size(); ++j) {
            const TPagePrimitive &a = items[i];
            const TPagePrimitive &b = items[j];
            if (a.Type != TPagePrimitive::Kind::Text || b.Type != TPagePrimitive::Kind::Text
                || a.Text.isEmpty() || b.Text.isEmpty())
                continue;
            // Each pair of non-empty text primitives may share at most 0.01 square units, so text
            // that wrapped without pushing the text below it down fails here.
            const QRectF both = a.Rect.intersected(b.Rect);
            QVERIFY2(both.width() * both.height() < 0.01,
                     qPrintable(a.Text + QStringLiteral(" / ") + b.Text));
        }
    // The cells of the noted row grew together.
    const TPagePrimitive noted = find(note);
    for (const TPagePrimitive &p : items)
        if (p.Frame && qAbs(p.Rect.top() - noted.Rect.top()) < 0.001)
            QCOMPARE(p.Rect.height(), noted.Rect.height());
    QVERIFY(find(QStringLiteral("1,746.00")).Rect.isValid());      // a line's amount
    QVERIFY(find(QStringLiteral("1,876.80")).Rect.isValid());      // the total under it
    const TPagePrimitive qtyTotal = find(QStringLiteral("396"));
    QVERIFY(qtyTotal.Rect.isValid());
    QCOMPARE(qtyTotal.Rect.top(), find(QStringLiteral("合计")).Rect.top());
}

void TstReportEngine::billPdfIsSearchable()
{
    QTemporaryDir dir;
    auto lines = BillLines();
    TRep rep;
    // u_Company is set before AddBillVariables, and the PDF text is checked for it below.
    rep.AddVar(QStringLiteral("u_Company"), QStringLiteral("东方机械制造有限公司"));
    AddBillVariables(rep);
    rep.AddDataSets({lines.get()});
    rep.Report() = StandardTemplate(1001);
    auto layout = rep.CreateLayout();
    const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
    QString error;
    QVERIFY2(ExportPdf(*layout, pdf, &error), qPrintable(error));
    // Each of the following strings must be found in the text extracted from the PDF.
    const QString text = PdfText(pdf);
    for (const QString &s : {QStringLiteral("东方机械制造有限公司"), QStringLiteral("采购收货单"),
                             QStringLiteral("单号"), QStringLiteral("AR26120007"),
                             QStringLiteral("供货商"), QStringLiteral("华东五金有限公司"),
                             QStringLiteral("货品名称"), QStringLiteral("数量"),
                             QStringLiteral("金额"), QStringLiteral("不锈钢螺栓M8"),
                             QStringLiteral("镀锌角钢50x5"), QStringLiteral("1,746.00"),
                             QStringLiteral("48.5"), QStringLiteral("合计"),
                             QStringLiteral("1,876.80"), AmountInWords(1876.8),
                             QStringLiteral("制单: 王芳"), QStringLiteral("第 1 页 / 共 1 页")})
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" not in:\n") + text));
    QVERIFY(!text.contains(u"dlId"));           // hidden columns stay hidden
    // When the environment variable is set, the PDF is copied to the path it holds so that it
    // outlives the temporary directory.
    if (qEnvironmentVariableIsSet("OPENBUY_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("OPENBUY_KEEP_PDF"));
}

void TstReportEngine::exports()
{
    QTemporaryDir dir;
    auto list = GoodsList(120);
    TRep rep;
    rep.AddDataSet(QStringLiteral("d0"), list.get());
    rep.Report() = StandardListTemplate(QStringLiteral("货品列表"), false);
    auto layout = rep.CreateLayout();
    QStringList images;
    QString error;
    // Writes one image per page at 60 dots per inch, with names derived from the given path; the
    // first file name ends in p_1.png.
    QVERIFY2(ExportImages(*layout, dir.filePath(QStringLiteral("p.png")), "PNG", 60, &images,
                          &error), qPrintable(error));
    QCOMPARE(images.size(), layout->PageCount());
    QVERIFY(images.first().endsWith(QStringLiteral("p_1.png")));
    QImage first(images.first());
    // A page 210 mm across at 60 dpi is 210 × 60 / 25.4 ≈ 496.06 pixels, which rounds up to 497.
    QCOMPARE(first.width(), int(std::ceil(210 * 60 / 25.4)));
    const QString xlsx = dir.filePath(QStringLiteral("list.xlsx"));
    QVERIFY2(ExportXlsx(*layout, xlsx, &error), qPrintable(error));
    QFile x(xlsx);
    QVERIFY(x.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and a zip archive's first two bytes are PK.
    QVERIFY(x.read(2) == "PK");
    const QString rtf = dir.filePath(QStringLiteral("list.rtf"));
    QVERIFY2(ExportRtf(*layout, rtf, &error), qPrintable(error));
    QFile r(rtf);
    QVERIFY(r.open(QIODevice::ReadOnly));
    const QByteArray bytes = r.readAll();
    QVERIFY(bytes.startsWith("{\\rtf1"));
    QVERIFY(bytes.contains("G00120"));
    // Pages are separated by a \page control word followed by a newline, so there is one fewer
    // separator than pages. Exporting into a directory that does not exist must fail.
    QCOMPARE(bytes.count("\\page\n"), layout->PageCount() - 1);
    QVERIFY(!ExportXlsx(*layout, dir.filePath(QStringLiteral("no/such/dir/x.xlsx")), &error));
}

void TstReportEngine::barcodes()
{
    QString error;
    // Code128 is a linear code, so its image is wider than it is high, and the QR image is square.
    // EAN13 with letters in it yields a null image and an error message.
    const QImage code128 = BarcodeImage(QStringLiteral("Code128"), QStringLiteral("AR26120007"));
    QVERIFY(!code128.isNull());
    QVERIFY(code128.width() > code128.height());
    const QImage qr = BarcodeImage(QStringLiteral("QR"), QStringLiteral("采购收货单 AR26120007"));
    QVERIFY(!qr.isNull());
    QCOMPARE(qr.width(), qr.height());
    QVERIFY(BarcodeImage(QStringLiteral("EAN13"), QStringLiteral("ABC"), &error).isNull());
    QVERIFY(!error.isEmpty());
}

void TstReportEngine::csvDataSet()
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("d.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The first row's name is quoted because it contains a comma, and its note doubles a quote.
    // The second row leaves Fund and Note empty, and every line ends with CR LF.
    f.write("\xEF\xBB\xBFWareName,Qty,Fund,Note\r\n\"螺栓, M8\",12,10.5,\"说\"\"明\"\r\n螺母,3,,\r\n");
    f.close();
    auto d = LoadCsvDataSet(f.fileName());
    QCOMPARE(d->RecordCount(), 2);
    QCOMPARE(d->FieldCount(), 4);
    QCOMPARE(d->Field(0)->AsString(), QStringLiteral("螺栓, M8"));
    // Qty and Fund are both detected as numeric, although Fund is empty in one row, while Note,
    // which holds text, is not. The doubled quote reads back as a single quote, and a file that
    // does not exist throws EConvertError.
    QVERIFY(d->Field(1)->IsNumeric());
    QVERIFY(d->Field(2)->IsNumeric());
    QVERIFY(!d->Field(3)->IsNumeric());
    QCOMPARE(d->Field(3)->AsString(), QStringLiteral("说\"明"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, LoadCsvDataSet(dir.filePath(QStringLiteral("none"))));
}
