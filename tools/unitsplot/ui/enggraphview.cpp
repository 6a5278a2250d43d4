#include "enggraphview.h"

#include "unitsplotctrl.h"

#include "interfaces/itlvengdata.h"
#include "platform/cnumbers.h"
#include "tools/common/recordtimes.h"
#include "tools/common/ui/serieslines.h"
#include "tools/common/ui/timeaxis.h"

#include <QApplication>
#include <QToolTip>

#include <cmath>

namespace {

bool KeysIncrease(const QVector<double>& x)
{
    for (int i = 1; i < x.size(); ++i)
        if (x[i] < x[i - 1])
            return false;
    return true;
}

} // namespace

CEngGraphView::CEngGraphView(CUnitsPlotCtrl* control, QWidget* parent)
    : CChartView(parent)
    , m_control(control)
{
    TimeGraphDisplay::DateScale(xAxis);
    // Time labels stand upright: the axis fits as many as their text
    // height allows.
    xAxis->setTickLabelRotation(90);
    addLayer(QStringLiteral("captions"), layer(QStringLiteral("legend")), QCustomPlot::limAbove);
    SetUpGraphLook();
}

void CEngGraphView::ClearChart()
{
    clearPlottables();
    clearItems();
    ResetChartLayout();
    ClearZoom();
    m_invalidFormulas.clear();
}

void CEngGraphView::ShowBuild(const EngBuildResult& build, const EngGraphSettings& s, bool usDate)
{
    // An edit or a refresh keeps a zoomed user where they were; the
    // control forgets the zoom when what is plotted changed.
    const ZoomState zoom = TakeZoom();
    ClearChart();
    const QColor background = s.noShadows ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0);
    setBackground(background);
    axisRect()->setBackground(Qt::white);

    auto scale = TimeGraphDisplay::DateScale(xAxis);
    scale->setUsDate(usDate);

    double xMin = INFINITY, xMax = -INFINITY;
    for (int i = 0; i < build.series.size(); ++i) {
        const EngSeries& series = build.series[i];
        const QPen pen(SeriesColour(i), s.lineWidth);
        QCPAbstractPlottable* plottable;
        if (KeysIncrease(series.x)) {
            auto* graph = new CSeriesGraph(xAxis, yAxis);
            graph->setData(series.x, series.y, true);
            plottable = graph;
        } else {
            // Records whose times go back keep their order as a curve.
            auto* curve = new CSeriesCurve(xAxis, yAxis);
            curve->setData(series.x, series.y);
            plottable = curve;
        }
        plottable->setPen(pen);
        plottable->setName(series.legend);
        if (series.legend.isEmpty())
            plottable->removeFromLegend();
        for (double x : series.x) {
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
        }
    }

    // X range: the fixed window, else the data, else today.
    if (s.fixedTime && s.timeStart.valid && s.timeEnd.valid && s.timeStart.date < s.timeEnd.date) {
        xAxis->setRange(s.timeStart.date, s.timeEnd.date);
    } else if (xMin < xMax) {
        xAxis->setRange(xMin, xMax);
    } else if (xMin == xMax) {
        xAxis->setRange(xMin - 0.5, xMax + 0.5);
    } else {
        const double today = std::floor(TimeTag::now().date);
        xAxis->setRange(today, today + 1.0);
    }
    if (build.yMin < build.yMax)
        yAxis->setRange(build.yMin, build.yMax);
    else
        yAxis->setRange(kEmptyYMin, kEmptyYMax);
    RestoreZoom(zoom);

    const QFont small(QStringLiteral("Arial"), 8);

    // The date of a short fixed window, or of a zoom to a day or less.
    AddDateCaption(this, usDate);

    if (s.showLegend)
        ShowLegendBelow(3);
    if (s.showTitle)
        ShowChartTitle(s.title, QFont(QStringLiteral("Arial"), 11), QColor(0, 0, 0x80));

    // Channels whose formula does not compile are named, not drawn: their
    // value -1 is no data.
    m_invalidFormulas = build.invalidFormulas;
    if (!m_invalidFormulas.isEmpty()) {
        auto* invalid = new QCPItemText(this);
        invalid->setObjectName(QStringLiteral("invalidFormulaCaption"));
        invalid->position->setType(QCPItemPosition::ptAxisRectRatio);
        invalid->position->setCoords(0.01, 0.01);
        invalid->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        invalid->setFont(small);
        invalid->setColor(QColor(0xB0, 0, 0));
        invalid->setText(InvalidFormulaText());
        invalid->setLayer(QStringLiteral("captions"));
    }

    // The averaging at the bottom right, on a strip of its own below the
    // legend and the time labels.
    ShowFootnotes(QString(), QStringLiteral("Averaging: %1").arg(s.averaging), small);
    ShowTimeStampsLeftOut(build.timeStampsLeftOut);

    m_bStale = false;
    replot();
    repaint();
}

QString CEngGraphView::OverlayText() const
{
    if (IsEmptyChart()) {
        if (m_bStale)
            return QString::fromLatin1(kRefreshText);
        return m_invalidFormulas.isEmpty() ? QString::fromLatin1(kUndefinedText) : InvalidFormulaText();
    }
    if (m_bStale)
        return QString::fromLatin1(kRefreshText);
    return QString();
}

QString CEngGraphView::InvalidFormulaText() const
{
    if (m_invalidFormulas.isEmpty())
        return QString();
    return QStringLiteral("Formula invalid, not plotted: ") + m_invalidFormulas.join(QStringLiteral(", "));
}

void CEngGraphView::DrawOverlay(QPainter& painter)
{
    DrawStaleOverlay(painter, m_control ? m_control->Engdata() : nullptr);
}

QString CEngGraphView::DataTip(QCPAbstractPlottable* plottable, int index) const
{
    double key = 0, value = 0;
    if (!PointKeyValue(plottable, index, &key, &value))
        return QString();
    return DataTipText(QVector<double> { key, value }, 0);
}

void CEngGraphView::ShowDataTip(QCPAbstractPlottable* plottable, int index, const QPoint& globalPos)
{
    m_lastTip = DataTip(plottable, index);
    if (!m_lastTip.isEmpty())
        QToolTip::showText(globalPos, m_lastTip, this, QRect(), kDataTipMs);
}
