#pragma once

#include <QProxyStyle>

class QFont;

// The look every window shares, set once for the whole program: rows of lists, trees,
// drop-down lists and grids as tall as the font's characters really are. A CJK face such as
// AR PL UMing reports a line height (ascent + descent) a pixel or two short of its Chinese
// glyphs, so rows measured by it overlap.
class TProgramStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    // Multi-line edits space their lines by TextLineHeight.
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

    // The height the characters of a font take on screen, Chinese ones included.
    static int LineHeight(const QFont &font);
    // The height of one row of text in a list: the line and a little air.
    static int RowHeight(const QFont &font);
    // The distance of two lines in a multi-line edit: the line and a pixel or two of air.
    static int TextLineHeight(const QFont &font);
};
