#pragma once
// CDownloadDriver: the download of a KVB into the document of one raw data
// view. It stops and resets the reader, clears the record store, starts
// reading and collects each record the view's serial-port control
// announces; a watchdog ends the download 3000 ms after the last record,
// then the recording interval is detected, the time tags recalculated, the
// list rebuilt and the post-download check run.
#include "document/undocopy.h"
#include "download/progressdlg.h"

#include "interfaces/ikvbrawdata.h"
#include "platform/comptr.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class CMarlogDoc;
class CMarlogView;
class CViewDevices;

inline constexpr int DownloadWatchdogPeriod = 3000;
inline constexpr int DownloadStartPause = 400;
// The counters are shown at most this often while records stream in; the
// last count always follows within this time.
inline constexpr int DownloadCounterPeriod = 50;

namespace downloadtext {
// The reader's device went away during a download: the port and what the
// document holds now (RecordsKept).
inline constexpr const char* ReaderLost = "The KVB reader on %1 went away during the download "
                                          "(its serial device was disconnected).\n"
                                          "%2\n"
                                          "Plug the KVB reader in again, then choose \"Download KVB from start\" "
                                          "to download again.";
// The records that had arrived whole when a download ended early.
inline constexpr const char* ArrivedKept = "%1 record(s) that had arrived whole were kept in the document.";
// A download from the start that brought no record left the document
// the records it held before: their number.
inline constexpr const char* KeptRecords = "The document keeps its %1 records.";
inline constexpr const char* KeptRecord = "The document keeps its 1 record.";
// The watchdog found the reader still sending without a whole record: the
// port, the seconds, what the document holds now (RecordsKept).
inline constexpr const char* ReaderChatters = "The KVB reader on %1 kept sending for %2 seconds without a whole "
                                              "record; the download was stopped.\n"
                                              "%3";
// Records came from the reader while no download ran (the download had
// ended before them): the port.
inline constexpr const char* RecordsAfterTheEnd = "The KVB reader on %1 sent records after the download had ended. "
                                                  "They were not added to the document, and the reader was stopped.\n"
                                                  "Choose \"Download KVB from start\" to download the KVB again.";
// What a download that ended early leaves in the document: the records
// that arrived whole, or, when none did, the earlier records it got back.
QString RecordsKept(int arrived, int givenBack);
// The records a document got back: "The document keeps its N records."
QString KeptBefore(int givenBack);
// A download ended because its document closes: the port, then what the
// document holds now (HoldsRecords, or KeptBefore).
inline constexpr const char* EndedToClose = "To close the document, the download from the KVB reader on %1 was "
                                            "ended and the reader was stopped.\n%2";
// The same when the reader could not be stopped: what the document holds.
inline constexpr const char* EndedToCloseUnstopped = "To close the document, the download was ended.\n%1";
// "The document holds N records." and how their time tags were given.
QString HoldsRecords(int count);
inline constexpr const char* TagsGiven = "The time tags were calculated with this interval.";
} // namespace downloadtext

class CDownloadDriver : public QObject {
    Q_OBJECT
public:
    explicit CDownloadDriver(CViewDevices* devices);
    ~CDownloadDriver() override;

    // "Download KVB from start": on a document that holds records, asks
    // to overwrite them first, unless the user has agreed already.
    void OnDownloadFromStart();
    void OnPauseDownload();
    void OnResumeDownload();
    // The end of a download (the watchdog, or the last-record event).
    void FinishDownload();
    // The reader's device went away: a running download ends at once with
    // the records that arrived, and the user is told.
    void ReaderLost(const QString& port);
    // Ends a running download without its end steps: watchdog cleared,
    // progress window closed (a reset of the reader does this first).
    void Abandon();
    // Before the document closes: a running download (streaming, paused
    // or waiting for its first record) ends with the reader stopped, the
    // records on the line taken in and given their time tags (or the
    // earlier records given back), and the user is told what the document
    // holds. True once no download runs.
    bool EndBeforeClose();
    // One record announced on the document's port.
    void OnNewRecord();

    // 0 when the watchdog does not run.
    int WatchdogTimer() const { return m_nWatchdogTimer; }
    // A download runs from its start until its watchdog ends it, paused
    // included.
    bool Running() const { return m_nWatchdogTimer != 0; }
    // Between Pause and Resume of a running download: the reader is halted
    // and answers the commands that wait for no record.
    bool Paused() const { return Running() && m_paused; }
    int RecordsRead() const { return m_nRecordsRead; }
    int WordsRead() const { return m_nWordsRead; }
    // Clear all records: the next download counts from 0.
    void ResetCounters()
    {
        m_nRecordsRead = 0;
        m_nWordsRead = 0;
    }
    CDownloadProgressDlg* ProgressDlg() const { return m_pProgressDlg.data(); }

    // While it lives, the user has agreed to overwrite the document's
    // records (the download wizard asked): a start does not ask again.
    class OverwriteAgreed {
    public:
        explicit OverwriteAgreed(CDownloadDriver* driver);
        ~OverwriteAgreed();
        OverwriteAgreed(const OverwriteAgreed&) = delete;
        OverwriteAgreed& operator=(const OverwriteAgreed&) = delete;

    private:
        QPointer<CDownloadDriver> m_driver;
    };

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    CMarlogView* View() const;
    CMarlogDoc* Document() const;
    void StartWatchdog();
    void KillWatchdog();
    void CloseProgress();
    // Opens the progress window (when none is open) with the counts so far.
    void OpenProgress();
    // The status text and the progress window's counters.
    void ShowCounters();
    // Ends a download that cannot go on: the message (`why`, whose last
    // placeholder takes what the document holds now), then the end steps
    // over the records that arrived.
    void EndEarly(const QString& why);
    // Tells the document whether a download runs and whether it holds
    // the records of the document, and brings the commands up to date.
    void ShowState();
    // The end steps over the records read; an empty store is reported
    // unless quietWhenEmpty.
    void EndSteps(bool quietWhenEmpty);
    // The records get their time tags from the interval detected, which
    // is returned (not valid when none was found), and the list shows
    // them; open tools are told that the records changed.
    DateSpan GiveTimeTags(CMarlogDoc* doc);
    // Keeps a copy of what the document holds before a download from the
    // start clears it; a copy kept by an earlier start that has brought
    // no record yet stays.
    void HoldRecords(CMarlogDoc* doc);
    // A record that came while no download ran: never the document's.
    // Records before the reset of a start are the old stream's and go
    // quietly; others are told once, and the reader is stopped.
    void DropStrayRecord();
    void TellStrayRecords();
    // Gives the document back the records a download from the start
    // cleared, when not a record came in their place: records, time tags,
    // marks and the modified flag as they were. Their number, or 0.
    int GiveBackHeldRecords();
    int RestoreHeldRecords();

    CViewDevices* m_devices;
    // The port the download reads, from its start or its Resume.
    QString m_port;
    int m_nWatchdogTimer = 0;
    // Counts every start and stop of the watchdog. A timer started anew
    // gets the id of the one just killed, so only this tells a watchdog
    // restarted by a record (or a download ended) from one left alone.
    quint64 m_watchdogChanges = 0;
    int m_nRecordsRead = 0;
    int m_nWordsRead = 0;
    QPointer<CDownloadProgressDlg> m_pProgressDlg;
    QElapsedTimer m_sinceShown;
    QTimer m_showTimer;
    bool m_overwriteAgreed = false;
    // The download is the step Undo takes back: its first record makes
    // the undo copy the records as they stood before it (those a download
    // from the start keeps aside, or those a resumed download appends
    // to) with the recording interval as it stood at its start. A
    // download that brings no record leaves the copy as it was.
    bool m_undoPending = false;
    DateSpan m_intervalBefore;
    // A download the wizard started goes on with the wizard's step, open
    // since the wizard was finished: it is finished at the first record,
    // or at the end of a download that brought none.
    std::unique_ptr<UndoStepIfChanged> m_wizardStep;
    // At the start (or the Resume of a download that had ended).
    void BeginUndoStep(CMarlogDoc* doc);
    void TakeUndoStep(CMarlogDoc* doc);
    void FinishWizardStep();
    bool m_paused = false;
    bool m_shownPaused = false;
    // A start stops and resets the reader: what it sent before is no
    // record of the download.
    bool m_resetting = false;
    bool m_strayToldPending = false;
    struct HeldRecords {
        ComPtr<IKVBRawdata> records;
        std::int32_t count = 0;
        bool modified = false;
        // The engineering values as they stood: a tool that computed them
        // from the cleared store meanwhile leaves them to be computed again.
        std::int32_t engCount = 0;
        BOOL engDirty = FALSE;
    };
    std::optional<HeldRecords> m_held;
};

// The download filling a document ends before the document closes (its
// raw data view's EndBeforeClose).
void EndDownloadBeforeClose(CMarlogDoc* doc);
