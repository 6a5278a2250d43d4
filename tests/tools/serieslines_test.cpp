// The series lines every chart tool draws in pieces: they show what the
// chart kit's own single stroke shows (the same pen, colour, joins and
// caps, breaks where a value is missing, the line's own colour all through
// its inside, where its segments meet too) and still pass through every
// point of the series.
#include "tools/common/ui/serieslines.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 240;
const QColor kColour(200, 0, 40);

// Values that jump all over the range, as noisy channels do; a NaN every
// `gapEvery` points (0: none).
void NoisySeries(int count, int gapEvery, QVector<double>* x, QVector<double>* y)
{
    std::uint32_t seed = 17;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        x->append(i);
        y->append(gapEvery && i % gapEvery == gapEvery / 2 ? NAN : double(seed >> 22));
    }
}

struct Chart {
    QCustomPlot plot;
    QCPAbstractPlottable* series = nullptr;

    // One series over fixed ranges, drawn by the kit itself or in pieces,
    // as a graph (by key) or as a curve (in its own order).
    Chart(bool pieces, bool curve, const QPen& pen, const QVector<double>& x, const QVector<double>& y)
    {
        // A chart never shown takes its size only from the viewport: the
        // picture and the pixels of the points come from the same layout.
        plot.resize(kWidth, kHeight);
        plot.setViewport(QRect(0, 0, kWidth, kHeight));
        plot.xAxis->setRange(-2, x.size() + 1);
        plot.yAxis->setRange(-20, 1043);
        plot.xAxis->grid()->setVisible(false);
        plot.yAxis->grid()->setVisible(false);
        if (curve) {
            auto* c = pieces ? new CSeriesCurve(plot.xAxis, plot.yAxis) : new QCPCurve(plot.xAxis, plot.yAxis);
            c->setData(x, y);
            series = c;
        } else {
            auto* g = pieces ? new CSeriesGraph(plot.xAxis, plot.yAxis) : new QCPGraph(plot.xAxis, plot.yAxis);
            g->setData(x, y, true);
            series = g;
        }
        series->setPen(pen);
    }

    QImage Picture() { return plot.toPixmap(kWidth, kHeight).toImage().convertToFormat(QImage::Format_RGB32); }
};

// A pixel the line covers for the most part: well away from the white
// background, towards the series colour.
bool Inked(QRgb p)
{
    const int dr = 255 - qRed(p), dg = 255 - qGreen(p), db = 255 - qBlue(p);
    return dg > 128 && dr < dg && db > 64;
}

// The line covers the pixel at `p` or one touching it (the kit may put
// its strokes half a pixel off the coordinates).
bool InkedAround(const QImage& picture, QPoint p)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Inked(picture.pixel(p + QPoint(dx, dy))))
                return true;
    return false;
}

// A pixel the line leaves (nearly) white.
bool Blank(QRgb p)
{
    return qGreen(p) > 200 && qBlue(p) > 200;
}

// What a pixel shows: the line, the background, or an edge in between,
// where antialiasing of overlapping strokes may shade it either way.
enum class Shows { Line, Background, Edge };
Shows WhatItShows(QRgb p)
{
    return Inked(p) && qGreen(p) < 40 ? Shows::Line : Blank(p) ? Shows::Background : Shows::Edge;
}

// `picture` shows `what` at `p` or at a pixel touching it.
bool ShowsAround(const QImage& picture, QPoint p, Shows what)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (picture.rect().contains(p + QPoint(dx, dy)) && WhatItShows(picture.pixel(p + QPoint(dx, dy))) == what)
                return true;
    return false;
}

// True when `p` lies on a segment of the polyline through `points`, at
// least `depth` inside the sides of a line `width` wide: the body of a
// segment, whatever the joins and caps add.
bool DeepInside(const QPointF& p, const QVector<QPointF>& points, double width, double depth)
{
    for (int i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1], d = points[i] - a;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0.0)
            continue;
        const double along = QPointF::dotProduct(p - a, d) / length;
        const double across = std::abs(d.x() * (p - a).y() - d.y() * (p - a).x()) / length;
        if (along >= 0.0 && along <= length && across <= width / 2.0 - depth)
            return true;
    }
    return false;
}

// The pixels a wide line covers whole (more than a pixel inside its edge)
// that show lighter than its colour by more than `tolerance` in a channel,
// as "(x,y) rgb(r, g, b)" texts, the lightest first; the count of pixels
// looked at goes to `inside`.
QStringList LighterInside(const QImage& picture, const QVector<QPointF>& points, double width, const QColor& colour,
    int tolerance, int* inside)
{
    struct Found {
        int lightness;
        QString text;
    };
    QVector<Found> found;
    *inside = 0;
    for (int py = 0; py < picture.height(); ++py) {
        for (int px = 0; px < picture.width(); ++px) {
            if (!DeepInside(QPointF(px + 0.5, py + 0.5), points, width, 1.5))
                continue;
            ++*inside;
            const QRgb p = picture.pixel(px, py);
            const int lighter = std::max({ qRed(p) - colour.red(), qGreen(p) - colour.green(), qBlue(p) - colour.blue() });
            if (lighter > tolerance)
                found.append({ lighter,
                    QStringLiteral("(%1,%2) rgb(%3, %4, %5)").arg(px).arg(py).arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)) });
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.lightness > b.lightness; });
    QStringList texts;
    for (const Found& f : found)
        texts << f.text;
    return texts;
}

} // namespace

class SeriesLinesTest : public QObject {
    Q_OBJECT

private slots:
    // Drawn in pieces, a series covers the pixels the single stroke
    // covers, joins and end caps included: where one picture shows the
    // line and the other the background, the pixel lies at a join (a point
    // of the series), and there are hardly any.
    void piecesShowWhatTheWholeStrokeShows_data()
    {
        QTest::addColumn<bool>("curve");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("join");
        QTest::addColumn<int>("gapEvery");
        QTest::addColumn<bool>("antialiased");
        const int square = Qt::SquareCap, round = Qt::RoundCap, flat = Qt::FlatCap;
        const int bevel = Qt::BevelJoin, roundJoin = Qt::RoundJoin, miter = Qt::MiterJoin;
        QTest::newRow("graph, the tools' default pen") << false << 2 << square << bevel << 0 << true;
        QTest::newRow("graph, wide pen") << false << 6 << square << bevel << 0 << true;
        QTest::newRow("graph, gaps") << false << 3 << square << bevel << 37 << true;
        QTest::newRow("graph, round pen, no antialiasing") << false << 5 << round << roundJoin << 0 << false;
        QTest::newRow("graph, flat caps, mitred") << false << 4 << flat << miter << 0 << true;
        QTest::newRow("graph, mitred") << false << 4 << square << miter << 0 << true;
        QTest::newRow("curve, the tools' default pen") << true << 2 << square << bevel << 0 << true;
        QTest::newRow("curve, wide pen, gaps") << true << 5 << square << bevel << 41 << true;
    }

    void piecesShowWhatTheWholeStrokeShows()
    {
        QFETCH(bool, curve);
        QFETCH(int, width);
        QFETCH(int, cap);
        QFETCH(int, join);
        QFETCH(int, gapEvery);
        QFETCH(bool, antialiased);
        QVector<double> x, y;
        NoisySeries(150, gapEvery, &x, &y);
        const QPen pen(kColour, width, Qt::SolidLine, Qt::PenCapStyle(cap), Qt::PenJoinStyle(join));

        Chart whole(false, curve, pen, x, y);
        Chart pieces(true, curve, pen, x, y);
        whole.series->setAntialiased(antialiased);
        pieces.series->setAntialiased(antialiased);
        const QImage a = whole.Picture();
        const QImage b = pieces.Picture();
        QCOMPARE(b.size(), a.size());

        // The pixels of the series' points, where joins and caps sit.
        QVector<QPointF> points;
        for (int i = 0; i < x.size(); ++i)
            if (!std::isnan(y[i]))
                points << QPointF(whole.plot.xAxis->coordToPixel(x[i]), whole.plot.yAxis->coordToPixel(y[i]));
        const double nearJoin = width + 2.0;

        int inkedWhole = 0, differing = 0, awayFromJoins = 0;
        for (int py = 0; py < a.height(); ++py) {
            for (int px = 0; px < a.width(); ++px) {
                const Shows inA = WhatItShows(a.pixel(px, py));
                const Shows inB = WhatItShows(b.pixel(px, py));
                inkedWhole += inA == Shows::Line ? 1 : 0;
                // The line where the other shows background: not an edge
                // shaded a little more or less, nor, without antialiasing,
                // an edge one pixel further on.
                if (inA == inB || inA == Shows::Edge || inB == Shows::Edge)
                    continue;
                if (!antialiased && (ShowsAround(a, QPoint(px, py), inB) || ShowsAround(b, QPoint(px, py), inA)))
                    continue;
                ++differing;
                const QPointF here(px + 0.5, py + 0.5);
                bool near = false;
                for (const QPointF& p : points)
                    if (std::hypot(p.x() - here.x(), p.y() - here.y()) <= nearJoin) {
                        near = true;
                        break;
                    }
                awayFromJoins += near ? 0 : 1;
            }
        }
        const QString figures = QStringLiteral("%1 of %2 line pixels differ, %3 away from joins")
                                    .arg(differing)
                                    .arg(inkedWhole)
                                    .arg(awayFromJoins);
        QVERIFY2(inkedWhole > kWidth * kHeight / 10, qPrintable(figures)); // the line is there at all
        QVERIFY2(awayFromJoins == 0, qPrintable(figures));
        // Both draw the same outline; at most a pixel or two at a join may
        // fall the other way.
        QVERIFY2(differing <= 3, qPrintable(figures));
    }

    // Inside a wide line, where two segments meet, the line shows its own
    // colour: the seam between the segments' ends is covered whole, not
    // left lighter by the antialiasing of two edges laid side by side. Only
    // a pixel at the line's edge may be lighter. A gentle wave bends a few
    // degrees at each join, a zigzag by the angle given. The kit's single
    // stroke, drawn the same way, passes too.
    void insideOfAJoinShowsTheLinesColour_data()
    {
        QTest::addColumn<bool>("curve");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("join");
        QTest::addColumn<int>("bend"); // degrees at every join; 0: a gentle wave
        const int square = Qt::SquareCap, round = Qt::RoundCap;
        const int bevel = Qt::BevelJoin, roundJoin = Qt::RoundJoin;
        QTest::newRow("graph, width 9") << false << 9 << square << bevel << 0;
        QTest::newRow("curve, width 9") << true << 9 << square << bevel << 0;
        QTest::newRow("graph, width 5") << false << 5 << square << bevel << 0;
        QTest::newRow("graph, width 12") << false << 12 << square << bevel << 0;
        QTest::newRow("graph, width 9, round") << false << 9 << round << roundJoin << 0;
        for (int bend : { 4, 15, 25, 45, 60, 75, 90, 120, 150 })
            QTest::addRow("graph, width 9, zigzag of %d degrees", bend) << false << 9 << square << bevel << bend;
        QTest::newRow("graph, width 9, round, zigzag") << false << 9 << round << roundJoin << 25;
    }

    void insideOfAJoinShowsTheLinesColour()
    {
        QFETCH(bool, curve);
        QFETCH(int, width);
        QFETCH(int, cap);
        QFETCH(int, join);
        QFETCH(int, bend);
        // More points than one stroke takes.
        QVector<double> x, y;
        for (int i = 0; i < 2 * kSeriesPiecePoints; ++i) {
            x << i;
            y << 500 + 120 * std::sin(i * 0.2);
        }
        const QColor blue(0, 0, 200);
        const QPen pen(blue, width, Qt::SolidLine, Qt::PenCapStyle(cap), Qt::PenJoinStyle(join));
        for (const bool pieces : { false, true }) {
            Chart chart(pieces, curve, pen, x, y);
            QCPAxis* keys = chart.plot.xAxis;
            QCPAxis* values = chart.plot.yAxis;
            if (bend > 0) {
                // Up and down by as many pixels as make the bend, on the
                // chart as laid out.
                chart.Picture();
                const double step = keys->coordToPixel(1) - keys->coordToPixel(0);
                const double rise = step * std::tan(bend * M_PI / 360.0);
                for (int i = 0; i < y.size(); ++i)
                    y[i] = values->pixelToCoord(values->coordToPixel(500) + (i % 2 ? rise : 0.0));
                if (auto* graph = qobject_cast<QCPGraph*>(chart.series))
                    graph->setData(x, y, true);
                else
                    qobject_cast<QCPCurve*>(chart.series)->setData(x, y);
            }
            const QImage picture = chart.Picture();
            QVector<QPointF> points;
            for (int i = 0; i < x.size(); ++i)
                points << QPointF(keys->coordToPixel(x[i]), values->coordToPixel(y[i]));
            int inside = 0;
            const QStringList lighter = LighterInside(picture, points, width, blue, 8, &inside);
            const QString drawn = pieces ? QStringLiteral("in pieces") : QStringLiteral("as one stroke");
            QVERIFY2(inside > 2 * x.size(), qPrintable(drawn + QStringLiteral(": no inside found")));
            QVERIFY2(lighter.isEmpty(),
                qPrintable(QStringLiteral("drawn %1, %2 of %3 pixels inside the line are lighter than rgb(0, 0, 200): %4")
                               .arg(drawn)
                               .arg(lighter.size())
                               .arg(inside)
                               .arg(lighter.mid(0, 12).join(QStringLiteral(", ")))));
        }
    }

    // Every point of the series is on the line, the first and the last
    // included, and a missing value leaves a gap, not a bridge.
    void theLinePassesThroughEveryPoint_data()
    {
        QTest::addColumn<bool>("curve");
        QTest::newRow("graph") << false;
        QTest::newRow("curve") << true;
    }

    void theLinePassesThroughEveryPoint()
    {
        QFETCH(bool, curve);
        // A slow wave, far from itself, with the values 97 to 103 missing.
        QVector<double> x, y;
        for (int i = 0; i < 200; ++i) {
            x << i;
            y << (i >= 97 && i <= 103 ? NAN : 500 + 400 * std::sin(i / 15.0));
        }
        Chart chart(true, curve, QPen(kColour, 2), x, y);
        const QImage picture = chart.Picture();
        const auto pixel = [&](double key, double value) {
            return QPoint(int(chart.plot.xAxis->coordToPixel(key)), int(chart.plot.yAxis->coordToPixel(value)));
        };
        for (int i = 0; i < x.size(); ++i) {
            if (std::isnan(y[i]))
                continue;
            const QPoint p = pixel(x[i], y[i]);
            QVERIFY2(InkedAround(picture, p), qPrintable(QStringLiteral("point %1 at (%2,%3)").arg(i).arg(p.x()).arg(p.y())));
        }
        // Half way between points 96 and 104, where a bridge would run, the
        // background shows: the line breaks at the missing values.
        const QPoint gap = pixel(100, (y[96] + y[104]) / 2);
        QVERIFY(!InkedAround(picture, gap));
    }
};

QTEST_MAIN(SeriesLinesTest)
#include "serieslines_test.moc"
