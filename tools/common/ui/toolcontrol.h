#pragma once
// The skeleton every tool control shares: the control window with its inner
// frame and view, command routing from the toolbar into the view, busy
// messages to the host frame, the library's message boxes and the
// EngdataChanged event.
#include "toolcommands.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPrinter;
class QMenu;
class QToolBar;
class CToolBarEx;

// Texts that differ from tool to tool.
struct ToolNames {
    QString caption;   // message-box caption
    QString frameName; // inner frame window
    QString viewName;  // view window
    const char* pictureScope = nullptr; // toolbar pictures of its own, if any
};

// The inner frame: a plain window whose only own behaviour is to offer
// commands to its topmost child.
class CChildFrame : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, bool* enabled) override;
    // The topmost child window, or null.
    QWidget* TopChild() const;
};

class CToolControl : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    explicit CToolControl(ToolNames names, QWidget* parent = nullptr);
    ~CToolControl() override;

    const ToolNames& Names() const { return m_names; }
    CChildFrame* InnerFrame() const { return m_frame; }
    QWidget* View() const { return m_view; }

    // The window that receives WM_TOOL_BUSY_BEGIN / _END; null suppresses
    // them. Once set, the inner frame owns the library's message boxes.
    void SetHostFrame(QWidget* host);
    QWidget* HostFrame() const { return m_host; }
    void SendBusyBegin();
    void SendBusyEnd();

    // A message box with the library's caption; style 0 gets the warning
    // icon. Shown over the inner frame once the host frame is known.
    int ToolMessageBox(const QString& text, unsigned style = 0);

    // The checks before a set-up dialog that edits channel maps: "No data"
    // without a store, "No headings" without channel names, "No selector
    // map" without a selection (each an OK box); true when all are there.
    bool CheckSetupMaps(bool hasStore, bool hasNames, bool hasSelection);

    // Offers the command to the view, the inner frame and the control, in
    // that order; true when one handled it.
    bool RunCommand(int id);
    bool IsCommandEnabled(int id);

    // A toolbar (the kit's cool bar for tool containers) with one button
    // per command id (ID_SEPARATOR for a gap); its buttons run the commands
    // through RunCommand. The caller owns it.
    QToolBar* MakeToolBar(const QList<int>& layout);
    // Refreshes the enabled state of the toolbar's buttons.
    void UpdateToolBar();

    // Button tips by command id; the tool adds its own.
    void SetCommandTip(int id, const QString& tip) { m_tips[id] = tip; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, bool* enabled) override;

    // The properties verb: the tool's property page, a "General" page with
    // nothing to set, run as a tool dialog. The control's context menu
    // offers it.
    void ShowPropertyPage();
    // Adds "Properties..." to a context menu of the tool.
    void AddPropertiesItem(QMenu* menu);
    // The control's context menu at a screen position; charts, which keep
    // their mouse events to themselves, show it from their own right click.
    void ShowContextMenu(const QPoint& globalPos);
    // The title of the property page: "<tool> Properties".
    QString PropertyPageTitle() const;

signals:
    void EngdataChanged();

protected:
    // Places the view into the inner frame (the view becomes a child of the
    // frame and is named after the tool).
    void SetView(QWidget* view);
    // Called when the control becomes visible.
    virtual void OnShowControl() { }

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layoutChildren();

    ToolNames m_names;
    CChildFrame* m_frame = nullptr;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_host;
    QPointer<CToolBarEx> m_toolBar;
    QMap<int, QString> m_tips;
};

// The printer every chart of the tool library prints on; the page set-up
// command edits it.
QPrinter* ToolPrinter();
// The page set-up dialog on ToolPrinter(). Tests replace it.
void SetPageSetupFunction(std::function<void()> fn);
void RunPageSetup();
