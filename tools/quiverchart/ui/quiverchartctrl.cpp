/*
 * Specialises the current-tool control for the progressive vector diagram. It asks the base for
 * displacements from the origin, in kilometres when the settings say so. DrawChart then turns the
 * series into a running-sum track, drawn as one curve on a shared, equal-scale range. Tooltips
 * read only that curve.
 */
#include "quiverchartctrl.h"

#include "quiverchartids.h"

#include "platform/comruntime.h"
#include "tools/common/ui/serieslines.h"
#include "tools/common/ui/toolicons.h"
#include "tools/currentcommon/ui/currentchartview.h"
#include "tools/currentcommon/ui/currentids.h"


using namespace current;

CQuiverChartCtrl::CQuiverChartCtrl(QWidget* parent)
    : CCurrentToolCtrl(ToolKind::Progressive,
          ToolNames { QStringLiteral("Progressive Vector Diagram ActiveX"),
              QStringLiteral("Progressive Vector Diagram Frame"), QStringLiteral("Progressive Vector Diagram View") },
          parent)
{
    // East and north at one scale: the track on screen heads where the
    // water went.
    ChartView()->SetEqualScale(true);
    ChartView()->tipText = [this](QCPAbstractPlottable* p, int k) {
        double east = 0, north = 0;
        // Other plottables, or points that cannot be read, give no tip; the tip gets north before
        // east.
        if (p != m_curve || !CChartView::PointKeyValue(p, k, &east, &north))
            return QString();
        return DataTipText(north, east, k, Times());
    };
}

ToolInfo CQuiverChartCtrl::Info()
{
    return ToolInfo { QStringLiteral("Progressive Vector Diagram"), QStringLiteral("Progressive Vector"),
        ToolIcon(marlog::ui::kQuiverChartScope, 203), IDR_CURRENT_TOOLBAR };
}

SeriesOptions CQuiverChartCtrl::SeriesOptionsForBuild()
{
    SeriesOptions options;
    options.startAtOrigin = true;
    options.displacement = true;
    options.kilometres = Settings().kilometres;
    return options;
}

void CQuiverChartCtrl::DrawChart(const Series& series)
{
    const CurrentSettings& s = Settings();
    CCurrentChartView* view = ChartView();
    view->BeginChart(s.noShadows, s.showTitle, s.title);

    m_track = MakeTrack(series);
    m_curve = new CSeriesCurve(view->xAxis, view->yAxis);
    m_curve->setName(QStringLiteral("Track"));
    m_curve->setPen(QPen(QColor(0, 0, 160), s.lineWidth));
    QVector<double> order;
    // The curve's sort key is the point index, so the track is drawn in time order even where it
    // turns back west or south.
    for (int k = 0; k < m_track.east.size(); ++k)
        order.append(k);
    m_curve->setData(order, m_track.east, m_track.north, true);
    // The start stands out as a point of its own.
    auto* start = new QCPItemTracer(view);
    start->setObjectName(QStringLiteral("start"));
    start->setStyle(QCPItemTracer::tsCircle);
    start->setSize(6);
    // Marks the origin; the first track point already lies one displacement away from it.
    start->position->setCoords(0.0, 0.0);

    // Both axes take the same low and high, which together with equal scale keeps headings true on
    // screen.
    view->xAxis->setRange(m_track.low, m_track.high);
    view->yAxis->setRange(m_track.low, m_track.high);

    const QString unit = s.kilometres ? QStringLiteral("km") : QStringLiteral("meters");
    view->SetAxisTitles(QStringLiteral("East [%1]").arg(unit), QStringLiteral("North [%1]").arg(unit));
    view->AddCaptions(s.series.averaging, s.series.fixedTime);
}

void RegisterQuiverChartClasses()
{
    marlog::com::RegisterComClass({ QString::fromLatin1(QuiverChartProgId), QuiverChartClsid,
        &marlog::com::CreateInstanceOf<CQuiverChartObject> });
}
