#pragma once
// The one-level undo of a record document. Undo takes back the last
// command that changed the records, never more: every such command either
// keeps an undo step of its own (the records as they stood before it go
// into the undo copy) or, where it keeps none, makes the older copy
// unreachable, so that Undo is greyed until the next command that keeps
// one. There is no redo.
#include "interfaces/ikvbrawdata.h"
#include "platform/comptr.h"

class CMarlogDoc;

// The undo copy takes the records as they stand now.
void SaveUndo(CMarlogDoc* doc);
// The undo copy takes `before`, the records as they stood before a step
// (a download keeps them aside while it clears the document). When the
// copy cannot be made, Undo is greyed rather than give back an older state.
void SaveUndoOf(CMarlogDoc* doc, IKVBRawdata* before);
// The records changed without an undo step (records logged from a
// datalogger): the copy, older than that change, is not given back.
void ForgetUndo(CMarlogDoc* doc);
bool CanUndo(CMarlogDoc* doc);
// The records as the undo copy holds them, once.
void Undo(CMarlogDoc* doc);

// Around a step whose changes are not known before it runs (a wizard
// plug-in, which may import records or only read them): the records are
// kept aside as they stand; if the step changed them, they become the
// undo copy; if it left them as they were, Undo stays as it was. When they
// cannot be kept aside, a step that may have changed them leaves Undo
// greyed.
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
    unsigned m_forgottenBefore = 0;
};
