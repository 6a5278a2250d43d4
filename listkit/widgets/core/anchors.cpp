/*
 * Moves or stretches a control's rectangle when its dialog's client area grows by dx, dy, and
 * tests whether a control lies wholly inside a frame whose right and bottom edges count as
 * outside.
 */
#include "anchors.h"

QRect ApplyAnchor(const QRect& control, std::uint32_t flags, int dx, int dy)
{
    QRect r = control;
    // Stretching is tested first, so a control with both flags on one axis only stretches; e.g.
    // width 100 and dx 20 give width 120 with the left edge unchanged.
    if (flags & AnchorStretchRight)
        r.setWidth(r.width() + dx);
    else if (flags & AnchorMoveRight)
        r.translate(dx, 0);
    if (flags & AnchorStretchDown)
        r.setHeight(r.height() + dy);
    else if (flags & AnchorMoveDown)
        r.translate(0, dy);
    return r;
}

namespace {
// Corners in the exclusive form: right = left + width.
bool pointInside(const QRect& f, int x, int y)
{
    return x >= f.left() && x < f.left() + f.width() && y >= f.top() && y < f.top() + f.height();
}
} // namespace

bool LiesInsideFrame(const QRect& frame, const QRect& c)
{
    // Corners are taken one past the last pixel, so a control whose edge meets the frame's edge
    // fails the test.
    const int right = c.left() + c.width();
    const int bottom = c.top() + c.height();
    return pointInside(frame, c.left(), c.top()) && pointInside(frame, c.left(), bottom)
        && pointInside(frame, right, c.top()) && pointInside(frame, right, bottom);
}
