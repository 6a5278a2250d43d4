#pragma once
// The tab window of a document window: tab 0 is the raw data view, every
// further tab a tool attached through the tool plug-in contract. It keeps
// the tools in the order they were opened, fans refresh and mark-dirty
// notifications out to all of them and shows only the active tab's
// toolbar.
#include "interfaces/itoolplugin.h"
#include "platform/comptr.h"

#include <QList>
#include <QPointer>
#include <QTabWidget>

class CFrameDocument;
class CToolContainer;
class QMainWindow;

// Numeric ids of this window's pieces.
inline constexpr int ChildTabWndId = 59648;
inline constexpr int RawDataTabIcon = 113;
inline constexpr int RemoveActiveToolCommand = 32783;

class CChildTabWnd : public QTabWidget {
    Q_OBJECT
public:
    // `frame` is the document window's own main window, where tool toolbars
    // dock at the right.
    CChildTabWnd(QMainWindow* frame, QWidget* parent = nullptr);
    ~CChildTabWnd() override;

    // Binds an already created tool control to the document, in the order
    // of the contract (see itoolplugin.h). False when the document or the
    // container is missing or the control does not answer IToolPlugin.
    bool AddTool(CToolContainer* container, CFrameDocument* document);

    void ShowToolBarForTab(int activeIndex);
    void HideToolBars();
    // Refresh(0) / MarkDirty(0) on every tool, with the wait cursor.
    void RefreshTools();
    void MarkToolsDirty();
    // Asks "Delete tool: '<label>'?" and removes the active tool on Yes.
    void RemoveActiveTool();
    // Releases every tool and destroys its window and toolbar; the
    // document's stores must outlive this call.
    void DestroyTools();

    // The program's File > Print and Print Preview go to the active tab: a
    // tool's tab hands them to its tool, which carries out those it offers
    // (as its own buttons do); the raw data view's tab leaves them to the
    // view. True while a tool's tab is the active one.
    bool IsToolTabActive() const;
    // Whether the active tab's tool offers the command and can run it now.
    bool IsActiveToolCommandEnabled(int commandId) const;
    // Runs the command in the active tab's tool; false when it did not run.
    bool RunActiveToolCommand(int commandId);

    int ToolCount() const { return int(m_tools.size()); }
    CToolContainer* ToolContainer(int i) const;
    IToolPlugin* Tool(int i) const;
    bool IsTool(QWidget* tabPage) const;

signals:
    // After EngdataChanged of a tool: the document's raw data list is to be
    // rebuilt (WM_REBUILD_RECORD_LIST with wParam 1 goes to tab 0 too).
    void rebuildRecordListRequested();

public slots:
    void OnToolEngdataChanged();

protected:
    bool event(QEvent* event) override;

private:
    struct Entry {
        QPointer<CToolContainer> container;
        ComPtr<IToolPlugin> tool;
    };
    void showTabMenu(const QPoint& pos);
    int indexOfContainer(QWidget* page) const;

    QMainWindow* m_frame;
    QList<Entry> m_tools;
};

// The tab window that hosts `widget` (or one of its ancestors), or null.
CChildTabWnd* TabWindowOf(QWidget* widget);
