#include "document/undocopy.h"

#include "document/marlogdoc.h"
#include "document/recordcompare.h"

#include "platform/comruntime.h"

#include <utility>

void SaveUndo(CMarlogDoc* doc)
{
    if (doc)
        SaveUndoOf(doc, doc->m_pRawdata.get());
}

void SaveUndoOf(CMarlogDoc* doc, IKVBRawdata* before)
{
    if (doc && before && doc->m_pUndoRawdata)
        doc->m_bUndoAvailable = SUCCEEDED(doc->m_pUndoRawdata->CopyFrom(before)) ? TRUE : FALSE;
}

void ForgetUndo(CMarlogDoc* doc)
{
    if (!doc)
        return;
    doc->m_bUndoAvailable = FALSE;
    ++doc->m_changesWithoutUndo;
}

bool CanUndo(CMarlogDoc* doc)
{
    return doc && doc->m_bUndoAvailable && doc->m_pUndoRawdata;
}

void Undo(CMarlogDoc* doc)
{
    if (CanUndo(doc) && doc->m_pRawdata) {
        doc->m_pRawdata->CopyFrom(doc->m_pUndoRawdata.get());
        doc->m_bUndoAvailable = FALSE;
    }
}

UndoStepIfChanged::UndoStepIfChanged(CMarlogDoc* doc)
    : m_doc(doc)
{
    if (!doc || !doc->m_pRawdata)
        return;
    m_forgottenBefore = doc->m_changesWithoutUndo;
    ComPtr<IKVBRawdata> before;
    if (!CreateComObject(QString::fromLatin1(TLVStationDataProgId), before) || !before)
        return;
    before->SetWorkSession(doc->m_pWorkSession.get());
    if (SUCCEEDED(before->CopyFrom(doc->m_pRawdata.get())))
        m_before = std::move(before);
}

void UndoStepIfChanged::Finish()
{
    CMarlogDoc* doc = std::exchange(m_doc, nullptr);
    if (!doc || !doc->m_pRawdata)
        return;
    if (!m_before) {
        ForgetUndo(doc);
        return;
    }
    if (SameRecords(m_before.get(), doc->m_pRawdata.get()))
        return;
    // Records that came meanwhile without a step of their own (a logger's)
    // are not the step's to take back.
    if (doc->m_changesWithoutUndo != m_forgottenBefore)
        return;
    // The records as they stood become the undo copy; the older copy goes.
    doc->m_pUndoRawdata = std::move(m_before);
    doc->m_bUndoAvailable = TRUE;
}
