/*
 * Builds the MDI window for one document: a nested main window whose central widget is the tab
 * window, with tab 0 filled by the process-wide view factory or a blank page. Window messages
 * arriving in event() open tools, hide or switch tool toolbars, or are passed on to the tab
 * window. Tools hold the document's stores, so DestroyTools and DetachDocument release them before
 * the document lets go of those stores. Closing the last window of a document asks to save, hides
 * the window and leaves the actual document close to the event loop.
 */
#include "childframe.h"

#include "childtabwnd.h"
#include "framedocument.h"
#include "toolcontainer.h"

#include "document/marlogdoc.h"
#include "mainframe/frameaccess.h"
#include "mainframe/mainframe.h"
#include "resources/appresources.h"

#include "interfaces/pluginrequest.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>

namespace {
// A function-local static is created on first use, whatever the order of static initialisation.
// Every frame shares the same factory.
CChildFrame::ViewFactory& viewFactory()
{
    static CChildFrame::ViewFactory f;
    return f;
}
} // namespace

CChildFrame* CChildFrame::Enclosing(QWidget* widget)
{
    // The walk starts with the widget itself and stops at the first frame on the way up, so the
    // innermost frame wins.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CChildFrame*>(w))
            return frame;
    return nullptr;
}

void CChildFrame::SendToEnclosing(QWidget* widget, int message)
{
    if (CChildFrame* frame = Enclosing(widget))
        SendWindowMessage(frame, message);
}

bool CChildFrame::HasViewFactory()
{
    // True only while a non-empty callable is stored.
    return bool(viewFactory());
}

void CChildFrame::SetViewFactory(ViewFactory factory)
{
    viewFactory() = std::move(factory);
}

CChildFrame::CChildFrame(CFrameDocument* document, QWidget* parent) : QMdiSubWindow(parent), m_document(document)
{
    // After an accepted close the frame is deleted, so its destructor runs and releases the tools.
    setAttribute(Qt::WA_DeleteOnClose);
    m_inner = new QMainWindow(this);
    // The Qt::Widget flag embeds the inner main window as a plain child, while it keeps its
    // ability to dock toolbars.
    m_inner->setWindowFlags(Qt::Widget);
    m_tabs = new CChildTabWnd(m_inner, m_inner);
    m_inner->setCentralWidget(m_tabs);
    setWidget(m_inner);
    if (viewFactory())
        m_view = viewFactory()(this, document);
    // The factory may return null; the blank page keeps the view at index 0, so tools always start
    // at tab 1.
    if (!m_view)
        m_view = new QWidget;
    m_tabs->addTab(m_view, AppIcon(IconRawDataTab), QStringLiteral("Raw Data List"));
    m_tabs->setCurrentIndex(0);
    // The main menu's print commands follow the active tab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [] {
        if (CMainFrame* frame = GetMainFrame())
            frame->UpdateCommandUI();
    });
    // Only a document that is also a CDocument has titleChanged; any other kind gets its title
    // once, on the next line.
    if (auto* doc = dynamic_cast<CDocument*>(document))
        connect(doc, &CDocument::titleChanged, this, &CChildFrame::UpdateTitle);
    UpdateTitle();
    setWindowState(Qt::WindowMaximized);
    // An activated record document shows its port in the status bar.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (auto* doc = dynamic_cast<CMarlogDoc*>(m_document))
            doc->ShowPortStatus();
    });
}

CChildFrame::~CChildFrame()
{
    DestroyTools();
}

void CChildFrame::UpdateTitle()
{
    // A detached frame keeps the last title it showed.
    if (!m_document)
        return;
    CMainFrame* frame = GetMainFrame();
    // The main frame can be missing, for example while it is not yet built, and the document's own
    // title is used then.
    setWindowTitle(frame && frame->IsWorkbookMode() ? frame->GetWorkbookTabLabel(this) : m_document->FrameTitle());
}

void CChildFrame::DestroyTools()
{
    if (m_tabs)
        m_tabs->DestroyTools();
}

void CChildFrame::DetachDocument()
{
    DestroyTools();
    // The order matters: the tools go while the document's stores still exist. Clearing the
    // pointer afterwards makes UpdateTitle and OpenTool do nothing.
    m_document = nullptr;
}

void CChildFrame::OpenTool(const QString& progId)
{
    if (!m_document)
        return;
    if (!m_document->IsRecordDocument()) {
        marlog::ui::ShowMessageBox(QStringLiteral("The current document is not of correct type!"),
            QStringLiteral("Tool Plug-in Manager"), MB_ICONERROR | MB_OK);
        return;
    }
    // The container is parented to the tab window. If the control cannot be created, it is deleted
    // at once.
    auto* container = new CToolContainer(m_tabs);
    if (!container->CreateControl(progId)) {
        delete container;
        return;
    }
    // AddTool fails in two ways. Before the entry is appended (no IToolPlugin), the container is
    // unknown to the tab window and is deleted here. After appending (addTab fails), the entry
    // owns it and DestroyTools deletes it later.
    if (!m_tabs->AddTool(container, m_document)) {
        // A control without the tool interface gets no tab; it goes with
        // its container.
        if (!m_tabs->IsTool(container))
            delete container;
    }
}

bool CChildFrame::event(QEvent* event)
{
    if (const auto* msg = WindowMessageEvent::from(event)) {
        switch (msg->message()) {
        case WM_OPEN_TOOL:
            // A payload that yields no ProgID is still consumed as handled.
            if (const auto progId = PlugInRequestFromPayload(msg->payload()))
                OpenTool(*progId);
            return true;
        case WM_DEACTIVATE_TOOLS:
            m_tabs->HideToolBars();
            // Paints at once, instead of waiting for the next paint event, so the hidden toolbars
            // disappear from view.
            repaint();
            return true;
        case WM_TAB_ACTIVATED:
            // wParam carries the tab index whose toolbar is to be shown.
            m_tabs->ShowToolBarForTab(int(msg->wParam()));
            return true;
        case WM_REFRESH_TOOLS:
        case WM_MARK_TOOLS_DIRTY:
            // Views may address their frame; the tab window does the work.
            QCoreApplication::sendEvent(m_tabs, event);
            return true;
        default:
            break;
        }
    }
    return QMdiSubWindow::event(event);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // A window without a CDocument closes normally and drops its tools only if the close was
    // accepted.
    auto* doc = dynamic_cast<CDocument*>(m_document);
    if (!doc) {
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted())
            DestroyTools();
        return;
    }
    // Closing the last window of a document closes the document: it asks
    // to save first, then its tools go, then its stores, then its windows.
    event->ignore();
    const QList<QWidget*> frames = doc->GetFrames();
    // Example: frames {this} or {} counts as last; frames {this, other} does not, so this window
    // closes alone and the document stays.
    const bool last = frames.size() <= 1 && (frames.isEmpty() || frames.front() == this);
    if (!last) {
        DestroyTools();
        event->accept();
        return;
    }
    // m_closing stops a second close request while a deferred close is pending. A false
    // SaveModified keeps the window open.
    if (m_closing || !doc->SaveModified())
        return;
    m_closing = true;
    hide();
    QPointer<CDocument> closing(doc);
    // With doc as context and a QPointer check, nothing runs if the document is gone before the
    // timer fires. Deferring lets this handler return before OnCloseDocument tears down this very
    // frame.
    QTimer::singleShot(0, doc, [closing] {
        if (closing)
            closing->OnCloseDocument();
    });
}
