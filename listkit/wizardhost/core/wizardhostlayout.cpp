/*
 * Pure geometry and colour arithmetic for the wizard host's widgets. The caption strip uses the
 * text split, the font scale and the gradient, and the colour bitmap button uses the placement and
 * the focus inset.
 */
#include "wizardhostlayout.h"

#include <algorithm>

namespace marlog::wizardhost {

CaptionParts SplitCaptionText(const QString& text)
{
    CaptionParts parts;
    // The search starts at index 1, so a leading tab stays in the left part, and only the first
    // later tab splits: "A\tB\tC" gives "A" and "B\tC". A trailing tab still sets hasRight, with
    // an empty right part.
    const qsizetype tab = text.indexOf(QLatin1Char('\t'), 1);
    if (tab < 0) {
        parts.left = text;
        return parts;
    }
    parts.left = text.left(tab);
    parts.right = text.mid(tab + 1);
    parts.hasRight = true;
    return parts;
}

double CaptionTextScale(int leftWidth, int rightWidth, int available)
{
    // The gap counts only when there is a right part. For example, 200 + 12 + 100 = 312 needed in
    // 260 available gives 260 / 312 ≈ 0.83; no room at all gives 0.
    const int needed = leftWidth + (rightWidth > 0 ? kCaptionPartsGap + rightWidth : 0);
    if (needed <= 0 || needed <= available)
        return 1.0;
    return available > 0 ? double(available) / needed : 0.0;
}

std::uint32_t CaptionGradientColour(int column, int width, std::uint32_t start, std::uint32_t end)
{
    if (width <= 0)
        return start;
    std::uint32_t colour = 0;
    for (int shift : { 16, 8, 0 }) {
        const int s = int((start >> shift) & 0xFF);
        const int e = int((end >> shift) & 0xFF);
        // Each of red, green and blue is interpolated separately. For column 100 of 200 with the
        // defaults, red is 0 + 100·128/200 = 64, green is 128 − 64 = 64 and blue stays 128, giving
        // 0x404080.
        const double value = s + double(column) * double(e - s) / double(width);
        colour |= std::uint32_t(std::clamp(int(value), 0, 255)) << shift;
    }
    return colour;
}

namespace {

int centred(int extent, int item)
{
    return (extent - item) / 2;
}

} // namespace

ColorButtonPlacement PlaceColorButton(const ColorButtonGeometry& g)
{
    ColorButtonPlacement p;
    const bool hasImage = !g.image.isEmpty();
    const bool hasText = !g.text.isEmpty();
    if (hasImage) {
        p.drawImage = true;
        if (g.autoLayout) {
            if (hasText)
                p.image = QPoint(g.margin, centred(g.client.height(), g.image.height()));
            else
                p.image = QPoint(centred(g.client.width(), g.image.width()),
                                 centred(g.client.height(), g.image.height()));
        } else {
            p.image = QPoint(g.imagePos.x() == -1 ? centred(g.client.width(), g.image.width()) : g.imagePos.x(),
                             g.imagePos.y() == -1 ? centred(g.client.height(), g.image.height()) : g.imagePos.y());
        }
    }
    if (hasText) {
        p.drawText = true;
        int x = 0;
        int y = 0;
        bool yCentred = false;
        if (g.autoLayout) {
            // With a 16-pixel image, the default gap 8 and margin 4, the text starts at x = 28.
            x = hasImage ? g.image.width() + g.gap + g.margin : centred(g.client.width(), g.text.width());
            y = centred(g.client.height(), g.text.height());
            yCentred = true;
        } else {
            x = g.textPos.x() == -1 ? centred(g.client.width(), g.text.width()) : g.textPos.x();
            yCentred = g.textPos.y() == -1;
            y = yCentred ? centred(g.client.height(), g.text.height()) : g.textPos.y();
        }
        // Only a centred text moves up one pixel; an explicit y is used as given.
        if (yCentred)
            y -= 1;
        p.text = QPoint(x, y);
    }
    return p;
}

int FocusInset(const QSize& item)
{
    return std::min(3, std::min(item.width(), item.height()) / 4);
}

} // namespace marlog::wizardhost
