#pragma once
// The record editing commands of the raw data view (delete, split, collate,
// edit, doubtful lengths, clear, copy to a new document), the time stamp
// commands and Undo. Each command that changes records keeps its undo
// step (document/undocopy.h).
#include "document/undocopy.h"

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
