/*
 * Maps screen positions onto a page by a per-axis scale plus an origin, and derives a text scale.
 */
#include "listkit/reportlist/core/screenpagemap.h"

#include <algorithm>
#include <cmath>

ScreenPageMap::ScreenPageMap(double sx, double sy, int printerDpi, int screenDpi, QPoint origin)
    : m_sx(sx > 0 ? sx : 1.0)
    , m_sy(sy > 0 ? sy : 1.0)
    , m_origin(origin)
{
    // Text never grows past true size: printer 600 dpi over screen 96 dpi is 6.25, so a scale of 5
    // gives a text scale of 0.8.
    const double trueSize = double(std::max(1, printerDpi)) / double(std::max(1, screenDpi));
    m_textScale = std::min({ 1.0, m_sx / trueSize, m_sy / trueSize });
}

int ScreenPageMap::X(int screenX) const
{
    return m_origin.x() + int(std::lround(screenX * m_sx));
}

int ScreenPageMap::Y(int screenY) const
{
    return m_origin.y() + int(std::lround(screenY * m_sy));
}

QRect ScreenPageMap::Map(const QRect& screen) const
{
    // Both edges are mapped, so that cells side by side stay side by side.
    const int left = X(screen.left());
    const int top = Y(screen.top());
    return QRect(left, top, X(screen.left() + screen.width()) - left, Y(screen.top() + screen.height()) - top);
}
