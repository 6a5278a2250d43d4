/*
 * The statistics graph tool's control. It keeps the data interfaces given by SetData, the
 * settings, the channel selection and the last result. BuildDistributionChart is the one path that
 * turns them into a chart: choose raw or engineering data, update the selection, collect the
 * series, compute, set the plot subject and draw. Setup, refresh and the two cell-width commands
 * arrive through OnCommand and each ends in a rebuild; Refresh and MarkDirty only flag the view
 * stale. A static runner can replace the modal run of the setup dialog.
 */
#include "summaryplotctrl.h"

#include "statisticsgraphview.h"
#include "summaryplotids.h"

#include "platform/ui/picturetable.h"
#include "summarysetupdialog.h"

#include "interfaces/itlvengdata.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "tools/common/ui/toolicons.h"
#include "tools/common/ui/toolruntime.h"
#include "tools/common/plotsubject.h"
#include "tools/common/recordtimes.h"
#include "tools/common/recordvalues.h"

namespace {

// A function-local static shared by every control in the process; while it is empty, the setup
// dialog runs through RunToolDialog.
std::function<int(CSummarySetupDialog&)>& setupRunner()
{
    static std::function<int(CSummarySetupDialog&)> fn;
    return fn;
}

} // namespace

CTLVStatisricsCtrl::CTLVStatisricsCtrl(QWidget* parent)
    : CToolControl(ToolNames { QStringLiteral("Tolvane Statistics Graph COM"), QStringLiteral("Statistics Graph Frame"),
                               QStringLiteral("Statistics Graph View"), marlog::ui::kSummaryToolScope },
          parent)
{
    m_view = new CStatisticsGraphView(this);
    SetView(m_view);
    // The data counts as dirty only while engineering values are shown and IsDirty succeeds and
    // reports true.
    m_view->SetEngdataDirtyQuery([this] {
        BOOL dirty = FALSE;
        return m_settings.engineering && m_eng && m_eng->IsDirty(&dirty) == S_OK && dirty;
    });
    SetCommandTip(ID_SUMMARY_SETUP, QStringLiteral("Show quick setup dialog"));
    SetCommandTip(ID_SUMMARY_REFRESH, QStringLiteral("Refresh graph with updated data"));
    SetCommandTip(ID_INCREASE_CELL_WIDTH, QStringLiteral("Increase cell width"));
    SetCommandTip(ID_DECREASE_CELL_WIDTH, QStringLiteral("Decrease cell width"));
}

CTLVStatisricsCtrl::~CTLVStatisricsCtrl() = default;

ToolInfo CTLVStatisricsCtrl::Info()
{
    return ToolInfo { QStringLiteral("Statistics Graph"), QStringLiteral("Statistics"),
        ToolIcon(marlog::ui::kSummaryToolScope, 202), IDR_SUMMARYPLOT_TOOLBAR };
}

QList<int> CTLVStatisricsCtrl::ToolBarLayout()
{
    return { ID_CHART_SAVE_JPEG, ID_CHART_SAVE_BITMAP, ID_EDIT_COPY, ID_SEPARATOR,
        ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_SEPARATOR,
        ID_CHART_ZOOM_OUT, ID_SUMMARY_REFRESH, ID_SEPARATOR,
        ID_INCREASE_CELL_WIDTH, ID_DECREASE_CELL_WIDTH, ID_SUMMARY_SETUP, ID_SEPARATOR,
        ID_CHART_EDITOR, ID_CHART_WIZARD };
}

void CTLVStatisricsCtrl::SetSetupDialogRunner(std::function<int(CSummarySetupDialog&)> runner)
{
    setupRunner() = std::move(runner);
}

void CTLVStatisricsCtrl::SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata)
{
    m_raw = rawdata;
    m_eng = engdata;
    // Turns engineering values on when at least 3 engineering measurements exist; this call never
    // turns them off.
    if (engdata && MeasurementCount(rawdata, engdata, true) >= 3)
        m_settings.engineering = true;
}

void CTLVStatisricsCtrl::Refresh()
{
    // No rebuild happens here; the view is only marked stale.
    m_view->SetStale(true);
}

void CTLVStatisricsCtrl::MarkDirty()
{
    m_view->SetStale(true);
}

void CTLVStatisricsCtrl::BuildDistributionChart()
{
    // Without both interfaces the earlier chart stays untouched.
    if (!m_raw || !m_eng)
        return;
    SummarySettings& s = m_settings;
    const ChannelTextMap names = StationParameterNames(m_eng);
    // Two or fewer engineering measurements fall back to raw words; two or fewer raw measurements
    // leave an empty chart.
    if (s.engineering && MeasurementCount(m_raw, m_eng, true) <= 2)
        s.engineering = false;
    if (!s.engineering && MeasurementCount(m_raw, m_eng, false) <= 2) {
        m_view->ClearChart();
        m_view->replot();
        m_view->repaint();
        return;
    }
    // The busy state starts only after every early return, so each SendBusyBegin is matched by
    // SendBusyEnd.
    SendBusyBegin();
    // The selection maps are rebuilt only when the channel count changed.
    m_selection.Update(StoreChannelCount(m_raw, m_eng, s.engineering), names);

    int timeStamps = 0;
    const std::vector<double> series = CollectDistributionSeries(m_raw, m_eng, s, m_selection, &timeStamps);
    // For an empty series, m_result keeps its earlier figures, the message shows, and drawing
    // continues with noiseStd 0.
    if (!ComputeDistribution(series, s, &m_result))
        ToolMessageBox(QString::fromLatin1(kArrayEmptyText), MB_OK);
    ComputeNoiseStd(series, s.noiseAverage, &m_result);

    const int channel = m_selection.SelectedChannel();
    // The cell layout keeps the axes' quantities; the channel, the data
    // and the period do not.
    m_view->SetPlotSubject(QStringLiteral("channel %1 %2; %3")
                               .arg(channel)
                               .arg(s.engineering ? "engineering" : "raw")
                               .arg(TimeWindowKey(s.fixedTime, s.timeStart, s.timeEnd)));
    m_view->ShowDistribution(m_result, s,
        DistributionTitle(channel, SensorCaption(m_eng, channel, s.engineering), s.engineering), timeStamps);
    SendBusyEnd();
    UpdateToolBar();
}

void CTLVStatisricsCtrl::OnDecreaseCellWidth()
{
    // Halving the step doubles the cells; in statistical mode one more cell per side narrows them,
    // e.g. 25 cells become 27 over the same span.
    if (m_settings.histogram)
        m_settings.stepValue *= 0.5;
    else
        ++m_settings.cellsEachSide;
    BuildDistributionChart();
}

void CTLVStatisricsCtrl::OnIncreaseCellWidth()
{
    if (m_settings.histogram)
        m_settings.stepValue *= 2.0;
    else if (m_settings.cellsEachSide < 2)
        ToolMessageBox(QStringLiteral("Minimum cellwidth already used!"), MB_OK);
    else
        --m_settings.cellsEachSide;
    BuildDistributionChart();
}

void CTLVStatisricsCtrl::ShowDistributionSetup()
{
    if (!m_eng) {
        ToolMessageBox(QStringLiteral("No data"), MB_OK);
        return;
    }
    // The selection maps are filled only by BuildDistributionChart, so the setup needs a chart
    // built first.
    if (m_selection.headings.empty()) {
        ToolMessageBox(QStringLiteral("No headings"), MB_OK);
        return;
    }
    if (m_selection.flags.empty()) {
        ToolMessageBox(QStringLiteral("No selector map"), MB_OK);
        return;
    }
    // The proposed window stays in the control, also when the dialog is
    // cancelled.
    if (!m_settings.timeStart.valid)
        m_settings.timeStart = FirstRecordTime(m_raw);
    if (!m_settings.timeEnd.valid)
        m_settings.timeEnd = LastRecordTime(m_raw);

    // The dialog gets the selection itself and changes it as boxes are ticked; the runner's return
    // value is ignored.
    CSummarySetupDialog dialog(&m_selection, m_settings, this);
    if (setupRunner())
        setupRunner()(dialog);
    else
        RunToolDialog(dialog);

    // However the dialog was closed, its last read values count.
    const SummarySettings v = dialog.Values();
    SummarySettings& s = m_settings;
    s.showKeyFigures = v.showKeyFigures;
    // Only the chosen mode's fields are taken over; the other mode keeps the control's earlier
    // values.
    if (!v.histogram) {
        s.spanFactor = v.spanFactor;
        s.cellsEachSide = v.cellsEachSide;
        s.histogram = false;
    } else {
        s.startValue = v.startValue;
        s.endValue = v.endValue;
        s.stepValue = v.stepValue;
        s.histogram = true;
    }
    s.engineering = v.engineering;
    s.noShadows = v.noShadows;
    // A width of 0 or less becomes the default of 2.
    s.lineWidth = v.lineWidth > 0 ? v.lineWidth : 2;
    s.fixedTime = v.fixedTime;
    s.timeStart = v.timeStart;
    s.timeEnd = v.timeEnd;
    s.noiseAverage = v.noiseAverage;
    BuildDistributionChart();
}

bool CTLVStatisricsCtrl::OnCommand(int id)
{
    switch (id) {
    case ID_SUMMARY_SETUP:
        ShowDistributionSetup();
        return true;
    case ID_SUMMARY_REFRESH:
        BuildDistributionChart();
        return true;
    case ID_INCREASE_CELL_WIDTH:
        OnIncreaseCellWidth();
        return true;
    case ID_DECREASE_CELL_WIDTH:
        OnDecreaseCellWidth();
        return true;
    default:
        // Other commands go to the base class.
        return CToolControl::OnCommand(id);
    }
}

void RegisterSummaryPlotClasses()
{
    // Uses the same ProgID, CLSID and factory as the plug-in module's class table.
    marlog::com::RegisterComClass({ QString::fromLatin1(SummaryPlotProgId), SummaryPlotClsid,
        &marlog::com::CreateInstanceOf<CSummaryPlotObject> });
}
