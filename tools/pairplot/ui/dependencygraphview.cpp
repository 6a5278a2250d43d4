/*
 * Draws one pair build into the chart and picks the text shown over it. ShowBuild wipes the plot
 * and adds one curve per series. It then restores the zoom taken before the wipe or applies the
 * build's ranges, and clears m_bStale, which OverlayText reads.
 */
#include "dependencygraphview.h"

#include "interfaces/itlvengdata.h"
#include "tools/common/ui/serieslines.h"

#include <QApplication>

CDependencyGraphView::CDependencyGraphView(QWidget* parent)
    : CChartView(parent)
{
    SetUpGraphLook();
}

void CDependencyGraphView::ClearChart()
{
    clearPlottables();
    clearItems();
    xAxis->setLabel(QString());
    yAxis->setLabel(QString());
    ResetChartLayout();
}

void CDependencyGraphView::ShowBuild(const PairBuildResult& build, const PairGraphSettings& s, bool keepZoom)
{
    // Read before ClearChart resets the layout; without keepZoom a default ZoomState is used.
    const ZoomState zoom = keepZoom ? TakeZoom() : ZoomState {};
    ClearChart();
    setBackground(QColor(224, 224, 224));
    axisRect()->setBackground(Qt::white);

    for (const PairSeries& series : build.series) {
        // A curve keeps the record order of the pairs.
        auto* curve = new CSeriesCurve(xAxis, yAxis);
        curve->setData(series.x, series.y);
        const QColor colour = SeriesColour(series.series);
        // Joined points are drawn as 2-pixel lines; otherwise only 4-pixel discs are drawn, with
        // no line.
        if (s.lineBetweenPoints) {
            curve->setPen(QPen(colour, 2));
        } else {
            curve->setLineStyle(QCPCurve::lsNone);
            curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 4));
        }
        curve->setName(series.legend);
        curve->setProperty("channel", series.channel);
    }
    if (zoom.zoomed) {
        RestoreZoom(zoom);
    } else {
        ClearZoom();
        xAxis->setRange(build.xMin, build.xMax);
        yAxis->setRange(build.yMin, build.yMax);
    }
    (build.labelOnY ? yAxis : xAxis)->setLabel(build.axisLabel);

    if (s.showLegend)
        ShowLegendBelow(3);
    if (s.showTitle) {
        QFont font(QStringLiteral("Arial"), 11);
        font.setBold(true);
        ShowChartTitle(s.title, font, QColor(0, 0, 128));
    }
    ShowTimeStampsLeftOut(build.timeStampsLeftOut);
    m_bStale = false;
    replot();
    repaint();
}

QString CDependencyGraphView::OverlayText() const
{
    // An empty chart shows the refresh text if stale and the undefined-values text otherwise; a
    // filled chart shows text only when stale.
    if (IsEmptyChart())
        return QString::fromLatin1(m_bStale ? kPairRefreshText : kPairUndefinedText);
    if (m_bStale)
        return QString::fromLatin1(kPairRefreshText);
    return QString();
}

void CDependencyGraphView::DrawOverlay(QPainter& painter)
{
    // Without an engdata source, null is passed as the store.
    DrawStaleOverlay(painter, m_engdata ? m_engdata() : nullptr);
}
