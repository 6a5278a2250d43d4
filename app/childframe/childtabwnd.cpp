/*
 * Keeps one entry per tool in m_tools, in opening order, pairing a QPointer to its container with
 * a counted IToolPlugin reference. Tab positions and m_tools indices differ: tab 0 is the view, so
 * a tab is mapped to its tool by comparing container pointers. AddTool wires a tool in a fixed
 * order: tab info, document stores, toolbar, data server, change signal, tab, then Initialize.
 * Commands reach the active tool through IControlCommands, which is queried from the control on
 * each call. Removal always drops the tool reference before deleting the container.
 */
#include "childtabwnd.h"

#include "framedocument.h"
#include "toolcontainer.h"

#include "document/appglobals.h"

#include "interfaces/icontrolwindow.h"
#include "listkit/widgets/controlid.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>

namespace {
const QString ToolCaption = QStringLiteral("Tool Plug-in Manager");

// Restores the cursor in the destructor, so every exit from the enclosing scope pairs with the
// set.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

CChildTabWnd::CChildTabWnd(QMainWindow* frame, QWidget* parent) : QTabWidget(parent), m_frame(frame)
{
    SetControlId(this, ChildTabWndId);
    setDocumentMode(true);
    // A custom context-menu policy on the tab bar means only a right-click on the tabs opens
    // showTabMenu.
    tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabBar(), &QWidget::customContextMenuRequested, this, &CChildTabWnd::showTabMenu);
    // Every change of the current tab shows only that tab's toolbar.
    connect(this, &QTabWidget::currentChanged, this, &CChildTabWnd::ShowToolBarForTab);
}

CChildTabWnd::~CChildTabWnd()
{
    DestroyTools();
}

CToolContainer* CChildTabWnd::ToolContainer(int i) const
{
    // i indexes m_tools, not tabs: tab 1 is m_tools[0]. Any out-of-range i gives null.
    return i >= 0 && i < m_tools.size() ? m_tools[i].container.data() : nullptr;
}

IToolPlugin* CChildTabWnd::Tool(int i) const
{
    return i >= 0 && i < m_tools.size() ? m_tools[i].tool.get() : nullptr;
}

int CChildTabWnd::indexOfContainer(QWidget* page) const
{
    for (int i = 0; i < m_tools.size(); ++i)
        if (page && m_tools[i].container == page)
            return i;
    return -1;
}

bool CChildTabWnd::IsTool(QWidget* page) const
{
    return indexOfContainer(page) >= 0;
}

bool CChildTabWnd::AddTool(CToolContainer* container, CFrameDocument* document)
{
    if (!document || !container || !container->ControlUnknown())
        return false;
    ComPtr<IToolPlugin> tool;
    if (FAILED(container->ControlUnknown()->QueryInterface(IToolPlugin::iid, tool.putVoid())) || !tool)
        return false;
    // From here on, IsTool sees the container as a tool, even if a later step returns false.
    m_tools.append({ container, tool });

    QIcon largeIcon;
    QIcon smallIcon;
    QString tabName;
    tool->GetTabInfo(&largeIcon, &smallIcon, &tabName);
    // The tool only borrows these stores, which is why DestroyTools must run before the document
    // releases them.
    tool->SetData(document->FrameRawdata(), document->FrameEngdata());

    QWidget* owner = nullptr;
    std::uint32_t toolBarId = 0;
    QToolBar* toolBar = nullptr;
    // The tool builds its own toolbar against the application main window and reports an id for it
    // through the out parameters.
    tool->GetToolBar(marlog::ui::MainWindow(), &owner, &toolBarId, &toolBar);

    ComPtr<IToolDataLink> link;
    if (SUCCEEDED(tool->QueryInterface(IToolDataLink::iid, link.putVoid())) && link) {
        link->SetDataServer(g_pDataInterfaces);
        // The local reference is dropped as soon as the data server has been handed over.
        link = nullptr;
    }

    // A toolbar is kept only if it has both a nonzero id and a pointer. It docks vertically at the
    // right of the inner main window; otherwise it is deleted, and deleting null does nothing.
    if (toolBarId != 0 && toolBar) {
        toolBar->setAllowedAreas(Qt::RightToolBarArea);
        toolBar->setOrientation(Qt::Vertical);
        m_frame->addToolBar(Qt::RightToolBarArea, toolBar);
        container->SetToolBar(toolBar);
    } else {
        delete toolBar;
    }

    if (QWidget* control = container->ControlWindow()) {
        const QMetaObject* meta = control->metaObject();
        // The signal is looked up at run time, so the string-based connect is used, and only when
        // the control declares that signal.
        if (meta->indexOfSignal("EngdataChanged()") >= 0)
            connect(control, SIGNAL(EngdataChanged()), this, SLOT(OnToolEngdataChanged()));
    }

    const int index = addTab(container, smallIcon, tabName);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    ShowToolBarForTab(index);
    // Initialize runs last, after the tool has its data, its data server and a visible tab.
    tool->Initialize();
    return true;
}

namespace {
ComPtr<IControlCommands> CommandsOf(CToolContainer* container)
{
    ComPtr<IControlCommands> commands;
    // A control without the interface leaves commands null; callers test for that rather than
    // checking the HRESULT.
    if (container && container->ControlUnknown())
        container->ControlUnknown()->QueryInterface(IControlCommands::iid, commands.putVoid());
    return commands;
}
} // namespace

bool CChildTabWnd::IsToolTabActive() const
{
    return indexOfContainer(currentWidget()) >= 0;
}

bool CChildTabWnd::IsActiveToolCommandEnabled(int commandId) const
{
    const int t = indexOfContainer(currentWidget());
    const ComPtr<IControlCommands> commands = t >= 0 ? CommandsOf(m_tools[t].container) : nullptr;
    bool enabled = false;
    // Enabled only if QueryCommand returns exactly S_OK and sets the flag; any other result counts
    // as disabled.
    return commands && commands->QueryCommand(commandId, &enabled) == S_OK && enabled;
}

bool CChildTabWnd::RunActiveToolCommand(int commandId)
{
    const int t = indexOfContainer(currentWidget());
    // Held for the command: a print dialog runs inside it.
    const ComPtr<IControlCommands> commands = t >= 0 ? CommandsOf(m_tools[t].container) : nullptr;
    return commands && commands->RunCommand(commandId) == S_OK;
}

void CChildTabWnd::ShowToolBarForTab(int activeIndex)
{
    for (int i = 0; i < count(); ++i) {
        // The raw data tab never matches a container, so only tool tabs have their toolbars
        // toggled.
        const int t = indexOfContainer(widget(i));
        if (t >= 0 && m_tools[t].container)
            m_tools[t].container->ShowToolBar(i == activeIndex);
    }
}

void CChildTabWnd::HideToolBars()
{
    for (const Entry& e : m_tools)
        if (e.container)
            e.container->ShowToolBar(false);
}

void CChildTabWnd::RefreshTools()
{
    WaitCursor wait;
    // A copy: a tool may cause tools to be added or removed meanwhile.
    const QList<Entry> tools = m_tools;
    for (const Entry& e : tools)
        if (e.tool)
            e.tool->Refresh(0);
}

void CChildTabWnd::MarkToolsDirty()
{
    WaitCursor wait;
    const QList<Entry> tools = m_tools;
    for (const Entry& e : tools)
        if (e.tool)
            e.tool->MarkDirty(0);
}

void CChildTabWnd::OnToolEngdataChanged()
{
    RefreshTools();
    // The list of this document, whichever document is active.
    if (QWidget* view = widget(0))
        PostWindowMessage(view, WM_REBUILD_RECORD_LIST, 1);
    emit rebuildRecordListRequested();
}

void CChildTabWnd::RemoveActiveTool()
{
    const int t = indexOfContainer(currentWidget());
    if (t < 0)
        return;
    const QString question = QStringLiteral("Delete tool: '") + tabText(currentIndex()) + QStringLiteral("'?");
    if (marlog::ui::ShowMessageBox(question, ToolCaption, MB_ICONQUESTION | MB_YESNO, this) != IDYES)
        return;
    // The entry is taken out first so that no lookup finds it again. The tool reference goes
    // before the container, whose destructor releases the control.
    Entry entry = m_tools.takeAt(t);
    entry.tool = nullptr;
    CToolContainer* container = entry.container;
    removeTab(indexOf(container));
    // After a removal the raw data view becomes the current tab.
    setCurrentIndex(0);
    delete container;
}

void CChildTabWnd::DestroyTools()
{
    QList<Entry> tools;
    // Swapping empties m_tools before any work, so a second call, as made by both destructors in
    // turn, finds nothing to do.
    tools.swap(m_tools);
    for (Entry& e : tools) {
        e.tool = nullptr;
        if (e.container) {
            const int index = indexOf(e.container);
            if (index >= 0)
                removeTab(index);
            // data() is null for a container already deleted elsewhere, and deleting null is
            // harmless.
            delete e.container.data();
        }
    }
}

void CChildTabWnd::showTabMenu(const QPoint& pos)
{
    QMenu menu(QStringLiteral("TabWnd Popup"), this);
    QAction* remove = menu.addAction(QStringLiteral("Remove Active Tool"));
    remove->setData(RemoveActiveToolCommand);
    // Greyed out while the raw data tab is current.
    remove->setEnabled(IsTool(currentWidget()));
    connect(remove, &QAction::triggered, this, &CChildTabWnd::RemoveActiveTool);
    menu.exec(tabBar()->mapToGlobal(pos));
}

bool CChildTabWnd::event(QEvent* event)
{
    // Returning true marks the message as handled, so the base class never sees it.
    if (WindowMessageEvent::is(event, WM_REFRESH_TOOLS)) {
        RefreshTools();
        return true;
    }
    if (WindowMessageEvent::is(event, WM_MARK_TOOLS_DIRTY)) {
        MarkToolsDirty();
        return true;
    }
    return QTabWidget::event(event);
}

CChildTabWnd* TabWindowOf(QWidget* widget)
{
    // The walk starts with the widget itself and returns the nearest tab window above it.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<CChildTabWnd*>(w))
            return tabs;
    return nullptr;
}
