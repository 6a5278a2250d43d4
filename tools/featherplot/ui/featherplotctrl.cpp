/*
 * Implements the stick diagram tool on top of the hooks of `CCurrentToolCtrl`. `DrawChart` keeps
 * the sticks of a build in `m_sticks`. It draws them twice: as a hidden zero-line curve whose
 * points take the tooltips, and as a `CStickPlottable` that paints the lines. `tipFor` maps a
 * curve point index back into `m_sticks`, so the two must stay in the same order.
 */
#include "featherplotctrl.h"

#include "featherplotids.h"

#include "platform/comruntime.h"
#include "tools/common/plotsubject.h"
#include "tools/common/ui/timeaxis.h"
#include "tools/common/ui/toolicons.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/currentcommon/ui/currentchartview.h"
#include "tools/currentcommon/ui/currentids.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using namespace current;

CFeatherPlotCtrl::CFeatherPlotCtrl(QWidget* parent)
    : CCurrentToolCtrl(ToolKind::Stick,
          ToolNames { QStringLiteral("Stick Chart ActiveX"), QStringLiteral("Stick Chart Frame"),
              QStringLiteral("Stick Chart View") },
          parent)
{
    TimeGraphDisplay::DateScale(ChartView()->xAxis);
    ChartView()->xAxis->setTickLabelRotation(90);
    // Only the zero-line curve can be hit, because the stick plottable's `selectTest` returns -1,
    // so `i` is always a curve point index.
    ChartView()->tipText = [this](QCPAbstractPlottable* p, int i) { return tipFor(p, i); };
}

ToolInfo CFeatherPlotCtrl::Info()
{
    return ToolInfo { QStringLiteral("Stick Diagram"), QStringLiteral("Stick Diagram"),
        ToolIcon(marlog::ui::kFeatherPlotScope, 203), IDR_CURRENT_TOOLBAR };
}

SeriesOptions CFeatherPlotCtrl::SeriesOptionsForBuild()
{
    SeriesOptions options;
    // The decimate setting turns into block averaging of the series.
    options.blockAveraging = Settings().series.decimate;
    return options;
}

void CFeatherPlotCtrl::BeforeSeries()
{
    ReadCurrentUsDateFormat();
}

void CFeatherPlotCtrl::DrawChart(const Series& series)
{
    const CurrentSettings& s = Settings();
    CCurrentChartView* view = ChartView();
    // Cleared first so that `StickPlot` returns null when this build keeps no stick.
    m_stickPlot = nullptr;
    // A rebuild keeps a zoomed user's time range while the same channels
    // are plotted over the same period; the value axis is the graph's own.
    view->SetPlotSubject(QStringLiteral("speed %1 direction %2; %3")
                             .arg(s.series.speedChannel)
                             .arg(s.series.directionChannel)
                             .arg(TimeWindowKey(s.series.fixedTime, s.series.timeStart, s.series.timeEnd)));
    // The zoom is taken before `BeginChart` rebuilds the chart, and it is restored once the new
    // time range has been set.
    const CChartView::ZoomState zoom = view->TakeZoom();
    view->BeginChart(s.noShadows, s.showTitle, s.title);
    // Uses the US date format read in `BeforeSeries`.
    TimeGraphDisplay::DateScale(view->xAxis)->setUsDate(CurrentUsDateFormat());

    m_sticks = MakeSticks(series);
    if (!m_sticks.isEmpty()) {
        // The zero line carries the sticks' feet; its points take the tips.
        auto* feet = new QCPCurve(view->xAxis, view->yAxis);
        feet->setName(QStringLiteral("Sticks"));
        feet->setLineStyle(QCPCurve::lsNone);
        feet->setScatterStyle(QCPScatterStyle::ssNone);
        QVector<double> t, keys, zeros;
        double first = m_sticks.front().time, last = first;
        for (int i = 0; i < m_sticks.size(); ++i) {
            const Stick& stick = m_sticks[i];
            // The curve's sort key is the stick's position, so curve point i is `m_sticks[i]`; the
            // `true` passed to `setData` says the data is already sorted.
            t.append(i);
            keys.append(stick.time);
            zeros.append(0.0);
            first = std::min(first, stick.time);
            last = std::max(last, stick.time);
        }
        feet->setData(t, keys, zeros, true);

        m_stickPlot = new CStickPlottable(view->xAxis, view->yAxis);
        m_stickPlot->setName(QStringLiteral("Stick lines"));
        m_stickPlot->removeFromLegend();
        m_stickPlot->setPen(QPen(QColor(0, 192, 192), s.lineWidth));
        m_stickPlot->SetSticks(m_sticks, series.largest);
        // A little room at both ends keeps the outer sticks off the frame.
        const double pad = first < last ? (last - first) * 0.03 : 0.5;
        view->xAxis->setRange(first - pad, last + pad);
    }
    view->RestoreZoom(zoom, false);
    // This is set after `RestoreZoom`, so the value axis is always -100 to 100, which leaves room
    // for the 90-unit longest stick in either direction.
    view->yAxis->setRange(-100.0, 100.0);
    // The date of a zoom to a day or less, whose time labels give the time
    // of day alone.
    AddDateCaption(view, CurrentUsDateFormat());

    view->SetAxisTitles(QStringLiteral("Date"), QStringLiteral("Relative magnitude"));
    view->AddCaptions(s.series.averaging, s.series.fixedTime);
}

QString CFeatherPlotCtrl::tipFor(QCPAbstractPlottable*, int index) const
{
    // An index outside the sticks of the last build gives no tip.
    if (index < 0 || index >= m_sticks.size())
        return QString();
    const Stick& stick = m_sticks[index];
    // North and east are recomputed from bearing and magnitude, and `stick.index` points back into
    // the series for the time.
    return DataTipText(StickNorth(stick), StickEast(stick), stick.index, Times());
}

void CFeatherPlotCtrl::AboutBox()
{
    QDialog about(this);
    about.setWindowTitle(QStringLiteral("About FeatherPlot Control"));
    auto* layout = new QVBoxLayout(&about);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(&about);
    icon->setPixmap(Info().icon.pixmap(32, 32));
    row->addWidget(icon);
    row->addWidget(new QLabel(QStringLiteral("FeatherPlot Control, Version 1.0"), &about));
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    // The about box is modal and is destroyed when this method returns.
    RunToolDialog(about);
}

void RegisterFeatherPlotClasses()
{
    // Registers the same ProgID, class id and factory that the plug-in module's class table uses.
    marlog::com::RegisterComClass({ QString::fromLatin1(FeatherPlotProgId), FeatherPlotClsid,
        &marlog::com::CreateInstanceOf<CFeatherPlotObject> });
}
