#include "dependencygraphview.h"

#include "interfaces/itlvengdata.h"

#include <QApplication>

namespace {

const QColor kSeriesColours[] = {
    QColor(0, 0, 200), QColor(200, 0, 0), QColor(0, 140, 0), QColor(180, 0, 180),
    QColor(0, 150, 150), QColor(200, 120, 0), QColor(90, 90, 90), QColor(120, 60, 0),
};

} // namespace

CDependencyGraphView::CDependencyGraphView(QWidget* parent)
    : CChartView(parent)
{
    xAxis->grid()->setPen(QPen(QColor(205, 205, 205)));
    yAxis->grid()->setPen(QPen(QColor(205, 205, 205)));
    const QFont small(QStringLiteral("Arial"), 8);
    xAxis->setTickLabelFont(small);
    yAxis->setTickLabelFont(small);
    xAxis->setLabelFont(small);
    yAxis->setLabelFont(small);
    legend->setFont(small);
}

void CDependencyGraphView::SetStale(bool stale)
{
    if (m_bStale == stale)
        return;
    m_bStale = stale;
    update();
}

void CDependencyGraphView::ClearChart()
{
    clearPlottables();
    clearItems();
    xAxis->setLabel(QString());
    yAxis->setLabel(QString());
    if (m_title) {
        plotLayout()->remove(m_title);
        m_title = nullptr;
    }
    if (legend->layout() == plotLayout()) {
        plotLayout()->take(legend);
        axisRect()->insetLayout()->addElement(legend, Qt::AlignRight | Qt::AlignTop);
    }
    legend->setVisible(false);
    plotLayout()->simplify();
}

void CDependencyGraphView::ShowBuild(const PairBuildResult& build, const PairGraphSettings& s, bool keepZoom)
{
    const bool zoomed = keepZoom && ZoomDepth() > 0;
    const QCPRange oldX = xAxis->range(), oldY = yAxis->range();
    ClearChart();
    setBackground(QColor(224, 224, 224));
    axisRect()->setBackground(Qt::white);

    for (const PairSeries& series : build.series) {
        // A curve keeps the record order of the pairs.
        auto* curve = new QCPCurve(xAxis, yAxis);
        curve->setData(series.x, series.y);
        const QColor colour = kSeriesColours[series.series % std::size(kSeriesColours)];
        if (s.lineBetweenPoints) {
            curve->setPen(QPen(colour, 2));
        } else {
            curve->setLineStyle(QCPCurve::lsNone);
            curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 4));
        }
        curve->setName(series.legend);
        curve->setProperty("channel", series.channel);
    }
    if (zoomed) {
        xAxis->setRange(oldX);
        yAxis->setRange(oldY);
    } else {
        ClearZoom();
        xAxis->setRange(build.xMin, build.xMax);
        yAxis->setRange(build.yMin, build.yMax);
    }
    (build.labelOnY ? yAxis : xAxis)->setLabel(build.axisLabel);

    if (s.showLegend) {
        axisRect()->insetLayout()->take(legend);
        plotLayout()->addElement(plotLayout()->rowCount(), 0, legend);
        plotLayout()->setRowStretchFactor(plotLayout()->rowCount() - 1, 0.001);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
        legend->setWrap(3);
        legend->setVisible(true);
    }
    if (s.showTitle) {
        plotLayout()->insertRow(0);
        QFont font(QStringLiteral("Arial"), 11);
        font.setBold(true);
        m_title = new QCPTextElement(this, s.title, font);
        m_title->setTextColor(QColor(0, 0, 128));
        plotLayout()->addElement(0, 0, m_title);
    }
    m_bStale = false;
    replot();
    repaint();
}

QString CDependencyGraphView::OverlayText() const
{
    if (IsEmptyChart())
        return QString::fromLatin1(m_bStale ? kPairRefreshText : kPairUndefinedText);
    if (m_bStale)
        return QString::fromLatin1(kPairRefreshText);
    return QString();
}

void CDependencyGraphView::DrawOverlay(QPainter& painter)
{
    const bool empty = IsEmptyChart();
    if (!empty && m_bStale) {
        // The values are brought up to date at once; the chart waits for
        // the user's refresh.
        ITLVEngdata* engdata = m_engdata ? m_engdata() : nullptr;
        BOOL dirty = FALSE;
        if (engdata && engdata->IsDirty(&dirty) == S_OK && dirty) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            engdata->Recalculate();
            QApplication::restoreOverrideCursor();
        }
    }
    const QString text = OverlayText();
    if (text.isEmpty())
        return;
    if (empty)
        painter.fillRect(rect(), Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 14));
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
}
