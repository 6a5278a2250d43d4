#include "editorpictures.h"

#include <QPainter>

namespace marlog::formula::editor {

namespace {

struct PictureInfo {
    int id;
    const char* glyph;
    QRgb colour;
    int width;
};

// Hot pictures are the normal ones in a brighter colour.
constexpr PictureInfo kPictures[] = {
    {211, "+-", 0xff404040, 16}, {212, "+-", 0xff0000ff, 16}, // Operators
    {215, "<", 0xff404040, 16},  {216, "<", 0xff0000ff, 16},  // Undo
    {219, "S", 0xff006000, 16},  {220, "S", 0xff00b000, 16},  // Save && Exit
    {222, "X", 0xff800000, 16},  {223, "X", 0xffff0000, 16},  // Exit
    {227, "P", 0xff404040, 16},  {228, "P", 0xff0000ff, 16},  // Paste
    {229, "C", 0xff404040, 16},  {230, "C", 0xff0000ff, 16},  // Cut
    {231, "D", 0xff404040, 16},  {232, "D", 0xff0000ff, 16},  // Copy
    {239, "?", 0xff000080, 105}, // help picture
    {203, "#", 0xff0000ff, 16},  {204, "f", 0xff800080, 16}, {205, "ln", 0xff800080, 16},
    {206, "~", 0xff800080, 16},  {207, "h", 0xff800080, 16}, // library icons
    {225, "?", 0xffc08000, 32}, // confirmation icon
};

} // namespace

QPixmap EditorPicture(int id)
{
    for (const PictureInfo& info : kPictures) {
        if (info.id != id)
            continue;
        const int height = info.width > 16 && info.width != 32 ? 16 : info.width;
        QPixmap pixmap(info.width, height);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setPen(QColor::fromRgba(info.colour));
        QFont font = painter.font();
        font.setPixelSize(height - 3);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromLatin1(info.glyph));
        return pixmap;
    }
    return QPixmap();
}

} // namespace marlog::formula::editor
