/*
 * Draws the current scatter plot on top of the shared current-tool control. The base class runs
 * the build: SeriesOptionsForBuild asks for series that start at the origin and attaches the
 * speed-unit read as an extra check, and DrawChart then receives the finished series. DrawChart
 * plots every east/north pair as a disc on ±R axes with a cross-hair through zero. It keeps the
 * curve, R and the unit for the accessors.
 */
#include "velocitycloudctrl.h"

#include "velocitycloudids.h"

#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvsensor.h"
#include "platform/comruntime.h"
#include "tools/common/ui/toolicons.h"
#include "tools/currentcommon/ui/currentchartview.h"
#include "tools/currentcommon/ui/currentids.h"
#include "tools/velocitycloud/core/scatteraxis.h"


using namespace current;

CVelocityCloudCtrl::CVelocityCloudCtrl(QWidget* parent)
    : CCurrentToolCtrl(ToolKind::Scatter,
          ToolNames { QStringLiteral("Current Scatter Diagram ActiveX"), QStringLiteral("Current Scatter Diagram Frame"),
              QStringLiteral("Current Scatter Diagram View") },
          parent)
{
    // East and north at one scale: a direction on screen is the direction
    // in the water.
    ChartView()->SetEqualScale(true);
    // Only the points curve of the last build gets a tip. Other plottables, such as the cross-hair
    // lines, get an empty text, and so does a point whose key and value cannot be read.
    ChartView()->tipText = [this](QCPAbstractPlottable* p, int k) {
        double east = 0, north = 0;
        if (p != m_points || !CChartView::PointKeyValue(p, k, &east, &north))
            return QString();
        return DataTipText(north, east, k, Times());
    };
}

ToolInfo CVelocityCloudCtrl::Info()
{
    return ToolInfo { QStringLiteral("Current Scatter Diagram"), QStringLiteral("Current Scatter"),
        ToolIcon(marlog::ui::kVelocityCloudScope, 203), IDR_CURRENT_TOOLBAR };
}

// Follows document store, then station, then the sensor of the configured speed channel. Any
// failed call or null result returns false and leaves m_unit as it was, so an earlier unit stays.
bool CVelocityCloudCtrl::readSpeedUnit()
{
    ISiteModel* station = nullptr;
    if (Engdata()->GetStation(&station) != S_OK || !station)
        return false;
    ITLVSensor* sensor = nullptr;
    if (station->GetSensor(Settings().series.speedChannel, &sensor) != S_OK || !sensor)
        return false;
    QString shortUnit, longUnit;
    if (sensor->GetUnits(&shortUnit, &longUnit) != S_OK)
        return false;
    m_unit = shortUnit;
    return true;
}

SeriesOptions CVelocityCloudCtrl::SeriesOptionsForBuild()
{
    SeriesOptions options;
    options.startAtOrigin = true;
    // The unit read runs as a check inside the build, and its result is handed back to the base
    // class.
    options.extraCheck = [this] { return readSpeedUnit(); };
    return options;
}

void CVelocityCloudCtrl::DrawChart(const Series& series)
{
    const CurrentSettings& s = Settings();
    CCurrentChartView* view = ChartView();
    view->BeginChart(s.noShadows, s.showTitle, s.title);

    m_points = new QCPCurve(view->xAxis, view->yAxis);
    m_points->setName(QStringLiteral("Points"));
    m_points->setLineStyle(QCPCurve::lsNone);
    m_points->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, QColor(0, 0, 160), 5));
    // A QCPCurve orders points by its own key, not by x. Keys 0, 1, 2… keep the series order, so
    // the origin point stays first, and the final true tells it the data is already sorted.
    QVector<double> order;
    for (int k = 0; k < series.east.size(); ++k)
        order.append(k);
    m_points->setData(order, series.east, series.north, true);

    // Both axes get the same ±R, so R = 30 gives -30..30 east and north, and HalfRange() reports
    // it afterwards.
    const double r = ScatterHalfRange(series, s.manualScale, s.manualAxis);
    m_halfRange = r;
    view->xAxis->setRange(-r, r);
    view->yAxis->setRange(-r, r);

    // The cross-hair through the origin, across the whole plot (one axis
    // shows more than the range when the chart is not square).
    const QPen cross(Qt::black, 1);
    for (const auto& [from, to] : { std::pair { QPointF(-r, 0), QPointF(r, 0) }, std::pair { QPointF(0, -r), QPointF(0, r) } }) {
        auto* line = new QCPItemStraightLine(view);
        line->setObjectName(QStringLiteral("crossHair"));
        line->setPen(cross);
        line->point1->setCoords(from);
        line->point2->setCoords(to);
    }

    // The unit is whatever the last successful read left; it is empty if no read has succeeded.
    view->SetAxisTitles(QStringLiteral("East [%1]").arg(m_unit), QStringLiteral("North [%1]").arg(m_unit));
    view->AddCaptions(s.series.averaging, s.series.fixedTime);
}

void RegisterVelocityCloudClasses()
{
    marlog::com::RegisterComClass({ QString::fromLatin1(VelocityCloudProgId), VelocityCloudClsid,
        &marlog::com::CreateInstanceOf<CVelocityCloudObject> });
}
