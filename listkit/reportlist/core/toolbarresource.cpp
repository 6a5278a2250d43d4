/*
 * Reads and writes toolbar resources as a run of little-endian 16-bit words: a four-word header
 * followed by one command id per item. It maps each nonzero id to the next image number in the
 * strip and looks up a command's image. It also works out owner-drawn menu item sizes from a
 * measured text size and an image size.
 */
#include "listkit/reportlist/core/toolbarresource.h"

#include <algorithm>

namespace {
int WordAt(const QByteArray& d, int index)
{
    // The word at `index` sits at bytes 2*index (low byte) and 2*index+1 (high byte). For example,
    // the bytes 0x10 0x00 read as 16.
    const auto lo = static_cast<unsigned char>(d[2 * index]);
    const auto hi = static_cast<unsigned char>(d[2 * index + 1]);
    return lo | (hi << 8);
}
}

bool ParseToolbarResource(const QByteArray& data, ToolbarResource& out)
{
    // The header is four words, which is 8 bytes. The item count is word 3, and each item adds 2
    // bytes, so 9 items need at least 26 bytes. The product is computed in long long.
    if (data.size() < 8)
        return false;
    const int count = WordAt(data, 3);
    if (data.size() < 8 + 2LL * count)
        return false;
    out.version = WordAt(data, 0);
    out.buttonWidth = WordAt(data, 1);
    out.buttonHeight = WordAt(data, 2);
    // The ids are cleared so that a reused output object never keeps items from an earlier parse.
    // The header fields are only assigned once both size checks have passed.
    out.ids.clear();
    for (int i = 0; i < count; ++i)
        out.ids.push_back(WordAt(data, 4 + i));
    return true;
}

QByteArray SerializeToolbarResource(const ToolbarResource& t)
{
    QByteArray d;
    // Each value is written low byte first, matching WordAt. Only the low 16 bits are kept.
    auto word = [&d](int v) {
        d.append(static_cast<char>(v & 0xFF));
        d.append(static_cast<char>((v >> 8) & 0xFF));
    };
    word(t.version);
    word(t.buttonWidth);
    word(t.buttonHeight);
    word(static_cast<int>(t.ids.size()));
    for (int id : t.ids)
        word(id);
    return d;
}

std::vector<ToolbarImage> ToolbarImageMap(const ToolbarResource& toolbar)
{
    std::vector<ToolbarImage> map;
    int image = 0;
    // Separators (id 0) use no image. For example, the ids {A, B, C, 0, D} give A→0, B→1, C→2 and
    // D→3.
    for (int id : toolbar.ids)
        if (id != 0)
            map.push_back({ image++, id });
    return map;
}

int ToolbarImageOf(const std::vector<ToolbarImage>& map, int command)
{
    for (const ToolbarImage& e : map)
        if (e.command == command)
            return e.image;
    return -1;
}

QString MenuItemText(const QString& text)
{
    return text.left(kMenuItemTextMax);
}

MenuItemSize MeasureMenuItem(bool separator, bool emptyText, int textWidth, int textHeight, int imageWidth,
    int imageHeight)
{
    // Separators and empty-text items get fixed sizes; only other items depend on their text.
    if (separator)
        return { 10, 6 };
    if (emptyText)
        return { 100, imageHeight + 5 };
    // Example: text 80×16 with an image 16×15 gives height max(20, 16) = 20 and width 80 + 17 +
    // max(16, 20) = 117. The image box is square, with a side equal to the larger of the image
    // width and the row height.
    const int height = std::max(imageHeight + 5, textHeight);
    return { textWidth + 17 + std::max(imageWidth, height), height };
}
