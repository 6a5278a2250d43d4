#pragma once
// CMarlogDoc: the record document. It owns the component objects of one
// download or ".kvb" file (work session, raw-record store and its undo
// copy, station, engineering-values store), registers itself with the
// process-wide registry of open documents, stores and loads the file, and
// carries the port and mode state of its raw data view.
#include "childframe/framedocument.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvworksession.h"
#include "platform/comptr.h"
#include "platform/ui/document.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class UndoStepIfChanged;

// UpdateAllViews hint: the records or their time tags changed (a wizard
// imported records); the views mark what was made from them as lagging.
inline constexpr long HintRecordsChanged = 1;

namespace documenttext {
// Save while a download from the start waits for its first record.
inline constexpr const char* SaveWhileHeld = "The document cannot be saved while \"Download KVB from start\" waits "
                                             "for the first record.\nIf no record comes, the document gets back "
                                             "the records it held before.";
// A wizard asked for while a download fills the document.
inline constexpr const char* WizardWhileDownloading = "A download into this document is running.\n"
                                                      "Run the wizard once the download has ended.";
// Close asked for while a download fills the document that cannot be
// ended from here.
inline constexpr const char* CloseWhileDownloading = "A download into this document is running.\n"
                                                     "Close the document once the download has ended.";
// The engineering values could not be recalculated: what the user sees
// meanwhile.
inline constexpr const char* ValuesLag = "The values of the last calculation are kept until they can be "
                                         "recalculated.";
} // namespace documenttext

class CMarlogDoc : public CDocument, public CFrameDocument {
    Q_OBJECT
public:
    CMarlogDoc();
    ~CMarlogDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;
    // A running download ends first (hooks().endDownload); then, when the
    // document is modified, the question whether to save it.
    bool SaveModified() override;
    void Serialize(Archive& archive) override;
    // Modified also when the station or the work session changed since the
    // document was made, opened or saved.
    bool IsModified() override;

    // Appends one record when the store exists (the record sink).
    void AddRecord(const WordArray& words, const TimeTag& time);
    // True without a store or without records.
    bool IsEmpty();
    // A wizard plug-in by ProgID, or the download wizard for "&&READKVB&&".
    void RunWizard(const QString& request);
    virtual void RunDownloadWizard();
    // False, and the user told, when the values could not be recalculated.
    bool RecalculateEngineeringValues();
    // Status pane 1: "KVB connected to: <port>", or "No KVB Connected"
    // without a port or while its reader is gone.
    void ShowPortStatus();

    // Seams for the pieces of the program that are built elsewhere.
    struct Hooks {
        // Status text in a pane of the main frame; resetToReady = back to
        // "Ready" after 2000 ms.
        std::function<void(int pane, const QString& text, bool resetToReady)> showStatusText;
        // The status-bar busy animation (pane 5) on or off.
        std::function<void(bool on)> busyAnimation;
        // The download wizard on a document.
        std::function<void(CMarlogDoc* document)> runDownloadWizard;
        // Ends the download that fills the document, with its end steps,
        // before the document closes.
        std::function<void(CMarlogDoc* document)> endDownload;
        // The window wizards get as their main window.
        std::function<QWidget*()> mainWindow;
    };
    static Hooks& hooks();

    // CFrameDocument.
    bool IsRecordDocument() const override { return true; }
    IKVBRawdata* FrameRawdata() const override { return m_pRawdata.get(); }
    ITLVEngdata* FrameEngdata() const override { return m_pEngdata.get(); }
    ISiteModel* FrameStation() const override { return m_pStation.get(); }
    QString FrameTitle() const override { return GetTitle(); }
    QString FramePath() const override { return GetPathName(); }
    bool FrameModified() const override { return const_cast<CMarlogDoc*>(this)->IsModified(); }
    bool FrameSave() override { return DoFileSave(); }
    bool FrameCanSave() const override { return !m_downloadHoldsRecords; }
    void FrameRunWizard(const QString& request) override { RunWizard(request); }
    void FrameRecalculateEngineeringValues() override { RecalculateEngineeringValues(); }

    // Fields, in declaration order; each starts empty, FALSE or null.
    QString m_strPort;
    BOOL m_bDataloggerMode = FALSE;
    BOOL m_bDataLogging = FALSE;
    BOOL m_bCheckRecordCount = FALSE;
    BOOL m_bUndoAvailable = FALSE;
    ComPtr<ITLVWorkSession> m_pWorkSession;
    ComPtr<IKVBRawdata> m_pRawdata;
    ComPtr<IKVBRawdata> m_pUndoRawdata;
    ComPtr<ITLVEngdata> m_pEngdata;
    ComPtr<ISiteModel> m_pStation;
    // The reader on m_strPort went away; cleared when a port is chosen
    // again or the port reads again.
    bool m_readerLost = false;
    // A download fills the document, from its start until its end (a
    // paused download runs until its watchdog ends it): commands that
    // replace or edit records wait, and wizards are refused.
    bool m_downloadRunning = false;
    // A download from the start cleared the records and keeps them to give
    // back until its first record comes: the document is not saved then,
    // for its file would lose records it may get back.
    bool m_downloadHoldsRecords = false;
    // Changes of the records that kept no undo step (ForgetUndo), counted
    // so that a step around them does not take them back.
    unsigned m_changesWithoutUndo = 0;
    // The recording interval as it stood before the step the undo copy
    // holds: Undo gives it back with the records. Not held once the user
    // has set the interval since on the deployment information sheet after
    // a step that kept the records: Undo then leaves the user's interval.
    DateSpan m_undoInterval;
    bool m_undoHoldsInterval = false;
    // The step the undo copy holds brought records (a download, an import):
    // the interval set since belongs to it (document/undocopy.h).
    bool m_undoBroughtRecords = false;
    // The step of a command made of several parts, open until a part takes
    // it over or the command closes it (the download wizard).
    std::unique_ptr<UndoStepIfChanged> m_openUndoStep;
    // The deployment information sheet while it is open: a document has
    // one at a time.
    QPointer<QDialog> m_sessionSheet;

private:
    bool CreateComponents();
    void Register();
    void ReleaseComponents();
    void StatusText(int pane, const QString& text, bool resetToReady);
    // Remembers the station and work session as they are now.
    void TakeContentSnapshot();
    QByteArray SessionBytes();
    QByteArray StationBytes();

    QByteArray m_sessionSnapshot;
    QByteArray m_stationSnapshot;
};
