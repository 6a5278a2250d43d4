#include "toolicons.h"

#include "platform/ui/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// Draws a glyph in a 16 x 16 design grid scaled to the pixmap.
template <class F>
QIcon drawn(F draw)
{
    QIcon icon;
    for (int size : { 16, 32 }) {
        QPixmap pm = canvas(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

void axes(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(2, 1), QPointF(2, 14));
    p.drawLine(QPointF(2, 14), QPointF(15, 14));
}

} // namespace

QIcon ToolCommandIcon(int id, const char* toolScope)
{
    if (toolScope && marlog::ui::FindPicture(toolScope, id))
        return marlog::ui::PictureIcon(toolScope, id);
    return marlog::ui::PictureIcon(marlog::ui::kToolsScope, id);
}

QIcon ToolIcon(ToolGlyph glyph, const QColor& colour)
{
    return drawn([glyph, colour](QPainter& p) {
        p.fillRect(QRectF(0, 0, 16, 16), Qt::white);
        axes(p);
        p.setPen(QPen(colour, 1.5));
        p.setBrush(colour);
        switch (glyph) {
        case ToolGlyph::Lines: {
            QPainterPath path(QPointF(3, 11));
            path.lineTo(6, 6);
            path.lineTo(9, 9);
            path.lineTo(14, 3);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            break;
        }
        case ToolGlyph::Bars:
            for (int i = 0; i < 4; ++i)
                p.drawRect(QRectF(4 + i * 3, 12 - i * 2.5, 1.5, 1 + i * 2.5));
            break;
        case ToolGlyph::Scatter:
            for (auto pt : { QPointF(5, 9), QPointF(8, 5), QPointF(11, 8), QPointF(13, 4), QPointF(7, 11) })
                p.drawEllipse(pt, 1, 1);
            break;
        case ToolGlyph::Sticks:
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(4 + i * 3, 8), QPointF(5 + i * 3 + (i % 2), 3 + i));
            break;
        case ToolGlyph::List:
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(4, 3 + i * 3), QPointF(14, 3 + i * 3));
            break;
        }
    });
}
