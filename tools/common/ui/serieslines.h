#pragma once
// The lines of the chart tools' series. The raster engine strokes a wide
// polyline as one outline and fills it; a long series of noisy values
// crosses itself all over, and that costs far more than linear in its
// points (seconds for a few hundred), and even in small pieces the general
// stroke stays slow for tall segments. A series is drawn here as its
// segments, which the engine's line rasterizer draws fast, with its joins
// filled and the pen's caps at the two ends: the same outline, at a cost
// linear in its points, and no lighter seam where two segments meet. Joins
// the segments cannot draw (mitres) go through the general stroke in short
// pieces that share a segment.
#include <qcustomplot.h>

#include <QPointF>
#include <QVector>

// Points a line may have to be drawn as one stroke; also the points of a
// piece of the general stroke.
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
