/*
 * Registers the raw data view's device and download commands, their enable rules and the document
 * and application hooks, and keeps the main frame's datalogger check marks in step. Each handler
 * reaches the view's CViewDevices through Of, which creates it on first use, or reaches that
 * object's download driver. The rules read only the active document's port, datalogger flags and
 * download flag, plus the driver's pause state. The frame's two datalogger actions and every MDI
 * window switch end in UpdateDeviceCommandUI, which recomputes the view's and the frame's states
 * from the active view.
 */
#include "devices/devicecommands.h"

#include "devices/viewdevices.h"
#include "dialogs/recorddialogs.h"
#include "document/marlogdoc.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/qualitycontrol.h"
#include "mainframe/commandids.h"
#include "mainframe/frameaccess.h"
#include "mainframe/mainframe.h"
#include "marlogapp.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

CMarlogDoc* DocOf(const CMarlogView* view)
{
    return view ? view->GetDocument() : nullptr;
}

bool HasPort(const CMarlogView* view)
{
    const CMarlogDoc* doc = DocOf(view);
    return doc && !doc->m_strPort.isEmpty();
}

// Enabled only when a port is chosen and datalogger mode is off; HasPort has already proved DocOf
// non-null, so the second call can be dereferenced.
bool DeviceRule(CMarlogView* view)
{
    return HasPort(view) && !DocOf(view)->m_bDataloggerMode;
}

bool DownloadRuns(const CMarlogView* view)
{
    const CMarlogDoc* doc = DocOf(view);
    return doc && doc->m_downloadRunning;
}

// Uses Find rather than Of so that evaluating a rule never creates the devices object; a view
// without one counts as not paused.
bool DownloadPaused(const CMarlogView* view)
{
    const CViewDevices* devices = CViewDevices::Find(view);
    return devices && devices->Download()->Paused();
}

// Reader commands that a running download cannot share (a reset, an
// erase, a new start): greyed from the download's start until its end,
// paused included.
bool NoDownloadRule(CMarlogView* view)
{
    return DeviceRule(view) && !DownloadRuns(view);
}

// Reader commands that wait for no record (self-check, clock, speed): the
// reader answers them once halted, so between Pause and Resume too, but
// never while its records stream.
bool ReaderHaltedRule(CMarlogView* view)
{
    // Example: with a download running and paused this gives !true || true, so the command is
    // enabled; with it running and not paused it gives false.
    return DeviceRule(view) && (!DownloadRuns(view) || DownloadPaused(view));
}

bool LoggingRule(CMarlogView* view)
{
    return HasPort(view) && DocOf(view)->m_bDataloggerMode;
}

using DevicesFn = void (CViewDevices::*)();
using DriverFn = void (CDownloadDriver::*)();

// Handlers bound here refresh the command states after the member returns, since these commands
// can change the port, the datalogger mode or the logging flag.
void OnDevices(int command, DevicesFn fn)
{
    CMarlogView::SetCommandHandler(command, [fn](CMarlogView* view) {
        (CViewDevices::Of(view)->*fn)();
        UpdateDeviceCommandUI();
    });
}

// Unlike OnDevices, no state refresh follows the driver call.
void OnDriver(int command, DriverFn fn)
{
    CMarlogView::SetCommandHandler(command, [fn](CMarlogView* view) { (CViewDevices::Of(view)->Download()->*fn)(); });
}

// The dialog opens with the view's current settings, and they change only when it is accepted; a
// cancel leaves the view as it was.
void OnListAppearance(CMarlogView* view)
{
    CListAppearanceDlg dlg(view->window());
    dlg.m_bColorCoded = view->IsColorCoded();
    dlg.m_bHorzGridLines = view->HasHorzGridLines();
    dlg.m_bVertGridLines = view->HasVertGridLines();
    if (dlg.exec() == QDialog::Accepted)
        view->ApplyListAppearance(dlg.m_bColorCoded, dlg.m_bHorzGridLines, dlg.m_bVertGridLines);
}

} // namespace

static void InitLoggerAnimation()
{
    // The datalogger frames of the status bar, from this library's resources.
    Q_INIT_RESOURCE(loggeranimation);
}

void InstallDeviceCommands()
{
    InitLoggerAnimation();
    OnDriver(RawViewCmd::DownloadFromStart, &CDownloadDriver::OnDownloadFromStart);
    OnDriver(RawViewCmd::Resume, &CDownloadDriver::OnResumeDownload);
    OnDriver(RawViewCmd::Pause, &CDownloadDriver::OnPauseDownload);
    OnDevices(RawViewCmd::Reset, &CViewDevices::OnResetKVB);
    OnDevices(RawViewCmd::ShowIncomingRecords, &CViewDevices::OnShowIncomingRecords);
    OnDevices(ID_PORT_SETUP, &CViewDevices::OnPortSetup);
    OnDevices(ID_DEVICE_SELFCHECK, &CViewDevices::OnSelfCheck);
    OnDevices(ID_DEVICE_ERASE, &CViewDevices::OnEraseKVB);
    OnDevices(ID_DEVICE_CLOCK, &CViewDevices::OnClock);
    OnDevices(ID_DEVICE_SPEED, &CViewDevices::OnToggleSpeed);
    OnDevices(ID_DATALOGGER_MODE, &CViewDevices::OnDataloggerMode);
    OnDevices(ID_DATA_LOGGING, &CViewDevices::OnDataLogging);
    CMarlogView::SetCommandHandler(RawViewCmd::DeploymentInformation, OnDeploymentInfo);
    CMarlogView::SetCommandHandler(RawViewCmd::AutodetectInterval, OnAutodetectRecordInterval);
    CMarlogView::SetCommandHandler(RawViewCmd::ListAppearance, OnListAppearance);

    // Resume and Pause stay enabled during a download, unlike the commands under NoDownloadRule.
    for (int command : { RawViewCmd::Resume, RawViewCmd::Pause })
        CMarlogView::SetCommandRule(command, DeviceRule);
    for (int command : { RawViewCmd::DownloadFromStart, RawViewCmd::Reset, ID_DEVICE_ERASE })
        CMarlogView::SetCommandRule(command, NoDownloadRule);
    for (int command : { ID_DEVICE_SELFCHECK, ID_DEVICE_CLOCK, ID_DEVICE_SPEED })
        CMarlogView::SetCommandRule(command, ReaderHaltedRule);
    // Records received in datalogger mode would join those of a download.
    CMarlogView::SetCommandRule(ID_DATALOGGER_MODE, [](CMarlogView* v) { return HasPort(v) && !DownloadRuns(v); });
    CMarlogView::SetCommandRule(ID_DATA_LOGGING, LoggingRule);
    // Deployment information needs only a document, with no port and no mode check.
    CMarlogView::SetCommandRule(RawViewCmd::DeploymentInformation, [](CMarlogView* v) { return DocOf(v) != nullptr; });

    // The document calls back into these device functions through its hooks, so the document code
    // needs none of this file.
    CMarlogDoc::hooks().runDownloadWizard = RunDownloadWizard;
    CMarlogDoc::hooks().endDownload = EndDownloadBeforeClose;
    auto& app = CMarlogApp::hooks();
    // Acts only when the active view is a raw data view; otherwise nothing is attached.
    app.attachDefaultPort = [] {
        if (auto* view = qobject_cast<CMarlogView*>(GetActiveView()))
            CViewDevices::Of(view)->AttachDefaultPort();
    };
}

void WireFrameDeviceCommands(CMainFrame* frame)
{
    // A null frame leaves the frame actions unwired.
    if (!frame)
        return;
    // The frame hands its document commands to the active view; the
    // datalogger commands get their check marks here, after every run.
    for (int command : { ID_DATALOGGER_MODE, ID_DATA_LOGGING }) {
        QAction* action = frame->CommandAction(command);
        if (!action)
            continue;
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, frame, [] { UpdateDeviceCommandUI(); });
    }
    QObject::connect(frame->Workbook(), &QMdiArea::subWindowActivated, frame, [] { UpdateDeviceCommandUI(); });
    UpdateDeviceCommandUI();
}

void UpdateDeviceCommandUI()
{
    CMainFrame* frame = GetMainFrame();
    auto* view = qobject_cast<CMarlogView*>(GetActiveView());
    // The view's own states are refreshed before the frame's.
    if (view)
        view->UpdateCommandUI();
    if (!frame)
        return;
    frame->UpdateCommandUI();
    const CMarlogDoc* doc = DocOf(view);
    // HasPort guards the dereference of doc; logging shows checked only inside datalogger mode,
    // even when m_bDataLogging is still set.
    const bool logger = HasPort(view) && doc->m_bDataloggerMode;
    if (QAction* mode = frame->CommandAction(ID_DATALOGGER_MODE))
        mode->setChecked(logger);
    if (QAction* logging = frame->CommandAction(ID_DATA_LOGGING))
        logging->setChecked(logger && doc->m_bDataLogging);
}
