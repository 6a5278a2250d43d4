#pragma once
// CDownloadDriver: the download of a KVB into the document of one raw data
// view. It stops and resets the reader, clears the record store, starts
// reading and collects each record the view's serial-port control
// announces; a watchdog ends the download 3000 ms after the last record,
// then the recording interval is detected, the time tags recalculated, the
// list rebuilt and the post-download check run.
#include "download/progressdlg.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CMarlogDoc;
class CMarlogView;
class CViewDevices;

inline constexpr int DownloadWatchdogPeriod = 3000;
inline constexpr int DownloadStartPause = 400;
// The counters are shown at most this often while records stream in; the
// last count always follows within this time.
inline constexpr int DownloadCounterPeriod = 50;

namespace downloadtext {
// The reader's device went away during a download: the port and the
// number of records kept.
inline constexpr const char* ReaderLost = "The KVB reader on %1 went away during the download "
                                          "(its serial device was disconnected).\n"
                                          "%2 record(s) that had arrived whole were kept in the document.\n"
                                          "Plug the KVB reader in again, then choose \"Download KVB from start\" "
                                          "to download again.";
// The watchdog found the reader still sending without a whole record.
inline constexpr const char* ReaderChatters = "The KVB reader on %1 kept sending for %2 seconds without a whole "
                                              "record; the download was stopped.\n"
                                              "%3 record(s) that had arrived whole were kept in the document.";
} // namespace downloadtext

class CDownloadDriver : public QObject {
    Q_OBJECT
public:
    explicit CDownloadDriver(CViewDevices* devices);
    ~CDownloadDriver() override;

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
    // One record announced on the document's port.
    void OnNewRecord();

    // 0 when the watchdog does not run.
    int WatchdogTimer() const { return m_nWatchdogTimer; }
    int RecordsRead() const { return m_nRecordsRead; }
    int WordsRead() const { return m_nWordsRead; }
    // Clear all records: the next download counts from 0.
    void ResetCounters()
    {
        m_nRecordsRead = 0;
        m_nWordsRead = 0;
    }
    CDownloadProgressDlg* ProgressDlg() const { return m_pProgressDlg.data(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    CMarlogView* View() const;
    CMarlogDoc* Document() const;
    void StartWatchdog();
    void KillWatchdog();
    void CloseProgress();
    // The status text and the progress window's counters.
    void ShowCounters();
    // Ends a download that cannot go on: the message, then the end steps
    // over the records that arrived.
    void EndEarly(const QString& why);
    // The end steps over the records read; an empty store is reported
    // unless quietWhenEmpty.
    void EndSteps(bool quietWhenEmpty);

    CViewDevices* m_devices;
    int m_nWatchdogTimer = 0;
    int m_nRecordsRead = 0;
    int m_nWordsRead = 0;
    QPointer<CDownloadProgressDlg> m_pProgressDlg;
    QElapsedTimer m_sinceShown;
    QTimer m_showTimer;
};
