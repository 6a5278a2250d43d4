/*
 * Builds the raw data view: a report list whose rows are records of the document's raw store, with
 * cells formatted on demand by the rawlist helpers, plus a vertical toolbar and a context menu
 * that send every command through RunCommand. Handlers and enabling rules live in process-wide
 * tables keyed by command id and shared by every view. IsCommandEnabled joins these tables with
 * built-in checks, and UpdateCommandUI applies the result to the toolbar after commands, selection
 * changes, rebuilds and shows. OnInitialUpdate installs the title source and text callback that
 * later rebuilds rely on; document updates and the rebuild message both end in RebuildList.
 */
#include "rawdataview/marlogview.h"

#include "document/appglobals.h"
#include "document/marlogdoc.h"
#include "platform/winmessages.h"
#include "rawdataview/rawlistcells.h"
#include "rawdataview/viewcommands.h"

#include "listkit/widgets/coolbar.h"
#include "platform/ui/pictures.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {
// The row height goes to SetRowHeight in OnInitialUpdate; kTitleMargin is added to every column
// width that RebuildList measures.
constexpr int kRowHeight = 14;
constexpr int kTitleMargin = 15;

// Command handlers by id, in one table for the whole process, so a handler registered once serves
// every raw data view; the table is built on first use.
QHash<int, CMarlogView::CommandHandler>& Handlers()
{
    static QHash<int, CMarlogView::CommandHandler> handlers;
    return handlers;
}

// Extra enabling rules by id, shared across views like the handlers; a command with no entry here
// has no extra condition.
QHash<int, CMarlogView::CommandRule>& Rules()
{
    static QHash<int, CMarlogView::CommandRule> rules;
    return rules;
}

// The single records-changed handler for all views; while it is empty, OnUpdate logs an error and
// marks m_pEngdata dirty itself.
CMarlogView::CommandHandler& RecordsChangedHandler()
{
    static CMarlogView::CommandHandler handler;
    return handler;
}

// One toolbar entry; its text serves as the button's label, tooltip and status tip alike.
struct ToolButton {
    int command;
    const char* text;
};

// Toolbar 104 (its pictures are the commands' own); command 0 is a separator.
const ToolButton kToolButtons[] = {
    { RawViewCmd::Undo, "Undo" },
    { RawViewCmd::CopyToClipboard, "Copy to clipboard" },
    { RawViewCmd::RebuildList, "Rebuild list" },
    { RawViewCmd::ListAppearance, "List appearance" },
    { 0, nullptr },
    { RawViewCmd::PrintSetup, "Print Setup" },
    { RawViewCmd::PrintPreview, "Print Preview" },
    { RawViewCmd::Print, "Print" },
    { 0, nullptr },
    { RawViewCmd::ShowIncomingRecords, "Show incoming records" },
    { RawViewCmd::DownloadFromStart, "Download from start" },
    { 0, nullptr },
    { RawViewCmd::Resume, "Resume" },
    { RawViewCmd::Pause, "Pause" },
    { RawViewCmd::Reset, "Reset" },
    { 0, nullptr },
    { RawViewCmd::DeploymentInformation, "Deployment information" },
};

// Writes to the status bar only when a showStatusText hook is installed; otherwise the text is
// dropped.
void StatusText(const QString& text)
{
    if (CMarlogDoc::hooks().showStatusText)
        CMarlogDoc::hooks().showStatusText(0, text, true);
}
} // namespace

CMarlogView::CMarlogView(CMarlogDoc* document, QMainWindow* frame, QWidget* parent)
    : CReportListView(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("RawDataView"));
    // The list shows its cells in the font its column titles are measured
    // in, so that the columns fit their titles and the time.
    static const bool substituted = [] {
        // The static initializer runs for the first view only, and the substitution is added only
        // when the family has none yet, so a substitution set elsewhere is kept.
        if (QFont::substitutes(QStringLiteral("MS Sans Serif")).isEmpty())
            QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    Q_UNUSED(substituted);
    m_listFont = QFont(QStringLiteral("MS Sans Serif"), 8);
    setFont(m_listFont);
    // The toolbar is built before the signal connections; its last step sets each button's first
    // enabled state.
    CreateToolBar(frame);
    // Every selection change re-evaluates enabling, because several commands need at least one
    // selected record.
    connect(this, &CReportListView::SelectionChanged, this, &CMarlogView::UpdateCommandUI);
    // A double click (or Enter) on the list edits the selected records.
    connect(this, &CReportListView::NotifyDblClk, this, [this](int) { RunCommand(RawViewCmd::EditRecords); });
    StatusText(QStringLiteral("Loading ActiveX objects..."));
    // A null document is accepted; RebuildList then leaves the list empty, and commands that ask
    // the document read as disabled.
    if (document)
        document->AddView(this);
}

// The view and the toolbar are separate widgets: addToolBar gives the toolbar to the frame, or it
// has no parent at all. The view deletes it here itself, and the QPointer turns this into a no-op
// when the frame has already destroyed it.
CMarlogView::~CMarlogView()
{
    if (CDocument* doc = CView::GetDocument())
        doc->RemoveView(this);
    delete m_toolBar.data();
}

// Null once the document object is destroyed, because m_document is a QPointer.
CMarlogDoc* CMarlogView::GetDocument() const
{
    return m_document.data();
}

void CMarlogView::CreateToolBar(QMainWindow* frame)
{
    // The kit's cool bar: a window too short for all its buttons gets them
    // in more than one column instead of a chevron that hides some.
    m_toolBar = new CCoolBar(QStringLiteral("Raw data"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setObjectName(QStringLiteral("RawDataViewToolBar"));
    m_toolBar->setAllowedAreas(Qt::RightToolBarArea);
    m_toolBar->setOrientation(Qt::Vertical);
    for (const ToolButton& b : kToolButtons) {
        if (b.command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // The icon is looked up by the command id itself, so each button's picture follows its
        // command.
        QAction* action = m_toolBar->addAction(marlog::ui::PictureIcon(marlog::ui::kAppScope, b.command), QString::fromLatin1(b.text));
        action->setToolTip(QString::fromLatin1(b.text));
        action->setStatusTip(QString::fromLatin1(b.text));
        action->setData(b.command);
        // The id is copied into a local so that the lambda captures the value.
        const int command = b.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        // Only real commands go into m_toolBarActions, so separators are invisible to
        // ToolBarAction and UpdateCommandUI.
        m_toolBarActions.insert(command, action);
    }
    // With no frame the toolbar keeps no parent, and showEvent and hideEvent then leave it alone.
    if (frame)
        frame->addToolBar(Qt::RightToolBarArea, m_toolBar);
    UpdateCommandUI();
}

QAction* CMarlogView::ToolBarAction(int commandId) const
{
    return m_toolBarActions.value(commandId, nullptr);
}

// ---------------------------------------------------------------- commands

void CMarlogView::SetRecordsChangedHandler(CommandHandler handler)
{
    // Replaces any earlier handler; an empty function clears it, and HasRecordsChangedHandler then
    // reports false.
    RecordsChangedHandler() = std::move(handler);
}

bool CMarlogView::HasRecordsChangedHandler()
{
    return bool(RecordsChangedHandler());
}

void CMarlogView::SetCommandHandler(int commandId, CommandHandler handler)
{
    // An empty handler unregisters the command, which then shows disabled; RebuildList is the one
    // exception, because it has a built-in fallback.
    if (handler)
        Handlers().insert(commandId, std::move(handler));
    else
        Handlers().remove(commandId);
}

void CMarlogView::SetCommandRule(int commandId, CommandRule rule)
{
    if (rule)
        Rules().insert(commandId, std::move(rule));
    else
        Rules().remove(commandId);
}

bool CMarlogView::HasCommandHandler(int commandId)
{
    // RebuildList counts as handled even without a registered handler, because RunCommand falls
    // back to RebuildList(false) for it.
    return commandId == RawViewCmd::RebuildList || Handlers().contains(commandId);
}

bool CMarlogView::ListBeginsWithTimeStamp()
{
    CMarlogDoc* doc = GetDocument();
    if (!doc || !doc->m_pRawdata)
        return false;
    std::int32_t first = 0;
    // A failing GetRecordWord reads as false, as does any first word other than TimeStampMarker.
    return SUCCEEDED(doc->m_pRawdata->GetRecordWord(0, 0, &first)) && first == TimeStampMarker;
}

// Three checks run in order. First, a registered rule can veto. Second, while a download runs, any
// command listed in RawViewCmd::ChangingRecords is refused. Last come the built-in conditions per
// command: Undo on a document whose m_bUndoAvailable is false is refused here, even when its rule
// allows it.
bool CMarlogView::CommandRuleAllows(int commandId)
{
    if (const auto rule = Rules().constFind(commandId); rule != Rules().cend() && !(*rule)(this))
        return false;
    // The download check is skipped when the view has no document.
    if (GetDocument() && GetDocument()->m_downloadRunning
        && std::find(std::begin(RawViewCmd::ChangingRecords), std::end(RawViewCmd::ChangingRecords), commandId)
            != std::end(RawViewCmd::ChangingRecords))
        return false;
    switch (commandId) {
    case RawViewCmd::SplitRecord:
    case RawViewCmd::DeleteSelected:
    case RawViewCmd::InsertTimeStamp:
    case RawViewCmd::RemoveAllTimeStamps:
        return GetSelectedCount() > 0;
    case RawViewCmd::AutodetectInterval:
    case RawViewCmd::RecalculateTimeTags:
        return ListBeginsWithTimeStamp();
    case RawViewCmd::Undo:
        return GetDocument() && GetDocument()->m_bUndoAvailable;
    default:
        return true;
    }
}

bool CMarlogView::IsCommandEnabled(int commandId)
{
    // This is both the toolbar's enabling test and the gate of RunCommand, so a disabled command
    // cannot run from a menu or a posted call either.
    return HasCommandHandler(commandId) && CommandRuleAllows(commandId);
}

bool CMarlogView::RunCommand(int commandId)
{
    if (!IsCommandEnabled(commandId))
        return false;
    // Built-in path: without a registered handler, RebuildList rebuilds rows and columns from
    // scratch; a registered handler for it takes precedence.
    if (commandId == RawViewCmd::RebuildList && !Handlers().contains(commandId)) {
        RebuildList(false);
    } else {
        // The handler is copied out of the table before it runs, so a handler that replaces or
        // removes its own entry does not destroy the function it is running in.
        const CommandHandler handler = Handlers().value(commandId);
        // A command with a modal step may see its document closed (and this
        // view destroyed) before it returns.
        const QPointer<CMarlogView> alive(this);
        handler(this);
        // When the view was destroyed during the handler, no member may be touched, so the refresh
        // is skipped; the command still counts as run.
        if (!alive)
            return true;
    }
    UpdateCommandUI();
    return true;
}

void CMarlogView::PostCommand(int commandId)
{
    // The timer uses this view as its context, so the call is dropped if the view is destroyed
    // first; when it fires, RunCommand checks enabling again at that moment.
    QTimer::singleShot(0, this, [this, commandId] { RunCommand(commandId); });
}

void CMarlogView::UpdateCommandUI()
{
    // Only commands that have toolbar buttons are updated here; context menu entries take their
    // state when the menu is built.
    for (auto it = m_toolBarActions.begin(); it != m_toolBarActions.end(); ++it)
        it.value()->setEnabled(IsCommandEnabled(it.key()));
}

std::unique_ptr<QMenu> CMarlogView::CreateContextMenu()
{
    CMarlogDoc* doc = GetDocument();
    // An empty document gets no menu at all, and contextMenuEvent then shows nothing.
    if (!doc || doc->IsEmpty())
        return nullptr;
    // The menu has the view as its Qt parent, but the returned unique_ptr owns it and deletes it
    // when the caller drops it.
    auto menu = std::make_unique<QMenu>(QStringLiteral("MarlogView Popup"), this);
    // Each entry stores its command id and takes its enabled state at creation; choosing it goes
    // through RunCommand, which checks enabling again.
    auto add = [this](QMenu* m, int command, const char* text) {
        QAction* a = m->addAction(QString::fromLatin1(text));
        a->setData(command);
        a->setEnabled(IsCommandEnabled(command));
        connect(a, &QAction::triggered, this, [this, command] { RunCommand(command); });
    };
    QMenu* edit = menu->addMenu(QStringLiteral("Edit records"));
    add(edit, RawViewCmd::EditRecords, "Edit record(s)");
    add(edit, RawViewCmd::SplitRecord, "Split record at ...");
    add(edit, RawViewCmd::CollateWithNext, "Collate record with next");
    add(menu.get(), RawViewCmd::SearchDoubtful, "Search doubtful record lengths");
    menu->addSeparator();
    add(menu.get(), RawViewCmd::ClearAllRecords, "Clear all records");
    add(menu.get(), RawViewCmd::DeleteSelected, "Delete selected record(s)");
    menu->addSeparator();
    add(menu.get(), RawViewCmd::AutodetectInterval, "Autodetect record interval");
    add(menu.get(), RawViewCmd::InsertTimeStamp, "Insert time stamp");
    add(menu.get(), RawViewCmd::RecalculateTimeTags, "Recalculate time tags");
    add(menu.get(), RawViewCmd::RemoveAllTimeStamps, "Remove all time stamps");
    menu->addSeparator();
    add(menu.get(), RawViewCmd::Print, "Print");
    add(menu.get(), RawViewCmd::PrintPreview, "Print Pre&view");
    add(menu.get(), RawViewCmd::PrintSetup, "P&rint Setup...");
    menu->addSeparator();
    add(menu.get(), RawViewCmd::CopyToClipboard, "Copy to clipboard...");
    add(menu.get(), RawViewCmd::CopyToNewDocument, "Copy to new document");
    menu->addSeparator();
    add(menu.get(), RawViewCmd::Undo, "Undo last operation");
    return menu;
}

void CMarlogView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    // The event is accepted even when no menu is built, so it does not pass on to a parent widget.
    event->accept();
    if (menu)
        menu->exec(event->globalPos());
}

// ---------------------------------------------------------------- list

void CMarlogView::OnInitialUpdate()
{
    DeleteAllColumns();
    m_columnTitles = rawlist::ColumnTitles();
    // The header asks this source for titles by column id, so replacing m_columnTitles changes
    // what the header reads next time it asks.
    SetColumnTitleSource([this](int id) { return m_columnTitles.Title(id); });
    const int recordWidth = fontMetrics().horizontalAdvance(m_columnTitles.Title(rawlist::kRecordColumn));
    // The second column takes what the viewport leaves beside the record column, plus 4, and is
    // never negative: a viewport 300 wide and a record title 50 wide give 254.
    const int restWidth = std::max(0, viewport()->width() + 4 - recordWidth);
    // Two columns are inserted with ids starting at kRecordColumn; the width function receives
    // each column's offset within the run.
    InsertColumns(0, 2, ColumnAlign::Center, [&](int k) { return k == 0 ? recordWidth : restWidth; },
        rawlist::kRecordColumn);
    ModifyReportStyle(RPTS_VGRID | RPTS_HGRID | RPTS_SORTONCLICK, 0);
    SetRowHeight(kRowHeight, false);
    // Cell texts are asked for as rows are painted; only the row and the column id are used.
    SetOwnerTextCallback([this](QWidget*, int row, int, int columnId, std::uint32_t, QString& text) {
        CellTextCallback(row, columnId, text);
    });
    // The first rows show the document as it was opened or made, which is
    // no change of it.
    CMarlogDoc* doc = GetDocument();
    // The modified flag is read before RebuildList, which marks the document modified, and it is
    // cleared again afterwards only if the document was clean before.
    const bool modified = doc && doc->IsModified();
    RebuildList(false);
    if (doc && !modified)
        doc->SetModifiedFlag(false);
}

void CMarlogView::OnUpdate(CView*, long hint, QObject*)
{
    // Every update rebuilds the whole list; HintRecordsChanged additionally runs the
    // records-changed handler first.
    if (hint == HintRecordsChanged) {
        if (RecordsChangedHandler()) {
            RecordsChangedHandler()(this);
        } else {
            // Without a handler this is logged as an error and m_pEngdata is marked dirty
            // directly.
            qCritical("CMarlogView: no handler marks what was made from the changed records as lagging");
            if (CMarlogDoc* doc = GetDocument(); doc && doc->m_pEngdata)
                doc->m_pEngdata->SetDirty(TRUE);
        }
    }
    RebuildList(false);
}

void CMarlogView::RebuildList(bool retitle)
{
    // Rows are dropped first, so a document with no store, no station, no records or only
    // zero-length records ends as an empty list that keeps its columns.
    DeleteAllItems();
    CMarlogDoc* doc = GetDocument();
    if (!doc || !doc->m_pRawdata || !doc->m_pStation) {
        UpdateCommandUI();
        return;
    }
    IKVBRawdata* records = doc->m_pRawdata.get();
    std::int32_t count = 0;
    std::int32_t width = 0;
    records->GetRecordCount(&count);
    // The width is read only when there are records and stays 0 otherwise; either zero ends the
    // rebuild.
    if (count > 0)
        records->GetMaxRecordLength(&width);
    if (count <= 0 || width <= 0) {
        UpdateCommandUI();
        return;
    }

    ChannelTextMap parameters;
    ChannelTextMap units;
    doc->m_pStation->GetParametersAndUnits(&parameters, &units);
    // Titles are rebuilt for the widest record, naming the channels that have a parameter;
    // TakeTitlesFromSource makes the header read them again.
    m_columnTitles = rawlist::ColumnTitles(width, &parameters);
    TakeTitlesFromSource();

    // Every column is sized in one pass and the missing ones inserted in
    // runs, so that a record of a million words builds its columns in
    // linear time.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QFontMetrics metrics(m_listFont);
    rawlist::ColumnWidths widths([&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
        TimeTag::now().format(QString::fromLatin1(kDisplayDatePattern)), kTitleMargin);
    const int columns = m_columnTitles.Count();
    // Without retitle every column is removed, so the loops below see none present and insert all
    // columns in one run.
    if (!retitle)
        DeleteAllColumns();
    // With retitle, the columns there are get their new widths; a channel
    // without a column is added, so that no channel goes unseen.
    std::vector<bool> shown(std::size_t(columns), false);
    const int present = GetColumnCount();
    // Ids outside the titles' range are not marked as shown; during a retitle those columns keep
    // their old width.
    for (int p = 0; p < present; ++p) {
        const int id = GetColumnId(p);
        if (id >= 0 && id < columns)
            shown[std::size_t(id)] = true;
    }
    if (present > 0) {
        SetColumnWidths([&](int p) {
            const int id = GetColumnId(p);
            return id >= 0 && id < columns ? widths.Of(m_columnTitles, id) : GetColumnWidth(p);
        });
    }
    // Runs of missing ids are inserted together: with ids 0 to 9 present and 10 to 14 missing, one
    // InsertColumns call appends five columns with ids 10 to 14.
    for (int id = 0; id < columns;) {
        if (shown[std::size_t(id)]) {
            ++id;
            continue;
        }
        int end = id;
        while (end < columns && !shown[std::size_t(end)])
            ++end;
        InsertColumns(GetColumnCount(), end - id, ColumnAlign::Left,
            [&widths, this, id](int k) { return widths.Of(m_columnTitles, id + k); }, id);
        id = end;
    }

    // Painting is held off while the row count changes. In datalogger mode a full rebuild scrolls
    // to the last row so that the newest record is in view.
    setUpdatesEnabled(false);
    SetItemCount(count);
    if (!retitle && doc->m_bDataloggerMode)
        EnsureVisible(count - 1, false);
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    // Rows built anew follow a change of the records. New titles follow a
    // station change, which the document finds itself against its saved
    // station, or values computed again from unchanged records: neither
    // marks the document here.
    if (!retitle)
        doc->SetModifiedFlag(true);
    UpdateCommandUI();
}

void CMarlogView::ShowAppendedRecords()
{
    CMarlogDoc* doc = GetDocument();
    if (!doc || !doc->m_pRawdata)
        return;
    std::int32_t count = 0;
    std::int32_t width = 0;
    doc->m_pRawdata->GetRecordCount(&count);
    if (count > 0)
        doc->m_pRawdata->GetMaxRecordLength(&width);
    const int shown = GetItemCount();
    // An equal count means there is nothing to add. A store that shrank, or now holds a longer
    // record, leads to a retitling rebuild instead.
    if (count == shown)
        return;
    // Fewer records than rows, or a record longer than the columns show:
    // the columns are titled again over the rows of the whole store.
    if (count < shown || width + 2 > GetColumnCount()) {
        RebuildList(true);
        return;
    }
    // Rows are appended one by one: 3 new records on 100 shown rows insert rows 100, 101 and 102.
    for (int row = shown; row < count; ++row)
        InsertItem(row);
    UpdateCommandUI();
}

void CMarlogView::CellTextCallback(int row, int columnId, QString& text)
{
    CMarlogDoc* doc = GetDocument();
    // When the document is gone, CellText gets a null store and fills in only the record column.
    // g_bUSDateFormat is read on every call, so a change shows at the next repaint.
    text = rawlist::CellText(doc ? doc->m_pRawdata.get() : nullptr, row, columnId, g_bUSDateFormat != FALSE);
}

int CMarlogView::OnRequestCellData(CellDataRequest& request)
{
    // Only Format requests are answered, and 0 leaves the list's default. A colour is written into
    // the request together with CELL_OWNCOLOR, and 1 reports the answer.
    if (request.kind != CellRequestKind::Format)
        return 0;
    CMarlogDoc* doc = GetDocument();
    const auto color = rawlist::CellColor(doc ? doc->m_pRawdata.get() : nullptr, request.row, request.column);
    if (!color)
        return 0;
    request.textColor = *color;
    request.answerFlags |= CELL_OWNCOLOR;
    return 1;
}

void CMarlogView::ApplyListAppearance(bool colorCoded, bool horzGridLines, bool vertGridLines)
{
    m_bColorCoded = colorCoded;
    m_bHorzGridLines = horzGridLines;
    m_bVertGridLines = vertGridLines;
    // All three style bits are cleared first and then only the chosen ones are set again, so an
    // option switched off loses its bit.
    ModifyReportStyle(RPTS_CELLREQUESTS | RPTS_HGRID | RPTS_VGRID, 0);
    ModifyReportStyle(0,
        (colorCoded ? RPTS_CELLREQUESTS : 0) | (horzGridLines ? RPTS_HGRID : 0) | (vertGridLines ? RPTS_VGRID : 0), 1);
}

// ---------------------------------------------------------------- events

bool CMarlogView::event(QEvent* e)
{
    // Cell data requests arrive as window-message events; the result of OnRequestCellData is the
    // event's reply, and the event counts as handled.
    if (CellDataRequest* request = CellDataRequestOf(e)) {
        static_cast<WindowMessageEvent*>(e)->setResult(OnRequestCellData(*request));
        return true;
    }
    if (WindowMessageEvent::is(e, WM_REBUILD_RECORD_LIST)) {
        auto* message = static_cast<WindowMessageEvent*>(e);
        // A nonzero wParam asks only for new titles and widths; zero rebuilds rows and columns.
        RebuildList(message->wParam() != 0);
        message->setResult(0);
        return true;
    }
    return CReportListView::event(e);
}

void CMarlogView::ShowToolBarAgain()
{
    // The view is hidden while another tab is active.
    if (m_toolBar && m_toolBar->parentWidget() && isVisibleTo(m_toolBar->parentWidget()))
        m_toolBar->show();
}

void CMarlogView::showEvent(QShowEvent* event)
{
    CReportListView::showEvent(event);
    // Showing the view brings back its docked toolbar and refreshes enabling, since the document
    // may have changed while the view was hidden.
    if (m_toolBar && m_toolBar->parentWidget())
        m_toolBar->show();
    UpdateCommandUI();
}

void CMarlogView::hideEvent(QHideEvent* event)
{
    CReportListView::hideEvent(event);
    // Hiding the view hides its toolbar as well; a toolbar without a parent is left alone.
    if (m_toolBar && m_toolBar->parentWidget())
        m_toolBar->hide();
}
