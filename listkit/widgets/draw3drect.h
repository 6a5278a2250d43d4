#pragma once
// The platform's 3D rectangle: the top and left edges in one colour, the
// bottom and right edges in another (raised: light then dark; sunken: the
// reverse), all inside the rectangle.
#include <QColor>
#include <QPainter>
#include <QRect>

inline void Draw3dRect(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
