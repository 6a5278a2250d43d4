/*
 * Draws one raw-data build: each series becomes a line over a date-scaled x axis against a fixed
 * value axis of 0 to 1023. ShowBuild clears the chart, adds the lines, sets the ranges unless a
 * previous zoom is carried over, adds the date caption, legend and title, and records whether any
 * point falls in range. OverlayText then chooses between the refresh, empty and out-of-range texts
 * in that order, and the point tip shows a time and a four-digit value.
 */
#include "rawgraphview.h"

#include "tools/common/ui/serieslines.h"
#include "tools/common/ui/timeaxis.h"

#include <QToolTip>

#include <cmath>

namespace {

constexpr int kTipMs = 8000;

} // namespace

CRawGraphView::CRawGraphView(QWidget* parent)
    : CChartView(parent)
{
    // ShowBuild later reuses this date scale and only changes its month-first flag.
    TimeGraphDisplay::DateScale(xAxis);
    xAxis->setTickLabelRotation(90);
    SetUpGraphLook();
}

void CRawGraphView::ClearChart()
{
    m_emptyText = QString::fromLatin1(kNoBinaryDataText);
    m_allOutOfRange = false;
    clearPlottables();
    clearItems();
    ResetChartLayout();
}

void CRawGraphView::ShowBuild(const RawBuildResult& build, const RawGraphSettings& s, bool usDate, bool keepZoom)
{
    // The zoom is read before ClearChart empties the chart.
    const ZoomState zoom = keepZoom ? TakeZoom() : ZoomState {};
    ClearChart();
    // No shadows gives a white outer background, otherwise light grey; the plot area is white
    // either way.
    setBackground(s.noShadows ? QColor(255, 255, 255) : QColor(224, 224, 224));
    axisRect()->setBackground(Qt::white);
    TimeGraphDisplay::DateScale(xAxis)->setUsDate(usDate);

    // Starting from the infinities lets any real key replace them; NaN keys are skipped.
    double xMin = INFINITY, xMax = -INFINITY;
    for (const RawSeries& series : build.series) {
        auto* graph = new CSeriesGraph(xAxis, yAxis);
        graph->setData(series.x, series.y, true);
        graph->setPen(QPen(SeriesColour(series.series), s.lineWidth));
        graph->setName(series.legend);
        graph->setProperty("channel", series.channel);
        for (double x : series.x)
            if (!std::isnan(x)) {
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
            }
    }

    if (zoom.zoomed) {
        RestoreZoom(zoom);
    } else {
        ClearZoom();
        yAxis->setRange(0, 1023);
        // Ranges are tried in order: a valid fixed window whose start is before its end; the
        // data's span; a one-unit span around a single time (e.g. 5.0 gives 4.5 to 5.5); and, with
        // no real key at all, the present date rounded down to one unit past it.
        if (s.fixedTime && s.timeStart.valid && s.timeEnd.valid && s.timeStart.date < s.timeEnd.date)
            xAxis->setRange(s.timeStart.date, s.timeEnd.date);
        else if (xMin < xMax)
            xAxis->setRange(xMin, xMax);
        else if (xMin == xMax)
            xAxis->setRange(xMin - 0.5, xMax + 0.5);
        else
            xAxis->setRange(std::floor(TimeTag::now().date), std::floor(TimeTag::now().date) + 1.0);
    }

    // The date of a short fixed window, or of a zoom to a day or less.
    AddDateCaption(this, usDate);

    if (s.showLegend)
        ShowLegendBelow(4);
    if (s.showTitle) {
        QFont font(QStringLiteral("Arial"), 11);
        font.setBold(true);
        ShowChartTitle(s.title, font, QColor(0, 0, 128));
    }
    // Words beyond the 10-bit range leave the fixed value axis empty; say
    // so instead of showing a blank frame.
    bool anyPoint = false, anyInside = false;
    // The scan stops at the first value inside 0 to 1023; NaN values do not count as points.
    for (const RawSeries& series : build.series) {
        for (double y : series.y) {
            if (std::isnan(y))
                continue;
            anyPoint = true;
            if (y >= 0.0 && y <= 1023.0) {
                anyInside = true;
                break;
            }
        }
        if (anyInside)
            break;
    }
    m_allOutOfRange = anyPoint && !anyInside;
    // A fresh build clears the stale mark, so OverlayText moves on to the empty and out-of-range
    // tests.
    m_bStale = false;
    replot();
    repaint();
}

QString CRawGraphView::OverlayText() const
{
    // Records that arrived after an empty build (a tab opened on a document
    // that was then downloaded into) are there: ask for a refresh rather
    // than claim there are none.
    if (m_bStale)
        return QString::fromLatin1(kRawRefreshText);
    if (IsEmptyChart())
        return m_emptyText;
    if (m_allOutOfRange)
        return QString::fromLatin1(kRawOutOfRangeText);
    return QString();
}

void CRawGraphView::DrawOverlay(QPainter& painter)
{
    DrawStaleOverlay(painter, nullptr);
}

QString CRawGraphView::DataTip(QCPAbstractPlottable* plottable, int index) const
{
    double key = 0, value = 0;
    // A point whose key cannot be read, or is NaN, gives an empty tip, and ShowDataTip then shows
    // nothing.
    if (!PointKeyValue(plottable, index, &key, &value) || std::isnan(key))
        return QString();
    const QString time = TimeTag::fromDate(key).localeText();
    // The value is truncated to an int and padded with zeros to four digits, e.g. 37.8 gives 0037.
    return QStringLiteral("Time: ") + time + QStringLiteral("\nValue: ")
        + QString::asprintf("%04d", int(value));
}

void CRawGraphView::ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos)
{
    m_lastTip = DataTip(plottable, index);
    // The tip stays up for kTipMs milliseconds.
    if (!m_lastTip.isEmpty())
        QToolTip::showText(globalPos, m_lastTip, this, QRect(), kTipMs);
}
