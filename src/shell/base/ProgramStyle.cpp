#include "shell/base/ProgramStyle.h"

#include <QFontMetrics>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {
// Characters that reach from the top to the bottom of a CJK face, and Latin ones that
// reach below the line.
const QString Sample = QStringLiteral("国囊黑鬱基本单位信誉评价Agjy");
constexpr int RowAir = 4;
constexpr int LineAir = 2;
const char SpacedProperty[] = "openbuySpacedLines";

// Gives every line of a document at least the height of its characters. A format change
// only: no text change is signalled, the document stays as modified as it was, and text
// just loaded cannot be undone into its cramped look.
void SpaceLines(QTextDocument *document, int height)
{
    const QSignalBlocker quiet(document);
    const bool modified = document->isModified();
    const bool freshText = document->availableUndoSteps() == 0;
    if (freshText)
        document->setUndoRedoEnabled(false);
    QTextBlockFormat spaced;
    spaced.setLineHeight(height, QTextBlockFormat::MinimumHeight);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat now = block.blockFormat();
        if (now.lineHeightType() == QTextBlockFormat::MinimumHeight && now.lineHeight() >= height)
            continue;
        QTextCursor(block).mergeBlockFormat(spaced);
    }
    if (freshText)
        document->setUndoRedoEnabled(true);
    document->setModified(modified);
}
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

int TProgramStyle::TextLineHeight(const QFont &font)
{
    return LineHeight(font) + LineAir;
}

void TProgramStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    auto *edit = qobject_cast<QTextEdit *>(widget);
    if (!edit || edit->document()->property(SpacedProperty).toBool())
        return;
    QTextDocument *document = edit->document();
    document->setProperty(SpacedProperty, true);
    // Text set or typed later is spaced once the change is complete.
    connect(document, &QTextDocument::contentsChanged, edit, [edit] {
        SpaceLines(edit->document(), TextLineHeight(edit->font()));
    }, Qt::QueuedConnection);
    SpaceLines(document, TextLineHeight(edit->font()));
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
