/*
 * Keeps one undo copy of a document's records, along with a recording interval and flags that tell
 * whether Undo may use them. SaveUndoOf copies records straight into the undo copy.
 * UndoStepIfChanged takes a snapshot when it is built, and Finish makes that snapshot the copy
 * only if something changed. While the document owns an open step, SaveUndoOf does nothing and
 * CanUndo is false, until TakeOpenUndoStep hands the step on or CloseUndoStep finishes it.
 */
#include "document/undocopy.h"

#include "document/marlogdoc.h"
#include "document/recordcompare.h"

#include "deployment/intervaltext.h"

#include "platform/comruntime.h"

#include <utility>

namespace {

using deployment::SameInterval;

void KeepInterval(CMarlogDoc* doc, const DateSpan& interval, UndoStepKind kind)
{
    doc->m_undoInterval = interval;
    // Undo can set the interval back only through a work session, so without one the interval
    // counts as not held.
    doc->m_undoHoldsInterval = doc->m_pWorkSession != nullptr;
    doc->m_undoBroughtRecords = kind == UndoStepKind::BringsRecords;
}

} // namespace

DateSpan RecordIntervalOf(CMarlogDoc* doc)
{
    DateSpan interval;
    if (doc && doc->m_pWorkSession)
        doc->m_pWorkSession->GetRecordInterval(&interval);
    return interval;
}

void SaveUndo(CMarlogDoc* doc)
{
    if (doc)
        SaveUndoOf(doc, doc->m_pRawdata.get(), RecordIntervalOf(doc), UndoStepKind::KeepsRecords);
}

void SaveUndoOf(CMarlogDoc* doc, IKVBRawdata* before, const DateSpan& intervalBefore, UndoStepKind kind)
{
    // A part of a command that keeps one step for all its parts.
    if (!doc || !before || !doc->m_pUndoRawdata || UndoStepOpen(doc))
        return;
    // A failed copy clears the flag, so Undo stays greyed instead of giving back what the copy
    // held before.
    doc->m_bUndoAvailable = SUCCEEDED(doc->m_pUndoRawdata->CopyFrom(before)) ? TRUE : FALSE;
    KeepInterval(doc, intervalBefore, kind);
}

void ForgetUndo(CMarlogDoc* doc)
{
    if (!doc)
        return;
    doc->m_bUndoAvailable = FALSE;
    // UndoStepIfChanged compares this counter before and after its step to see whether such a
    // change came in the meantime.
    ++doc->m_changesWithoutUndo;
}

void IntervalSetWithoutUndo(CMarlogDoc* doc, const DateSpan& before)
{
    // After a step that brought records, a new interval still belongs to those records, so Undo
    // keeps restoring the old one; after a step that kept records, a changed interval stops Undo
    // from restoring it.
    if (doc && !doc->m_undoBroughtRecords && !SameInterval(before, RecordIntervalOf(doc)))
        doc->m_undoHoldsInterval = false;
}

bool CanUndo(CMarlogDoc* doc)
{
    return doc && doc->m_bUndoAvailable && doc->m_pUndoRawdata && !UndoStepOpen(doc);
}

void Undo(CMarlogDoc* doc)
{
    if (!CanUndo(doc) || !doc->m_pRawdata)
        return;
    doc->m_pRawdata->CopyFrom(doc->m_pUndoRawdata.get());
    // The time tags given back were given with this interval: a later
    // recalculation gives them again.
    if (doc->m_undoHoldsInterval && doc->m_pWorkSession)
        doc->m_pWorkSession->SetRecordInterval(doc->m_undoInterval);
    // One level only: the copy is not given back twice.
    doc->m_bUndoAvailable = FALSE;
}

UndoStepIfChanged::UndoStepIfChanged(CMarlogDoc* doc)
    : m_doc(doc)
{
    if (!doc || !doc->m_pRawdata)
        return;
    m_forgottenBefore = doc->m_changesWithoutUndo;
    m_intervalBefore = RecordIntervalOf(doc);
    ComPtr<IKVBRawdata> before;
    // If the store cannot be made or filled, m_before stays null and Finish forgets the undo copy.
    if (!CreateComObject(QString::fromLatin1(TLVStationDataProgId), before) || !before)
        return;
    before->SetWorkSession(doc->m_pWorkSession.get());
    if (SUCCEEDED(before->CopyFrom(doc->m_pRawdata.get())))
        m_before = std::move(before);
}

void UndoStepIfChanged::Finish()
{
    // Clearing m_doc makes any later Finish return at once.
    CMarlogDoc* doc = std::exchange(m_doc, nullptr);
    if (!doc || !doc->m_pRawdata)
        return;
    if (!m_before) {
        ForgetUndo(doc);
        return;
    }
    const bool sameRecords = SameRecords(m_before.get(), doc->m_pRawdata.get());
    if (sameRecords && SameInterval(m_intervalBefore, RecordIntervalOf(doc)))
        return;
    // Records that came meanwhile without a step of their own (a logger's)
    // are not the step's to take back.
    if (doc->m_changesWithoutUndo != m_forgottenBefore)
        return;
    // The records and the interval as they stood become the undo copy; the
    // older copy goes.
    doc->m_pUndoRawdata = std::move(m_before);
    doc->m_bUndoAvailable = TRUE;
    // With equal records and a changed interval the kind is KeepsRecords, so an interval set later
    // on the sheet survives Undo.
    KeepInterval(doc, m_intervalBefore, sameRecords ? UndoStepKind::KeepsRecords : UndoStepKind::BringsRecords);
}

void OpenUndoStep(CMarlogDoc* doc)
{
    if (doc && !doc->m_openUndoStep)
        doc->m_openUndoStep = std::make_unique<UndoStepIfChanged>(doc);
}

bool UndoStepOpen(CMarlogDoc* doc)
{
    return doc && doc->m_openUndoStep;
}

std::unique_ptr<UndoStepIfChanged> TakeOpenUndoStep(CMarlogDoc* doc)
{
    // Moving the step out leaves the document's pointer null, so UndoStepOpen becomes false again.
    return doc ? std::move(doc->m_openUndoStep) : nullptr;
}

void CloseUndoStep(CMarlogDoc* doc)
{
    if (std::unique_ptr<UndoStepIfChanged> step = TakeOpenUndoStep(doc))
        step->Finish();
}
