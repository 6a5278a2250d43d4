/*
 * Hosts the pair graph. The control owns the model and the view, the host hands in the data
 * stores, and the commands run the set-up dialog or rebuild the chart. BuildInterDepChart has the
 * model compute a build and the view show it, keeping the zoom only while m_hasDisplay is set.
 * Entries that consult documents first copy the module-wide data server into the model.
 */
#include "pairplotctrl.h"

#include "dependencygraphview.h"
#include "interdepsetupdialog.h"
#include "pairplotids.h"

#include "interfaces/ikvbdatainterface.h"
#include "platform/comruntime.h"
#include "platform/ui/document.h"
#include "platform/ui/messagebox.h"
#include "tools/common/graphtext.h"
#include "tools/common/ui/toolabout.h"
#include "tools/common/ui/toolicons.h"
#include "tools/common/ui/toolruntime.h"

namespace {

// One registry for all controls of the module, copied into each model again before use, so a
// server set later still reaches existing controls.
IKVBDataInterface* g_dataServer = nullptr;

} // namespace

CPairPlotCtrl::CPairPlotCtrl(QWidget* parent)
    : CToolControl(ToolNames { QStringLiteral("Interdepency Graph ActiveX"), QStringLiteral("Interdependent Graph Frame"),
                               QStringLiteral("Raw Graph View") },
          parent)
{
    // A null document gets an empty title.
    m_model.titleOf = [](CDocument* document) { return document ? document->GetTitle() : QString(); };
    m_model.registry = g_dataServer;
    m_view = new CDependencyGraphView;
    // The view asks for the store when it paints, so a store passed later by SetData is seen.
    m_view->SetEngdataSource([this] { return m_model.engdata; });
    SetView(m_view);
    SetCommandTip(ID_INTERDEP_SETUP, QStringLiteral("Show quick setup dialog"));
    SetCommandTip(ID_INTERDEP_REFRESH, QStringLiteral("Refresh graph with updated data"));
}

CPairPlotCtrl::~CPairPlotCtrl() = default;

ToolInfo CPairPlotCtrl::Info()
{
    return ToolInfo { QStringLiteral("Interdependency Graph"), QStringLiteral("Interdependence Graph"),
        ToolIcon(marlog::ui::kPairPlotScope, 201), IDR_PAIRPLOT_TOOLBAR };
}

QList<int> CPairPlotCtrl::ToolBarLayout()
{
    return { ID_CHART_SAVE_JPEG, ID_CHART_SAVE_BITMAP, ID_EDIT_COPY, ID_SEPARATOR,
        ID_FILE_PAGE_SETUP, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT, ID_SEPARATOR,
        ID_CHART_ZOOM_OUT, ID_INTERDEP_REFRESH, ID_INTERDEP_SETUP, ID_SEPARATOR,
        ID_CHART_EDITOR, ID_CHART_WIZARD };
}

void CPairPlotCtrl::SetLibraryDataServer(IKVBDataInterface* server)
{
    g_dataServer = server;
}

IKVBDataInterface* CPairPlotCtrl::LibraryDataServer()
{
    return g_dataServer;
}

void CPairPlotCtrl::SetData(IKVBRawdata* rawdata, ITLVEngdata* engdata)
{
    m_model.rawdata = rawdata;
    m_model.engdata = engdata;
}

void CPairPlotCtrl::FindOwnServerEntry()
{
    m_model.registry = g_dataServer;
    m_model.FindOwnServerEntry();
}

void CPairPlotCtrl::MarkStale()
{
    m_view->SetStale(true);
}

void CPairPlotCtrl::BuildInterDepChart()
{
    m_model.registry = g_dataServer;
    // Without an engineering store nothing is built and no busy signal is sent.
    if (!m_model.engdata)
        return;
    // Busy from before the records are read.
    SendBusyBegin();
    const PairBuildResult build = m_model.Build([this](int k) {
        // Build calls this with k; the message built from k is shown in a box with only OK.
        ToolMessageBox(graphtext::DecimationMessage(k), MB_OK);
    });
    // With too few points the chart is emptied and m_hasDisplay cleared, so the next build keeps
    // no zoom; the busy signal still gets its end.
    if (build.status == PairBuildStatus::TooFew) {
        m_view->ClearChart();
        m_hasDisplay = false;
        m_view->replot();
        m_view->repaint();
        SendBusyEnd();
        return;
    }
    // The zoom stays while the same channels are plotted on the same axes.
    m_view->SetPlotSubject(build.subject);
    // keepZoom is true after any shown build, and false on the first build or after ForgetDisplay.
    m_view->ShowBuild(build, m_model.settings, m_hasDisplay);
    m_hasDisplay = true;
    SendBusyEnd();
    UpdateToolBar();
}

void CPairPlotCtrl::OnRefreshGraph()
{
    BuildInterDepChart();
    // Cleared even when the build returned early for a missing store.
    m_view->SetStale(false);
}

void CPairPlotCtrl::ShowInterDepSetup()
{
    m_model.registry = g_dataServer;
    // CheckSetupMaps decides from the store and from whether the name and selection maps are
    // filled if the dialog may open.
    if (!CheckSetupMaps(m_model.engdata, !m_model.channelNames.isEmpty(), !m_model.selected.isEmpty()))
        return;
    CInterDepSetupDialog dialog(&m_model, this);
    if (RunToolDialog(dialog) != QDialog::Accepted) {
        // The dependent selection stays cleared, but the names go back to
        // the document that still gives the dependent channels. This is on
        // purpose, although the dialog's own rule would leave the names of
        // the document chosen in the cancelled dialog: the names must match
        // the remembered dependent document, or the legend and the next
        // set-up would label its channels with another document's names.
        if (dialog.DocumentChanged())
            m_model.ChooseDependentDocument(m_model.dependentDocument);
        return;
    }
    PairGraphSettings& s = m_model.settings;
    const PairGraphSettings taken = dialog.Settings();
    s.showLegend = taken.showLegend;
    s.showTitle = taken.showTitle;
    s.title = taken.title;
    m_model.dependentDocument = dialog.DependentDocument();
    s.lineBetweenPoints = taken.lineBetweenPoints;
    s.independentChannel = taken.independentChannel;
    s.timeTagChecking = taken.timeTagChecking;
    // Moving the independent channel to the other axis changes what each axis shows, so the old
    // zoom is dropped.
    if (taken.independentOnY != s.independentOnY) {
        s.independentOnY = taken.independentOnY;
        ForgetDisplay();
    }
    if (dialog.ResetZoom())
        ForgetDisplay();
    BuildInterDepChart();
}

bool CPairPlotCtrl::OnCommand(int id)
{
    switch (id) {
    case ID_INTERDEP_SETUP:
        ShowInterDepSetup();
        return true;
    case ID_INTERDEP_REFRESH:
        OnRefreshGraph();
        return true;
    default:
        // Other ids go to the base control.
        return CToolControl::OnCommand(id);
    }
}

void CPairPlotCtrl::AboutBox()
{
    ShowToolAboutBox(this, QStringLiteral("PairPlot"), Info().icon);
}

void RegisterPairPlotClasses()
{
    marlog::com::RegisterComClass({ QString::fromLatin1(PairPlotProgId), PairPlotClsid,
        &marlog::com::CreateInstanceOf<CPairPlotObject> });
}
