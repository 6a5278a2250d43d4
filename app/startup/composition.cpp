#include "startup/composition.h"

#include "clipboard/clipboardprinting.h"
#include "childframe/childframe.h"
#include "controlcenter/ccbar.h"
#include "controlcenter/stationlibrary.h"
#include "devices/devicecommands.h"
#include "devices/viewdevices.h"
#include "document/marlogdoc.h"
#include "editing/recordediting.h"
#include "mainframe/framewiring.h"
#include "mainframe/mainframe.h"
#include "help/helpwindow.h"
#include "marlogapp.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"
#include "resources/appresources.h"
#include "startmenu/emptyview.h"

#include "components/registerdatacomponents.h"
#include "platform/commodule.h"
#include "platform/filesave.h"
#include "platform/processwide.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowplacement.h"
#include "station/sitemodel.h"
#include "station/stationclasses.h"
#include "station/stationmessageboxes.h"
#include "station/ui/stationconfigdialog.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>

namespace marlog::app {

namespace {

// Registers the component modules of this installation whose registration
// the registry store does not hold whole, as an installer would: those it
// does not know yet, and those whose registration was cut short (their
// classes there, but not their entries in the tool or wizard list). All of
// them together, so that a first start writes each registry file once and
// not once for every entry (each write waits for the disk). The number of
// modules registered.
int RegisterMissingModules()
{
    const QDir folder(marlog::com::PluginFolder());
    QStringList missing;
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (!QLibrary::isLibrary(name))
            continue;
        marlog::com::ModuleInfo info;
        QString error;
        if (marlog::com::ReadModuleInfo(name, &info, &error) && !marlog::com::ModuleRegistered(info))
            missing.append(name);
    }
    QString error;
    return !missing.isEmpty() && marlog::com::RegisterModules(missing, &error) ? int(missing.size()) : 0;
}

// The raw data view of a document window, made with its serial-port
// control; without the control there is no view.
QWidget* CreateRawDataView(CChildFrame* frame, CFrameDocument* document)
{
    CMarlogView* view = MakeRawDataView(frame, document);
    if (!view)
        return nullptr;
    if (!CViewDevices::Of(view)->SerialBridge()) {
        marlog::ui::ShowMessageBox(QStringLiteral("Cannot create SerialBridge\nActiveX possibly not registered"),
            QStringLiteral("Data Reading Program 7413"), MB_OK | MB_ICONERROR);
        delete view;
        return nullptr;
    }
    return view;
}

int& modulesRegisteredAtStart()
{
    static int count = 0;
    return count;
}

} // namespace

void ComposeProgram()
{
    static bool composed = false;
    if (composed)
        return;
    composed = true;

    // Frame, document windows, splash, tip of the day, About box.
    InstallFrameHooks();
    auto& app = CMarlogApp::hooks();
    app.createMainFrame = [](CMarlogApp&) -> QMainWindow* {
        CMainFrame* frame = CreateProgramMainFrame();
        WireFrameDeviceCommands(frame);
        return frame;
    };
    app.initComponentRuntime = [] {
        RegisterDataComponentClasses();
        RegisterStationClasses();
        modulesRegisteredAtStart() = RegisterMissingModules();
        return true;
    };
    // The raw data view of every document window with its serial-port
    // control, its editing commands, downloads and device commands, copy
    // and print, station drops and station commands.
    CChildFrame::SetViewFactory(&CreateRawDataView);
    InstallRecordEditing();
    InstallDeviceCommands();
    InstallClipboardAndPrinting();
    // The station library in the Control Center, the station dialogs and
    // the station component's message boxes (one presenter for the program
    // and the modules).
    InstallStationLibrary();
    marlog::station::InstallStationConfigurationDialog();
    marlog::station::UseStationMessageBoxes();
    InstallStartMenu();
    // The guide, for every window that asks for help, in the program and
    // in its modules.
    marlog::SetHelpHook(&ShowHelp);
    // Dialogs of the program and its modules open over their owner, wide
    // enough for their captions.
    marlog::ui::FitDialogsAsTheyShow();
}

QStringList MissingWiring()
{
    QStringList missing;
    const auto need = [&missing](bool present, const char* name) {
        if (!present)
            missing << QString::fromLatin1(name);
    };
    const auto& app = CMarlogApp::hooks();
    need(bool(app.createMainFrame), "main frame");
    need(bool(app.createRecordFrame), "document window");
    need(bool(app.createStartupFrame), "start menu");
    need(bool(app.attachDefaultPort), "default port");
    need(bool(app.showStatusText), "status bar");
    need(bool(app.initComponentRuntime), "component runtime");
    const auto& doc = CMarlogDoc::hooks();
    need(bool(doc.runDownloadWizard), "download wizard");
    need(bool(doc.endDownload), "end of a download before closing");
    need(bool(doc.showStatusText), "document status text");
    need(bool(doc.mainWindow), "document main window");
    const auto& frame = CMainFrame::hooks();
    need(bool(frame.startupSettings), "start-up settings");
    need(bool(frame.addStationToLibrary), "station library hand-over");
    need(CChildFrame::HasViewFactory(), "raw data view");
    need(CMarlogView::HasRecordsChangedHandler(), "records changed by a wizard");
    need(CCCTabWnd::HasStationsFactory(), "station library");
    need(marlog::station::SiteModel::HasConfigurationDialogRunner(), "station configuration dialog");
    need(marlog::station::HasStationBoxPresenter(), "station message boxes");
    need(marlog::HasHelpHook(), "help");
    for (const auto& [command, name] : std::initializer_list<std::pair<int, const char*>>{
             { RawViewCmd::DownloadFromStart, "download command" },
             { RawViewCmd::ClearAllRecords, "clear all records command" },
             { RawViewCmd::CopyToClipboard, "copy command" },
             { RawViewCmd::Print, "print command" },
             { RawViewCmd::PrintPreview, "print preview command" },
             { RawViewCmd::DeploymentInformation, "deployment information command" },
         })
        need(CMarlogView::HasCommandHandler(command), name);
    return missing;
}

MarlogProgram::MarlogProgram(const QStringList& arguments)
{
    // A save that meets the file-size limit fails with a message; it must
    // not end the program with every other unsaved document.
    IgnoreFileSizeSignal();
    ComposeProgram();
    // The program's icon is the icon of every window without one of its
    // own: the dialogs the component modules make without a parent and the
    // boxes over them too.
    QApplication::setWindowIcon(AppIcon(IconMainFrame));
    m_app = std::make_unique<CMarlogApp>();
    m_app->SetCommandLine(arguments);
}

MarlogProgram::~MarlogProgram()
{
    // Documents first (their tools before their stores), then the frame
    // with the Control Center (which stores the station library), then the
    // registry of open documents.
    if (m_started)
        m_app->ExitInstance();
}

bool MarlogProgram::Start()
{
    const QStringList missing = MissingWiring();
    if (!missing.isEmpty()) {
        // A part of the program was left out of the build: say so rather
        // than run with a dead feature.
        Q_ASSERT_X(false, "MarlogProgram::Start", qPrintable(missing.join(QStringLiteral(", "))));
        marlog::ui::ShowMessageBox(
            QStringLiteral("This copy of the program is incomplete; these parts are missing:\n%1")
                .arg(missing.join(QLatin1Char('\n'))),
            QStringLiteral("Data Reading Program 7413"), MB_OK | MB_ICONERROR);
        return false;
    }
    m_started = true;
    if (!m_app->InitInstance())
        return false;
    if (const int count = modulesRegisteredAtStart(); count > 0) {
        if (CMainFrame* frame = Frame())
            frame->ShowStatusText(
                QStringLiteral("Registered %1 component modules of this installation").arg(count), 0, true);
        modulesRegisteredAtStart() = 0;
    }
    return true;
}

int MarlogProgram::Exec()
{
    return QApplication::exec();
}

CMainFrame* MarlogProgram::Frame() const
{
    return qobject_cast<CMainFrame*>(m_app->MainFrame());
}

} // namespace marlog::app
