/*
 * Paints the wizard pictures with QPainter into new pixmaps. Each call draws a fresh image from
 * its size and accent colour, and nothing is cached or shared between calls.
 */
#include "wizardpictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap DrawWizardPicture(const QSize& size, const QColor& accent)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    // The sea line sits 30% of the way down: for a height of 300, the sky gradient spans 0 to 90
    // and the water starts at 90.
    const qreal sea = h * 0.3;
    QLinearGradient sky(0, 0, 0, sea);
    sky.setColorAt(0, QColor(225, 240, 250));
    sky.setColorAt(1, Qt::white);
    p.fillRect(QRectF(0, 0, w, sea), sky);
    QLinearGradient water(0, sea, 0, h);
    water.setColorAt(0, accent.lighter(170));
    water.setColorAt(1, accent.darker(160));
    QPainterPath waves;
    waves.moveTo(0, sea);
    // Each step adds a wave a quarter of the width long whose control point sits 6 pixels above
    // the sea line at its middle; with w = 200 the first wave runs from 0 to 50, bending toward
    // (25, sea - 6).
    for (qreal x = 0; x <= w; x += w / 4)
        waves.quadTo(x + w / 8, sea - 6, x + w / 4, sea);
    waves.lineTo(w, h);
    waves.lineTo(0, h);
    waves.closeSubpath();
    p.fillPath(waves, water);
    // A mooring line with a current meter.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawLine(QPointF(w / 2, sea - 10), QPointF(w / 2, h - 8));
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPointF(w / 2, sea - 12), 6, 6);
    p.setBrush(QColor(230, 230, 235));
    p.drawRoundedRect(QRectF(w / 2 - 7, h * 0.55, 14, h * 0.18), 4, 4);
    // The anchor block at the foot of the line is filled without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 70, 50));
    p.drawRect(QRectF(w / 2 - 10, h - 10, 20, 8));
    return pixmap;
}

QPixmap DrawWizardIcon(int edge, const QColor& accent)
{
    QPixmap pixmap(edge, edge);
    // A transparent fill lets only the shapes show; all sizes scale with edge, so edge 32 gives a
    // body 26.88 wide.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal e = edge;
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(e * 0.08, e * 0.3, e * 0.84, e * 0.62), e * 0.1, e * 0.1);
    p.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row)
        p.drawRect(QRectF(e * 0.18, e * (0.4 + row * 0.16), e * 0.64, e * 0.07));
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPointF(e * 0.78, e * 0.2), e * 0.16, e * 0.16);
    return pixmap;
}
