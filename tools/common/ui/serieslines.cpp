#include "serieslines.h"

#include <algorithm>
#include <cmath>

namespace {

// Length of the stroke that puts a cap on an end of the line, in pixels:
// short enough to stay under the line's first segment.
constexpr double kCapStroke = 1.0 / 64.0;

bool Drawable(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The pen's cap at `line[0]`, an end of a line of `count` points that runs
// on through `line[step]`, `line[2 * step]`, ...: a stroke a hair long
// towards the first point that lies elsewhere. False when every point lies
// on the end.
bool DrawEndCap(QCPPainter* painter, const QPointF* line, int count, int step)
{
    const QPointF end = line[0];
    for (int k = 1; k < count; ++k) {
        const QPointF d = line[k * step] - end;
        const double length = std::hypot(d.x(), d.y());
        if (length > 0.0) {
            const QPointF cap[2] = { end, end + d * (kCapStroke / length) };
            painter->drawPolyline(cap, 2);
            return true;
        }
    }
    return false;
}

// One line without breaks.
void DrawUnbrokenLine(QCPPainter* painter, const QPointF* line, int count)
{
    if (count <= 0)
        return;
    const QPen pen = painter->pen();
    // A hairline takes the engine's own fast way; a dashed pen keeps its
    // pattern running along the whole line.
    const bool hairline = pen.isCosmetic() && pen.widthF() <= 1.0;
    if (count <= kSeriesPiecePoints || hairline || pen.style() != Qt::SolidLine) {
        painter->drawPolyline(line, count);
        return;
    }
    QPen inner = pen;
    inner.setCapStyle(Qt::FlatCap);
    painter->setPen(inner);
    for (int first = 0;;) {
        const int last = std::min(first + kSeriesPiecePoints - 1, count - 1);
        painter->drawPolyline(line + first, last - first + 1);
        if (last == count - 1)
            break;
        first = last - 1; // the next piece starts with this one's last segment
    }
    painter->setPen(pen);
    if (pen.capStyle() == Qt::FlatCap)
        return;
    if (!DrawEndCap(painter, line, count, 1) || !DrawEndCap(painter, line + count - 1, count, -1))
        painter->drawPolyline(line, count); // all on one point: the pen's dot
}

} // namespace

void DrawSeriesLine(QCPPainter* painter, const QVector<QPointF>& points)
{
    if (!painter->modes().testFlag(QCPPainter::pmVectorized) && qFuzzyCompare(painter->pen().widthF(), 1.0)) {
        QPen hairline = painter->pen();
        hairline.setWidth(0);
        painter->setPen(hairline);
    }
    const QPointF* data = points.constData();
    const int size = int(points.size());
    int start = 0;
    for (int i = 0; i <= size; ++i) {
        if (i == size || !Drawable(data[i])) {
            DrawUnbrokenLine(painter, data + start, i - start);
            start = i + 1;
        }
    }
}

CSeriesGraph::CSeriesGraph(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPGraph(keyAxis, valueAxis)
{
}

void CSeriesGraph::drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const
{
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0)
        return;
    applyDefaultAntialiasingHint(painter);
    DrawSeriesLine(painter, lines);
}

CSeriesCurve::CSeriesCurve(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPCurve(keyAxis, valueAxis)
{
}

void CSeriesCurve::drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const
{
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0)
        return;
    applyDefaultAntialiasingHint(painter);
    DrawSeriesLine(painter, lines);
}
