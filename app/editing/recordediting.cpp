/*
 * Carries out the raw-data list's record commands on the view's document: undo, deleting selected
 * rows, splitting and joining records, editing, searching for odd-length records, clearing,
 * copying a selection to a new document, and inserting or removing time stamps and recalculating
 * time tags. InstallRecordEditing registers each handler with CMarlogView by command id. Most
 * edits follow one order: find the store, save an undo step, change the store, rebuild the list,
 * restore the selection and the kept scroll row, then mark the tools and the engineering data out
 * of date. Planning and text reading come from editlogic.
 */
#include "editing/recordediting.h"

#include "childframe/childframe.h"
#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "dialogs/recorddialogs.h"
#include "dialogs/recordtextedit.h"
#include "document/appglobals.h"
#include "document/marlogdoc.h"
#include "editing/editlogic.h"
#include "mainframe/frameaccess.h"
#include "marlogapp.h"
#include "platform/cnumbers.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include <QApplication>
#include <QMainWindow>

using marlog::ui::ShowMessageBox;

namespace {

CMarlogDoc* DocOf(CMarlogView* view)
{
    return view ? view->GetDocument() : nullptr;
}

IKVBRawdata* StoreOf(CMarlogView* view)
{
    CMarlogDoc* doc = DocOf(view);
    // Null when there is no view, document or raw data; every handler that calls this then does
    // nothing.
    return doc ? doc->m_pRawdata.get() : nullptr;
}

int Box(CMarlogView* view, const QString& text, unsigned style)
{
    return ShowMessageBox(text, QString::fromLatin1(MarlogCaption), style, view);
}

// Tells the tools of the view's document window.
void TellTools(CMarlogView* view, int message)
{
    CChildFrame::SendToEnclosing(view, message);
}

// The row kept visible across a rebuild: the last row of the page.
int KeptRow(CMarlogView* view)
{
    // Taken before an edit, since the rebuild may move the top: a top of 100 with 25 rows per page
    // keeps row 124.
    return view->GetTopIndex() + view->GetCountPerPage() - 1;
}

void KeepView(CMarlogView* view, int keptRow)
{
    // Clamped to the last row, so that when removals shrink the list past the kept row the view
    // scrolls to the end; a negative row scrolls nowhere.
    if (keptRow >= 0 && view->GetItemCount() > 0)
        view->EnsureVisible(std::min(keptRow, view->GetItemCount() - 1), true);
}

void SelectOnly(CMarlogView* view, int row)
{
    view->ClearSelection();
    if (row >= 0 && row < view->GetItemCount()) {
        view->SetRowSelected(row, true);
        view->SetFocusedRow(row);
    }
}

bool ReadRecord(IKVBRawdata* store, int index, WordArray& words, TimeTag& time)
{
    return store && SUCCEEDED(store->GetRecord(index, &words, &time));
}

} // namespace

void MarkRecordsChanged(CMarlogView* view)
{
    // Marks both the tools and the engineering data as out of date; it is also installed as the
    // view's records-changed handler.
    TellTools(view, WM_MARK_TOOLS_DIRTY);
    if (CMarlogDoc* doc = DocOf(view); doc && doc->m_pEngdata)
        doc->m_pEngdata->SetDirty(TRUE);
}

// ------------------------------------------------------------------ undo

void OnUndo(CMarlogView* view)
{
    CMarlogDoc* doc = DocOf(view);
    if (!CanUndo(doc))
        return;
    Undo(doc);
    // After undo the engineering values are recalculated at once and the tools are refreshed,
    // instead of only being marked dirty as after an edit.
    view->RebuildList(false);
    doc->RecalculateEngineeringValues();
    TellTools(view, WM_REFRESH_TOOLS);
}

// ------------------------------------------------------------ record edits

void OnRemoveSelected(CMarlogView* view)
{
    IKVBRawdata* store = StoreOf(view);
    const std::vector<int> rows = view->GetSelectedRows();
    if (!store || rows.empty())
        return;
    // The undo step is saved before anything changes; painting is held off while the store is
    // edited and the list is rebuilt.
    SaveUndo(DocOf(view));
    view->setUpdatesEnabled(false);
    const int kept = KeptRow(view);
    const auto read = [store](int index, WordArray& words, TimeTag& time) { return ReadRecord(store, index, words, time); };
    ApplyRecordEdits(store, PlanSelectionRemoval(rows, read));
    MarkRecordsChanged(view);
    view->RebuildList(false);
    KeepView(view, kept);
    view->setUpdatesEnabled(true);
    view->viewport()->update();
}

void OnSplitRecord(CMarlogView* view)
{
    IKVBRawdata* store = StoreOf(view);
    if (!store)
        return;
    const int kept = KeptRow(view);
    CSplitRecordDlg dlg(view->window());
    dlg.m_pRawdata = store;
    // -1 when nothing is selected; a cancelled dialog, or a word or record left at -1, returns
    // before the undo step is saved.
    dlg.m_nRecord = view->GetSelectedCount() > 0 ? view->GetFirstSelected() : -1;
    if (dlg.exec() != QDialog::Accepted || dlg.m_nWord < 0 || dlg.m_nRecord < 0)
        return;
    SaveUndo(DocOf(view));
    store->SplitRecord(dlg.m_nRecord, dlg.m_nWord);
    view->RebuildList(false);
    SelectOnly(view, dlg.m_nRecord);
    KeepView(view, kept);
    MarkRecordsChanged(view);
}

void OnCollateRecord(CMarlogView* view)
{
    IKVBRawdata* store = StoreOf(view);
    if (!store || view->GetSelectedCount() == 0)
        return;
    const int a = view->GetFirstSelected();
    WordArray next;
    WordArray joined;
    TimeTag nextTime;
    TimeTag time;
    // When either record cannot be read, nothing happens, not even an undo step.
    if (!ReadRecord(store, a + 1, next, nextTime) || !ReadRecord(store, a, joined, time))
        return;
    SaveUndo(DocOf(view));
    joined.insert(joined.end(), next.begin(), next.end());
    const int kept = KeptRow(view);
    // The joined record keeps the first record's time; the second record's time is dropped along
    // with that record.
    store->SetRecord(&joined, time, a);
    store->RemoveRecord(a + 1);
    view->RebuildList(false);
    SelectOnly(view, a);
    KeepView(view, kept);
    MarkRecordsChanged(view);
}

static void EditOneRecord(CMarlogView* view, IKVBRawdata* store, int row)
{
    WordArray words;
    TimeTag time;
    if (!ReadRecord(store, row, words, time))
        return;
    CEditRecordDlg dlg(view->window());
    dlg.m_strLabel = marlog::CFormat("Record no: %d", row);
    dlg.m_record = std::move(words);
    if (dlg.exec() != QDialog::Accepted)
        return;
    SaveUndo(DocOf(view));
    WordArray read;
    // An edit that yields no numbers leaves the record as it was; otherwise the record keeps its
    // old time with the new words.
    const WordArray& numbers = ReadEditedRecord(dlg.Field()->Text(), read);
    if (!numbers.empty()) {
        const int kept = KeptRow(view);
        store->SetRecord(&numbers, time, row);
        view->RebuildList(false);
        SelectOnly(view, row);
        KeepView(view, kept);
    }
    MarkRecordsChanged(view);
}

static void EditSeveralRecords(CMarlogView* view, IKVBRawdata* store, const std::vector<int>& rows)
{
    const int kept = KeptRow(view);
    CEditRecordsDlg dlg(view->window());
    for (int row : rows) {
        WordArray words;
        TimeTag time;
        // One unreadable row abandons the whole edit before the dialog opens.
        if (!ReadRecord(store, row, words, time))
            return;
        dlg.m_records.push_back(std::move(words));
    }
    if (dlg.exec() != QDialog::Accepted)
        return;
    SaveUndo(DocOf(view));
    store->RemoveRecords(rows.front(), rows.back());
    // Lines without numbers take no place: moving the insert position past
    // them would put the edited records among the records after the range.
    int position = rows.front();
    ForEachEditedRecord(dlg.Field()->Text(), [&](const WordArray& numbers) {
        // Each edited record goes in with a default TimeTag, which is why the message below asks
        // for a recalculation; position moves on only after an insert succeeds.
        if (!numbers.empty() && SUCCEEDED(store->InsertRecord(position, &numbers, TimeTag {})))
            ++position;
    });
    view->RebuildList(false);
    SelectOnly(view, rows.front());
    KeepView(view, kept);
    Box(view, QStringLiteral("The time tag synchronization may be altered.\nPlease re-calculate time tags afterwards."),
        MB_OK | MB_ICONINFORMATION);
    MarkRecordsChanged(view);
}

void OnEditRecords(CMarlogView* view)
{
    IKVBRawdata* store = StoreOf(view);
    const std::vector<int> rows = view->GetSelectedRows();
    if (!store || rows.empty())
        return;
    // One row uses the single-record dialog, which keeps the record's time; several rows go
    // through the multi-record text, which does not.
    if (rows.size() == 1)
        EditOneRecord(view, store, rows.front());
    else
        EditSeveralRecords(view, store, rows);
}

void OnSearchDoubtfulRecords(CMarlogView* view)
{
    IKVBRawdata* store = StoreOf(view);
    if (!store)
        return;
    std::int32_t longest = 0;
    std::int32_t shortest = 0;
    store->GetMaxRecordLength(&longest);
    store->GetMinRecordLength(&shortest);
    // Equal longest and shortest lengths mean that every record has one length, so nothing is
    // doubtful.
    if (longest == shortest) {
        Box(view, QStringLiteral("No doubtful records found"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::int32_t count = 0;
    store->GetRecordCount(&count);
    if (count <= 0)
        return;
    std::vector<int> lengths(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        std::int32_t length = 0;
        store->GetRecordLength(i, &length);
        lengths[std::size_t(i)] = length;
    }
    // Every record whose length differs from the commonest one is selected: lengths 12, 12, 12, 9
    // give a mode of 12 and select row 3.
    const int mode = ModeRecordLength(lengths);
    view->ClearSelection();
    view->SetFocusedRow(-1);
    int selected = 0;
    int last = -1;
    // Bounded by the view's rows too, so a list shorter than the store is never indexed past its
    // end.
    for (int i = 0; i < count && i < view->GetItemCount(); ++i) {
        if (lengths[std::size_t(i)] != mode) {
            view->SetRowSelected(i, true);
            ++selected;
            last = i;
        }
    }
    if (last >= 0)
        view->EnsureVisible(last, false);
    Box(view, QStringLiteral("Number of doubtful records found: %1").arg(selected), MB_OK | MB_ICONINFORMATION);
}

void OnDeleteAllRecords(CMarlogView* view)
{
    CMarlogDoc* doc = DocOf(view);
    IKVBRawdata* store = StoreOf(view);
    if (!store)
        return;
    std::int32_t count = 0;
    store->GetRecordCount(&count);
    if (count < 1) {
        Box(view, QStringLiteral("The record list is already empty.!"), MB_YESNO | MB_ICONINFORMATION);
        return;
    }
    if (Box(view, QStringLiteral("Clear all records and erase list?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Undo is saved first so that the whole list can be restored; the list is then cleared
    // directly, since nothing is left to rebuild.
    SaveUndo(doc);
    store->RemoveAllRecords();
    if (CViewDevices* devices = CViewDevices::Find(view); devices && devices->Download())
        devices->Download()->ResetCounters();
    view->DeleteAllItems();
    doc->RecalculateEngineeringValues();
    TellTools(view, WM_REFRESH_TOOLS);
}

void CopyToNewDocument(IKVBRawdata* source)
{
    CMarlogApp* app = CMarlogApp::instance();
    if (!app || !source)
        return;
    // The active document before File New tells whether a new one came up: if the same one is
    // still active, or the new one has no raw data, nothing is copied.
    CFrameDocument* before = GetActiveDocument();
    app->OnFileNew();
    auto* doc = dynamic_cast<CMarlogDoc*>(GetActiveDocument());
    if (!doc || doc == before || !doc->m_pRawdata)
        return;
    doc->m_pRawdata->CopyFrom(source);
    doc->UpdateAllViews(nullptr);
}

void OnCopyToNewDocument(CMarlogView* view)
{
    IKVBRawdata* store = StoreOf(view);
    if (!store)
        return;
    std::int32_t count = 0;
    store->GetRecordCount(&count);
    if (count <= 0) {
        Box(view, QStringLiteral("No data to copy!"), MB_OK | MB_ICONERROR);
        return;
    }
    const std::vector<int> rows = view->GetSelectedRows();
    if (rows.empty()) {
        Box(view, QStringLiteral("No records selected!"), MB_OK | MB_ICONERROR);
        return;
    }
    // The selected rows are gathered into a fresh store first, skipping rows that cannot be read,
    // and that store is then copied into the new document.
    ComPtr<IKVBRawdata> temp;
    if (!CreateComObject(QString::fromLatin1(TLVStationDataProgId), temp) || !temp) {
        Box(view, QStringLiteral("Cannot create TLVStationData COM\nCOM possibly not registered"), MB_OK | MB_ICONERROR);
        return;
    }
    for (int row : rows) {
        WordArray words;
        TimeTag time;
        if (ReadRecord(store, row, words, time))
            temp->AddRecord(&words, &time);
    }
    CopyToNewDocument(temp.get());
}

// ------------------------------------------------------------ time stamps

void OnInsertTimeStamp(CMarlogView* view)
{
    IKVBRawdata* store = StoreOf(view);
    if (!store || view->GetSelectedCount() == 0)
        return;
    const int kept = KeptRow(view);
    // The stamp goes in at the first selected row, so it comes before that record; the dialog
    // starts at the record's own time when that time is valid.
    const int s = view->GetFirstSelected();
    CTimeStampDlg dlg(view->window());
    TimeTag start;
    if (SUCCEEDED(store->GetRecordTime(s, &start)) && start.valid)
        dlg.m_start = start;
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Seconds are set to 0, as a time-stamp record holds no seconds.
    const TimeTag time = TimeTag::fromParts(dlg.m_date.year(), dlg.m_date.month(), dlg.m_date.day(), dlg.m_time.hour(), dlg.m_time.minute(), 0);
    WordArray words;
    if (!BuildTimeStampRecord(words, time))
        return;
    // Its own undo step: Undo takes back the stamp, not what came before.
    SaveUndo(DocOf(view));
    store->InsertRecord(s, &words, time);
    view->RebuildList(false);
    SelectOnly(view, s);
    KeepView(view, kept);
    MarkRecordsChanged(view);
}

void OnRemoveAllTimeStamps(CMarlogView* view)
{
    CMarlogDoc* doc = DocOf(view);
    IKVBRawdata* store = StoreOf(view);
    // A non-null store means the document exists, since StoreOf reads the store from it.
    if (!store || doc->IsEmpty())
        return;
    const QString ask = QStringLiteral("Warning!\nBy removing all time stamps all time\n"
                                       "synchronization will be lost.  Make sure\n"
                                       "that all records have a time tag before continuing.\n\n"
                                       "Proceed with the removal?");
    if (Box(view, ask, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The wait cursor covers the undo save, the planning and the store edit, and is restored
    // before the list is rebuilt.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveUndo(doc);
    std::int32_t count = 0;
    store->GetRecordCount(&count);
    const auto read = [store](int index, WordArray& words, TimeTag& time) { return ReadRecord(store, index, words, time); };
    // Records that cannot be read are kept, because only stamps that were read are planned for
    // removal.
    ApplyRecordEdits(store, PlanTimeStampRemoval(count, read));
    QApplication::restoreOverrideCursor();
    view->RebuildList(false);
    TellTools(view, WM_MARK_TOOLS_DIRTY);
    doc->RecalculateEngineeringValues();
}

void OnRecalculateTimeTags(CMarlogView* view)
{
    CMarlogDoc* doc = DocOf(view);
    if (!doc || !doc->m_pWorkSession || !doc->m_pRawdata)
        return;
    // Every record's time tag is recomputed from the interval the work session holds, after an
    // undo step is saved.
    SaveUndo(doc);
    DateSpan interval;
    doc->m_pWorkSession->GetRecordInterval(&interval);
    doc->m_pRawdata->RecalculateTimeTags(interval);
    view->RebuildList(false);
    MarkRecordsChanged(view);
}

// ------------------------------------------------------------ installation

void InstallRecordEditing()
{
    // Maps each view command id to its handler.
    const std::pair<int, CMarlogView::CommandHandler> handlers[] = {
        { RawViewCmd::Undo, OnUndo },
        { RawViewCmd::DeleteSelected, OnRemoveSelected },
        { RawViewCmd::SplitRecord, OnSplitRecord },
        { RawViewCmd::CollateWithNext, OnCollateRecord },
        { RawViewCmd::EditRecords, OnEditRecords },
        { RawViewCmd::SearchDoubtful, OnSearchDoubtfulRecords },
        { RawViewCmd::ClearAllRecords, OnDeleteAllRecords },
        { RawViewCmd::CopyToNewDocument, OnCopyToNewDocument },
        { RawViewCmd::InsertTimeStamp, OnInsertTimeStamp },
        { RawViewCmd::RemoveAllTimeStamps, OnRemoveAllTimeStamps },
        { RawViewCmd::RecalculateTimeTags, OnRecalculateTimeTags },
    };
    for (const auto& [command, handler] : handlers)
        CMarlogView::SetCommandHandler(command, handler);
    CMarlogView::SetRecordsChangedHandler(MarkRecordsChanged);
    // Undo is enabled only while the document has an undo step.
    CMarlogView::SetCommandRule(RawViewCmd::Undo, [](CMarlogView* v) { return CanUndo(DocOf(v)); });
}
