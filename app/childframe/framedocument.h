#pragma once
// What the main frame and a document window need of the document they
// show. The record document implements it; windows without a record
// document (the start-up menu) have none.
#include <QString>

struct IKVBRawdata;
struct ITLVEngdata;
struct ISiteModel;

class CFrameDocument {
public:
    virtual ~CFrameDocument() = default;

    // True for a record document (the only kind that hosts tools, runs
    // wizards and takes stations).
    virtual bool IsRecordDocument() const = 0;
    // The document's stores, borrowed (null while missing).
    virtual IKVBRawdata* FrameRawdata() const = 0;
    virtual ITLVEngdata* FrameEngdata() const = 0;
    // The document's station, borrowed (null while missing).
    virtual ISiteModel* FrameStation() const = 0;
    // The document title ("Untitled.kvb" ...).
    virtual QString FrameTitle() const = 0;
    // The file path; empty for a document never saved.
    virtual QString FramePath() const = 0;
    virtual bool FrameModified() const = 0;
    // Saves at once (the Save command); false when it was not saved.
    virtual bool FrameSave() = 0;
    // Whether Save and Save As can write the document now.
    virtual bool FrameCanSave() const { return true; }
    // Runs a wizard plug-in by ProgID, or the download wizard for
    // "&&READKVB&&".
    virtual void FrameRunWizard(const QString& request) = 0;
    // Recalculates the engineering values from the station.
    virtual void FrameRecalculateEngineeringValues() = 0;
};
