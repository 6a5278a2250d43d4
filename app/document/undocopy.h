#pragma once
// The one-level undo of a record document. Undo takes back the last
// command that changed the records or the recording interval, never more:
// every such command either keeps an undo step of its own (the records and
// the recording interval as they stood before it go into the undo copy)
// or, where it keeps none, makes the older copy unreachable, so that Undo
// is greyed until the next command that keeps one. There is no redo.
#include "interfaces/ikvbrawdata.h"
#include "platform/comptr.h"
#include "platform/timetag.h"

class CMarlogDoc;

// The undo copy takes the records and the recording interval as they stand
// now.
void SaveUndo(CMarlogDoc* doc);
// The undo copy takes `before`, the records as they stood before a step
// (a download keeps them aside while it clears the document), and the
// recording interval as it stands now. When the copy cannot be made, Undo
// is greyed rather than give back an older state.
void SaveUndoOf(CMarlogDoc* doc, IKVBRawdata* before);
// The records changed without an undo step (records logged from a
// datalogger): the copy, older than that change, is not given back.
void ForgetUndo(CMarlogDoc* doc);
// The document's recording interval; not valid without a work session.
DateSpan RecordIntervalOf(CMarlogDoc* doc);
// After a command that keeps no undo step and may set the recording
// interval (the deployment information sheet), with the interval as it
// stood before it. An interval the user set there is newer than the undo
// copy: Undo still gives back the copy's records, but leaves the interval
// as the user set it.
void IntervalSetWithoutUndo(CMarlogDoc* doc, const DateSpan& before);
bool CanUndo(CMarlogDoc* doc);
// The records (and the recording interval, where the copy holds it) as the
// undo copy holds them, once.
void Undo(CMarlogDoc* doc);

// Around a step whose changes are not known before it runs (a wizard
// plug-in, which may import records, and detect their interval, or only
// read them): the records and the interval are kept aside as they stand;
// if the step changed either, they become the undo copy; if it left both
// as they were, Undo stays as it was. When the records cannot be kept
// aside, a step that may have changed them leaves Undo greyed.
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
