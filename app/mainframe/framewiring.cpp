/*
 * Fills the hook tables of CMarlogApp and CMarlogDoc with lambdas that reach the main frame
 * through GetMainFrame. The app hooks build the main frame and the record windows, show status
 * text, and run the tip dialog and the About box. The document hooks show status text, run the
 * busy animation and give the main window. When no CMainFrame is registered, the status and
 * animation hooks do nothing and the record-window hook returns null.
 */
#include "framewiring.h"

#include "commandids.h"
#include "datafolder.h"
#include "frameaccess.h"
#include "mainframe.h"

#include "about/aboutdlg.h"
#include "childframe/childframe.h"
#include "document/marlogdoc.h"
#include "marlogapp.h"
#include "rawdataview/marlogview.h"

#include "listkit/widgets/startupsplash.h"
#include "listkit/widgets/statusbaranimate.h"
#include "listkit/widgets/tipdialog.h"
#include "platform/ui/mainwindow.h"

#include <QMdiArea>
#include <QPointer>
#include <QTimer>

namespace {
// With resetToReady true, the frame's timer later puts "Ready" back; with false, the text stays.
void showStatus(int pane, const QString& text, bool resetToReady)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowStatusText(text, pane, !resetToReady);
}
} // namespace

CMainFrame* CreateProgramMainFrame()
{
    auto* frame = new CMainFrame;
    // Create registers the frame as main window first, so a failed build has to unregister it
    // before deleting it.
    if (!frame->Create(ProgramDataFolder())) {
        marlog::ui::SetMainWindow(nullptr);
        delete frame;
        return nullptr;
    }
    return frame;
}

void InstallFrameHooks()
{
    auto& app = CMarlogApp::hooks();
    app.enableSplash = [](bool enabled) { CStartupSplash::EnableSplashScreen(enabled); };
    app.createMainFrame = [](CMarlogApp&) -> QMainWindow* { return CreateProgramMainFrame(); };
    app.createRecordFrame = [](CMarlogDoc* document) -> QWidget* {
        CMainFrame* frame = GetMainFrame();
        if (!frame)
            return nullptr;
        auto* child = new CChildFrame(document);
        // A view that could not be made (its serial-port control missing)
        // has said so; the document gets no window.
        if (CChildFrame::HasViewFactory() && !qobject_cast<CMarlogView*>(child->View())) {
            delete child;
            return nullptr;
        }
        // The window must be in the workbook before DocumentWindowAdded maximizes and activates
        // it.
        frame->Workbook()->addSubWindow(child);
        frame->DocumentWindowAdded(child);
        // The workbook may not report the last window's going.
        const QPointer<CMainFrame> owner(frame);
        // The frame is the connection's context, so the lambda is dropped if the frame goes first.
        // WindowGone runs one event-loop turn after the destruction, and only if the frame still
        // exists.
        QObject::connect(child, &QObject::destroyed, frame, [owner] {
            if (owner)
                QTimer::singleShot(0, owner.data(), [owner] {
                    if (owner)
                        owner->WindowGone();
                });
        });
        return child;
    };
    app.showStatusText = showStatus;
    app.runTipDialog = [] {
        CMarlogApp* instance = CMarlogApp::instance();
        CTipDialog dialog(
            [instance](int count) {
                // The dialog asks for tips through this callback, passing its count on to the app.
                // Without an app instance it returns a default TipChoice.
                TipChoice choice;
                if (instance)
                    instance->NextTipOfDay(&choice.index, &choice.show, count);
                return choice;
            },
            ProgramDataFolder(), GetMainFrame());
        dialog.exec();
        // The state of the dialog's show-at-startup choice goes back to the app.
        return dialog.ShowAtStartup();
    };
    app.runAboutBox = [] {
        CAboutDlg about(GetMainFrame());
        about.exec();
    };

    auto& doc = CMarlogDoc::hooks();
    doc.showStatusText = showStatus;
    doc.busyAnimation = [](bool on) {
        if (CMainFrame* frame = GetMainFrame()) {
            // On starts the busy animation in the busy pane with its frame range; off stops it.
            if (on)
                frame->StartStatusAnimation(BusyAnimationResource, PaneBusy, BusyAnimationFirstFrame, BusyAnimationLastFrame);
            else
                frame->StopStatusAnimation();
        }
    };
    doc.mainWindow = [] { return static_cast<QWidget*>(GetMainFrame()); };
}
