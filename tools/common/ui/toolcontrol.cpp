/*
 * Hosts a tool's view inside an inner frame widget and routes commands through a chain: view, then
 * frame, then the control itself, where any link may claim a command or decide its enabled state.
 * MakeToolBar turns a list of command ids into actions that call RunCommand, and UpdateToolBar
 * asks IsCommandEnabled for each button after every command and on each show. It also keeps one
 * shared high-resolution printer and a replaceable page set-up routine, and offers the message
 * box, busy messages to a host frame, a property page and a context menu.
 */
#include "toolcontrol.h"

#include "toolicons.h"

#include "listkit/widgets/coolbar.h"

#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include "toolruntime.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>

#include <memory>

namespace {

// The static is built on first use with a default that opens a page set-up dialog for the shared
// printer over the main window; SetPageSetupFunction replaces it for every later RunPageSetup.
std::function<void()>& pageSetupFunction()
{
    static std::function<void()> fn = [] {
        QPageSetupDialog dialog(ToolPrinter(), marlog::ui::MainWindow());
        dialog.exec();
    };
    return fn;
}

} // namespace

QPrinter* ToolPrinter()
{
    // Created on the first call and kept for the program's lifetime, so every caller gets the same
    // printer, with whatever a page set-up changed on it.
    static std::unique_ptr<QPrinter> printer;
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return printer.get();
}

void SetPageSetupFunction(std::function<void()> fn)
{
    pageSetupFunction() = std::move(fn);
}

void RunPageSetup()
{
    if (pageSetupFunction())
        pageSetupFunction()();
}

CChildFrame::CChildFrame(QWidget* parent)
    : QWidget(parent)
{
}

QWidget* CChildFrame::TopChild() const
{
    // Children are searched from the last one back, so the most recently added non-window widget
    // wins; top-level windows parented here, such as dialogs, are skipped.
    const QObjectList& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* w = qobject_cast<QWidget*>(*it); w && !w->isWindow())
            return w;
    return nullptr;
}

bool CChildFrame::OnCommand(int id)
{
    if (auto* target = dynamic_cast<CCommandTarget*>(TopChild()))
        return target->OnCommand(id);
    return false;
}

bool CChildFrame::OnUpdateCommand(int id, bool* enabled)
{
    if (auto* target = dynamic_cast<CCommandTarget*>(TopChild()))
        return target->OnUpdateCommand(id, enabled);
    return false;
}

CToolControl::CToolControl(ToolNames names, QWidget* parent)
    : QWidget(parent)
    , m_names(std::move(names))
{
    m_frame = new CChildFrame(this);
    m_frame->setObjectName(m_names.frameName);
    m_frame->setWindowTitle(m_names.frameName);
    m_frame->show();
    // Keyed by command id; MakeToolBar uses these as action text and tooltip, and an id missing
    // here gets an empty string.
    m_tips = {
        { ID_CHART_SAVE_JPEG, QStringLiteral("Save as JPEG") },
        { ID_CHART_SAVE_BITMAP, QStringLiteral("Save as bitmap") },
        { ID_EDIT_COPY, QStringLiteral("Copy to clipboard") },
        { ID_FILE_PAGE_SETUP, QStringLiteral("Page setup") },
        { ID_FILE_PRINT_PREVIEW, QStringLiteral("Print preview") },
        { ID_FILE_PRINT, QStringLiteral("Print") },
        { ID_CHART_ZOOM_OUT, QStringLiteral("Zoom out") },
        { ID_CHART_EDITOR, QStringLiteral("Edit graph elements") },
        { ID_CHART_WIZARD, QStringLiteral("Graph wizard") },
    };
}

CToolControl::~CToolControl() = default;

void CToolControl::SetView(QWidget* view)
{
    // As a child of the frame the view becomes the frame's TopChild, unless another child is added
    // after it.
    view->setParent(m_frame);
    view->setObjectName(m_names.viewName);
    view->setWindowTitle(m_names.viewName);
    view->setProperty("controlId", AFX_IDW_PANE_FIRST);
    view->show();
    m_view = view;
    layoutChildren();
}

void CToolControl::SetHostFrame(QWidget* host)
{
    m_host = host;
}

void CToolControl::SendBusyBegin()
{
    if (m_host)
        SendWindowMessage(m_host, WM_TOOL_BUSY_BEGIN, 0, 0);
}

void CToolControl::SendBusyEnd()
{
    if (m_host)
        SendWindowMessage(m_host, WM_TOOL_BUSY_END, 0, 0);
}

int CToolControl::ToolMessageBox(const QString& text, unsigned style)
{
    // A style with no icon bits gets the warning icon; e.g. MB_OK alone shows a warning.
    if ((style & MB_ICONMASK) == 0)
        style |= MB_ICONWARNING;
    // Without a host frame the box has no owner widget; with one, the inner frame owns it.
    QWidget* owner = m_host ? static_cast<QWidget*>(m_frame) : nullptr;
    return marlog::ui::ShowMessageBox(text, m_names.caption, style, owner);
}

bool CToolControl::CheckSetupMaps(bool hasStore, bool hasNames, bool hasSelection)
{
    // Checked in the order store, names, selection, so only the first missing map is reported;
    // e.g. no store and no names gives just "No data".
    const char* missing = !hasStore ? "No data" : !hasNames ? "No headings" : !hasSelection ? "No selector map" : nullptr;
    if (!missing)
        return true;
    ToolMessageBox(QString::fromLatin1(missing), MB_OK);
    return false;
}

bool CToolControl::RunCommand(int id)
{
    if (!IsCommandEnabled(id))
        return false;
    bool handled = false;
    // The first link that returns true stops the chain; a disabled command never reaches it and
    // returns false above.
    if (auto* target = dynamic_cast<CCommandTarget*>(m_view.data()))
        handled = target->OnCommand(id);
    if (!handled)
        handled = m_frame->OnCommand(id);
    if (!handled)
        handled = OnCommand(id);
    // Refreshed whether or not the command was handled, so the buttons show the state after it
    // ran.
    UpdateToolBar();
    return handled;
}

bool CToolControl::IsCommandEnabled(int id)
{
    bool enabled = true;
    // The view decides first when it claims the command; the frame is not asked here, and a
    // command no one claims stays enabled.
    if (auto* target = dynamic_cast<CCommandTarget*>(m_view.data()); target && target->OnUpdateCommand(id, &enabled))
        return enabled;
    if (OnUpdateCommand(id, &enabled))
        return enabled;
    return true;
}

bool CToolControl::OnCommand(int id)
{
    if (id == ID_FILE_PAGE_SETUP) {
        // Handed on to the application's own page set-up, after this
        // command has returned.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { RunPageSetup(); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}

bool CToolControl::OnUpdateCommand(int id, bool* enabled)
{
    return false;
}

QToolBar* CToolControl::MakeToolBar(const QList<int>& layout)
{
    // The tool-container toolbar lays its buttons out in rows (or columns,
    // docked on a side) rather than hiding some behind a chevron.
    auto* bar = new CToolBarEx(m_names.frameName + QStringLiteral(" Toolbar"));
    bar->setObjectName(m_names.frameName + QStringLiteral(" Toolbar"));
    for (int id : layout) {
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addAction(ToolCommandIcon(id, m_names.pictureScope), m_tips.value(id));
        action->setData(id);
        action->setToolTip(m_tips.value(id));
        // Each action keeps its id in its data and goes through RunCommand, so the enabled check
        // applies to clicks as well.
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
    m_toolBar = bar;
    UpdateToolBar();
    return bar;
}

void CToolControl::UpdateToolBar()
{
    if (!m_toolBar)
        return;
    // Each button's state is its IsCommandEnabled answer, with the second field always 0.
    m_toolBar->OnUpdateCmdUI(
        [this](int id) { return std::optional<CoolBarButtonState>(CoolBarButtonState { IsCommandEnabled(id), 0 }); },
        false);
}

void CToolControl::layoutChildren()
{
    // The frame reaches 2 pixels past the control on every side so that its
    // own border never shows.
    m_frame->setGeometry(rect().adjusted(-2, -2, 2, 2));
    if (m_view)
        m_view->setGeometry(m_frame->rect());
}

void CToolControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void CToolControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateToolBar();
    OnShowControl();
}

void CToolControl::paintEvent(QPaintEvent* event)
{
    // The white fill happens only when there is no frame; otherwise the frame, which covers the
    // whole control, is what shows.
    if (!m_frame) {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
}

QString CToolControl::PropertyPageTitle() const
{
    QString name = m_names.frameName;
    // A trailing " Frame" (six characters) is dropped; e.g. "Trend Frame" gives "Trend
    // Properties", and "Trend" gives the same.
    if (name.endsWith(QStringLiteral(" Frame")))
        name.chop(6);
    return name + QStringLiteral(" Properties");
}

void CToolControl::ShowPropertyPage()
{
    QDialog page(this);
    page.setObjectName(QStringLiteral("propertyPage"));
    page.setWindowTitle(PropertyPageTitle());
    auto* layout = new QVBoxLayout(&page);
    auto* tabs = new QTabWidget(&page);
    auto* general = new QWidget(tabs);
    auto* generalLayout = new QVBoxLayout(general);
    auto* text = new QLabel(QStringLiteral("This tool has no properties to set here.\n"
                                           "Use the graph setup dialog of its toolbar."), general);
    text->setAlignment(Qt::AlignCenter);
    generalLayout->addWidget(text);
    tabs->addTab(general, QStringLiteral("General"));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &page);
    connect(buttons, &QDialogButtonBox::accepted, &page, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &page, &QDialog::reject);
    layout->addWidget(buttons);
    page.resize(360, 200);
    // OK and Cancel both just close the page; nothing is read back from it.
    RunToolDialog(page);
}

void CToolControl::AddPropertiesItem(QMenu* menu)
{
    QAction* action = menu->addAction(QStringLiteral("Properties..."));
    action->setObjectName(QStringLiteral("properties"));
    connect(action, &QAction::triggered, this, [this] { ShowPropertyPage(); });
}

void CToolControl::ShowContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("toolContextMenu"));
    AddPropertiesItem(&menu);
    menu.exec(globalPos);
}

void CToolControl::contextMenuEvent(QContextMenuEvent* event)
{
    // Views without a menu of their own pass the right click up to here.
    ShowContextMenu(event->globalPos());
    event->accept();
}
