/*
 * Stores the sticks with their largest magnitude and paints all of them in a single `draw`. Each
 * stick's length is turned into pixels from the value axis scale at the time of painting.
 * `StickPixels` repeats this geometry for one stick. Hit testing always misses this plottable, and
 * it reports its sticks' time span and plus or minus `kLongestStick` as its ranges for rescaling.
 */
#include "stickplottable.h"

#include <cmath>

using current::kDegToRad;

CStickPlottable::CStickPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setSelectable(QCP::stNone);
}

void CStickPlottable::SetSticks(QVector<Stick> sticks, double largest)
{
    m_sticks = std::move(sticks);
    m_largest = largest;
}

double CStickPlottable::PixelsPerUnit() const
{
    const QCPAxis* value = mValueAxis.data();
    if (!value)
        return 0.0;
    // For example, a value axis of -100 to 100 drawn over 400 pixels gives 2 pixels per unit.
    return std::abs(value->coordToPixel(1.0) - value->coordToPixel(0.0));
}

QLineF CStickPlottable::StickPixels(int i) const
{
    if (i < 0 || i >= m_sticks.size() || !mKeyAxis || !mValueAxis)
        return QLineF();
    const Stick& s = m_sticks[i];
    const QPointF foot = coordsToPixels(s.time, 0.0);
    // For example, half the largest magnitude gives 45 units, which at 2 pixels per unit is 90
    // pixels; a largest that is not positive gives zero length.
    const double length = m_largest > 0.0 ? s.magnitude / m_largest * kLongestStick * PixelsPerUnit() : 0.0;
    const double a = s.bearing * kDegToRad;
    // Screen y grows downward, so north is subtracted; a bearing of 90 points right.
    return QLineF(foot, foot + QPointF(length * std::sin(a), -length * std::cos(a)));
}

void CStickPlottable::draw(QCPPainter* painter)
{
    if (m_sticks.isEmpty() || !mKeyAxis || !mValueAxis)
        return;
    const QCPRange keys = mKeyAxis->range();
    const double perUnit = PixelsPerUnit();
    const double zeroY = mValueAxis->coordToPixel(0.0);
    // Sticks whose foot and tip fall on the same pixels as the one drawn
    // just before add nothing to the picture; long series have many.
    QVector<QLineF> lines;
    // The reservation is capped at 200000 lines however many sticks there are.
    lines.reserve(int(std::min<qsizetype>(m_sticks.size(), 200000)));
    QLine previous(-1, -1, -1, -1);
    for (const Stick& s : m_sticks) {
        // Sticks more than one range width outside the visible keys are skipped; for example, a
        // view of 10 to 20 keeps times from 0 to 30.
        if (s.time < keys.lower - keys.size() || s.time > keys.upper + keys.size())
            continue;
        const double x = mKeyAxis->coordToPixel(s.time);
        const double length = m_largest > 0.0 ? s.magnitude / m_largest * kLongestStick * perUnit : 0.0;
        const double a = s.bearing * kDegToRad;
        const QLineF line(x, zeroY, x + length * std::sin(a), zeroY - length * std::cos(a));
        const QLine rounded = line.toLine();
        // A stick is compared only with the last line kept, so identical lines that are not
        // adjacent are all drawn.
        if (rounded == previous)
            continue;
        previous = rounded;
        lines.append(line);
    }
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->drawLines(lines);
}

void CStickPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    painter->setPen(mPen);
    // The legend icon is a vertical line through the middle of the icon rectangle.
    painter->drawLine(QLineF(rect.center().x(), rect.bottom(), rect.center().x(), rect.top()));
}

double CStickPlottable::selectTest(const QPointF&, bool, QVariant*) const
{
    // The zero line's points carry the tips.
    return -1.0;
}

QCPRange CStickPlottable::getKeyRange(bool& foundRange, QCP::SignDomain) const
{
    foundRange = !m_sticks.isEmpty();
    if (!foundRange)
        return QCPRange();
    // The minimum and maximum are searched, so the sticks need not be in time order.
    double lo = m_sticks.front().time, hi = lo;
    for (const Stick& s : m_sticks) {
        lo = std::min(lo, s.time);
        hi = std::max(hi, s.time);
    }
    return QCPRange(lo, hi);
}

QCPRange CStickPlottable::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    foundRange = !m_sticks.isEmpty();
    // The same range is reported whatever the magnitudes, because lengths are scaled to the
    // largest magnitude.
    return QCPRange(-kLongestStick, kLongestStick);
}
