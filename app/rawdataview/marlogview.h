#pragma once
// CMarlogView: the raw data view, tab 0 ("Raw Data List") of a document
// window. A report list with one row per raw record: record number, time
// tag and one column per channel word, formatted on request straight from
// the document's raw-record store; it never holds record texts. It answers
// the list's Format requests with the colours of marked records, the
// record number, the time and the reference channel, and carries the
// view's toolbar (104) and context menu (115).
//
// Commands of the toolbar and the context menu are handlers registered by
// command id (SetCommandHandler); the serial-port control, the download
// state and the drop target are attached by the pieces that own them.
#include "listkit/reportlist/reportlistview.h"
#include "rawdataview/rawlistcells.h"
#include "platform/ui/document.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QToolBar>

#include <functional>
#include <memory>

class CChildFrame;
class CFrameDocument;
class CMarlogDoc;
class QAction;
class QMainWindow;
class QMenu;


class CMarlogView : public CReportListView, public CView {
    Q_OBJECT
public:
    // Creates the view of `document` and docks its toolbar at the right of
    // `frame` (the document window's inner frame; may be null).
    CMarlogView(CMarlogDoc* document, QMainWindow* frame, QWidget* parent = nullptr);
    ~CMarlogView() override;

    CMarlogDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, long hint, QObject* hintObject) override;

    // Rows and columns from the document; with retitle only the titles and
    // widths of the columns are set again.
    void RebuildList(bool retitle);
    // Rows for records appended to the store since the list was built (a
    // download under way), and columns for channels that have none yet;
    // the rows already there keep their selection and place.
    void ShowAppendedRecords();
    // The text of a cell, by column id.
    void CellTextCallback(int row, int columnId, QString& text);
    // The titles of the list's columns, by column id.
    const rawlist::ColumnTitles& ColumnTitles() const { return m_columnTitles; }
    // Answers a request of the list: Format requests get the cell colour.
    int OnRequestCellData(CellDataRequest& request);

    // List appearance options: colour coding and grid lines.
    bool IsColorCoded() const { return m_bColorCoded; }
    bool HasHorzGridLines() const { return m_bHorzGridLines; }
    bool HasVertGridLines() const { return m_bVertGridLines; }
    void ApplyListAppearance(bool colorCoded, bool horzGridLines, bool vertGridLines);

    QToolBar* ViewToolBar() const { return m_toolBar; }
    // Shows the view's toolbar again after a printout, while the view's tab
    // is the active one: a tool's tab shows the tool's toolbar alone.
    void ShowToolBarAgain();
    // The toolbar action of a command, or null.
    QAction* ToolBarAction(int commandId) const;
    // The context menu as it would open now; null for an empty document.
    std::unique_ptr<QMenu> CreateContextMenu();
    // Brings every toolbar button up to date (enabled state).
    void UpdateCommandUI();
    // Whether a command can run now: it has a handler and its rule allows it.
    bool IsCommandEnabled(int commandId);
    // Runs a command when it is enabled.
    bool RunCommand(int commandId);
    // Runs the command on this view once control is back in the event loop
    // (the step a dialog or question of its document asks for, after that
    // window is gone), whichever view is active then; nothing when the view
    // has gone by then.
    void PostCommand(int commandId);
    // The raw data view prints its records its own way.
    bool OnPrintCommand(int commandId) override { return RunCommand(commandId); }

    // A command's handler, for every raw data view. Commands without one
    // show disabled.
    using CommandHandler = std::function<void(CMarlogView* view)>;
    static void SetCommandHandler(int commandId, CommandHandler handler);
    static bool HasCommandHandler(int commandId);
    // A further enabling rule of a command, for every raw data view (the
    // device commands need a port, for instance); null removes it.
    using CommandRule = std::function<bool(CMarlogView* view)>;
    static void SetCommandRule(int commandId, CommandRule rule);
    // What a view does when its document's records changed by no command
    // of its own (OnUpdate with HintRecordsChanged: a wizard imported
    // records): the editing commands install it, the marking of what was
    // made from the records as lagging.
    static void SetRecordsChangedHandler(CommandHandler handler);
    static bool HasRecordsChangedHandler();

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateToolBar(QMainWindow* frame);
    bool CommandRuleAllows(int commandId);
    bool ListBeginsWithTimeStamp();

    QPointer<CMarlogDoc> m_document;
    QPointer<QToolBar> m_toolBar;
    QHash<int, QAction*> m_toolBarActions;
    QFont m_listFont;
    // Titles of the list's columns, made as the header asks for them.
    rawlist::ColumnTitles m_columnTitles;
    bool m_bColorCoded = true;
    bool m_bHorzGridLines = false;
    bool m_bVertGridLines = false;
};

// The raw data view of a record document's window, with its help context
// (F1 opens the raw data list's page); null for other documents.
CMarlogView* MakeRawDataView(CChildFrame* frame, CFrameDocument* document);
// Makes CMarlogView the raw data view of every record document window.
void InstallRawDataView();
