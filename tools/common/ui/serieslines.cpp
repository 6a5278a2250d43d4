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

// A line of more than a few points in pieces of the engine's general
// stroke, each small: for joins the segments below do not draw (mitres).
void DrawInPieces(QCPPainter* painter, const QPointF* line, int count)
{
    const QPen pen = painter->pen();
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

QPointF Normal(const QPointF& direction, double length)
{
    return QPointF(-direction.y() * length, direction.x() * length);
}

// A line of more than a few points as its segments with flat ends (the
// engine's own line rasterizer, fast whatever their slope and length), a
// filled join where two segments meet and the pen's caps at the two ends.
// A bevel join is the parallelogram of the two segments' ends: its outer
// half is the bevel, its inner half lies under the segments and covers
// their seam. A round join is a disc. False, with nothing drawn, for a pen
// whose joins are drawn otherwise.
bool DrawAsSegments(QCPPainter* painter, const QPointF* line, int count)
{
    const QPen pen = painter->pen();
    const bool bevel = pen.joinStyle() == Qt::BevelJoin;
    const bool round = pen.joinStyle() == Qt::RoundJoin;
    if (!bevel && !round)
        return false;
    const double half = pen.widthF() / 2.0;
    QVector<QLineF> segments;
    segments.reserve(count + 1);
    QVector<QPointF> joins; // bevel: four corners a join; round: the centres
    joins.reserve(bevel ? 4 * count : count);
    QPointF from = line[0], firstDirection, lastDirection;
    bool any = false;
    for (int i = 1; i < count; ++i) {
        const QPointF d = line[i] - from;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0.0)
            continue; // the stroke has no segment there either
        const QPointF direction = d / length;
        if (!any) {
            firstDirection = direction;
        } else if (bevel) {
            const QPointF n1 = Normal(lastDirection, half), n2 = Normal(direction, half);
            joins << from + n1 << from + n2 << from - n1 << from - n2;
        } else {
            joins << from;
        }
        segments.append(QLineF(from, line[i]));
        from = line[i];
        lastDirection = direction;
        any = true;
    }
    if (!any) {
        painter->drawPolyline(line, count); // all on one point: the pen's dot
        return true;
    }
    if (pen.capStyle() == Qt::SquareCap) {
        segments.append(QLineF(line[0] - firstDirection * half, line[0]));
        segments.append(QLineF(from, from + lastDirection * half));
    } else if (pen.capStyle() == Qt::RoundCap) {
        joins << line[0] << from; // discs too
    }
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter->setPen(flat);
    painter->drawLines(segments);

    const QBrush brush = painter->brush();
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen.brush());
    const int size = int(joins.size());
    const int quads = bevel ? (pen.capStyle() == Qt::RoundCap ? size - 2 : size) : 0;
    for (int i = 0; i < quads; i += 4)
        painter->drawPolygon(joins.constData() + i, 4);
    for (int i = quads; i < size; ++i)
        painter->drawEllipse(joins[i], half, half);
    painter->setBrush(brush);
    painter->setPen(pen);
    return true;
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
    if (!DrawAsSegments(painter, line, count))
        DrawInPieces(painter, line, count);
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
