#include "download/downloaddriver.h"

#include "devices/devicecommands.h"
#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "document/marlogdoc.h"
#include "editing/recordediting.h"
#include "download/downloadwizard.h"
#include "download/progressdlg.h"
#include "download/qualitycontrol.h"
#include "download/recordcounts.h"
#include "download/resumecheck.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include "platform/cnumbers.h"
#include "platform/comruntime.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/wait.h"
#include "platform/winmessages.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace {
void StatusText(const QString& text)
{
    if (CMarlogDoc::hooks().showStatusText)
        CMarlogDoc::hooks().showStatusText(0, text, true);
}

} // namespace

QString downloadtext::KeptBefore(int givenBack)
{
    return givenBack == 1 ? QString::fromLatin1(KeptRecord) : QString::fromLatin1(KeptRecords).arg(givenBack);
}

QString downloadtext::HoldsRecords(int count)
{
    return count == 1 ? QStringLiteral("The document holds 1 record.")
                      : QStringLiteral("The document holds %1 records.").arg(count);
}

QString downloadtext::RecordsKept(int arrived, int givenBack)
{
    return givenBack > 0 ? KeptBefore(givenBack) : QString::fromLatin1(ArrivedKept).arg(arrived);
}

CDownloadDriver::CDownloadDriver(CViewDevices* devices)
    : QObject(devices)
    , m_devices(devices)
{
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &CDownloadDriver::ShowCounters);
}

CDownloadDriver::~CDownloadDriver()
{
    if (m_nWatchdogTimer != 0)
        killTimer(m_nWatchdogTimer);
    CloseProgress();
}

CMarlogView* CDownloadDriver::View() const
{
    return m_devices->View();
}

CMarlogDoc* CDownloadDriver::Document() const
{
    return m_devices->Document();
}

void CDownloadDriver::StartWatchdog()
{
    if (m_nWatchdogTimer != 0)
        killTimer(m_nWatchdogTimer);
    m_nWatchdogTimer = startTimer(DownloadWatchdogPeriod, Qt::PreciseTimer);
    ++m_watchdogChanges;
    ShowState();
}

void CDownloadDriver::KillWatchdog()
{
    if (m_nWatchdogTimer != 0)
        killTimer(m_nWatchdogTimer);
    m_nWatchdogTimer = 0;
    ++m_watchdogChanges;
    m_paused = false;
    ShowState();
}

void CDownloadDriver::ShowState()
{
    CMarlogDoc* doc = Document();
    const bool running = Running();
    const bool holding = m_held.has_value();
    if (!doc
        || (doc->m_downloadRunning == running && doc->m_downloadHoldsRecords == holding && m_shownPaused == Paused()))
        return;
    doc->m_downloadRunning = running;
    doc->m_downloadHoldsRecords = holding;
    m_shownPaused = Paused();
    // The commands greyed or enabled by it change at once, not at the
    // next idle-time update: a key pressed now meets them as they are.
    if (CMarlogView* view = View())
        view->UpdateCommandUI();
    UpdateDeviceCommandUI();
}

void CDownloadDriver::CloseProgress()
{
    if (m_pProgressDlg) {
        // It may be closing from its own "Stop".
        m_pProgressDlg->hide();
        m_pProgressDlg->deleteLater();
    }
    m_pProgressDlg = nullptr;
}

CDownloadDriver::OverwriteAgreed::OverwriteAgreed(CDownloadDriver* driver)
    : m_driver(driver)
{
    if (m_driver)
        m_driver->m_overwriteAgreed = true;
}

CDownloadDriver::OverwriteAgreed::~OverwriteAgreed()
{
    if (m_driver)
        m_driver->m_overwriteAgreed = false;
}

void CDownloadDriver::OpenProgress()
{
    if (!m_pProgressDlg) {
        QWidget* owner = marlog::ui::MainWindow();
        if (!owner && View())
            owner = View()->window();
        m_pProgressDlg = new CDownloadProgressDlg(owner);
        // Its Stop pauses this download, whichever document is in front.
        connect(m_pProgressDlg, &CDownloadProgressDlg::stopRequested, this, [this] {
            if (CMarlogView* view = View())
                view->RunCommand(RawViewCmd::Pause);
        });
        m_pProgressDlg->ShowCounts(m_nRecordsRead, m_nWordsRead);
        m_pProgressDlg->CenterAndShow();
    }
}

void CDownloadDriver::OnDownloadFromStart()
{
    CMarlogDoc* doc = Document();
    // A running download (paused included) is never started again under
    // itself: the command is greyed until its end.
    if (!doc || !doc->m_pRawdata || Running())
        return;
    if (!m_overwriteAgreed && !doc->IsEmpty()) {
        // The box runs an event loop: the document may be closed meanwhile.
        const QPointer<CDownloadDriver> self(this);
        const int answer = CDocument::MessageBox(QString::fromLatin1(wizardtext::Overwrite), MB_YESNO | MB_ICONQUESTION);
        if (!self || answer != IDYES)
            return;
        doc = Document();
        if (!doc || !doc->m_pRawdata || Running())
            return;
    }
    if (!m_devices->AskForPort())
        return;
    CSerialBridge* bridge = m_devices->SerialBridge();
    const QString port = doc->m_strPort;
    m_port = port;
    if (!bridge) {
        m_devices->Check(false, QStringLiteral("Download KVB from start"));
        return;
    }
    // A refused stop is not a fault: the reader may not have been reading.
    // A reader whose device went away is opened again by it when it is
    // back; one still gone is told before a single record is cleared.
    // Whole records the stop and the reset still parse are what the reader
    // sent before its reset: none of them is a record of this download.
    m_resetting = true;
    const bool stopped = bridge->KVBStopReading(port);
    // Refused before a record is cleared: the message says the document
    // keeps them.
    std::int32_t before = 0;
    doc->m_pRawdata->GetRecordCount(&before);
    const QString untouched = before > 0 ? downloadtext::KeptBefore(before) : QString();
    if (!stopped && !m_devices->PortProblem().isEmpty()) {
        m_resetting = false;
        m_devices->Check(false, QStringLiteral("Download KVB from start"), untouched);
        return;
    }
    const bool reset = bridge->KVBReset(port);
    m_resetting = false;
    if (!m_devices->Check(reset, QStringLiteral("Reset"), untouched))
        return;
    HoldRecords(doc);
    BeginUndoStep(doc);
    doc->m_pRawdata->RemoveAllRecords();
    m_nRecordsRead = 0;
    m_nWordsRead = 0;
    // The list shows the emptied document, then the records as they come.
    if (CMarlogView* view = View())
        view->RebuildList(false);
    StartWatchdog();
    WaitMilliseconds(DownloadStartPause);
    if (!bridge->KVBStartReading(port)) {
        // No watchdog ends a download that never started while the
        // message is up; the document gets back what it held.
        KillWatchdog();
        CloseProgress();
        const int kept = GiveBackHeldRecords();
        if (kept == 0)
            doc->SetModifiedFlag(true);
        m_devices->Check(false, QStringLiteral("Download KVB from start"),
            kept > 0 ? downloadtext::KeptBefore(kept) : QString());
        return;
    }
    // The reader has its whole window for its first record from the moment
    // it was told to send, not from before the pauses of the start.
    StartWatchdog();
    OpenProgress();
    doc->SetModifiedFlag(true);
}

void CDownloadDriver::HoldRecords(CMarlogDoc* doc)
{
    std::int32_t count = 0;
    doc->m_pRawdata->GetRecordCount(&count);
    if (count <= 0)
        return;
    m_held.reset();
    HeldRecords held;
    if (!CreateComObject(QString::fromLatin1(TLVStationDataProgId), held.records) || !held.records
        || FAILED(held.records->CopyFrom(doc->m_pRawdata.get())))
        return;
    held.count = count;
    held.modified = doc->IsModified();
    if (doc->m_pEngdata) {
        doc->m_pEngdata->GetRecordCount(&held.engCount);
        doc->m_pEngdata->IsDirty(&held.engDirty);
    }
    m_held = std::move(held);
    ShowState();
}

int CDownloadDriver::GiveBackHeldRecords()
{
    const int kept = RestoreHeldRecords();
    // Every end of a download comes here: the wizard's step, when no
    // record came, holds what its sheet changed, or nothing.
    FinishWizardStep();
    return kept;
}

int CDownloadDriver::RestoreHeldRecords()
{
    std::optional<HeldRecords> held = std::exchange(m_held, std::nullopt);
    ShowState();
    CMarlogDoc* doc = Document();
    if (!held || !doc || !doc->m_pRawdata || !doc->IsEmpty())
        return 0;
    // The download emptied the store, which left the engineering values
    // lagging. Had a tool recalculated them since, they would be current
    // (and empty): those of the emptied store, shown by the tools.
    std::int32_t engCount = 0;
    BOOL engDirty = TRUE;
    if (doc->m_pEngdata) {
        doc->m_pEngdata->GetRecordCount(&engCount);
        doc->m_pEngdata->IsDirty(&engDirty);
    }
    const bool recalculatedMeanwhile = engCount != held->engCount || !engDirty;
    if (FAILED(doc->m_pRawdata->CopyFrom(held->records.get())))
        return 0;
    CMarlogView* view = View();
    if (doc->m_pEngdata) {
        if (recalculatedMeanwhile) {
            if (view)
                MarkRecordsChanged(view);
            else
                doc->m_pEngdata->SetDirty(TRUE);
        } else if (!held->engDirty) {
            // Current when the download began and not recalculated since:
            // the values are those of the records given back.
            doc->m_pEngdata->SetDirty(FALSE);
        }
    }
    if (view)
        view->RebuildList(false);
    doc->SetModifiedFlag(held->modified);
    return held->count;
}

void CDownloadDriver::OnNewRecord()
{
    CMarlogDoc* doc = Document();
    CSerialBridge* bridge = m_devices->SerialBridge();
    if (!doc || !bridge)
        return;
    double date = 0;
    WordArray words;
    if (!bridge->GetNextRecord(&date, &words))
        return;
    if (!Running() || m_resetting) {
        DropStrayRecord();
        return;
    }
    StartWatchdog();
    const int count = int(words.size());
    if (std::exchange(m_undoPending, false))
        TakeUndoStep(doc);
    // Downloaded records get their time tags once the download is over.
    doc->AddRecord(ServerWordsToRecord(std::move(words)), TimeTag {});
    FinishWizardStep();
    // A record came in place of those a download from the start cleared.
    if (m_held) {
        m_held.reset();
        ShowState();
    }
    // The file no longer holds what the document shows, also when it was
    // saved while the download ran.
    doc->SetModifiedFlag(true);
    m_nWordsRead += count;
    m_nRecordsRead += 1;
    // Thousands of records a second would otherwise spend the time on
    // drawing the same texts again and again.
    if (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= DownloadCounterPeriod)
        ShowCounters();
    else if (!m_showTimer.isActive())
        m_showTimer.start(DownloadCounterPeriod);
}

void CDownloadDriver::BeginUndoStep(CMarlogDoc* doc)
{
    m_wizardStep = TakeOpenUndoStep(doc);
    m_undoPending = !m_wizardStep;
    m_intervalBefore = RecordIntervalOf(doc);
}

void CDownloadDriver::TakeUndoStep(CMarlogDoc* doc)
{
    SaveUndoOf(doc, m_held ? m_held->records.get() : doc->m_pRawdata.get(), m_intervalBefore,
        UndoStepKind::BringsRecords);
}

void CDownloadDriver::FinishWizardStep()
{
    if (std::unique_ptr<UndoStepIfChanged> step = std::move(m_wizardStep))
        step->Finish();
}

void CDownloadDriver::DropStrayRecord()
{
    if (m_resetting)
        return;
    if (m_strayToldPending)
        return;
    // Told once the control's record handler has returned: stopping the
    // reader from inside it would parse its input again underneath.
    m_strayToldPending = true;
    QTimer::singleShot(0, this, &CDownloadDriver::TellStrayRecords);
}

void CDownloadDriver::TellStrayRecords()
{
    CMarlogDoc* doc = Document();
    CSerialBridge* bridge = m_devices->SerialBridge();
    if (!doc || !bridge || Running()) {
        m_strayToldPending = false;
        return;
    }
    const QString port = doc->m_strPort;
    // Halted, the reader sends no more; what it sent meanwhile is dropped
    // as well, without a second message.
    bridge->KVBStopReading(port);
    const QPointer<CDownloadDriver> self(this);
    CDocument::MessageBox(QString::fromLatin1(downloadtext::RecordsAfterTheEnd).arg(port), MB_OK | MB_ICONEXCLAMATION);
    if (self)
        m_strayToldPending = false;
}

void CDownloadDriver::ShowCounters()
{
    m_showTimer.stop();
    m_sinceShown.start();
    StatusText(marlog::CFormat("Records read: %d", m_nRecordsRead));
    if (m_pProgressDlg)
        m_pProgressDlg->ShowCounts(m_nRecordsRead, m_nWordsRead);
    if (CMarlogView* view = View())
        view->ShowAppendedRecords();
}

void CDownloadDriver::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_nWatchdogTimer || m_nWatchdogTimer == 0) {
        QObject::timerEvent(event);
        return;
    }
    // The reader still reads but sent no whole record for the watchdog's
    // time: a peer that talks without end. Stop it and say so.
    // A thread held up (a slow save, a busy machine) lets the watchdog fall
    // due together with records already on the line and with the control's
    // end of reading, which it posts. Both are taken in first: records that
    // came in time belong to the download (a record coming after its end
    // would be dropped), and a reader that went quiet is never taken for
    // one that talks on.
    // The timer's id cannot tell whether that happened: a watchdog that a
    // record restarted meanwhile has the same id again.
    const QPointer<CDownloadDriver> self(this);
    const quint64 changes = m_watchdogChanges;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self || changes != m_watchdogChanges)
        return; // a record came meanwhile, or the download ended
    CMarlogDoc* doc = Document();
    CSerialBridge* bridge = m_devices->SerialBridge();
    if (bridge && bridge->Control())
        QCoreApplication::sendPostedEvents(bridge->Control(), WM_READING_STATE);
    if (!self || changes != m_watchdogChanges)
        return;
    if (doc && bridge && m_devices->PortReading()) {
        // The reader the download reads, named and stopped.
        bridge->KVBStopReading(m_port);
        EndEarly(QString::fromLatin1(downloadtext::ReaderChatters).arg(m_port).arg(DownloadWatchdogPeriod / 1000));
        return;
    }
    FinishDownload();
}

void CDownloadDriver::ReaderLost(const QString& port)
{
    if (!Running())
        return; // no download runs (and none holds records)
    EndEarly(QString::fromLatin1(downloadtext::ReaderLost).arg(port));
}

void CDownloadDriver::EndEarly(const QString& why)
{
    KillWatchdog();
    CloseProgress();
    m_showTimer.stop();
    ShowCounters();
    const int kept = GiveBackHeldRecords();
    // The box runs an event loop: the document may be closed meanwhile.
    const QPointer<CDownloadDriver> self(this);
    CDocument::MessageBox(why.arg(downloadtext::RecordsKept(m_nRecordsRead, kept)), MB_OK | MB_ICONEXCLAMATION);
    if (!self)
        return;
    StatusText(QStringLiteral("Ready"));
    if (kept == 0)
        EndSteps(true); // the message said how many records were kept
}

void CDownloadDriver::Abandon()
{
    KillWatchdog();
    CloseProgress();
    m_showTimer.stop();
    GiveBackHeldRecords();
}

void CDownloadDriver::FinishDownload()
{
    KillWatchdog();
    CloseProgress();
    m_showTimer.stop();
    StatusText(QStringLiteral("Ready"));
    EndSteps(false);
}

void CDownloadDriver::EndSteps(bool quietWhenEmpty)
{
    CMarlogDoc* doc = Document();
    if (!doc || !doc->m_pRawdata)
        return;
    if (const int kept = GiveBackHeldRecords(); kept > 0) {
        if (!quietWhenEmpty)
            CDocument::MessageBox(
                QString::fromLatin1(qualitytext::EmptyKvb) + QLatin1Char(' ') + downloadtext::KeptBefore(kept),
                MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::int32_t count = 0;
    doc->m_pRawdata->GetRecordCount(&count);
    if (count <= 0) {
        if (CMarlogView* view = View())
            MarkRecordsChanged(view);
        if (!quietWhenEmpty)
            CDocument::MessageBox(QString::fromLatin1(qualitytext::EmptyKvb), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const DateSpan interval = GiveTimeTags(doc);
    if (CMarlogView* view = View())
        PostDownloadCheck(view, interval);
}

DateSpan CDownloadDriver::GiveTimeTags(CMarlogDoc* doc)
{
    // The records were replaced: open tools say that their graphs are out
    // of date, as after an edit, until the user refreshes them.
    CMarlogView* view = View();
    if (view)
        MarkRecordsChanged(view);
    DateSpan interval = DateSpan::fromDays(0);
    if (doc->m_pWorkSession) {
        doc->m_pRawdata->DetectRecordInterval();
        interval = DateSpan {};
        doc->m_pWorkSession->GetRecordInterval(&interval);
        if (interval.valid)
            doc->m_pRawdata->RecalculateTimeTags(interval);
        // A sheet the user opened during the download shows the interval
        // the tags were given with, and does not write back the old one.
        ShowIntervalInOpenSheet(doc);
    }
    if (view)
        view->RebuildList(false);
    return interval;
}

bool CDownloadDriver::EndBeforeClose()
{
    CMarlogDoc* doc = Document();
    if (!doc || !Running())
        return true;
    const QPointer<CDownloadDriver> self(this);
    const QString port = doc->m_strPort;
    CSerialBridge* bridge = m_devices->SerialBridge();
    // Halted, the reader sends no more, and the whole records on the line
    // come in as it stops: they belong to the download. A paused reader
    // was halted by the pause.
    const bool stopped = Paused() || (bridge && bridge->KVBStopReading(port));
    if (!self)
        return false;
    if (!Running())
        return true; // ended meanwhile (the reader went away), and told
    KillWatchdog();
    CloseProgress();
    m_showTimer.stop();
    ShowCounters();
    StatusText(QStringLiteral("Ready"));
    QString holds;
    if (const int kept = GiveBackHeldRecords(); kept > 0) {
        holds = downloadtext::KeptBefore(kept);
    } else {
        std::int32_t count = 0;
        if (doc->m_pRawdata)
            doc->m_pRawdata->GetRecordCount(&count);
        holds = downloadtext::HoldsRecords(count);
        if (count > 0 && doc->m_pRawdata) {
            // The end steps, but no question and no sheet: the document is
            // about to go. The user learns the interval the tags come from.
            const DateSpan interval = GiveTimeTags(doc);
            holds += QLatin1Char('\n')
                + (interval.valid ? qualitytext::DetectedInterval(interval) + QStringLiteral("\r\n")
                        + QString::fromLatin1(downloadtext::TagsGiven)
                                  : QString::fromLatin1(qualitytext::NoInterval));
        }
    }
    const QString text = stopped
        ? QString::fromLatin1(downloadtext::EndedToClose).arg(port, holds)
        : CommandFailureText(bridge, port, QStringLiteral("Pause KVB download")) + QLatin1Char('\n')
            + QString::fromLatin1(downloadtext::EndedToCloseUnstopped).arg(holds);
    CDocument::MessageBox(text, MB_OK | (stopped ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return self && !Running();
}

void EndDownloadBeforeClose(CMarlogDoc* doc)
{
    // The end's message runs an event loop: each view is looked up again.
    QList<QPointer<CMarlogView>> views;
    for (CView* shown : doc ? doc->GetViews() : QList<CView*>())
        if (auto* view = dynamic_cast<CMarlogView*>(shown))
            views << view;
    for (const QPointer<CMarlogView>& view : views)
        if (CViewDevices* devices = CViewDevices::Find(view))
            devices->Download()->EndBeforeClose();
}

void CDownloadDriver::OnPauseDownload()
{
    if (!m_devices->AskForPort())
        return;
    const QPointer<CDownloadDriver> self(this);
    bool stopped = false;
    if (CSerialBridge* bridge = m_devices->SerialBridge()) {
        stopped = bridge->KVBStopReading(Document()->m_strPort);
        // Halted, the reader answers the commands that wait for no record
        // until Resume, or until the watchdog ends the download.
        m_paused = stopped && Running();
        ShowState();
        m_devices->Check(stopped, QStringLiteral("Pause KVB download"));
    }
    if (self)
        CloseProgress();
}

void CDownloadDriver::OnResumeDownload()
{
    CMarlogDoc* doc = Document();
    if (!doc || !doc->m_pRawdata || !m_devices->AskForPort())
        return;
    const bool wasRunning = Running();
    // A download is taken up only where the reader's next record follows
    // the document's last one, whichever document read the reader since;
    // otherwise two downloads would mix. Nothing is sent to the reader.
    if (const QString refusal = ResumeRefusal(m_devices->SerialBridge(), doc->m_strPort, doc->m_pRawdata.get());
        !refusal.isEmpty()) {
        CDocument::MessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_paused = false;
    // A download that ended is taken up as a step of its own; one still
    // running (paused) goes on as the step it is.
    if (!wasRunning)
        BeginUndoStep(doc);
    m_port = doc->m_strPort;
    StartWatchdog();
    CSerialBridge* bridge = m_devices->SerialBridge();
    if (!(bridge && bridge->KVBStartReading(doc->m_strPort))) {
        // A paused download cannot go on: it ends here, with its end steps
        // over the records that came (or the earlier records given back).
        if (wasRunning) {
            EndEarly(CommandFailureText(bridge, doc->m_strPort, QStringLiteral("Resume KVB download"))
                + QStringLiteral("\n%1"));
            return;
        }
        KillWatchdog(); // before the message: its event loop would run the watchdog
        FinishWizardStep();
        m_devices->Check(false, QStringLiteral("Resume KVB download"));
        return;
    }
    StartWatchdog(); // the window counts from the reader's go-ahead
    // As at the start: the progress window, its counts going on from
    // where they were, and the count in the status pane.
    OpenProgress();
    ShowCounters();
}
