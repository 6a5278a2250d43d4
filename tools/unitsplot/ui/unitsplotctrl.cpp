/*
 * Drives the engineering-values graph tool: host calls and toolbar commands act on the model,
 * which builds series from every open document, and the result is handed to the view. BuildGraph
 * is the one path to a drawn chart, and it and the registry-reading commands first copy the
 * library-wide document registry into the model with syncRegistry. The view's stale mark links the
 * pieces: Refresh and MarkDirty only set it, and the refresh command or showing a stale control
 * clears it by rebuilding. The quick-setup dialog's chosen settings are copied back into the model
 * before a rebuild, and a test can replace how that dialog is run.
 */
#include "unitsplotctrl.h"

#include "enggraphsetupdialog.h"
#include "enggraphview.h"
#include "unitsplotids.h"

#include "interfaces/ikvbdatainterface.h"
#include "interfaces/itlvengdata.h"
#include "platform/comruntime.h"
#include "platform/registry.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"
#include "tools/common/graphtext.h"
#include "tools/common/recordtimes.h"
#include "tools/common/ui/timeaxis.h"
#include "tools/common/ui/toolabout.h"
#include "tools/common/ui/toolicons.h"
#include "tools/common/ui/toolruntime.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shared by every control in the process: set through SetLibraryDataServer and copied into each
// model by syncRegistry, so a control sees a new server only at its next sync.
IKVBDataInterface* g_dataServer = nullptr;
// Refreshed by ReadUsDateFormat in each build that has data; UsDateFormat returns the last value
// read, false before any such build.
bool g_usDate = false;

// A function-local static, so the runner exists before its first use; while it is empty,
// OnQuickSetup runs the dialog itself with RunToolDialog.
std::function<int(CEngGraphSetupDialog&)>& setupRunner()
{
    static std::function<int(CEngGraphSetupDialog&)> fn;
    return fn;
}

// Wait cursor for the lifetime of the object.
} // namespace

CUnitsPlotCtrl::CUnitsPlotCtrl(QWidget* parent)
    : CToolControl(ToolNames { QStringLiteral("Tolvane Engineering Graph COM"), QStringLiteral("Eng Graph Frame"),
                               QStringLiteral("Eng Graph View") },
          parent)
{
    // Lets the model name documents; a null document yields an empty title.
    m_model.titleOf = [](CDocument* document) { return document ? document->GetTitle() : QString(); };
    m_view = new CEngGraphView(this);
    SetView(m_view);
    SetCommandTip(ID_QUICK_SETUP, QStringLiteral("Show quick setup dialog"));
    SetCommandTip(ID_REFRESH_GRAPH, QStringLiteral("Refresh graph with updated data"));
    SetCommandTip(ID_RECALC_ENGVALUES, QStringLiteral("Recalculate Engineering Values"));
    SetCommandTip(ID_SHIFT_DATE_BACKWARD, QStringLiteral("Shift dates one step backward"));
    SetCommandTip(ID_SHIFT_DATE_FORWARD, QStringLiteral("Shift date one step forward"));
    // A control made after SetLibraryDataServer starts out with the registry already in its model.
    syncRegistry();
}

CUnitsPlotCtrl::~CUnitsPlotCtrl() = default;

ToolInfo CUnitsPlotCtrl::Info()
{
    return ToolInfo { QStringLiteral("Engineering Graphs"), QStringLiteral("Engineering Graph"),
        ToolIcon(marlog::ui::kUnitsPlotScope, 204), IDR_UNITSPLOT_TOOLBAR };
}

QList<int> CUnitsPlotCtrl::ToolBarLayout()
{
    return { ID_CHART_SAVE_JPEG, ID_CHART_SAVE_BITMAP, ID_EDIT_COPY, ID_SEPARATOR,
        ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_SEPARATOR,
        ID_CHART_ZOOM_OUT, ID_REFRESH_GRAPH, ID_RECALC_ENGVALUES, ID_QUICK_SETUP, ID_SEPARATOR,
        ID_CHART_EDITOR, ID_CHART_WIZARD, ID_SHIFT_DATE_FORWARD, ID_SHIFT_DATE_BACKWARD };
}

void CUnitsPlotCtrl::SetLibraryDataServer(IKVBDataInterface* server)
{
    g_dataServer = server;
}

IKVBDataInterface* CUnitsPlotCtrl::LibraryDataServer()
{
    return g_dataServer;
}

bool CUnitsPlotCtrl::UsDateFormat()
{
    return g_usDate;
}

void CUnitsPlotCtrl::SetSetupDialogRunner(std::function<int(CEngGraphSetupDialog&)> runner)
{
    setupRunner() = std::move(runner);
}

void CUnitsPlotCtrl::syncRegistry()
{
    m_model.registry = g_dataServer;
}

void CUnitsPlotCtrl::SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata)
{
    m_model.rawdata = rawdata;
    m_model.engdata = engdata;
}

void CUnitsPlotCtrl::Refresh()
{
    // Nothing is rebuilt here: the stale mark makes the view show the refresh text until the
    // refresh command or OnShowControl rebuilds.
    m_view->SetStale(true);
}

void CUnitsPlotCtrl::MarkDirty()
{
    m_view->SetStale(true);
}

void CUnitsPlotCtrl::FindOwnServerEntry()
{
    syncRegistry();
    m_model.FindOwnServerEntry();
}

void CUnitsPlotCtrl::BuildGraph()
{
    syncRegistry();
    // With no graph data the chart is emptied and redrawn at once, without busy signals and
    // without a toolbar update.
    if (!m_model.HasGraphData()) {
        m_view->ClearChart();
        m_view->replot();
        m_view->repaint();
        return;
    }
    // The busy signals bracket the whole build; the model's decimation warning shows a message box
    // built from the number the model passes.
    SendBusyBegin();
    m_model.BuildChannelNames();
    ReadUsDateFormat(&g_usDate);
    const EngBuildResult build = m_model.BuildSeries(
        [this](int k) { ToolMessageBox(graphtext::DecimationMessage(k), MB_OK | MB_ICONWARNING); });
    m_view->SetPlotSubject(m_model.PlotSubject());
    m_view->ShowBuild(build, m_model.settings, g_usDate);
    SendBusyEnd();
    UpdateToolBar();
}

void CUnitsPlotCtrl::OnRefreshGraph()
{
    BuildGraph();
    // ShowBuild clears the stale mark only when there was data; this also clears it when the chart
    // was emptied for lack of data, so the refresh text goes away.
    m_view->SetStale(false);
}

void CUnitsPlotCtrl::OnRecalcEngValues()
{
    syncRegistry();
    const int count = m_model.DocumentCount();
    // With no documents it returns before the busy signal, and the chart is not rebuilt.
    if (count == 0)
        return;
    SendBusyBegin();
    for (int i = 0; i < count; ++i) {
        DocumentEntry entry;
        // Entries that cannot be read or have no engineering data are skipped; the graph is
        // rebuilt once, after all of them.
        if (m_model.Document(i, &entry) && entry.engdata)
            RecalculateToolEngdata(this, entry.engdata);
    }
    BuildGraph();
    SendBusyEnd();
}

void CUnitsPlotCtrl::OnShiftDateBackward()
{
    // ShiftDate reports whether the window moved, and the chart is rebuilt only then.
    if (m_model.ShiftDate(false))
        BuildGraph();
}

void CUnitsPlotCtrl::OnShiftDateForward()
{
    if (m_model.ShiftDate(true))
        BuildGraph();
}

void CUnitsPlotCtrl::OnQuickSetup()
{
    syncRegistry();
    // Both a registry and data are needed; otherwise the dialog is not opened.
    if (!m_model.registry || !m_model.HasGraphData()) {
        ToolMessageBox(QStringLiteral("The document system contains no data\nCannot open dialog"), MB_OK);
        return;
    }
    m_model.BuildChannelNames();
    EngGraphSettings& s = m_model.settings;
    // An unset window is seeded with the first and last record times, and these stay in the model
    // even when the dialog is cancelled.
    if (!s.timeStart.valid)
        s.timeStart = m_model.FirstRecordTime();
    if (!s.timeEnd.valid)
        s.timeEnd = m_model.LastRecordTime();

    CEngGraphSetupDialog dialog(this);
    dialog.SetSettings(s);
    dialog.SetDocuments(&m_model);
    // A test runner, when set, replaces the modal run, and its return value counts as the dialog's
    // result.
    const int result = setupRunner() ? setupRunner()(dialog) : RunToolDialog(dialog);
    if (result != QDialog::Accepted)
        return;

    EngGraphSettings taken = dialog.Settings();
    // A width below 1, such as 0, becomes 2.
    if (taken.lineWidth < 1)
        taken.lineWidth = 2;
    if (taken.manualScale != s.manualScale) {
        // The old display's axis settings are not carried into the next
        // build.
        TimeGraphDisplay::DateScale(m_view->xAxis)->resetUserSettings();
    }
    // Only these fields are copied back; every other setting in the model keeps its value.
    s.showLegend = taken.showLegend;
    s.showTitle = taken.showTitle;
    s.title = taken.title;
    s.averaging = taken.averaging;
    s.noShadows = taken.noShadows;
    s.lineWidth = taken.lineWidth;
    s.manualScale = taken.manualScale;
    s.yMax = taken.yMax;
    s.yMin = taken.yMin;
    s.fixedTime = taken.fixedTime;
    s.timeStart = taken.timeStart;
    s.timeEnd = taken.timeEnd;
    BuildGraph();
}

bool CUnitsPlotCtrl::OnCommand(int id)
{
    switch (id) {
    case ID_QUICK_SETUP:
        OnQuickSetup();
        return true;
    case ID_REFRESH_GRAPH:
        OnRefreshGraph();
        return true;
    case ID_RECALC_ENGVALUES:
        OnRecalcEngValues();
        return true;
    case ID_SHIFT_DATE_BACKWARD:
        OnShiftDateBackward();
        return true;
    case ID_SHIFT_DATE_FORWARD:
        OnShiftDateForward();
        return true;
    default:
        return CToolControl::OnCommand(id);
    }
}

bool CUnitsPlotCtrl::OnUpdateCommand(int id, bool* enabled)
{
    if (id == ID_SHIFT_DATE_BACKWARD || id == ID_SHIFT_DATE_FORWARD) {
        *enabled = m_model.settings.fixedTime;
        return true;
    }
    return CToolControl::OnUpdateCommand(id, enabled);
}

void CUnitsPlotCtrl::OnShowControl()
{
    // On show, dirty engineering data is recalculated and announced with EngdataChanged before a
    // stale chart is rebuilt.
    if (ITLVEngdata* engdata = m_model.engdata) {
        BOOL dirty = FALSE;
        // Only an S_OK answer with dirty set counts; a failed call leaves the data as it is.
        if (engdata->IsDirty(&dirty) == S_OK && dirty) {
            RecalculateToolEngdata(this, engdata);
            emit EngdataChanged();
        }
    }
    if (m_view->IsStale())
        OnRefreshGraph();
}

void CUnitsPlotCtrl::AboutBox()
{
    ShowToolAboutBox(this, QStringLiteral("UnitsPlot"), Info().icon);
}

void RegisterUnitsPlotClasses()
{
    // Pairs the ProgID and class id with a factory that creates the data-link object wrapping this
    // control.
    marlog::com::RegisterComClass({ QString::fromLatin1(UnitsPlotProgId), UnitsPlotClsid,
        &marlog::com::CreateInstanceOf<CUnitsPlotObject> });
}
