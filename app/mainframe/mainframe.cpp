/*
 * Builds and runs the main window: a QMdiArea workbook of document windows, menus and a toolbar
 * built from one id-to-QAction table, a pane status bar and the Control Center dock. Create must
 * run once after construction. It registers the frame as main window and makes the actions before
 * the menus and toolbar look them up by id. Document commands go to the active window's raw data
 * view, or to its tool tab for print commands. A repeating timer and activation changes keep the
 * command states current. Window messages from tools and plug-ins arrive through event() and act
 * on the active document.
 */
#include "mainframe.h"

#include "commandids.h"
#include "frameaccess.h"
#include "datafolder.h"

#include "about/aboutdlg.h"
#include "childframe/childframe.h"
#include "childframe/childtabwnd.h"
#include "childframe/framedocument.h"
#include "controlcenter/ccbar.h"
#include "document/appglobals.h"
#include "platform/ui/document.h"
#include "marlogapp.h"
#include "help/helptopics.h"
#include "help/helpwindow.h"
#include "mail/desktopmail.h"
#include "printing/appprinter.h"
#include "filecommands/documentcommands.h"
#include "resources/appresources.h"

#include "interfaces/isitemodel.h"
#include "interfaces/pluginrequest.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/coolbar.h"
#include "listkit/widgets/linkopener.h"
#include "listkit/widgets/panestatusbar.h"
#include "listkit/widgets/startupsplash.h"
#include "listkit/widgets/statusbaranimate.h"
#include "platform/registry.h"
#include "platform/stationtokens.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"
#include "rawdataview/marlogview.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <iterator>

namespace {
const QString NotCorrectType = QStringLiteral("The current document is not of correct type!");
const QString WizardCaption = QStringLiteral("Wizzard Plug-in Manager");
const QString SettingsKey = QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings");

// The tab window of the active document window when the command goes to a
// tool: one of the active tab's commands while a tool's tab is active.
CChildTabWnd* ToolTabsFor(int id)
{
    // Only ids in ActiveTabCommands (print and print preview) can go to a tool; all other commands
    // go to the view.
    if (std::find(std::begin(ActiveTabCommands), std::end(ActiveTabCommands), id) == std::end(ActiveTabCommands))
        return nullptr;
    CChildFrame* child = GetActiveChildFrame();
    CChildTabWnd* tabs = child ? child->TabWindow() : nullptr;
    // This is also null when there is no active document window or when its raw data tab is
    // active.
    return tabs && tabs->IsToolTabActive() ? tabs : nullptr;
}

} // namespace

CMainFrame::Hooks& CMainFrame::hooks()
{
    // There is one hook table for the class. When a hook is unset, the command or message that
    // uses it does nothing.
    static Hooks h;
    return h;
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    InitMarlogResources();
    setWindowTitle(QStringLiteral("Data Reading Program 7413"));
    setWindowIcon(AppIcon(IconMainFrame));
    m_workbook = new QMdiArea(this);
    setCentralWidget(m_workbook);
    // The frame watches the viewport for resizes so that the workbook's active window can be
    // refilled (see eventFilter).
    m_workbook->viewport()->installEventFilter(this);
    // Activation also refreshes tab labels, menu sets and command states, so they follow the
    // window the user picks.
    connect(m_workbook, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // In the workbook the active window fills the area, also one that
        // was made while the frame was not shown yet.
        if (window && m_workbookMode)
            FillWorkbook(window);
        updateTabLabels();
        UpdateMenus();
        UpdateCommandUI();
    });
    // Command states follow the active view, as an idle-time update would.
    auto* commandUi = new QTimer(this);
    connect(commandUi, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
    // Polling keeps enabled states current even when nothing is activated, for example after a
    // command changes the view's own state.
    commandUi->start(CommandUiPeriod);
}

CMainFrame::~CMainFrame()
{
    // Document windows still open go with the base class, after this
    // frame's own members: their activation must not reach it any more.
    m_workbook->disconnect(this);
    StopStatusAnimation();
}

// Every menu command is made here, so m_actions can find it by id, and its data holds the id too.
// A tip splits at the newline: the first part is the status text and the second the tooltip. For
// example, "Toggle workbook mode\nToggle Workbook Mode" gives status "Toggle workbook mode" and
// tooltip "Toggle Workbook Mode".
QAction* CMainFrame::action(int id, const QString& text, const QString& tip)
{
    auto* a = new QAction(text, this);
    a->setData(id);
    if (!tip.isEmpty()) {
        a->setStatusTip(tip.section(QLatin1Char('\n'), 0, 0));
        a->setToolTip(tip.section(QLatin1Char('\n'), 1, 1));
    }
    m_actions.insert(id, a);
    return a;
}

void CMainFrame::createActions()
{
    action(ID_FILE_NEW, QStringLiteral("&New"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    action(ID_FILE_OPEN, QStringLiteral("&Open..."))->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    action(ID_FILE_SAVE, QStringLiteral("&Save"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    action(ID_FILE_CLOSE, QStringLiteral("&Close"));
    action(ID_FILE_SAVE_AS, QStringLiteral("Save &As..."));
    action(ID_FILE_SEND_MAIL, QStringLiteral("Sen&d document as mail..."));
    action(ID_FILE_PRINT_SETUP, QStringLiteral("P&rint Setup..."));
    action(ID_FILE_PRINT, QStringLiteral("&Print..."))->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    action(ID_FILE_PRINT_PREVIEW, QStringLiteral("Print Pre&view"));
    // The accelerators of the editing commands, each with its second key.
    const struct {
        int id;
        const char* text;
        const char* keys[2];
    } editing[] = {
        { ID_EDIT_UNDO, "&Undo", { "Ctrl+Z", "Alt+Backspace" } },
        { ID_EDIT_CUT, "Cu&t", { "Ctrl+X", "Shift+Del" } },
        { ID_EDIT_COPY, "&Copy", { "Ctrl+C", "Ctrl+Ins" } },
        { ID_EDIT_PASTE, "&Paste", { "Ctrl+V", "Shift+Ins" } },
    };
    // Each editing command gets both shortcuts of its entry, in the listed order.
    for (const auto& e : editing)
        action(e.id, QString::fromLatin1(e.text))
            ->setShortcuts({ QKeySequence(QString::fromLatin1(e.keys[0])), QKeySequence(QString::fromLatin1(e.keys[1])) });
    // Exit only closes the window, so closeEvent still asks about unsaved documents and can keep
    // the program running.
    connect(action(ID_APP_EXIT, QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QAction* toolbar = action(ID_VIEW_TOOLBAR, QStringLiteral("&Toolbar"));
    toolbar->setCheckable(true);
    QAction* statusBarAction = action(ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"));
    statusBarAction->setCheckable(true);
    QAction* workbook = action(ID_VIEW_WORKBOOK, QStringLiteral("Workbook"),
        QStringLiteral("Toggle workbook mode\nToggle Workbook Mode"));
    workbook->setCheckable(true);
    connect(workbook, &QAction::triggered, this, &CMainFrame::OnViewWorkbook);
    QAction* cc = action(ID_VIEW_CONTROL_CENTER, QStringLiteral("Control Center"),
        QStringLiteral("Toggle control center on/off\nToggle control center on/off"));
    cc->setCheckable(true);
    connect(cc, &QAction::triggered, this, &CMainFrame::OnViewControlCenter);
    QAction* us = action(ID_US_DATE_FORMAT, QStringLiteral("US Date Format"),
        QStringLiteral("Toggle US Date Format On/off\nToggle US Date Format On/off"));
    us->setCheckable(true);
    connect(us, &QAction::triggered, this, &CMainFrame::OnUSDateFormat);
    connect(action(ID_STARTUP_SETTINGS, QStringLiteral("Startup"), QStringLiteral("Show startup setting dialog")),
        &QAction::triggered, this, &CMainFrame::OnStartupSettings);

    connect(action(ID_HOW_TO_START, QStringLiteral("How to start....")), &QAction::triggered, this,
        [] { ShowHelp(HelpStartMenu); });
    connect(action(ID_HELP_INDEX, QStringLiteral("Help Contents...."), QStringLiteral("List help topics\nList help topics")),
        &QAction::triggered, this, [] { ShowHelpContents(); });
    connect(action(ID_SEND_BUG_REPORT, QStringLiteral("Send Bug Report or Comments..."),
                QStringLiteral("Send bug or comment report\nSend Bug or Comment Report")),
        &QAction::triggered, this, &CMainFrame::OnSendBugReport);
    connect(action(ID_MAKER_HOME_PAGE, QStringLiteral("Tolvane Instruments Home")), &QAction::triggered, this,
        &CMainFrame::OnMakerHomePage);
    connect(action(ID_SOFTWARE_UPGRADES, QStringLiteral("Software Upgrades")), &QAction::triggered, this,
        &CMainFrame::OnSoftwareUpgrades);
    // Both of these pages share one handler, which only shows a warning box.
    connect(action(ID_PAGE_7413_HOME, QStringLiteral("7413 Home")), &QAction::triggered, this,
        &CMainFrame::OnPageNotImplemented);
    connect(action(ID_PAGE_7413_FAQ, QStringLiteral("7413 Frequently Asked Questions")), &QAction::triggered, this,
        &CMainFrame::OnPageNotImplemented);
    connect(action(ID_SHOW_TIP_OF_DAY, QStringLiteral("Show Tip of Day"),
                QStringLiteral("Show the Tip of Day dialog\nShow Tip of Day")),
        &QAction::triggered, this, &CMainFrame::OnShowTipOfDay);
    connect(action(ID_APP_ABOUT, QStringLiteral("&About Marlog...")), &QAction::triggered, this,
        &CMainFrame::OnAbout);

    // The workbook's windows: arranged, and the panes of the active one in
    // turn (F6, Shift+F6), also while no menu shows them.
    connect(action(ID_WINDOW_CASCADE, QStringLiteral("&Cascade"),
                QStringLiteral("Arrange windows so they overlap\nCascade Windows")),
        &QAction::triggered, this, [this] { ArrangeWindows(ID_WINDOW_CASCADE); });
    connect(action(ID_WINDOW_TILE_HORZ, QStringLiteral("&Tile"),
                QStringLiteral("Arrange windows as non-overlapping tiles\nTile Windows")),
        &QAction::triggered, this, [this] { ArrangeWindows(ID_WINDOW_TILE_HORZ); });
    QAction* nextPane = action(ID_NEXT_PANE, QStringLiteral("Next Pane"),
        QStringLiteral("Switch to the next window pane\nNext Pane"));
    nextPane->setShortcut(QKeySequence(Qt::Key_F6));
    connect(nextPane, &QAction::triggered, this, [this] { ActivateNextPane(false); });
    QAction* previousPane = action(ID_PREV_PANE, QStringLiteral("Previous Pane"),
        QStringLiteral("Switch back to the previous window pane\nPrevious Pane"));
    previousPane->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6));
    connect(previousPane, &QAction::triggered, this, [this] { ActivateNextPane(true); });
    addAction(nextPane);
    addAction(previousPane);

    // Commands of the document, carried out by the active raw data view.
    action(ID_PORT_SETUP, QStringLiteral("Connect"));
    action(ID_DATALOGGER_MODE, QStringLiteral("Logger"));
    action(ID_DATA_LOGGING, QStringLiteral("Enable"));
    action(ID_DEVICE_SPEED, QStringLiteral("Speed"));
    action(ID_DEVICE_CLOCK, QStringLiteral("Clock"));
    action(ID_DEVICE_ERASE, QStringLiteral("Erase"));
    action(ID_DEVICE_SELFCHECK, QStringLiteral("Check"));
    action(ID_STATION_INFO, QStringLiteral("Station"));
    action(ID_ADD_STATION_TO_LIBRARY, QStringLiteral("Add current station to custom library"));
    for (int id : ViewCommands)
        connect(m_actions[id], &QAction::triggered, this, [this, id] { RouteToView(id); });

    // File commands of the application and the active document.
    connect(m_actions[ID_FILE_NEW], &QAction::triggered, this, [] {
        if (CMarlogApp* app = CMarlogApp::instance())
            app->OnFileNew();
    });
    connect(m_actions[ID_FILE_OPEN], &QAction::triggered, this, [] {
        if (CMarlogApp* app = CMarlogApp::instance())
            app->OnFileOpen();
    });
    // Save, Save As, Close and mail act on the active document. Each one accepts a null active
    // document and then does nothing.
    connect(m_actions[ID_FILE_SAVE], &QAction::triggered, this, [] {
        if (CFrameDocument* doc = GetActiveDocument())
            doc->FrameSave();
    });
    connect(m_actions[ID_FILE_SAVE_AS], &QAction::triggered, this, [] { SaveDocumentAs(GetActiveDocument()); });
    connect(m_actions[ID_FILE_CLOSE], &QAction::triggered, this, [] { CloseDocument(GetActiveDocument()); });
    connect(m_actions[ID_FILE_SEND_MAIL], &QAction::triggered, this,
        [this] { SendDocumentAsMail(GetActiveDocument(), this); });
    // Print Setup belongs to the program: it works without a document.
    connect(m_actions[ID_FILE_PRINT_SETUP], &QAction::triggered, this, [this] { RunPrintSetup(this); });
}

// Routes a command the same way UpdateCommandUI decides its state: print commands on an active
// tool tab go to the tool, everything else goes to the active CMarlogView. It returns false when
// neither exists or the command did not run. The command states are refreshed either way.
bool CMainFrame::RouteToView(int id)
{
    bool ran = false;
    if (CChildTabWnd* tabs = ToolTabsFor(id)) {
        ran = tabs->RunActiveToolCommand(id);
    } else if (auto* view = qobject_cast<CMarlogView*>(GetActiveView())) {
        ran = view->RunCommand(id);
    }
    UpdateCommandUI();
    return ran;
}

void CMainFrame::UpdateCommandUI()
{
    auto* view = qobject_cast<CMarlogView*>(GetActiveView());
    for (int id : ViewCommands) {
        const CChildTabWnd* tabs = ToolTabsFor(id);
        // The tool decides the state while its tab is active; otherwise the view decides. With no
        // view, the command is disabled.
        m_actions[id]->setEnabled(tabs ? tabs->IsActiveToolCommandEnabled(id) : view && view->IsCommandEnabled(id));
    }
    CFrameDocument* active = GetActiveDocument();
    const bool document = active != nullptr;
    // Save and Save As need a document that can save; Close and mail need only a document. With no
    // active document, all four are disabled.
    const bool saveable = document && active->FrameCanSave();
    for (int id : { ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_FILE_SEND_MAIL })
        if (QAction* a = m_actions.value(id))
            a->setEnabled(id == ID_FILE_SAVE || id == ID_FILE_SAVE_AS ? saveable : document);
}

void CMainFrame::updateRecentFiles()
{
    // The recent-file entries are rebuilt each time the File menu opens. Deleting the old actions
    // also removes them from the menu.
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    CMarlogApp* app = CMarlogApp::instance();
    if (!app)
        return;
    const QStringList files = app->RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        // Entries are numbered from 1 with an accelerator. For example, the third file shows as
        // "&3 <path>" and its data is ID_FILE_MRU_FIRST + 2.
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]), m_fileMenu);
        a->setData(ID_FILE_MRU_FIRST + i);
        // The lambda captures the index, not the path, so OnOpenRecentFile reads the app's list as
        // it is at the time of the click.
        connect(a, &QAction::triggered, this, [i] {
            if (CMarlogApp* app = CMarlogApp::instance())
                app->OnOpenRecentFile(i);
        });
        // Entries go in before m_recentSeparator, which puts them between the two separators above
        // Exit.
        m_fileMenu->insertAction(m_recentSeparator, a);
        m_recentActions << a;
    }
}

void CMainFrame::createMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    for (int id : { ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS })
        m_fileMenu->addAction(m_actions[id]);
    m_fileMenu->addSeparator();
    for (int id : { ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP })
        m_fileMenu->addAction(m_actions[id]);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_actions[ID_FILE_SEND_MAIL]);
    m_fileMenu->addSeparator();
    m_recentSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_actions[ID_APP_EXIT]);
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CMainFrame::updateRecentFiles);
    m_editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    for (int id : { ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE })
        m_editMenu->addAction(m_actions[id]);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    for (int id : { ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_WORKBOOK, ID_VIEW_CONTROL_CENTER, ID_US_DATE_FORMAT })
        view->addAction(m_actions[id]);
    // Check marks are read fresh each time the View menu opens, instead of tracking every change.
    connect(view, &QMenu::aboutToShow, this, [this] {
        m_actions[ID_VIEW_TOOLBAR]->setChecked(m_toolBar && m_toolBar->isVisible());
        m_actions[ID_VIEW_STATUS_BAR]->setChecked(m_status && m_status->isVisible());
        m_actions[ID_VIEW_WORKBOOK]->setChecked(m_workbookMode);
        m_actions[ID_VIEW_CONTROL_CENTER]->setChecked(m_controlCenter && m_controlCenter->isVisible());
        m_actions[ID_US_DATE_FORMAT]->setChecked(g_bUSDateFormat);
    });
    // triggered carries the new checked state, and the bar's visibility follows it.
    connect(m_actions[ID_VIEW_TOOLBAR], &QAction::triggered, this, [this](bool on) {
        if (m_toolBar)
            m_toolBar->setVisible(on);
    });
    connect(m_actions[ID_VIEW_STATUS_BAR], &QAction::triggered, this, [this](bool on) {
        if (m_status)
            m_status->setVisible(on);
    });

    m_settingMenu = menuBar()->addMenu(QStringLiteral("&Setting"));
    m_settingMenu->addAction(m_actions[ID_STARTUP_SETTINGS]);
    m_libraryMenu = menuBar()->addMenu(QStringLiteral("&Library"));
    m_libraryMenu->addAction(m_actions[ID_ADD_STATION_TO_LIBRARY]);
    m_windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    m_windowMenu->addAction(m_actions[ID_WINDOW_CASCADE]);
    m_windowMenu->addAction(m_actions[ID_WINDOW_TILE_HORZ]);
    // The list of open windows is rebuilt each time the Window menu opens.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &CMainFrame::updateWindowList);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(m_actions[ID_HOW_TO_START]);
    help->addAction(m_actions[ID_HELP_INDEX]);
    help->addSeparator();
    help->addAction(m_actions[ID_SEND_BUG_REPORT]);
    QMenu* web = help->addMenu(QStringLiteral("Tolvane on the Web"));
    for (int id : { ID_MAKER_HOME_PAGE, ID_SOFTWARE_UPGRADES, ID_PAGE_7413_HOME, ID_PAGE_7413_FAQ })
        web->addAction(m_actions[id]);
    help->addAction(m_actions[ID_SHOW_TIP_OF_DAY]);
    help->addSeparator();
    help->addAction(m_actions[ID_APP_ABOUT]);

    // Editing accelerators beyond the menus' own (the view handles them).
    m_actions[ID_FILE_NEW]->setShortcutContext(Qt::ApplicationShortcut);
}

bool CMainFrame::createToolBar()
{
    m_toolBar = new CCoolBar(QStringLiteral("Toolbar"), this);
    SetControlId(m_toolBar, ID_VIEW_TOOLBAR);
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    struct Button {
        int id;
        const char* caption;
    };
    // Id 0 is a separator; a button's picture is its command's in the
    // picture table.
    const Button buttons[] = {
        { ID_FILE_NEW, "New" }, { ID_FILE_OPEN, "Open" }, { ID_FILE_SAVE, "Save" }, { 0, nullptr },
        { ID_VIEW_CONTROL_CENTER, "Toggle" }, { 0, nullptr }, { ID_PORT_SETUP, "Connect" }, { 0, nullptr },
        { ID_DATALOGGER_MODE, "Logger" }, { ID_DATA_LOGGING, "Enable" }, { 0, nullptr },
        { ID_DEVICE_SPEED, "Speed" }, { ID_DEVICE_CLOCK, "Clock" }, { ID_DEVICE_ERASE, "Erase" },
        { ID_DEVICE_SELFCHECK, "Check" }, { 0, nullptr }, { ID_STATION_INFO, "Station" }, { 0, nullptr },
        { ID_HELP_INDEX, "Help" }, { ID_APP_ABOUT, "About" },
    };
    // Each button is its own QAction that forwards its trigger to the menu command and copies that
    // command's status tip. Its tooltip is the command's tooltip, or, when that is empty, the menu
    // text without '&'; for example "&Open..." gives "Open...".
    for (const Button& b : buttons) {
        if (b.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // The toolbar button has its own caption; it triggers the command.
        auto* button = new QAction(AppPicture(b.id), QString::fromLatin1(b.caption), m_toolBar);
        button->setData(b.id);
        QAction* command = m_actions.value(b.id);
        if (command) {
            button->setStatusTip(command->statusTip());
            button->setToolTip(command->toolTip().isEmpty() ? command->text().remove(QLatin1Char('&')) : command->toolTip());
            connect(button, &QAction::triggered, command, &QAction::trigger);
            // The bar's own enabling update runs whenever a command changes.
            connect(command, &QAction::changed, m_toolBar, [this] { updateToolBar(); });
        }
        m_toolBar->addAction(button);
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // The first update takes the buttons' states from the actions once all of them are in place.
    updateToolBar();
    return true;
}

void CMainFrame::updateToolBar()
{
    // Each button takes its command's state; a button without a command is
    // left alone.
    m_toolBar->OnUpdateCmdUI(
        [this](int id) -> std::optional<CoolBarButtonState> {
            const QAction* command = m_actions.value(id);
            if (!command)
                return std::nullopt;
            return CoolBarButtonState { command->isEnabled(), command->isCheckable() && command->isChecked() ? 1 : 0 };
        },
        false);
}

bool CMainFrame::createStatusBar()
{
    // The pane order follows this list, so the indices are 0 for message, 1 for port and 5 for
    // busy, matching PaneMessage, PanePort and PaneBusy.
    m_status = new CPaneStatusBar({ { 0, QStringLiteral("Ready") }, { IndicatorPort, QString::fromLatin1(NoDocumentPortText) },
                                      { IndicatorCaps, QStringLiteral("CAP") }, { IndicatorNum, QStringLiteral("NUM") },
                                      { IndicatorScroll, QStringLiteral("SCRL") }, { IndicatorBusy, QStringLiteral("XXXXX") } },
        this);
    SetControlId(m_status, StatusBarId);
    // The busy pane's text only sizes it.
    m_status->PaneLabel(PaneBusy)->setText(QString());
    // The minimum width is the width of "XXXXX" in the label's font plus 8 pixels. It is measured
    // after the text is cleared, so the pane keeps that width while empty.
    m_status->PaneLabel(PaneBusy)->setMinimumWidth(m_status->PaneLabel(PaneBusy)->fontMetrics().horizontalAdvance(QStringLiteral("XXXXX")) + 8);
    setStatusBar(m_status);
    return true;
}

// Order matters. The frame is registered before anything calls GetMainFrame, and actions exist
// before the menus and toolbar look them up. A false return leaves the frame registered;
// CreateProgramMainFrame then unregisters and deletes it.
bool CMainFrame::Create(const QString& dataFolder)
{
    m_dataFolder = dataFolder;
    marlog::ui::SetMainWindow(this);
    createActions();
    createMenus();
    if (!createToolBar() || !createStatusBar())
        return false;
    UpdateMenus();
    UpdateCommandUI();
    // The Control Center is made after the command states. If its Create fails, the whole frame
    // fails.
    m_controlCenter = new CCCBar(this);
    if (!m_controlCenter->Create())
        return false;
    addDockWidget(Qt::LeftDockWidgetArea, m_controlCenter);
    resizeDocks({ m_controlCenter }, { ControlCenterWidth }, Qt::Horizontal);
    // The frame starts in workbook mode, with tabs that can be closed and moved.
    m_workbookMode = true;
    m_workbook->setViewMode(QMdiArea::TabbedView);
    m_workbook->setTabsClosable(true);
    m_workbook->setTabsMovable(true);
    // F1 anywhere in the frame that asks for no help of its own.
    SetHelpContext(this, HelpMainWindow);
    CStartupSplash::ShowSplashScreen(this, dataFolder);
    return true;
}

// With keep false, a reset to "Ready" starts after StatusTimerPeriod; with keep true, the text
// stays. Only the message pane is ever reset. repaint draws the text at once rather than waiting
// for the event loop.
void CMainFrame::ShowStatusText(const QString& text, int pane, bool keep)
{
    if (!m_status)
        return;
    m_status->SetPaneText(pane, text);
    if (pane == PaneMessage) {
        // A kept text also cancels the reset of an earlier one.
        if (m_statusTimer)
            killTimer(m_statusTimer);
        // startTimer repeats, so timerEvent kills the timer on its first tick. A value of 0 means
        // no reset is pending.
        m_statusTimer = keep ? 0 : startTimer(StatusTimerPeriod);
    }
    m_status->repaint();
}

void CMainFrame::WindowGone()
{
    // Without a document no port is in use.
    if (m_status && m_workbook->subWindowList().isEmpty())
        m_status->SetPaneText(PanePort, QString::fromLatin1(NoDocumentPortText));
    // Menus and command states are refreshed because the closed window may have been the active
    // one.
    UpdateMenus();
    UpdateCommandUI();
}

// Calling showNormal and then showMaximized makes the area lay the window out again at full size.
// A window already maximized exactly at the viewport's rect is left alone.
void CMainFrame::FillWorkbook(QMdiSubWindow* window)
{
    // A window added while another one filled the workbook can keep its
    // small size although it counts as maximized: maximized anew it fills.
    if (window->isMaximized() && window->geometry() == m_workbook->viewport()->rect())
        return;
    if (window->isMaximized())
        window->showNormal();
    window->showMaximized();
}

void CMainFrame::FillWorkbookLater()
{
    // Any number of requests in one event-loop turn queue only one fill; m_fillPending is cleared
    // when the fill runs.
    if (m_fillPending)
        return;
    m_fillPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fillPending = false;
        // The conditions are checked again when the fill runs, because the mode may have been left
        // or the window hidden in the meantime.
        if (QMdiSubWindow* active = ActiveWindow(); active && m_workbookMode && !active->isHidden())
            FillWorkbook(active);
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The workbook shows its active window maximised at every size of the
    // main window: a window that the area's resizing left smaller, larger
    // or restored fills it again.
    if (watched == m_workbook->viewport() && event->type() == QEvent::Resize && m_workbookMode)
        FillWorkbookLater();
    // The area keeps a maximized window no smaller than the least size its
    // contents ask for at the moment the area is resized; contents laid out
    // anew for the new size may then need less (a side toolbar taken back
    // into fewer columns for a higher window is narrower): the window fills
    // the area again. (A window whose contents need more than the area
    // keeps its size.)
    if (auto* window = qobject_cast<QMdiSubWindow*>(watched);
        window && event->type() == QEvent::LayoutRequest && m_workbookMode && window->isMaximized()) {
        const QSize area = m_workbook->viewport()->size();
        const QSize least = window->minimumSizeHint();
        // For example, take an area of 800x600 and a window of 820x600. If the window's least size
        // is 700x400, it is filled again; if its least size is 900x400, it keeps its size.
        if (window->size() != area && least.width() <= area.width() && least.height() <= area.height())
            FillWorkbookLater();
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::DocumentWindowAdded(QMdiSubWindow* window)
{
    // The frame filters each document window for the layout requests that eventFilter watches.
    window->installEventFilter(this);
    window->showMaximized();
    // Activating the window triggers subWindowActivated, whose handler fills the workbook and
    // updates the labels and menus.
    m_workbook->setActiveSubWindow(window);
    const auto follow = [this] {
        UpdateMenus();
        UpdateCommandUI();
        updateTabLabels();
    };
    follow();
    // The document finishes its set-up after its window is made.
    const QPointer<QMdiSubWindow> added(window);
    QTimer::singleShot(0, this, [this, added, follow] {
        if (!added)
            return;
        // The deferred fill applies only if the window is still the active one, so a window made
        // in the background does not take over the area.
        if (m_workbookMode && added == ActiveWindow())
            FillWorkbook(added);
        follow();
    });
}

QMdiSubWindow* CMainFrame::ActiveWindow() const
{
    // The workbook forgets its active window while the frame is not the
    // active top-level window (as right after start-up, or after another
    // program had the focus), although one window still shows. The window
    // activated last is then the active one.
    if (QMdiSubWindow* current = m_workbook->currentSubWindow())
        return current;
    // ActivationHistoryOrder lists the most recently activated window last.
    const QList<QMdiSubWindow*> windows = m_workbook->subWindowList(QMdiArea::ActivationHistoryOrder);
    return windows.isEmpty() ? nullptr : windows.last();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Every open document may ask to be saved first; a refusal keeps the
    // program running. Then the documents close (tools, stores, windows).
    QList<QPointer<CDocument>> documents;
    // Each document is gathered once, even when several windows show it, and held by QPointer so
    // that a document deleted in the meantime is skipped.
    for (QMdiSubWindow* sub : m_workbook->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub))
            if (auto* doc = dynamic_cast<CDocument*>(frame->Document()); doc && !documents.contains(doc))
                documents << doc;
    // Every save question comes before any document is closed. For example, a cancel at the third
    // document leaves all of them open.
    for (const auto& doc : documents)
        if (doc && !doc->SaveModified()) {
            event->ignore();
            return;
        }
    for (const auto& doc : documents)
        if (doc)
            doc->OnCloseDocument();
    // The station library's edits are written now, while every store is
    // still there; the frame itself may outlive the event loop.
    if (m_controlCenter && m_controlCenter->TabWindow())
        m_controlCenter->TabWindow()->StoreLibrary();
    QMainWindow::closeEvent(event);
}

void CMainFrame::timerEvent(QTimerEvent* event)
{
    // The non-zero check matters because an m_statusTimer of 0 means no reset is pending.
    if (event->timerId() == m_statusTimer && m_statusTimer) {
        killTimer(m_statusTimer);
        m_statusTimer = 0;
        if (m_status) {
            m_status->SetPaneText(PaneMessage, QStringLiteral("Ready"));
            m_status->repaint();
        }
        return;
    }
    QMainWindow::timerEvent(event);
}

void CMainFrame::StartStatusAnimation(unsigned resourceId, int pane, unsigned fromFrame, unsigned toFrame)
{
    // Any running animation is stopped first, so at most one plays.
    StopStatusAnimation();
    auto* animation = new CStatusbarAnimate;
    animation->Play(this, resourceId, pane, fromFrame, toFrame);
    // An animation that Play left without a parent widget is deleted at once, and m_animation
    // stays null.
    if (!animation->parentWidget()) {
        delete animation;
        return;
    }
    m_animation = animation;
}

void CMainFrame::StopStatusAnimation()
{
    // The QPointer also becomes null by itself if the widget was deleted elsewhere, so the delete
    // then does nothing.
    delete m_animation.data();
    m_animation = nullptr;
}

// The tab shows the document title without its last extension. For example, "Survey.kvb" gives
// "Survey" and "a.b.kvb" gives "a.b". A window without a document shows its own title.
QString CMainFrame::GetWorkbookTabLabel(QWidget* child) const
{
    auto* frame = qobject_cast<CChildFrame*>(child);
    if (frame && frame->Document()) {
        QString title = frame->Document()->FrameTitle();
        const int dot = title.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            title.truncate(dot);
        return title;
    }
    return child ? child->windowTitle() : QString();
}

// With no window the set is Frame. A CChildFrame whose document is a record document gives Record.
// Any other window, such as the start menu or a frame without a document, gives StartMenu.
CMainFrame::MenuSet CMainFrame::ActiveMenuSet() const
{
    QMdiSubWindow* child = ActiveWindow();
    if (!child)
        return MenuSet::Frame;
    auto* frame = qobject_cast<CChildFrame*>(child);
    return frame && frame->Document() && frame->Document()->IsRecordDocument() ? MenuSet::Record : MenuSet::StartMenu;
}

void CMainFrame::UpdateMenus()
{
    // This returns early until createMenus has built the Library menu, because activation can
    // happen before that.
    if (!m_libraryMenu)
        return;
    // The main window without a document, a record document and the start
    // menu each have their own menu bar.
    const MenuSet set = ActiveMenuSet();
    // For example, with a record document the Library menu shows, while Setting and the Toolbar
    // item hide. US Date Format hides only for the start menu.
    m_libraryMenu->menuAction()->setVisible(set == MenuSet::Record);
    m_settingMenu->menuAction()->setVisible(set != MenuSet::Record);
    m_actions[ID_VIEW_TOOLBAR]->setVisible(set != MenuSet::Record);
    m_actions[ID_US_DATE_FORMAT]->setVisible(set != MenuSet::StartMenu);
}

void CMainFrame::ArrangeWindows(int id)
{
    if (id == ID_WINDOW_CASCADE)
        m_workbook->cascadeSubWindows();
    else if (id == ID_WINDOW_TILE_HORZ)
        m_workbook->tileSubWindows();
}

void CMainFrame::ActivateNextPane(bool previous)
{
    // The panes of a document window are its tabs: the raw data list and
    // the tools; the turn goes round.
    auto* child = qobject_cast<CChildFrame*>(ActiveWindow());
    QTabWidget* tabs = child ? child->TabWindow() : nullptr;
    if (!tabs || tabs->count() < 2)
        return;
    const int count = tabs->count();
    // Adding count-1 steps back by one without going negative. For example, with 3 tabs at index
    // 0, previous gives (0+2)%3 = 2 and next gives 1.
    tabs->setCurrentIndex((tabs->currentIndex() + (previous ? count - 1 : 1)) % count);
    if (QWidget* page = tabs->currentWidget())
        page->setFocus(Qt::OtherFocusReason);
}

QList<QMdiSubWindow*> CMainFrame::ListedWindows() const
{
    QList<QMdiSubWindow*> windows;
    // Windows are listed in creation order, and hidden ones are left out of the Window menu.
    for (QMdiSubWindow* sub : m_workbook->subWindowList(QMdiArea::CreationOrder))
        if (!sub->isHidden())
            windows << sub;
    return windows;
}

void CMainFrame::updateWindowList()
{
    // The open windows follow the menu's own commands, numbered 1 to 9 as
    // their accelerators, the active one checked.
    qDeleteAll(m_windowListActions);
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = ListedWindows();
    if (windows.isEmpty())
        return;
    m_windowListActions << m_windowMenu->addSeparator();
    QMdiSubWindow* active = ActiveWindow();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        // A '&' in a title is doubled so that it shows rather than making an accelerator. Only the
        // first nine entries get a number; the tenth is listed by its title alone.
        const QString title = sub->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = m_windowMenu->addAction(i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title) : title);
        entry->setData(AFX_IDM_FIRST_MDICHILD + i);
        entry->setCheckable(true);
        entry->setChecked(sub == active);
        const QPointer<QMdiSubWindow> target(sub);
        // The target is guarded, so a window closed while the menu was open is ignored.
        connect(entry, &QAction::triggered, this, [this, target] {
            if (target)
                m_workbook->setActiveSubWindow(target);
        });
        m_windowListActions << entry;
    }
}

void CMainFrame::updateTabLabels()
{
    // Every document window refreshes its title, so the tab labels follow the mode and document
    // changes.
    for (QMdiSubWindow* sub : m_workbook->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub))
            frame->UpdateTitle();
}

void CMainFrame::OnViewWorkbook()
{
    m_workbookMode = !m_workbookMode;
    // The sub-window view leaves the windows at their current sizes.
    m_workbook->setViewMode(m_workbookMode ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
    // Back in the workbook, a window the user had restored fills it again.
    if (m_workbookMode)
        FillWorkbookLater();
    // The check mark is set from m_workbookMode so that it matches the mode.
    if (QAction* a = m_actions.value(ID_VIEW_WORKBOOK))
        a->setChecked(m_workbookMode);
    updateTabLabels();
    update();
}

void CMainFrame::OnViewControlCenter()
{
    if (!m_controlCenter)
        return;
    if (m_controlCenter->isVisible()) {
        m_controlCenter->hide();
    } else {
        m_controlCenter->show();
        // If the dock is still outside any dock area, or still hidden after show, it is added on
        // the left again and shown.
        if (dockWidgetArea(m_controlCenter) == Qt::NoDockWidgetArea || !m_controlCenter->isVisible()) {
            addDockWidget(Qt::LeftDockWidgetArea, m_controlCenter);
            m_controlCenter->show();
        }
        // The width goes back to ControlCenterWidth every time the dock is shown.
        resizeDocks({ m_controlCenter }, { ControlCenterWidth }, Qt::Horizontal);
    }
    if (QAction* a = m_actions.value(ID_VIEW_CONTROL_CENTER))
        a->setChecked(m_controlCenter->isVisible());
}

void CMainFrame::OnUSDateFormat()
{
    // The flag is global. It is saved as USDateFormat 1 or 0 under the user's settings key;
    // nothing is saved when the key cannot be made. Every document window then repaints with the
    // new format.
    g_bUSDateFormat = !g_bUSDateFormat;
    RegistryKey key;
    if (key.create(Hive::CurrentUser, SettingsKey))
        key.setDword(QStringLiteral("USDateFormat"), g_bUSDateFormat ? 1 : 0);
    if (QAction* a = m_actions.value(ID_US_DATE_FORMAT))
        a->setChecked(g_bUSDateFormat);
    for (QMdiSubWindow* sub : m_workbook->subWindowList())
        sub->update();
}

void CMainFrame::OnStartupSettings()
{
    if (hooks().startupSettings)
        hooks().startupSettings(this);
}

void CMainFrame::OnSendBugReport()
{
    QString attachment;
    CFrameDocument* doc = GetActiveDocument();
    // A document is offered only when it has a file or unsaved changes.
    if (doc && (!doc->FramePath().isEmpty() || doc->FrameModified())) {
        if (marlog::ui::ShowMessageBox(QStringLiteral("Include current document with the report?"),
                QStringLiteral("Data Reading Program 7413"), MB_YESNO | MB_ICONQUESTION, this)
            == IDYES) {
            if (doc->FrameModified()
                && marlog::ui::ShowMessageBox(QStringLiteral("The document needs to be saved.\nSave document?"),
                       QStringLiteral("Data Reading Program 7413"), MB_ICONQUESTION | MB_YESNO, this)
                    == IDYES)
                doc->FrameSave();
            // If the user declines to save, the path attached is that of the last saved file. For
            // a document that was never saved the path is empty, and nothing is attached.
            attachment = doc->FramePath();
        }
    }
    DesktopMail mail;
    mail.to << MakerSupportMail;
    mail.subject = QStringLiteral("Bug report 7413 Ver. %1 - B%2").arg(QLatin1String(CMarlogApp::ProgramVersion)).arg(CMarlogApp::ProgramBuild);
    mail.body = QStringLiteral("<Enter report here. Attach additional files as required>");
    if (!attachment.isEmpty())
        mail.attachments << attachment;
    QPointer<CMainFrame> frame(this);
    // A failure is reported later through a guarded pointer to the frame. If the frame is gone by
    // then, the box has no owner.
    SendDesktopMail(mail, [frame] {
        marlog::ui::ShowMessageBox(QStringLiteral("Email support not found.\nUse other means to send report."),
            QStringLiteral("Data Reading Program 7413"), MB_ICONINFORMATION | MB_OK, frame.data());
    });
}

void CMainFrame::OnMakerHomePage()
{
    OpenLink(QUrl(MakerHomePage));
}

void CMainFrame::OnSoftwareUpgrades()
{
    OpenLink(QUrl(MakerUpgradesPage));
}

void CMainFrame::OnPageNotImplemented()
{
    marlog::ui::ShowMessageBox(QStringLiteral("Page not implemented"), QStringLiteral("Data Reading Program 7413"),
        MB_OK | MB_ICONWARNING, this);
}

void CMainFrame::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::OnShowTipOfDay()
{
    if (CMarlogApp* app = CMarlogApp::instance())
        app->OnShowTipOfDay();
}

void CMainFrame::onRunWizard(const QVariant& payload)
{
    // A payload that does not decode to a plug-in request is dropped without a message.
    const auto request = PlugInRequestFromPayload(payload);
    if (!request)
        return;
    CFrameDocument* doc = GetActiveDocument();
    // No document window, or the start menu (a window without a
    // document): nothing happens.
    if (!doc)
        return;
    if (!doc->IsRecordDocument()) {
        marlog::ui::ShowMessageBox(NotCorrectType, WizardCaption, MB_ICONERROR | MB_OK, this);
        return;
    }
    doc->FrameRunWizard(*request);
}

void CMainFrame::onOpenTool(const QEvent* event)
{
    const auto* msg = WindowMessageEvent::from(event);
    QMdiSubWindow* child = ActiveWindow();
    if (!child || !msg)
        return;
    // The message goes on unchanged, with both parameters and the payload, to the active document
    // window. It is posted, not sent.
    PostWindowMessage(child, WM_OPEN_TOOL, msg->wParam(), msg->lParam(), msg->payload());
}

void CMainFrame::onStationTransfer(const QVariant& payload)
{
    // The text may come as bytes, read as Latin-1, or as a string; empty text is ignored.
    const QString text = payload.typeId() == QMetaType::QByteArray ? QString::fromLatin1(payload.toByteArray())
                                                                    : payload.toString();
    if (text.isEmpty())
        return;
    QMdiSubWindow* child = ActiveWindow();
    if (!child)
        return;
    CFrameDocument* doc = GetActiveDocument();
    if (!doc)
        return;
    if (!doc->IsRecordDocument()) {
        marlog::ui::ShowMessageBox(NotCorrectType, WizardCaption, MB_ICONERROR | MB_OK, this);
        return;
    }
    ComPtr<IUnknown> source = marlog::StationFromTransferText(text);
    if (!source)
        return;
    ComPtr<ISiteModel> station;
    source->QueryInterface(ISiteModel::iid, station.putVoid());
    // A copy happens only when the object is an ISiteModel and the document has a station.
    // Engineering values are recalculated and the tools refreshed only when the document also has
    // engineering data.
    if (station && doc->FrameStation()) {
        ISiteModel* target = doc->FrameStation();
        station->CopyTo(&target);
        if (doc->FrameEngdata()) {
            doc->FrameRecalculateEngineeringValues();
            if (auto* frame = qobject_cast<CChildFrame*>(child))
                SendWindowMessage(frame->TabWindow(), WM_REFRESH_TOOLS);
        }
    }
    // The record list is rebuilt whenever a station object was made, even when nothing was copied.
    if (QWidget* view = GetActiveView())
        PostWindowMessage(view, WM_REBUILD_RECORD_LIST, 1);
}

bool CMainFrame::event(QEvent* event)
{
    // Window messages are matched by number. Each handled message returns true; everything else
    // goes to QMainWindow.
    if (const auto* msg = WindowMessageEvent::from(event)) {
        switch (msg->message()) {
        case WM_RUN_WIZARD:
            onRunWizard(msg->payload());
            return true;
        case WM_OPEN_TOOL:
            onOpenTool(event);
            return true;
        case WM_SHOW_STARTUP_TIP:
            if (CMarlogApp* app = CMarlogApp::instance())
                app->ShowStartupTip();
            return true;
        case WM_ADD_STATION_TO_LIBRARY:
            if (hooks().addStationToLibrary)
                hooks().addStationToLibrary(std::int32_t(msg->wParam()));
            return true;
        case WM_TOOL_BUSY_BEGIN:
            // Busy messages nest: only the first begin starts the animation, and only the matching
            // last end stops it. An end without a begin is ignored. For example, begin, begin, end
            // leaves the animation running.
            if (++m_busyDepth == 1)
                StartStatusAnimation(BusyAnimationResource, PaneBusy, BusyAnimationFirstFrame, BusyAnimationLastFrame);
            return true;
        case WM_TOOL_BUSY_END:
            if (m_busyDepth > 0 && --m_busyDepth == 0)
                StopStatusAnimation();
            return true;
        case WM_STATION_TRANSFER:
            onStationTransfer(msg->payload());
            return true;
        default:
            break;
        }
    }
    return QMainWindow::event(event);
}

CMainFrame* GetMainFrame()
{
    // This is null before Create has registered the frame, or when another kind of window is
    // registered.
    return qobject_cast<CMainFrame*>(marlog::ui::MainWindow());
}

CChildFrame* GetActiveChildFrame()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return nullptr;
    // This follows ActiveWindow, so it still gives a window while the frame is not the active
    // top-level window.
    return qobject_cast<CChildFrame*>(frame->ActiveWindow());
}

QWidget* GetActiveView()
{
    CChildFrame* child = GetActiveChildFrame();
    return child ? child->View() : nullptr;
}

CFrameDocument* GetActiveDocument()
{
    CChildFrame* child = GetActiveChildFrame();
    return child ? child->Document() : nullptr;
}
