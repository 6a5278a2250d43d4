/*
 * Holds what the three current tools share: their settings, the data interfaces, the chart view,
 * and the setup and redraw commands. BuildChart runs the frame of every build: pending setup, then
 * the tool's series options, the series check, an empty chart or the computed series, the tool's
 * DrawChart, and finally clearing the stale flag. The view's stale flag is the main shared state.
 * Refresh and MarkDirty only raise it, and OnShowControl rebuilds when it is raised, after
 * recalculating dirty engineering values. The US date flag is one value for the whole module.
 */
#include "currenttoolctrl.h"

#include "currentchartview.h"
#include "currentids.h"
#include "currentsetupdialog.h"

#include "interfaces/itlvengdata.h"
#include "tools/common/recordtimes.h"
#include "platform/ui/messagebox.h"
#include "tools/common/ui/toolruntime.h"

#include <QApplication>

using namespace current;

namespace {

// False until ReadCurrentUsDateFormat reads a value.
bool g_usDate = false;

} // namespace

bool CurrentUsDateFormat()
{
    return g_usDate;
}

void ReadCurrentUsDateFormat()
{
    ReadUsDateFormat(&g_usDate);
}

CCurrentToolCtrl::CCurrentToolCtrl(ToolKind kind, ToolNames names, QWidget* parent)
    : CToolControl(std::move(names), parent)
    , m_kind(kind)
{
    // Progressive diagrams start with a line width of 2; the other tools keep the default in
    // settings.
    m_settings.title = ToolCaption(kind);
    if (kind == ToolKind::Progressive)
        m_settings.lineWidth = 2;
    // The view gets this control so that its overlay can reach Engdata.
    m_view = new CCurrentChartView(this);
    SetView(m_view);
    // The current tools' own tips, for every button of their toolbar.
    const std::pair<int, const char*> tips[] = {
        { ID_CHART_SAVE_JPEG, "Save graph as JPEG file" },
        { ID_CHART_SAVE_BITMAP, "Save graph as BMP file" },
        { ID_EDIT_COPY, "Copy graph to clipboard" },
        { ID_FILE_PAGE_SETUP, "Printer Setup" },
        { ID_FILE_PRINT_PREVIEW, "Preview printout" },
        { ID_FILE_PRINT, "Print Graph" },
        { ID_CHART_ZOOM_OUT, "Zoom out" },
        { ID_REDRAW_GRAPH, "Redraw graph" },
        { ID_SHOW_SETUP, "Show graph setup dialog" },
        { ID_CHART_EDITOR, "Edit graph elements" },
        { ID_CHART_WIZARD, "Graph wizard" },
    };
    // Each command number gets its tip text.
    for (const auto& [id, tip] : tips)
        SetCommandTip(id, QString::fromLatin1(tip));
}

CCurrentToolCtrl::~CCurrentToolCtrl() = default;

QList<int> CCurrentToolCtrl::ToolBarLayout()
{
    return { ID_CHART_SAVE_JPEG, ID_CHART_SAVE_BITMAP, ID_EDIT_COPY, ID_SEPARATOR, ID_FILE_PAGE_SETUP,
        ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_SEPARATOR, ID_CHART_ZOOM_OUT, ID_REDRAW_GRAPH, ID_SHOW_SETUP,
        ID_SEPARATOR, ID_CHART_EDITOR, ID_CHART_WIZARD };
}

void CCurrentToolCtrl::SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata)
{
    // Only stored; the host triggers a build afterwards with Initialize or Refresh.
    m_rawdata = rawdata;
    m_engdata = engdata;
}

void CCurrentToolCtrl::Refresh()
{
    // No rebuild here; the chart is rebuilt on the next show or redraw.
    m_view->SetStale(true);
}

void CCurrentToolCtrl::MarkDirty()
{
    m_view->SetStale(true);
}

void CCurrentToolCtrl::BuildChart()
{
    // A setup that was never confirmed opens first; ShowSetup builds on OK, so a cancel leaves the
    // setup pending.
    if (m_settings.setupPending) {
        ShowSetup();
        return;
    }
    const SeriesOptions options = SeriesOptionsForBuild();
    const SeriesCheck check = CheckSeries(m_engdata, m_settings.series, options);
    // No data: the chart is cleared and shown empty. Any other status that is not Ready returns,
    // leaving the chart and the stale flag as they were.
    if (check.status == SeriesStatus::Empty) {
        m_view->ClearChart();
        update();
        m_view->Redraw();
        return;
    }
    if (check.status != SeriesStatus::Ready)
        return;
    // The busy messages bracket both the computation and the drawing.
    SendBusyBegin();
    BeforeSeries();
    const Series series = ComputeSeries(m_engdata, check, m_settings.series, options);
    // Kept for Times(), for code that needs the time of each point.
    m_times = series.times;
    DrawChart(series);
    m_view->ShowTimeStampsLeftOut(series.timeStampsLeftOut);
    m_view->SetStale(false);
    m_view->Redraw();
    SendBusyEnd();
}

void CCurrentToolCtrl::ShowSetup()
{
    if (!m_engdata) {
        ToolMessageBox(QStringLiteral("No data"), MB_OK);
        return;
    }
    CCurrentSetupDialog dialog(m_kind, this);
    dialog.settings = m_settings;
    dialog.engdata = m_engdata;
    SeriesParams& p = m_settings.series;
    // The window defaults stay even when the dialog is cancelled.
    if (!p.timeStart.valid)
        p.timeStart = FirstRecordTime(m_rawdata);
    if (!p.timeEnd.valid)
        p.timeEnd = LastRecordTime(m_rawdata);
    // The date and time pickers of each end start from the same tag.
    if (p.timeStart.valid)
        dialog.startDate = dialog.startTime = p.timeStart;
    if (p.timeEnd.valid)
        dialog.endDate = dialog.endTime = p.timeEnd;
    dialog.InitDialog();
    if (RunToolDialog(dialog) != QDialog::Accepted)
        return;
    CurrentSettings taken = dialog.settings;
    // A width outside 1..9, such as 0 from an unselected combo, keeps the previous one.
    if (taken.lineWidth < 1 || taken.lineWidth > 9)
        taken.lineWidth = m_settings.lineWidth;
    taken.series.timeStart = dialog.WindowStart();
    taken.series.timeEnd = dialog.WindowEnd();
    // The pending flag is cleared only on OK.
    taken.setupPending = false;
    m_settings = taken;
    BuildChart();
}

void CCurrentToolCtrl::OnRedraw()
{
    BuildChart();
    // The flag is cleared even when BuildChart returned without drawing.
    m_view->SetStale(false);
}

bool CCurrentToolCtrl::OnCommand(int id)
{
    switch (id) {
    case ID_SHOW_SETUP:
        ShowSetup();
        return true;
    case ID_REDRAW_GRAPH:
        OnRedraw();
        return true;
    default:
        return CToolControl::OnCommand(id);
    }
}

void CCurrentToolCtrl::OnShowControl()
{
    if (m_engdata) {
        BOOL dirty = FALSE;
        // The engineering values are recalculated only when IsDirty succeeds and reports them
        // dirty.
        if (m_engdata->IsDirty(&dirty) == S_OK && dirty) {
            RecalculateToolEngdata(this, m_engdata);
            emit EngdataChanged();
        }
    }
    // A chart that is not stale is left as it is.
    if (m_view->IsStale()) {
        BuildChart();
        m_view->SetStale(false);
    }
}
