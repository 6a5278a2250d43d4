#pragma once
// The lines of the chart tools' series. The raster engine strokes a wide
// polyline as one outline filled by winding; a long series of noisy values
// crosses itself all over, and that outline costs far more than linear in
// its points (seconds for a few hundred). A series is drawn here in short
// pieces instead, each stroked on its own, which keeps the cost linear and
// the look the same: consecutive pieces share a whole segment, so every
// join is drawn by a piece that holds both its segments, the ends inside
// the line are flat and lie under the neighbouring piece, and the line's
// two ends get the pen's own caps.
#include <qcustomplot.h>

#include <QPointF>
#include <QVector>

// Points a piece holds at most.
inline constexpr int kSeriesPiecePoints = 32;

// Draws `points` with the painter's pen as the chart kit draws a
// plottable's line: a point with a coordinate that is not finite breaks
// the line, and a pen of one pixel draws as a hairline on screen.
void DrawSeriesLine(QCPPainter* painter, const QVector<QPointF>& points);

// A graph whose line is drawn by DrawSeriesLine.
class CSeriesGraph : public QCPGraph {
    Q_OBJECT
public:
    CSeriesGraph(QCPAxis* keyAxis, QCPAxis* valueAxis);

protected:
    void drawLinePlot(QCPPainter* painter, const QVector<QPointF>& lines) const override;
};

// A curve (points in their own order) whose line is drawn by
// DrawSeriesLine.
class CSeriesCurve : public QCPCurve {
    Q_OBJECT
public:
    CSeriesCurve(QCPAxis* keyAxis, QCPAxis* valueAxis);

protected:
    void drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const override;
};
