#pragma once
// The program's MDI main window: workbook of document windows, the main
// toolbar, the six-pane status bar, the Control Center and the View,
// Setting and Help commands. It receives the window messages by which the
// Control Center, the views, the station library and the tools reach the
// active document.
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>

class CCCBar;
class CCoolBar;
class CPaneStatusBar;
#include "listkit/widgets/statusbaranimate.h"
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The program's fixed addresses.
inline const QString MakerHomePage = QStringLiteral("https://www.tolvane-instruments.example/");
inline const QString MakerUpgradesPage = QStringLiteral("https://www.tolvane-instruments.example/upgrades/");
inline const QString MakerSupportMail = QStringLiteral("support@tolvane-instruments.example");
inline constexpr int StatusTimerPeriod = 2000;
inline constexpr int CommandUiPeriod = 250;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds toolbar, status bar and Control Center (with the plug-in
    // discovery), registers the frame as the program's main window and
    // shows the splash from `dataFolder`. False when a bar cannot be made.
    bool Create(const QString& dataFolder);

    QMdiArea* Workbook() const { return m_workbook; }
    // The workbook's active window: the current one, or the window
    // activated last while the workbook reports none.
    QMdiSubWindow* ActiveWindow() const;
    CCCBar* ControlCenter() const { return m_controlCenter; }
    CPaneStatusBar* StatusPanes() const { return m_status; }
    CCoolBar* MainToolBar() const { return m_toolBar; }
    // The action of a command id (menus and toolbar share it), or null.
    QAction* CommandAction(int id) const { return m_actions.value(id); }
    QMenu* FileMenu() const { return m_fileMenu; }
    QMenu* EditMenu() const { return m_editMenu; }
    QMenu* LibraryMenu() const { return m_libraryMenu; }
    QMenu* SettingMenu() const { return m_settingMenu; }

    // The menu bar follows the active window: the frame alone, a record
    // document or the start menu.
    enum class MenuSet { Frame, Record, StartMenu };
    MenuSet ActiveMenuSet() const;
    void UpdateMenus();

    // Pane 0 returns to "Ready" 2000 ms later unless keep is set.
    void ShowStatusText(const QString& text, int pane = 0, bool keep = false);
    void StartStatusAnimation(unsigned resourceId, int pane, unsigned fromFrame, unsigned toFrame);
    void StopStatusAnimation();
    CStatusbarAnimate* StatusAnimation() const { return m_animation; }
    // Tool busy brackets may nest: the animation runs while any is open.
    int BusyDepth() const { return m_busyDepth; }
    bool IsStatusTimerRunning() const { return m_statusTimer != 0; }

    bool IsWorkbookMode() const { return m_workbookMode; }
    QString GetWorkbookTabLabel(QWidget* child) const;

    // Commands.
    void OnViewWorkbook();
    void OnViewControlCenter();
    void OnUSDateFormat();
    void OnStartupSettings();
    void OnSendBugReport();
    void OnMakerHomePage();
    void OnSoftwareUpgrades();
    void OnPageNotImplemented();
    void OnAbout();
    void OnShowTipOfDay();
    // Window menu: cascade or tile the document windows (ID_WINDOW_*).
    void ArrangeWindows(int id);
    // F6 / Shift+F6: the next or previous pane of the active document
    // window.
    void ActivateNextPane(bool previous);
    // The windows the Window menu lists, in the order they were opened.
    QList<QMdiSubWindow*> ListedWindows() const;
    QMenu* WindowMenu() const { return m_windowMenu; }
    // Menus once a document window has gone: with none left, the frame's
    // own menus.
    void WindowGone();
    // A document window just added to the workbook: it shows filling the
    // workbook, and the menus become its own, also when the
    // workbook does not report its activation (the first window, made
    // before the frame shows).
    void DocumentWindowAdded(QMdiSubWindow* window);
    // A command of the active raw data view (or, for File > Print and Print
    // Preview, of the active tab's tool); false when there is none or the
    // command cannot run now.
    bool RouteToView(int id);
    // Enables the view commands the active view (or tool) can run now.
    void UpdateCommandUI();

    // Seams for pieces built elsewhere.
    struct Hooks {
        // The start-up settings dialog.
        std::function<void(QWidget* parent)> startupSettings;
        // Adds a station, named by its station token, to the station
        // library (WM_ADD_STATION_TO_LIBRARY).
        std::function<void(std::int32_t stationToken)> addStationToLibrary;
    };
    static Hooks& hooks();

    QString DataFolder() const { return m_dataFolder; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void createActions();
    void createMenus();
    bool createToolBar();
    void updateToolBar();
    bool createStatusBar();
    void updateTabLabels();
    void updateRecentFiles();
    void updateWindowList();
    void FillWorkbook(QMdiSubWindow* window);
    // The active window fills the workbook again once the workbook has
    // taken its new size (the main window restored or maximised).
    void FillWorkbookLater();
    void onRunWizard(const QVariant& payload);
    void onOpenTool(const QEvent* event);
    void onStationTransfer(const QVariant& payload);
    QAction* action(int id, const QString& text, const QString& tip = QString());

    QMdiArea* m_workbook = nullptr;
    bool m_fillPending = false;
    CCoolBar* m_toolBar = nullptr;
    CPaneStatusBar* m_status = nullptr;
    CCCBar* m_controlCenter = nullptr;
    QHash<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_libraryMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    QList<QAction*> m_recentActions;
    QMenu* m_settingMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    bool m_workbookMode = true;
    int m_statusTimer = 0;
    QPointer<CStatusbarAnimate> m_animation;
    int m_busyDepth = 0;
    QString m_dataFolder;
};
