#include "devices/devicecommands.h"

#include "devices/viewdevices.h"
#include "dialogs/recorddialogs.h"
#include "document/marlogdoc.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/qualitycontrol.h"
#include "mainframe/frameaccess.h"
#include "mainframe/mainframe.h"
#include "marlogapp.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include <QAction>
#include <QMdiArea>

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

bool DeviceRule(CMarlogView* view)
{
    return HasPort(view) && !DocOf(view)->m_bDataloggerMode;
}

bool LoggingRule(CMarlogView* view)
{
    return HasPort(view) && DocOf(view)->m_bDataloggerMode;
}

using DevicesFn = void (CViewDevices::*)();
using DriverFn = void (CDownloadDriver::*)();

void OnDevices(int command, DevicesFn fn)
{
    CMarlogView::SetCommandHandler(command, [fn](CMarlogView* view) {
        (CViewDevices::Of(view)->*fn)();
        UpdateDeviceCommandUI();
    });
}

void OnDriver(int command, DriverFn fn)
{
    CMarlogView::SetCommandHandler(command, [fn](CMarlogView* view) { (CViewDevices::Of(view)->Download()->*fn)(); });
}

void OnListAppearance(CMarlogView* view)
{
    CListAppearanceDlg dlg(view->window());
    dlg.m_bColorCoded = view->IsColorCoded();
    dlg.m_bHorzGridLines = view->HasHorzGridLines();
    dlg.m_bVertGridLines = view->HasVertGridLines();
    if (dlg.exec() == QDialog::Accepted)
        view->ApplyListAppearance(dlg.m_bColorCoded, dlg.m_bHorzGridLines, dlg.m_bVertGridLines);
}

const int kFrameCommands[] = { DeviceCmd::PortSetup, DeviceCmd::DataloggerMode, DeviceCmd::DataLogging,
    DeviceCmd::ToggleSpeed, DeviceCmd::Clock, DeviceCmd::Erase, DeviceCmd::SelfCheck };

} // namespace

void InstallDeviceCommands()
{
    OnDriver(RawViewCmd::DownloadFromStart, &CDownloadDriver::OnDownloadFromStart);
    OnDriver(RawViewCmd::Resume, &CDownloadDriver::OnResumeDownload);
    OnDriver(RawViewCmd::Pause, &CDownloadDriver::OnPauseDownload);
    OnDevices(RawViewCmd::Reset, &CViewDevices::OnResetKVB);
    OnDevices(RawViewCmd::ShowIncomingRecords, &CViewDevices::OnShowIncomingRecords);
    OnDevices(DeviceCmd::PortSetup, &CViewDevices::OnPortSetup);
    OnDevices(DeviceCmd::SelfCheck, &CViewDevices::OnSelfCheck);
    OnDevices(DeviceCmd::Erase, &CViewDevices::OnEraseKVB);
    OnDevices(DeviceCmd::Clock, &CViewDevices::OnClock);
    OnDevices(DeviceCmd::ToggleSpeed, &CViewDevices::OnToggleSpeed);
    OnDevices(DeviceCmd::DataloggerMode, &CViewDevices::OnDataloggerMode);
    OnDevices(DeviceCmd::DataLogging, &CViewDevices::OnDataLogging);
    CMarlogView::SetCommandHandler(RawViewCmd::DeploymentInformation, OnDeploymentInfo);
    CMarlogView::SetCommandHandler(RawViewCmd::AutodetectInterval, OnAutodetectRecordInterval);
    CMarlogView::SetCommandHandler(RawViewCmd::ListAppearance, OnListAppearance);

    for (int command : { RawViewCmd::DownloadFromStart, RawViewCmd::Resume, RawViewCmd::Pause, RawViewCmd::Reset,
             DeviceCmd::SelfCheck, DeviceCmd::Erase, DeviceCmd::Clock, DeviceCmd::ToggleSpeed })
        CMarlogView::SetCommandRule(command, DeviceRule);
    CMarlogView::SetCommandRule(DeviceCmd::DataloggerMode, HasPort);
    CMarlogView::SetCommandRule(DeviceCmd::DataLogging, LoggingRule);
    CMarlogView::SetCommandRule(RawViewCmd::DeploymentInformation, [](CMarlogView* v) { return DocOf(v) != nullptr; });

    CMarlogDoc::hooks().runDownloadWizard = RunDownloadWizard;
    auto& app = CMarlogApp::hooks();
    app.attachDefaultPort = [] {
        if (auto* view = qobject_cast<CMarlogView*>(GetActiveView()))
            CViewDevices::Of(view)->AttachDefaultPort();
    };
    auto createFrame = app.createMainFrame;
    if (createFrame) {
        app.createMainFrame = [createFrame](CMarlogApp& a) -> QMainWindow* {
            QMainWindow* frame = createFrame(a);
            if (auto* main = qobject_cast<CMainFrame*>(frame))
                WireFrameDeviceCommands(main);
            return frame;
        };
    }
}

void WireFrameDeviceCommands(CMainFrame* frame)
{
    if (!frame)
        return;
    // The frame hands these commands to the active view; here they get
    // their check marks and are brought up to date after each run.
    for (int command : kFrameCommands) {
        QAction* action = frame->CommandAction(command);
        if (!action)
            continue;
        action->setCheckable(command == DeviceCmd::DataloggerMode || command == DeviceCmd::DataLogging);
        QObject::connect(action, &QAction::triggered, frame, [] { UpdateDeviceCommandUI(); });
    }
    QObject::connect(frame->Workbook(), &QMdiArea::subWindowActivated, frame, [] { UpdateDeviceCommandUI(); });
    UpdateDeviceCommandUI();
}

void UpdateDeviceCommandUI()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    auto* view = qobject_cast<CMarlogView*>(GetActiveView());
    const CMarlogDoc* doc = DocOf(view);
    for (int command : kFrameCommands) {
        QAction* action = frame->CommandAction(command);
        if (!action)
            continue;
        action->setEnabled(view && view->IsCommandEnabled(command));
        if (command == DeviceCmd::DataloggerMode)
            action->setChecked(doc && doc->m_bDataloggerMode && HasPort(view));
        else if (command == DeviceCmd::DataLogging)
            action->setChecked(doc && doc->m_bDataloggerMode && doc->m_bDataLogging && HasPort(view));
    }
    if (view)
        view->UpdateCommandUI();
}
