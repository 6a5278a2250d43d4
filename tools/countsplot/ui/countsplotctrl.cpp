/*
 * Drives the raw-data graph control. It points a RawGraphModel at the document's stores, runs the
 * quick-setup dialog on the model's settings and maps, and turns each build into the chart view,
 * with busy messages to the host frame around the build. Quick setup and refresh are handled here,
 * and other commands go to CToolControl. The US-date choice is read at each full build into a flag
 * shared at file scope.
 */
#include "countsplotctrl.h"

#include "countsplotids.h"
#include "rawgraphsetupdialog.h"
#include "rawgraphview.h"

#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "tools/common/graphtext.h"
#include "tools/common/plotsubject.h"
#include "tools/common/recordtimes.h"
#include "tools/common/ui/toolabout.h"
#include "tools/common/ui/toolicons.h"
#include "tools/common/ui/toolruntime.h"

namespace {

// Set only by BuildRawGraph after a built graph; UsDateFormat returns the last value read, false
// before any.
bool g_usDate = false;

} // namespace

CCountsPlotCtrl::CCountsPlotCtrl(QWidget* parent)
    : CToolControl(ToolNames { QStringLiteral("Binary graph ActiveX"), QStringLiteral("Binary Graph Frame"),
                               QStringLiteral("Binary Graph View") },
          parent)
{
    // Created before SetView places it, and used by every build and MarkStale.
    m_view = new CRawGraphView;
    SetView(m_view);
    SetCommandTip(ID_RAW_QUICK_SETUP, QStringLiteral("Show quick setup dialog"));
    SetCommandTip(ID_RAW_REFRESH_GRAPH, QStringLiteral("Refresh graph with updated data"));
}

CCountsPlotCtrl::~CCountsPlotCtrl() = default;

ToolInfo CCountsPlotCtrl::Info()
{
    return ToolInfo { QStringLiteral("Raw Data Graph"), QStringLiteral("Raw Data Graph"),
        ToolIcon(marlog::ui::kCountsPlotScope, 202), IDR_COUNTSPLOT_TOOLBAR };
}

QList<int> CCountsPlotCtrl::ToolBarLayout()
{
    // Besides the toolbar, this list decides which host commands the plug-in object offers, since
    // offers() checks membership in it.
    return { ID_CHART_SAVE_JPEG, ID_CHART_SAVE_BITMAP, ID_EDIT_COPY, ID_SEPARATOR,
        ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_SEPARATOR,
        ID_CHART_ZOOM_OUT, ID_RAW_REFRESH_GRAPH, ID_RAW_QUICK_SETUP, ID_SEPARATOR,
        ID_CHART_EDITOR, ID_CHART_WIZARD };
}

bool CCountsPlotCtrl::UsDateFormat()
{
    return g_usDate;
}

void CCountsPlotCtrl::SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata)
{
    // Only stores the borrowed pointers; the chart changes at the next build.
    m_model.rawdata = rawdata;
    m_model.engdata = engdata;
}

void CCountsPlotCtrl::MarkStale()
{
    m_view->SetStale(true);
}

void CCountsPlotCtrl::BuildRawGraph()
{
    if (!m_model.rawdata)
        return;
    // Busy from before the records are read.
    SendBusyBegin();
    // Any decimation box opens from inside Build, after the records are read and while the host is
    // still busy.
    const RawBuildResult build = m_model.Build([this](int k) {
        ToolMessageBox(graphtext::DecimationMessage(k), MB_OK);
    });
    switch (build.status) {
    case RawBuildStatus::NoStore:
        // Busy was sent before Build, so every return path must end it.
        SendBusyEnd();
        return;
    case RawBuildStatus::TooFew:
        m_view->ClearChart();
        // Cleared so that the next ShowBuild is told no graph is on display.
        m_hasDisplay = false;
        m_view->SetStale(false);
        m_view->replot();
        m_view->repaint();
        SendBusyEnd();
        return;
    default:
        break;
    }
    if (build.status == RawBuildStatus::TimeStamp) {
        ToolMessageBox(QString::fromLatin1(kRawTimeStampText), MB_OK | MB_ICONINFORMATION);
        m_view->ClearChart();
        // The records are there: the empty chart says why it is empty.
        m_view->SetEmptyText(QString::fromLatin1(kRawTimeStampText));
        m_hasDisplay = false;
        m_view->SetStale(false);
        m_view->replot();
        SendBusyEnd();
        return;
    }
    ReadUsDateFormat(&g_usDate);
    // The zoom stays while the same channels are plotted over the same
    // period.
    const RawGraphSettings& s = m_model.settings;
    m_view->SetPlotSubject(
        TimeWindowKey(s.fixedTime, s.timeStart, s.timeEnd) + QStringLiteral("; ") + SelectedChannelsKey(m_model.selected));
    // m_hasDisplay tells the view whether a graph was already shown; it is false after a cleared
    // or too-short build.
    m_view->ShowBuild(build, m_model.settings, g_usDate, m_hasDisplay);
    m_hasDisplay = true;
    SendBusyEnd();
    UpdateToolBar();
}

void CCountsPlotCtrl::OnQuickSetup()
{
    // Before the first build, channelNames and selected are empty, so the check fails until a
    // build has sized them.
    if (!CheckSetupMaps(m_model.rawdata, !m_model.channelNames.isEmpty(), !m_model.selected.isEmpty()))
        return;
    // Fills an unset window with the first and last record times, so the dialog shows the
    // document's span.
    m_model.ProposeTimeWindow();

    CRawGraphSetupDialog dialog(this);
    dialog.SetSettings(m_model.settings);
    dialog.SetMaps(&m_model.selected, &m_model.channelNames);
    if (RunToolDialog(dialog) != QDialog::Accepted)
        return;
    RawGraphSettings taken = dialog.Settings();
    // A width below 1 falls back to the default of 2.
    if (taken.lineWidth < 1)
        taken.lineWidth = 2;
    m_model.settings = taken;
    BuildRawGraph();
}

bool CCountsPlotCtrl::OnCommand(int id)
{
    switch (id) {
    case ID_RAW_QUICK_SETUP:
        OnQuickSetup();
        return true;
    case ID_RAW_REFRESH_GRAPH:
        OnRefreshGraph();
        return true;
    default:
        return CToolControl::OnCommand(id);
    }
}

void CCountsPlotCtrl::AboutBox()
{
    ShowToolAboutBox(this, QStringLiteral("CountsPlot"), Info().icon);
}

void RegisterCountsPlotClasses()
{
    // Registers the same ProgId, CLSID and factory as the module's class table.
    marlog::com::RegisterComClass({ QString::fromLatin1(CountsPlotProgId), CountsPlotClsid,
        &marlog::com::CreateInstanceOf<CCountsPlotObject> });
}
