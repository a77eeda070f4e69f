#include "shell/base/ProgramStyle.h"

#include <QFontMetrics>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace {
// Characters that reach from the top to the bottom of a CJK face, and Latin ones that
// reach below the line.
const QString Sample = QStringLiteral("国囊黑鬱基本单位信誉评价Agjy");
constexpr int RowAir = 4;
} // namespace

int TProgramStyle::LineHeight(const QFont &font)
{
    const QFontMetrics fm(font);
    return std::max(fm.height(), fm.boundingRect(Sample).height());
}

int TProgramStyle::RowHeight(const QFont &font)
{
    return LineHeight(font) + RowAir;
}

QSize TProgramStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                      const QSize &size, const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ItemViewItem) {
        // One line of text; a row that holds more (an icon, wrapped text) keeps its size.
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        const QFont font = item ? item->font : widget ? widget->font() : QFont();
        result.setHeight(std::max(result.height(), RowHeight(font)));
    }
    return result;
}
