/*
 * Turns a report template and its data into laid-out pages of drawing primitives, all measured in
 * millimetres. The constructor first replaces each auto object (column grid, sum row, header
 * fields) with ordinary cells and frames, then finds the master band and its data source.
 * LayoutNextPage builds one page per call: it advances through the phases Start, Rows, Footer and
 * Summary to Done, and can stop a page early and resume at the same row or band on the next call.
 * Prepare measures wrapped texts and grows a band; Place copies the result onto the current page
 * at m_y. Each master row's cell texts are also kept in column order for table exports.
 */
#include "reports/ReportLayout.h"

#include "reports/Barcode.h"
#include "reports/ReportData.h"
#include "reports/ReportRenderer.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <numeric>

namespace {
constexpr int AlignLeftV = 0x0001 | 0x0080;
constexpr int AlignRightV = 0x0002 | 0x0080;
constexpr int AlignCenter = 0x0004 | 0x0080;
// The same format is used for amount cells and for the sums under them, so both print alike.
const QString MoneyFormat = QStringLiteral(",0.00");

// One printed column: the field, and its left edge and width in the units of the auto object's
// rectangle.
struct TColumnSpan
{
    TReportField Field;
    double X = 0;
    double W = 0;
};

// "d0" names a data set; "d0:Code/14,Qty,Fund" also the columns to print, in that order,
// each with its width in characters where the field's own would not suit the paper.
QString AutoSetName(const QString &text)
{
    // "d0:Code/14,Qty" gives "d0"; a text with no colon is the whole trimmed name.
    return text.section(u':', 0, 0).trimmed();
}

// The fields an auto object prints: the listed ones; without a list, or for a data set
// that lacks one of them (the list was made for another), every visible field.
QList<TReportField> AutoFieldsOf(const TReportDataSource &source, const QString &text)
{
    const QList<TReportField> all = source.Fields();
    // For "d0:Code/14,Qty" the items are "Code/14" and "Qty"; empty items between commas are
    // dropped.
    const QStringList items = text.section(u':', 1).split(u',', Qt::SkipEmptyParts);
    QList<TReportField> fields;
    for (const QString &item : items) {
        const QString name = item.section(u'/', 0, 0).trimmed();
        // A missing or non-numeric width gives 0, and the field then keeps its own width.
        const int width = item.section(u'/', 1).toInt();
        for (TReportField f : all)
            if (f.Name.compare(name, Qt::CaseInsensitive) == 0) {
                f.Width = width > 0 ? width : f.Width;
                fields.append(f);
                break;
            }
    }
    // Every listed name must match a field. For example, "d0:Code,Foo" on a set without Foo falls
    // back to all visible fields rather than printing only Code.
    if (!items.isEmpty() && fields.size() == items.size())
        return fields;
    fields.clear();
    for (const TReportField &f : all)
        if (f.Visible)
            fields.append(f);
    return fields;
}

// The columns of a data set spread over a width, in proportion to their widths.
QList<TColumnSpan> ColumnSpans(const TReportDataSource &source, const QString &text, double x,
                               double width)
{
    QList<TColumnSpan> spans;
    double total = 0;
    for (const TReportField &f : AutoFieldsOf(source, text)) {
        TColumnSpan s;
        s.Field = f;
        // The weight is the field width or twice the label length, whichever is larger, held to
        // 4..40. A width-60 field weighs 40, and a width-2 field labelled "单号" weighs 4.
        s.W = std::clamp(double(std::max(f.Width, int(f.Label.size() * 2))), 4.0, 40.0);
        total += s.W;
        spans.append(s);
    }
    for (TColumnSpan &s : spans) {
        // The widths are scaled to fill the given width. For example, weights 10 and 30 over 180
        // become 45 and 135, at x and x+45. The max with 1 keeps an empty field list from dividing
        // by zero.
        s.W = s.W * width / std::max(total, 1.0);
        s.X = x;
        x += s.W;
    }
    return spans;
}

// Builds a framed, unwrapped text object; callers switch off the frame or turn on wrapping where
// they need it.
TReportObject Cell(const QRectF &rect, const QString &text, int align, double size)
{
    TReportObject o;
    o.Rect = rect;
    o.Text = text;
    o.Align = align;
    o.FontSize = size;
    o.Frame = true;
    o.WordWrap = false;
    return o;
}

void ExpandColumns(TReportTemplate &report, TReportBand &band, const TReportObject &auto_,
                   const TReportContext &context, QList<TReportObject> &out)
{
    // If no data source matches the name, the auto object simply disappears from the band.
    const TReportDataSource *source = context.Source(AutoSetName(auto_.Text));
    if (!source)
        return;
    const double h = band.Height;
    QList<TReportObject> header;
    for (const TColumnSpan &s :
         ColumnSpans(*source, auto_.Text, auto_.Rect.x(), auto_.Rect.width())) {
        // Header captions sit at the top of a 7-high cell in the column-header band, and the data
        // cells take the master band's full height.
        TReportObject head = Cell(QRectF(s.X, 0, s.W, 7), s.Field.Label, AlignCenter,
                                  auto_.FontSize);
        head.Bold = true;
        header.append(head);
        TReportObject cell = Cell(QRectF(s.X, 0, s.W, h),
                                  QStringLiteral("[%1.%2]").arg(source->Name(), s.Field.Name),
                                  s.Field.Numeric ? AlignRightV : AlignLeftV, auto_.FontSize);
        // A long name or note wraps and grows its row; every cell's frame grows with it.
        cell.WordWrap = !s.Field.Numeric;
        cell.Stretch = true;
        // Amounts print as the totals under them do.
        if (s.Field.Money)
            cell.Format = MoneyFormat;
        out.append(cell);
    }
    // The column-header band is at least 7 high so the captions fit. Its height is never reduced
    // if the template made it taller.
    TReportBand &columnHeader = report.EnsureBand(TBandKind::ColumnHeader);
    columnHeader.Height = std::max(columnHeader.Height, 7.0);
    columnHeader.Objects.append(header);
}

void ExpandSums(const TReportObject &auto_, const TReportContext &context,
                QList<TReportObject> &out, double height)
{
    const TReportDataSource *source = context.Source(AutoSetName(auto_.Text));
    if (!source)
        return;
    bool first = true;
    for (const TColumnSpan &s :
         ColumnSpans(*source, auto_.Text, auto_.Rect.x(), auto_.Rect.width())) {
        QString text;
        int align = AlignRightV;
        // The first column always carries the centred bold caption "合计", even when it is a money
        // column, so its own sum is not printed.
        if (first) {
            text = QStringLiteral("合计");
            align = AlignCenter;
        } else if (s.Field.Money || s.Field.Quantity) {
            text = QStringLiteral("[SUM(%1.%2)]").arg(source->Name(), s.Field.Name);
        }
        TReportObject o = Cell(QRectF(s.X, 0, s.W, height), text, align, auto_.FontSize);
        o.Bold = first;
        if (!first && s.Field.Money)
            o.Format = MoneyFormat;
        else if (!first && s.Field.Quantity)     // as the lines above show quantities
            o.Format = s.Field.Format.isEmpty() ? QStringLiteral("0.########") : s.Field.Format;
        out.append(o);
        first = false;
    }
}

// Captions for bill variables in the header grid; a name missing here is shown under its own name.
const QHash<QString, QString> &KnownCaptions()
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("Code"), QStringLiteral("单号")},
        {QStringLiteral("UserCode"), QStringLiteral("手工单号")},
        {QStringLiteral("BizDate"), QStringLiteral("日期")},
        {QStringLiteral("Dept"), QStringLiteral("部门")},
        {QStringLiteral("Type"), QStringLiteral("类型")},
        {QStringLiteral("Supplier"), QStringLiteral("供货商")},
        {QStringLiteral("SupplierLinkman"), QStringLiteral("联系人")},
        {QStringLiteral("SupplierTel"), QStringLiteral("电话")},
        {QStringLiteral("SupplierFax"), QStringLiteral("传真")},
        {QStringLiteral("SupplierAddr"), QStringLiteral("地址")},
        {QStringLiteral("SupplierBank"), QStringLiteral("开户银行")},
        {QStringLiteral("SupplierAccName"), QStringLiteral("户名")},
        {QStringLiteral("SupplierBankId"), QStringLiteral("银行账号")},
        {QStringLiteral("Buyman"), QStringLiteral("采购员")},
        {QStringLiteral("TotalFund"), QStringLiteral("合计金额")},
        {QStringLiteral("Note"), QStringLiteral("备注")},
        {QStringLiteral("TypeName"), QStringLiteral("类别")},
        {QStringLiteral("Paymethod"), QStringLiteral("付款方式")},
        {QStringLiteral("TimeLimit"), QStringLiteral("交货期")},
        // Payments and invoices.
        {QStringLiteral("Sign"), QStringLiteral("方向")},
        {QStringLiteral("Prefund"), QStringLiteral("预付")},
        {QStringLiteral("OtherFund"), QStringLiteral("其他款")},
        {QStringLiteral("BankName"), QStringLiteral("账户")},
        {QStringLiteral("Handman"), QStringLiteral("经手人")},
        {QStringLiteral("HandmanName"), QStringLiteral("经手人")},
        {QStringLiteral("InvCode"), QStringLiteral("发票代码")},
        {QStringLiteral("InvNo"), QStringLiteral("发票号码")},
    };
    return captions;
}

// Variables that HeaderPairs leaves out of the header grid: the fixed names here and every name
// beginning with "u_".
bool SignatureVariable(const QString &name)
{
    static const QStringList names = {QStringLiteral("Billman"), QStringLiteral("BillTime"),
                                      QStringLiteral("Checkman"), QStringLiteral("CheckTime"),
                                      QStringLiteral("TotalFund")};
    return names.contains(name) || name.startsWith(QLatin1String("u_"));
}

// Caption/expression pairs of the header fields: the variables, or a criteria record.
QList<QPair<QString, QString>> HeaderPairs(const QString &setName, const TReportContext &ctx)
{
    QList<QPair<QString, QString>> pairs;
    // "u" compares without regard to case, so "U" also lists the variables rather than a data set
    // of that name.
    if (setName.compare(u"u", Qt::CaseInsensitive) == 0) {
        for (const QString &name : ctx.VariableNames())
            if (!SignatureVariable(name))
                pairs.append({KnownCaptions().value(name, name), QStringLiteral("[%1]").arg(name)});
        return pairs;
    }
    const TReportDataSource *source = ctx.Source(setName);
    if (!source)
        return pairs;
    // Only fields with text on the current row are listed, so empty header values take no place in
    // the grid.
    for (const TReportField &f : source->Fields())
        if (f.Visible && !source->DisplayText(f.Name).isEmpty())
            pairs.append({f.Label, QStringLiteral("[%1.%2]").arg(source->Name(), f.Name)});
    return pairs;
}

void ExpandFields(TReportBand &band, const TReportObject &auto_, const TReportContext &ctx,
                  QList<TReportObject> &out)
{
    const auto pairs = HeaderPairs(auto_.Text, ctx);
    constexpr int PerRow = 3;
    constexpr double RowHeight = 6;
    // Three caption/value pairs per row. Each column has a 20-wide caption, and the value fills
    // the rest less one unit of gap.
    const double colWidth = auto_.Rect.width() / PerRow;
    for (int i = 0; i < pairs.size(); ++i) {
        // Pair i goes to column i % 3 and row i / 3. For example, the fifth pair (i = 4) sits one
        // column width right and 6 down.
        const double x = auto_.Rect.x() + (i % PerRow) * colWidth;
        const double y = auto_.Rect.y() + (i / PerRow) * RowHeight;
        TReportObject caption = Cell(QRectF(x, y, 20, RowHeight), pairs[i].first + u':',
                                     AlignLeftV, auto_.FontSize);
        caption.Frame = false;
        TReportObject value = Cell(QRectF(x + 20, y, colWidth - 21, RowHeight), pairs[i].second,
                                   AlignLeftV, auto_.FontSize);
        value.Frame = false;
        // A supplier's address or a note runs onto more lines; the rows below move down.
        value.WordWrap = true;
        out.append(caption);
        out.append(value);
    }
    // Rounds up: 7 pairs need 3 rows. The band grows to hold rows × 6 plus 1 below the object's
    // top, and never shrinks.
    const int rows = (int(pairs.size()) + PerRow - 1) / PerRow;
    band.Height = std::max(band.Height, auto_.Rect.y() + rows * RowHeight + 1);
}
} // namespace

QString ReportFontFamily(const QString &wanted)
{
    // The family list is read once per process, so faces installed later are not seen.
    static const QStringList installed = QFontDatabase::families();
    if (!wanted.isEmpty() && installed.contains(wanted))
        return wanted;
    // When the wanted face is empty or missing, the first installed fallback is used. If neither
    // is installed, the wanted name is returned and the font system picks a substitute.
    for (const char *face : {"AR PL UMing CN", "WenQuanYi Micro Hei"})
        if (installed.contains(QLatin1String(face)))
            return QLatin1String(face);
    return wanted;
}

void ExpandAutoObjects(TReportTemplate &report, const TReportContext &context)
{
    // The column header band takes the captions of the columns; make it first so that no
    // band moves while the others expand.
    for (const TReportBand &band : std::as_const(report.Bands))
        for (const TReportObject &o : band.Objects)
            if (o.Kind == TObjectKind::AutoColumns) {
                report.EnsureBand(TBandKind::ColumnHeader);
                break;
            }
    for (int b = 0; b < report.Bands.size(); ++b) {
        // The objects are copied because the expanders write to the band (height, EnsureBand)
        // while this list is being replaced.
        const QList<TReportObject> objects = report.Bands[b].Objects;
        QList<TReportObject> out;
        for (const TReportObject &o : objects) {
            switch (o.Kind) {
            case TObjectKind::AutoColumns:
                ExpandColumns(report, report.Bands[b], o, context, out);
                break;
            case TObjectKind::AutoSums:
                // The sum row takes the height its band has at this point, which includes any
                // growth from an auto-fields object earlier in the same band.
                ExpandSums(o, context, out, report.Bands[b].Height);
                break;
            case TObjectKind::AutoFields:
                ExpandFields(report.Bands[b], o, context, out);
                break;
            default:
                out.append(o);
            }
        }
        report.Bands[b].Objects = out;
    }
}

// ------------------------------------------------------------------------ TReportLayout

TReportLayout::TReportLayout(const TReportTemplate &report, TReportContext &context)
    : m_report(report), m_context(context)
{
    // Expansion runs once, at construction, against the context's data sets and variables as they
    // are now.
    if (m_report.HasAutoObjects())
        ExpandAutoObjects(m_report, m_context);
    m_master = m_report.FindBand(TBandKind::MasterData);
    if (m_master) {
        m_source = m_context.Source(m_master->DataSetName());
        // m_dataOrder lists the master band's objects from left to right. Place uses it to collect
        // row cells in column order, whatever order the template stores them in.
        m_dataOrder.resize(m_master->Objects.size());
        std::iota(m_dataOrder.begin(), m_dataOrder.end(), 0);
        std::stable_sort(m_dataOrder.begin(), m_dataOrder.end(), [this](int a, int b) {
            return m_master->Objects[a].Rect.x() < m_master->Objects[b].Rect.x();
        });
        if (const TReportBand *header = m_report.FindBand(TBandKind::ColumnHeader)) {
            QList<TReportObject> sorted = header->Objects;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const TReportObject &a, const TReportObject &b) {
                                 return a.Rect.x() < b.Rect.x();
                             });
            // The table header is substituted only once, here, so page-dependent expressions in it
            // keep their first-page values.
            for (const TReportObject &o : sorted)
                if (o.Kind == TObjectKind::Text)
                    m_tableHeader.append(m_context.Substitute(o.Text, o.Format));
        }
    }
    m_context.Page = 1;
    m_context.Line = 0;
}

double TReportLayout::Limit() const
{
    const TReportBand *footer = m_report.FindBand(TBandKind::PageFooter);
    // The lowest y a band may reach is the page height less the bottom margin and less the page
    // footer reserved under it.
    return m_report.Page.PageHeight() - m_report.Page.BottomMargin - (footer ? footer->Height : 0);
}

bool TReportLayout::Fits(double height) const
{
    // A band taller than a whole page still goes onto an empty page rather than nowhere.
    return m_y + height <= Limit() + 0.001 || !m_bandsOnPage;
}

TPagePrimitive TReportLayout::Primitive(const TReportObject &o, double top) const
{
    TPagePrimitive p;
    // Object rectangles are relative to their band. Here they are moved by the left margin and the
    // given top, and Place adds m_y.
    p.Rect = o.Rect.translated(m_report.Page.LeftMargin, top);
    p.FontFamily = o.FontFamily;
    p.FontSize = o.FontSize;
    p.Bold = o.Bold;
    p.Align = o.Align;
    p.WordWrap = o.WordWrap;
    p.Frame = o.Frame;
    p.LineWidth = o.LineWidth;
    switch (o.Kind) {
    case TObjectKind::Line:
        p.Type = TPagePrimitive::Kind::Line;
        break;
    case TObjectKind::Rect:
        p.Type = TPagePrimitive::Kind::Rect;
        break;
    case TObjectKind::Picture:
        p.Type = TPagePrimitive::Kind::Image;
        p.Image.loadFromData(o.Picture);
        break;
    case TObjectKind::Barcode:
        p.Type = TPagePrimitive::Kind::Image;
        // A barcode's text is substituted with no format, and the result is encoded into an image.
        p.Image = BarcodeImage(o.BarcodeType, m_context.Substitute(o.Text));
        break;
    default:
        p.Text = m_context.Substitute(o.Text, o.Format);
    }
    return p;
}

namespace {
// A stretching object follows its band's growth: its bottom keeps its distance to the
// band's bottom. A rule under a row has no height to grow; it moves down instead.
void Follow(TPagePrimitive &p, const TReportObject &o, double growth)
{
    // A horizontal rule (at least as wide as it is high) keeps its height and moves down.
    // Everything else has its bottom pushed to its template bottom plus the growth. Because
    // Prepare builds at top 0, template and primitive y values are the same here.
    if (o.Kind == TObjectKind::Line && o.Rect.width() >= o.Rect.height())
        p.Rect.translate(0, growth);
    else
        p.Rect.setBottom(std::max(p.Rect.bottom(), o.Rect.bottom() + growth));
}
} // namespace

TReportLayout::TBandPrint TReportLayout::Prepare(const TReportBand &band) const
{
    TBandPrint print;
    print.Height = band.Height;
    for (const TReportObject &o : band.Objects)
        print.Items.append(Primitive(o, 0));
    // The page footer keeps its place above the bottom margin; it does not grow.
    if (band.Kind == TBandKind::PageFooter)
        return print;
    const qsizetype count = band.Objects.size();
    // growth[i] is how much text i had to grow to show all its wrapped lines; it stays 0 for the
    // rest.
    QList<double> growth(count, 0.0);
    for (int i = 0; i < count; ++i) {
        const TReportObject &o = band.Objects[i];
        if (o.Kind != TObjectKind::Text || !o.WordWrap)
            continue;
        TPagePrimitive &p = print.Items[i];
        // WrappedTextHeight returns 0 when one line suffices, so such texts keep their height.
        const double needed = WrappedTextHeight(p);
        if (needed > p.Rect.height()) {
            growth[i] = needed - p.Rect.height();
            p.Rect.setHeight(needed);
        }
    }
    if (std::all_of(growth.begin(), growth.end(), [](double g) { return g <= 0; }))
        return print;
    // What starts below a grown text moves down with it (the next row of header fields
    // under a wrapped address), in the order from the top.
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&band](int a, int b) {
        return band.Objects[a].Rect.top() < band.Objects[b].Rect.top();
    });
    // Objects that stretch follow the band's bottom instead.
    QList<double> shift(count, 0.0);
    // An object moves down by the greatest shift plus growth of any object lying wholly above its
    // top. For example, an address at top 0, height 6, grown by 4 moves the pair at top 6 down 4,
    // and a pair at top 12 under that one also moves 4. Objects are visited in top order, so
    // shifts add up down the band.
    for (int j : order)
        for (int i : order) {
            // Stretching objects take no shift; Follow grows them below instead.
            if (band.Objects[j].Stretch)
                break;
            if (band.Objects[i].Rect.top() >= band.Objects[j].Rect.top())
                break;
            if (growth[i] > 0 || shift[i] > 0)
                if (band.Objects[i].Rect.bottom() <= band.Objects[j].Rect.top() + 0.001)
                    shift[j] = std::max(shift[j], shift[i] + growth[i]);
        }
    for (int i = 0; i < count; ++i) {
        // The band ends where the lowest moved or grown object now ends. Objects that never moved
        // cannot make it shorter than the template.
        print.Items[i].Rect.translate(0, shift[i]);
        if (growth[i] > 0 || shift[i] > 0)
            print.Height = std::max(print.Height, print.Items[i].Rect.bottom());
    }
    // Stretching objects grow by the band's total growth, so a row's frames stay as tall as its
    // tallest wrapped cell.
    const double grown = print.Height - band.Height;
    if (grown > 0)
        for (int i = 0; i < count; ++i)
            if (band.Objects[i].Stretch)
                Follow(print.Items[i], band.Objects[i], grown);
    return print;
}

void TReportLayout::Place(const TReportBand &band)
{
    Place(band, Prepare(band));
}

void TReportLayout::Place(const TReportBand &band, TBandPrint print, QStringList *cells)
{
    // A row grown taller than the rest of an empty page is cut at the bottom margin.
    const double room = Limit() - m_y;
    // Only a band that grew is cut. A band of template height taller than the room is still placed
    // whole, since Fits has already let it onto an empty page.
    if (print.Height > band.Height && print.Height > room) {
        print.Height = std::max(band.Height, room);
        for (TPagePrimitive &p : print.Items) {
            // A text cut short shows its beginning.
            if (p.Type == TPagePrimitive::Kind::Text && p.Rect.bottom() > print.Height)
                p.Align = (p.Align & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
            // Primitives below the cut collapse to zero height at the cut line.
            p.Rect.setTop(std::min(p.Rect.top(), print.Height));
            p.Rect.setBottom(std::min(p.Rect.bottom(), print.Height));
        }
    }
    // Items are moved out of print, and each is shifted from band to page coordinates.
    TReportPage &page = m_pages.last();
    const auto add = [&](int i) {
        page.Items.append(std::move(print.Items[i]));
        page.Items.last().Rect.translate(0, m_y);
    };
    // For master rows only the objects in m_dataOrder are placed, left to right, and the
    // substituted text of each text object becomes one cell of the table row.
    if (cells) {
        for (int i : m_dataOrder) {
            add(i);
            if (band.Objects[i].Kind == TObjectKind::Text)
                cells->append(page.Items.last().Text);
        }
    } else {
        for (int i = 0; i < print.Items.size(); ++i)
            add(i);
    }
    // The next band starts directly under this one.
    m_y += print.Height;
}

void TReportLayout::StartPage()
{
    TReportPage page;
    // Each page has the template's paper size, in millimetres.
    page.Size = QSizeF(m_report.Page.PageWidth(), m_report.Page.PageHeight());
    m_pages.append(page);
    // Expressions in the bands placed below see the number of the page being built.
    m_context.Page = int(m_pages.size());
    m_y = m_report.Page.TopMargin;
    m_pageOpen = true;
    // The title, page header and column header placed below do not count as content, so Fits still
    // lets the first row onto this page however tall it is.
    m_bandsOnPage = false;
    if (m_pages.size() == 1)
        if (const TReportBand *title = m_report.FindBand(TBandKind::ReportTitle))
            Place(*title);
    if (const TReportBand *header = m_report.FindBand(TBandKind::PageHeader))
        Place(*header);
    // The column header repeats on each page until the master footer is placed; a page holding
    // only the summary does not get it.
    if (m_master && m_phase <= Phase::Footer)
        if (const TReportBand *columns = m_report.FindBand(TBandKind::ColumnHeader))
            Place(*columns);
}

void TReportLayout::FinishPage()
{
    if (const TReportBand *footer = m_report.FindBand(TBandKind::PageFooter)) {
        m_y = m_report.Page.PageHeight() - m_report.Page.BottomMargin - footer->Height;
        Place(*footer);
    }
    m_pageOpen = false;
}

bool TReportLayout::LayoutNextPage()
{
    // After Done, every further call returns false, which ends LayoutAll.
    if (m_phase == Phase::Done)
        return false;
    if (m_phase == Phase::Start) {
        m_phase = Phase::Rows;
        // The source is rewound only once, at the first page; later pages carry on from the row
        // where the last one stopped.
        if (m_source)
            m_source->First();
    }
    StartPage();
    if (m_phase == Phase::Rows) {
        while (m_master && m_source && !m_source->Eof()) {
            // The row's height is known once its texts are in: wrapped ones grow it.
            m_context.Line++;
            TBandPrint row = Prepare(*m_master);
            if (!Fits(row.Height)) {
                m_context.Line--;
                FinishPage();
                // The source is not advanced, so the next call places the same row first on a
                // fresh page.
                return true;
            }
            QStringList cells;
            Place(*m_master, std::move(row), &cells);
            m_tableRows.append(cells);
            m_bandsOnPage = true;
            m_source->Next();
        }
        m_phase = Phase::Footer;
    }
    if (m_phase == Phase::Footer) {
        // A master footer is only printed for a report with a master band.
        const TReportBand *footer = m_master ? m_report.FindBand(TBandKind::MasterFooter) : nullptr;
        if (footer) {
            TBandPrint print = Prepare(*footer);
            if (!Fits(print.Height)) {
                FinishPage();
                return true;
            }
            Place(*footer, std::move(print));
        }
        // The footer phase counts as content even without a footer band, so a summary that does
        // not fit moves to the next page instead of being forced onto this one.
        m_bandsOnPage = true;
        m_phase = Phase::Summary;
    }
    // A summary that moves to a new page is laid out on the next call, straight from the Summary
    // phase.
    if (const TReportBand *summary = m_report.FindBand(TBandKind::Summary)) {
        TBandPrint print = Prepare(*summary);
        if (!Fits(print.Height)) {
            FinishPage();
            return true;
        }
        Place(*summary, std::move(print));
    }
    FinishPage();
    m_phase = Phase::Done;
    return true;
}

void TReportLayout::LayoutAll()
{
    // Each call adds exactly one page, until the layout is Done.
    while (LayoutNextPage()) {
    }
}
