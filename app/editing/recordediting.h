#pragma once
// The record editing commands of the raw data view (delete, split, collate,
// edit, doubtful lengths, clear, copy to a new document), the time stamp
// commands and the one-level undo of the record document.
class CMarlogDoc;
class CMarlogView;
struct IKVBRawdata;

// Registers the commands with every raw data view. Called once before the
// application starts (after the raw data view is installed).
void InstallRecordEditing();

// After the records changed (an edit, a download): the tools of the
// document window are marked dirty and the engineering values are to be
// recalculated.
void MarkRecordsChanged(CMarlogView* view);

// The undo copy: saving copies all records into it, undoing copies them
// back once; there is no redo.
void SaveUndo(CMarlogDoc* doc);
// The undo copy takes `before`, the records as they stood before a step
// (a download keeps them aside while it clears the document). When the
// copy cannot be made, Undo is greyed rather than give back an older state.
void SaveUndoOf(CMarlogDoc* doc, IKVBRawdata* before);
bool CanUndo(CMarlogDoc* doc);
void Undo(CMarlogDoc* doc);

// The commands, for callers that run them directly (the reset command
// clears all records).
void OnUndo(CMarlogView* view);
void OnRemoveSelected(CMarlogView* view);
void OnSplitRecord(CMarlogView* view);
void OnCollateRecord(CMarlogView* view);
void OnEditRecords(CMarlogView* view);
void OnSearchDoubtfulRecords(CMarlogView* view);
void OnDeleteAllRecords(CMarlogView* view);
void OnCopyToNewDocument(CMarlogView* view);
void OnInsertTimeStamp(CMarlogView* view);
void OnRemoveAllTimeStamps(CMarlogView* view);
void OnRecalculateTimeTags(CMarlogView* view);

// Opens a new record document and copies every record of `source` into it;
// nothing is copied when no new document was made.
void CopyToNewDocument(IKVBRawdata* source);
