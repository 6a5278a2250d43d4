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

// How far the piece over a join reaches along each of its two segments,
// in pixels: past the pixels that the antialiased ends of the segments
// touch, so that its own ends lie where the segments cover whole.
constexpr double kJoinReach = 1.5;
// The cosine of the sharpest bend that counts as slight (20 degrees).
constexpr double kSlightBend = 0.9397;
// The cosine of the gentlest bend that counts as sharp (90 degrees).
constexpr double kSharpBend = 0.0;
// Corners of the piece over a join, at the most.
constexpr int kJoinCorners = 8;

// The piece over the join at `at` of a segment running in `before` (a unit
// vector) that it reaches back along by `back` pixels, and one running on
// in `after` that it reaches along by `ahead`, of a line `half` its width
// either side: the line's own outline there, written to `corners`; the
// count of corners. On the outer side of the bend it is cut straight
// across (the bevel); on the inner side it has the corner where the two
// segments' sides cross or, where that lies farther back than the piece
// reaches, a cut across as well (under the segments). It never crosses
// itself.
int JoinPiece(const QPointF& at, const QPointF& before, double back, const QPointF& after, double ahead, double half,
    QPointF* corners)
{
    const QPointF n1 = Normal(before, half), n2 = Normal(after, half);
    const QPointF start = at - before * back, end = at + after * ahead;
    const double turn = before.x() * after.y() - before.y() * after.x(); // > 0: towards the normals
    const double along = 1.0 + QPointF::dotProduct(before, after);
    // The sides cross this far back along either segment.
    const double crossing = along > 0.0 ? half * std::abs(turn) / along : INFINITY;
    const bool corner = crossing <= std::min(back, ahead);
    const QPointF inner = corner ? (n1 + n2) / along : QPointF();
    int n = 0;
    // Forward along the side the normals point to, back along the other.
    corners[n++] = start + n1;
    if (corner && turn > 0.0) {
        corners[n++] = at + inner;
    } else {
        corners[n++] = at + n1;
        corners[n++] = at + n2;
    }
    corners[n++] = end + n2;
    corners[n++] = end - n2;
    if (corner && turn < 0.0) {
        corners[n++] = at - inner;
    } else {
        corners[n++] = at - n2;
        corners[n++] = at - n1;
    }
    corners[n++] = start - n1;
    return n;
}

// A line of more than a few points as its segments with flat ends (the
// engine's own line rasterizer, fast whatever their slope and length), a
// piece over every join and the pen's caps at the two ends. Antialiased,
// the flat ends of two segments that meet each cover part of the pixels
// along their seam, and together they leave such a pixel lighter than the
// line: the piece over a join covers the seam whole. Where the line bends
// only slightly, it is a short segment from a little before the join to a
// little after it (its ends inside the two segments, within the line's
// outline to a fraction of a pixel, and drawn as fast as the others);
// where it bends more, a bevel join's piece is filled (JoinPiece); where it
// bends sharply, the segments' ends cross over each other, and a bevel
// join's piece is the parallelogram of those ends: its outer half is the
// bevel, its inner half lies under the segments. A round join adds a disc.
// False, with nothing drawn, for a pen whose joins are drawn otherwise.
bool DrawAsSegments(QCPPainter* painter, const QPointF* line, int count)
{
    const QPen pen = painter->pen();
    const bool bevel = pen.joinStyle() == Qt::BevelJoin;
    const bool round = pen.joinStyle() == Qt::RoundJoin;
    if (!bevel && !round)
        return false;
    const double half = pen.widthF() / 2.0;
    QVector<QLineF> segments;
    segments.reserve(2 * count);
    QVector<QPointF> corners; // of the filled pieces, one after the other
    QVector<int> pieces;      // their counts of corners
    QVector<QPointF> discs;   // round joins and caps
    if (bevel) {
        corners.reserve(kJoinCorners * count);
        pieces.reserve(count);
    } else {
        discs.reserve(count + 1);
    }
    QPointF from = line[0], firstDirection, lastDirection;
    double lastLength = 0.0;
    bool any = false;
    for (int i = 1; i < count; ++i) {
        const QPointF d = line[i] - from;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0.0)
            continue; // the stroke has no segment there either
        const QPointF direction = d / length;
        if (!any) {
            firstDirection = direction;
        } else {
            const double back = std::min(kJoinReach, lastLength), ahead = std::min(kJoinReach, length);
            const double bend = QPointF::dotProduct(lastDirection, direction);
            if (bend >= kSlightBend) {
                segments.append(QLineF(from - lastDirection * back, from + direction * ahead));
            } else if (bevel && bend <= kSharpBend) {
                const QPointF n1 = Normal(lastDirection, half), n2 = Normal(direction, half);
                corners << from + n1 << from + n2 << from - n1 << from - n2;
                pieces.append(4);
            } else if (bevel) {
                const qsizetype at = corners.size();
                corners.resize(at + kJoinCorners);
                const int n = JoinPiece(from, lastDirection, back, direction, ahead, half, corners.data() + at);
                corners.resize(at + n);
                pieces.append(n);
            }
            if (round)
                discs << from;
        }
        segments.append(QLineF(from, line[i]));
        from = line[i];
        lastDirection = direction;
        lastLength = length;
        any = true;
    }
    if (!any) {
        painter->drawPolyline(line, count); // all on one point: the pen's dot
        return true;
    }
    if (pen.capStyle() == Qt::SquareCap) {
        // The first and the last segment reach on to the end of the cap:
        // drawn as segments of their own, the caps would leave a seam.
        segments.first().setP1(line[0] - firstDirection * half);
        segments.last().setP2(from + lastDirection * half);
    } else if (pen.capStyle() == Qt::RoundCap) {
        discs << line[0] << from;
    }
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter->setPen(flat);
    painter->drawLines(segments);

    const QBrush brush = painter->brush();
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen.brush());
    const QPointF* piece = corners.constData();
    for (int n : pieces) {
        painter->drawPolygon(piece, n);
        piece += n;
    }
    for (const QPointF& centre : discs)
        painter->drawEllipse(centre, half, half);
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
