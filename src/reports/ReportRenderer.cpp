/*
 * Paints laid-out report pages and writes them to PDF, image, XLSX or RTF files. Page primitives
 * are in millimetres; PaintPage scales them by dpi/25.4, so at 600 dpi a 10 mm cell is about 236
 * pixels. WrappedTextHeight measures wrapped texts for the layout with the same line-breaking and
 * line spacing that PaintLines uses to draw them. Each exporter first runs the layout to the end.
 * Each writes through TOutputFile, except XLSX, whose file is handled by its book object, and
 * reports failure as false with a message.
 */
#include "reports/ReportRenderer.h"

#include "reports/ReportData.h"
#include "reports/ReportLayout.h"

#include "data/Exceptions.h"
#include "grids/XlsxBook.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {
// Millimetres to device units: k is pixels per millimetre.
QRectF ToDevice(const QRectF &mm, double k)
{
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

constexpr double TextPad = 0.8;         // millimetres left and right of a text
// One typographic point in millimetres: about 0.353.
constexpr double MmPerPoint = 25.4 / 72;

QFont TextFont(const TPagePrimitive &p)
{
    QFont font(ReportFontFamily(p.FontFamily));
    font.setPointSizeF(p.FontSize);
    font.setBold(p.Bold);
    return font;
}

int TextFlags(const TPagePrimitive &p)
{
    // A zero alignment is taken to mean left and vertically centred.
    int flags = p.Align ? p.Align : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (p.WordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

constexpr double LineStretch = 1.2;     // line height of a wrapped text, in font heights

// Breaks a text into lines of the width (device pixels) and sets them one below the other,
// `lineHeight` apart: Qt's line breaking, which breaks between Chinese characters too, and
// inside a word longer than the width. The number of lines.
int BreakLines(QTextLayout &layout, int flags, double width, double lineHeight)
{
    QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    // Breaks between words where it can, and anywhere else when a single word is wider than the
    // line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each line is centred in its slot of lineHeight. With lineHeight at 1.2 font heights, a
        // line sits 0.1 font heights below the top of its slot.
        line.setPosition(QPointF(0, count++ * lineHeight + (lineHeight - line.height()) / 2));
    }
    layout.endLayout();
    return count;
}

QString LayoutText(QString text)
{
    // QTextLayout does not break at '\n'; the Unicode line separator makes each newline start a
    // new line.
    return text.replace(u'\n', QChar::LineSeparator);
}

// Draws a text that wraps onto several lines, with some air between the lines; false for
// a text of one line, which is drawn as any other.
bool PaintLines(QPainter &painter, const QRectF &inner, int flags, const QString &text)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Quick exit: a text with no newline that fits even at the widest glyph of the font is a
    // single line and needs no layout.
    if (!text.contains(u'\n') && text.size() * metrics.maxWidth() <= inner.width())
        return false;
    QTextLayout layout(LayoutText(text), painter.font(), painter.device());
    const double lineHeight = metrics.height() * LineStretch;
    const int lines = BreakLines(layout, flags, inner.width(), lineHeight);
    if (lines < 2)
        return false;
    const double block = lines * lineHeight;
    double top = inner.top();
    // The block of lines is placed as drawText would place one line: centred, at the bottom, or at
    // the top.
    if (flags & Qt::AlignVCenter)
        top += (inner.height() - block) / 2;
    else if (flags & Qt::AlignBottom)
        top += inner.height() - block;
    layout.draw(&painter, QPointF(inner.left(), top));
    return true;
}

void PaintText(QPainter &painter, const TPagePrimitive &p, const QRectF &r, int pages,
               double k)
{
    if (p.Frame) {
        // Lines are at least one device pixel wide, so thin frames still show on low-resolution
        // images.
        painter.setPen(QPen(Qt::black, std::max(1.0, p.LineWidth * k)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
    if (p.Text.isEmpty())
        return;
    painter.setFont(TextFont(p));
    painter.setPen(Qt::black);
    const double pad = TextPad * k;
    const QRectF inner = r.adjusted(pad, 0, -pad, 0);
    const int flags = TextFlags(p);
    // Any page-count mark left by Substitute becomes the total here, once the number of pages is
    // known.
    const QString text = TReportContext::ReplacePages(p.Text, pages);
    // Text is cut at the object's edges, as the object says.
    painter.save();
    painter.setClipRect(r);
    if (!p.WordWrap || !PaintLines(painter, inner, flags, text))
        painter.drawText(inner, flags, text);
    painter.restore();
}

QString OutputFile(const QString &fileName, int page, int pages)
{
    // For a single page the name is kept. Otherwise the page number goes before the suffix:
    // "out/a.png" for page 2 becomes "out/a_2.png".
    if (pages == 1)
        return fileName;
    const QFileInfo info(fileName);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral("_%1.").arg(page)
         + info.suffix();
}

QString RtfText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\' + QString(c);
        else if (c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    }
    return out;
}
} // namespace

void PaintPage(QPainter &painter, const TReportPage &page, int pages, double dpi)
{
    // Pixels per millimetre at the target resolution.
    const double k = dpi / 25.4;
    // Rules and frames are drawn without antialiasing so they stay sharp; only text is smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const TPagePrimitive &p : page.Items) {
        const QRectF r = ToDevice(p.Rect, k);
        switch (p.Type) {
        case TPagePrimitive::Kind::Text:
            PaintText(painter, p, r, pages, k);
            break;
        case TPagePrimitive::Kind::Line:
            painter.setPen(QPen(Qt::black, std::max(1.0, p.LineWidth * k)));
            // A line runs along the longer side of its rectangle.
            if (r.width() >= r.height())
                painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
            else
                painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
            break;
        case TPagePrimitive::Kind::Rect:
            painter.setPen(QPen(Qt::black, std::max(1.0, p.LineWidth * k)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case TPagePrimitive::Kind::Image:
            if (!p.Image.isNull()) {
                // An image keeps its aspect ratio inside its rectangle and is anchored at the top
                // left, not centred.
                QSizeF size = QSizeF(p.Image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                const QRectF target(r.topLeft(), size);
                painter.drawImage(target, p.Image);
            }
            break;
        }
    }
}

// Returns the height in millimetres that a wrapped text needs, or 0 when it fits on one line, so
// callers only grow objects that break.
double WrappedTextHeight(const TPagePrimitive &text)
{
    // Measured at the resolution of the PDF files, on a width a little narrower than the
    // one painted, so that no renderer's rounding needs a line more than was measured.
    constexpr double Dpi = 600;
    constexpr double k = Dpi / 25.4;
    constexpr double Spare = 0.3;           // millimetres of width
    constexpr double Leading = 0.5;         // millimetres above and below the lines
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
        return image;
    }();
    // Every row of a report asks again for the same few fonts. Kept to the end of the
    // process: fonts must not be released after the application has gone.
    static auto *metricsByFont = new QHash<QString, QFontMetricsF>;
    // An empty text needs no room beyond its rectangle.
    if (text.Text.isEmpty())
        return 0;
    const bool breaks = text.Text.contains(u'\n');
    // The usable width is the rectangle less TextPad on each side and Spare. A 50 mm cell leaves
    // 48.1 mm.
    const double room = text.Rect.width() - 2 * TextPad - Spare;      // millimetres
    // Short enough for one line in any face: no font is loaded for it.
    if (!breaks && text.Text.size() * text.FontSize * MmPerPoint * 1.2 <= room)
        return 0;
    // Metrics are cached per family, size and boldness, which are the only font properties
    // TextFont sets.
    const QString key = QStringLiteral("%1|%2|%3").arg(text.FontFamily).arg(text.FontSize)
                                                   .arg(text.Bold);
    auto it = metricsByFont->find(key);
    if (it == metricsByFont->end())
        it = metricsByFont->insert(key, QFontMetricsF(TextFont(text), &device));
    const QFontMetricsF &metrics = *it;
    const double width = std::max(1.0, room * k);
    // A text is measured at its widest possible glyphs first. Only when that could overflow is the
    // real layout done.
    if (!breaks && text.Text.size() * metrics.maxWidth() <= width)
        return 0;
    // The page-count mark is measured as three digits, so the width needed is the same whatever
    // the final count.
    QTextLayout layout(LayoutText(TReportContext::ReplacePages(text.Text, 999)),
                       TextFont(text), &device);
    const double lineHeight = metrics.height() * LineStretch;
    const int lines = BreakLines(layout, TextFlags(text), width, lineHeight);
    // The result is the number of lines times the line height, converted back to millimetres, plus
    // 0.5 mm above and below. For example, three lines at a 4.8 mm line height need 15.4 mm.
    return lines > 1 ? lines * lineHeight / k + 2 * Leading : 0;
}

QImage PageImage(const TReportPage &page, int pages, double dpi)
{
    const double k = dpi / 25.4;
    // Pixel sizes are rounded up: a 210 mm width at 150 dpi is 1240.2 pixels, so the image is 1241
    // wide.
    QImage image(int(std::ceil(page.Size.width() * k)), int(std::ceil(page.Size.height() * k)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page, pages, dpi);
    return image;
}

namespace {
// A stream written beside the target and put in its place by Finish only when every write and
// the close succeeded: a full disk leaves no half file and an older file stays as it was.
class TOutputFile
{
public:
    explicit TOutputFile(const QString &fileName) : m_file(fileName) {}
    QSaveFile *Device() { return &m_file; }
    bool Open(QString *error)
    {
        if (m_file.open(QIODevice::WriteOnly))
            return true;
        return Failed(error);
    }
    bool Finish(QString *error)
    {
        // A write error earlier in the stream makes commit fail. Checking error() first leaves the
        // target untouched.
        if (m_file.error() == QFileDevice::NoError && m_file.commit())
            return true;
        return Failed(error);
    }

private:
    bool Failed(QString *error)
    {
        if (error)
            *error = QStringLiteral("无法写入文件 %1: %2").arg(m_file.fileName(), m_file.errorString());
        // The message is built before cancelWriting, while the file still reports the error that
        // occurred.
        m_file.cancelWriting();
        return false;
    }
    QSaveFile m_file;
};
} // namespace

bool ExportPdf(TReportLayout &layout, const QString &fileName, QString *error)
{
    layout.LayoutAll();
    TOutputFile out(fileName);
    if (!out.Open(error))
        return false;
    // The PDF is written into the save file, not straight to the target, so a failed export leaves
    // the older file in place.
    QPdfWriter writer(out.Device());
    constexpr int Dpi = 600;
    writer.setResolution(Dpi);
    writer.setCreator(QStringLiteral("OpenBuy"));
    const auto pageSize = [](const TReportPage &page) {
        // Each page gets the exact paper size of its layout, without being rounded to a named
        // standard size.
        return QPageSize(page.Size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    if (layout.PageCount() > 0)
        writer.setPageSize(pageSize(layout.Page(0)));
    // Zero margins make the millimetre coordinates of the layout map directly onto the paper.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1").arg(fileName);
        return false;
    }
    for (int i = 0; i < layout.PageCount(); ++i) {
        if (i > 0) {
            // The size is set before newPage so that it applies to the page being opened.
            writer.setPageSize(pageSize(layout.Page(i)));
            writer.newPage();
        }
        PaintPage(painter, layout.Page(i), layout.PageCount(), Dpi);
    }
    // The writer puts the last page, the fonts and the trailer out here.
    painter.end();
    return out.Finish(error);
}

bool ExportImages(TReportLayout &layout, const QString &fileName, const char *format,
                  double dpi, QStringList *written, QString *error)
{
    layout.LayoutAll();
    QStringList files;
    for (int i = 0; i < layout.PageCount(); ++i) {
        const QString file = OutputFile(fileName, i + 1, layout.PageCount());
        TOutputFile out(file);
        bool ok = out.Open(error);
        // Each page is encoded at quality 90 into its own save file. A failure on any page stops
        // the export.
        if (ok && !PageImage(layout.Page(i), layout.PageCount(), dpi)
                       .save(out.Device(), format, 90)) {
            if (error)
                *error = QStringLiteral("无法写入文件 %1").arg(file);
            ok = false;
        }
        // Pages already committed are deleted, so a failed export leaves either all pages or none
        // of them.
        if (!ok || !out.Finish(error)) {
            // Part of the pages is no picture of the report: none is left.
            for (const QString &f : std::as_const(files))
                QFile::remove(f);
            return false;
        }
        files.append(file);
    }
    // Names are reported only when every page was written.
    if (written)
        written->append(files);
    return true;
}

bool ExportXlsx(TReportLayout &layout, const QString &fileName, QString *error)
{
    layout.LayoutAll();
    try {
        TXlsxBook book(fileName);
        lxw_worksheet *sheet = book.Sheet();
        lxw_format *bold = workbook_add_format(book.Book());
        format_set_bold(bold);
        int row = 0;
        const auto put = [&](const QStringList &cells, lxw_format *format) {
            for (int c = 0; c < cells.size(); ++c) {
                const QString text = cells[c].trimmed();
                bool ok = false;
                // Thousands separators are removed before parsing, so "1,234.50" becomes the
                // number 1234.5. Anything that does not parse, including an empty cell, is written
                // as text.
                const double v = QString(text).remove(u',').toDouble(&ok);
                if (ok && !text.isEmpty())
                    book.Check(worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(c), v,
                                                      format));
                else
                    book.Check(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(c),
                                                      text.toUtf8().constData(), format));
            }
            ++row;
        };
        // The bold header row is written only when the layout found text captions in a
        // column-header band.
        if (!layout.TableHeader().isEmpty())
            put(layout.TableHeader(), bold);
        for (const QStringList &cells : layout.TableRows())
            put(cells, nullptr);
        book.Commit();
    } catch (const EOpenBuyError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    return true;
}

bool ExportRtf(TReportLayout &layout, const QString &fileName, QString *error)
{
    layout.LayoutAll();
    // The font table names the report font, and the file declares code page 936. All text after it
    // is escaped to ASCII by RtfText.
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0 ")
                + RtfText(ReportFontFamily()) + QStringLiteral(";}}\\fs20\n");
    for (int i = 0; i < layout.PageCount(); ++i) {
        QList<const TPagePrimitive *> texts;
        for (const TPagePrimitive &p : layout.Page(i).Items)
            if (p.Type == TPagePrimitive::Kind::Text && !p.Text.isEmpty())
                texts.append(&p);
        // Texts whose tops differ by no more than 1 mm count as one line and are ordered left to
        // right. Otherwise the higher one comes first.
        std::stable_sort(texts.begin(), texts.end(), [](auto a, auto b) {
            return std::abs(a->Rect.top() - b->Rect.top()) > 1 ? a->Rect.top() < b->Rect.top()
                                                               : a->Rect.left() < b->Rect.left();
        });
        // The first top is below zero, so no paragraph break is written before the first text.
        double lineTop = -100;
        for (const TPagePrimitive *p : texts) {
            // A new line of the page starts a paragraph, and the next text on the same line is set
            // off by a tab.
            if (std::abs(p->Rect.top() - lineTop) > 1) {
                if (lineTop >= 0)
                    rtf += QStringLiteral("\\par\n");
                lineTop = p->Rect.top();
            } else {
                rtf += QStringLiteral("\\tab ");
            }
            rtf += RtfText(TReportContext::ReplacePages(p->Text, layout.PageCount()));
        }
        rtf += QStringLiteral("\\par\n");
        if (i + 1 < layout.PageCount())
            rtf += QStringLiteral("\\page\n");
    }
    rtf += u'}';
    TOutputFile out(fileName);
    if (!out.Open(error))
        return false;
    // RtfText has escaped every non-ASCII character, so the Latin-1 conversion loses nothing.
    out.Device()->write(rtf.toLatin1());
    return out.Finish(error);
}
