#pragma once
// The one-level undo of a record document. Undo gives back the document as
// it stood before the last command the user gave that changed it: its
// records, their time tags and the recording interval together, or it is
// greyed. There is no redo.
//
// The rule the code follows:
// - Every command that changes the records keeps an undo step of its own
//   (the records and the interval as they stood before it go into the undo
//   copy), or, where it keeps none (records a logger prints), makes the
//   older copy unreachable, so that Undo is greyed until the next step.
// - A step that brought records (a download, from the toolbar or the
//   wizard, a resumed download, an import) owns the recording interval
//   until the next step: the interval set since on the deployment
//   information sheet, while the download ran or on the sheet its end
//   opened, was set for the records Undo takes away, and Undo gives back
//   the interval from before the step.
// - After a step that kept the records (Delete, Autodetect record
//   interval, Insert time stamp, ...), an interval the user then sets on
//   the sheet is newer than the copy and stays: Undo gives back the
//   copy's records and leaves the user's interval.
// - A command made of several parts the user gives as one (the download
//   wizard: the sheet it opens, the recalculation that sheet may ask for,
//   and the download it starts) keeps one step, opened before its first
//   part. While it is open, the parts keep no steps of their own and Undo
//   is greyed; the download it starts takes it over and closes it.
#include "interfaces/ikvbrawdata.h"
#include "platform/comptr.h"
#include "platform/timetag.h"

#include <memory>

class CMarlogDoc;

// What a step did to the records.
enum class UndoStepKind { KeepsRecords, BringsRecords };

// The undo copy takes the records and the recording interval as they stand
// now, as the step of a command that keeps the records.
void SaveUndo(CMarlogDoc* doc);
// The undo copy takes `before`, the records as they stood before a step
// (a download keeps them aside while it clears the document), and
// `intervalBefore`, the recording interval as it stood then. When the copy
// cannot be made, Undo is greyed rather than give back an older state.
void SaveUndoOf(CMarlogDoc* doc, IKVBRawdata* before, const DateSpan& intervalBefore, UndoStepKind kind);
// The records changed without an undo step (records logged from a
// datalogger): the copy, older than that change, is not given back.
void ForgetUndo(CMarlogDoc* doc);
// The document's recording interval; not valid without a work session.
DateSpan RecordIntervalOf(CMarlogDoc* doc);
// After the deployment information sheet, which keeps no undo step, with
// the interval as it stood before it.
void IntervalSetWithoutUndo(CMarlogDoc* doc, const DateSpan& before);
bool CanUndo(CMarlogDoc* doc);
// The records and the recording interval as the undo copy holds them, once.
void Undo(CMarlogDoc* doc);

// Around a step whose changes are not known before it runs (a wizard
// plug-in, which may import records, and detect their interval, or only
// read them): the records and the interval are kept aside as they stand;
// if the step changed either, they become the undo copy (a step that
// brought records when the records changed); if it left both as they
// were, Undo stays as it was. When the records cannot be kept aside, a
// step that may have changed them leaves Undo greyed.
class UndoStepIfChanged {
public:
    explicit UndoStepIfChanged(CMarlogDoc* doc);
    UndoStepIfChanged(const UndoStepIfChanged&) = delete;
    UndoStepIfChanged& operator=(const UndoStepIfChanged&) = delete;
    // Once the step has run.
    void Finish();

private:
    CMarlogDoc* m_doc;
    ComPtr<IKVBRawdata> m_before;
    DateSpan m_intervalBefore;
    unsigned m_forgottenBefore = 0;
};

// The open step of a command made of several parts (the download wizard),
// kept by the document until a part takes it over or the command closes
// it. Opening it while one is open leaves that one.
void OpenUndoStep(CMarlogDoc* doc);
bool UndoStepOpen(CMarlogDoc* doc);
// The open step, handed to the part that finishes it (the download the
// wizard started: at its first record, or at its end when none came);
// null when none is open.
std::unique_ptr<UndoStepIfChanged> TakeOpenUndoStep(CMarlogDoc* doc);
// The command is over: the open step, unless a part took it over, is
// finished now.
void CloseUndoStep(CMarlogDoc* doc);
