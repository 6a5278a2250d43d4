#include "toolicons.h"

#include "toolcommands.h"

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

void page(QPainter& p)
{
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
}

void disk(QPainter& p, const QColor& label)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(40, 60, 140));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(label);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
}

void axes(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(2, 1), QPointF(2, 14));
    p.drawLine(QPointF(2, 14), QPointF(15, 14));
}

} // namespace

QIcon ToolCommandIcon(int id)
{
    switch (id) {
    case ID_CHART_SAVE_JPEG:
        return drawn([](QPainter& p) { disk(p, QColor(250, 200, 60)); });
    case ID_CHART_SAVE_BITMAP:
        return drawn([](QPainter& p) { disk(p, Qt::white); });
    case ID_EDIT_COPY:
        return drawn([](QPainter& p) {
            page(p);
            p.translate(-2, 2);
            page(p);
        });
    case ID_FILE_PAGE_SETUP:
        return drawn([](QPainter& p) {
            page(p);
            p.setPen(QPen(Qt::blue, 1));
            p.drawRect(QRectF(5.5, 3.5, 5, 9));
        });
    case ID_FILE_PRINT_PREVIEW:
        return drawn([](QPainter& p) {
            page(p);
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 7), 3, 3);
            p.drawLine(QPointF(10, 9), QPointF(13, 13));
        });
    case ID_FILE_PRINT:
        return drawn([](QPainter& p) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::lightGray);
            p.drawRect(QRectF(1.5, 6.5, 13, 6));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.drawRect(QRectF(4.5, 10.5, 7, 4));
        });
    case ID_CHART_ZOOM_OUT:
        return drawn([](QPainter& p) {
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
            p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
            p.drawLine(QPointF(10, 10), QPointF(15, 15));
        });
    case ID_CHART_EDITOR:
        return drawn([](QPainter& p) {
            axes(p);
            p.setPen(QPen(Qt::darkGreen, 2));
            p.drawLine(QPointF(5, 12), QPointF(14, 3));
        });
    case ID_CHART_WIZARD:
        return drawn([](QPainter& p) {
            axes(p);
            p.setPen(QPen(Qt::darkMagenta, 1.5));
            p.drawLine(QPointF(9, 2), QPointF(9, 10));
            p.drawLine(QPointF(5, 6), QPointF(13, 6));
        });
    default:
        break;
    }
    // Tool commands: a numbered square.
    return drawn([id](QPainter& p) {
        p.setPen(QPen(Qt::darkBlue, 1));
        p.setBrush(QColor(220, 230, 250));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        QFont f = p.font();
        f.setPixelSize(8);
        p.setFont(f);
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QString::number(id % 100));
    });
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
