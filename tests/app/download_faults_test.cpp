// Downloads through the raw data view while the emulated KVB reader
// misbehaves: a pause in the stream, noise between records, a device that
// goes away, a peer that talks without end, syntax-error replies, device
// commands between Pause and Resume. Under every fault each record that
// arrived whole is in the document, in the order sent, and the user is told
// when the download ended early.
#include "download_fixture.h"

#include "dialogs/devicedialogs.h"
#include "download/downloadwizard.h"
#include "download/progressdlg.h"
#include "listkit/widgets/coolbar.h"
#include "mainframe/commandids.h"
#include "tests/support/pluggablereader.h"
#include "tests/support/recordcheck.h"

#include "platform/commodule.h"

#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>

#include <chrono>
#include <optional>
#include <thread>
#include <type_traits>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace download_test;
using Emu = KvbReaderEmulator;
using Inside = Emu::StreamFaults::Inside;

Q_DECLARE_METATYPE(Inside)
Q_DECLARE_METATYPE(std::vector<Inside>)

namespace {

// A time stamp and 40 measurement records, each told apart by its second word.
std::vector<Emu::Record> Records()
{
    std::vector<Emu::Record> records { { TimeStampMarker, 24, 5, 1, 9, 0 } };
    for (int i = 0; i < 40; ++i)
        records.push_back({ 4490, 100 + i, i % 7 == 3 ? Emu::kMissing : 500 + i, 900 });
    return records;
}

// A time stamp, 20 records, a second time stamp 200 minutes on, 20 more
// records: 42 in all, each measurement told apart by its second word.
std::vector<Emu::Record> StampedRecords()
{
    std::vector<Emu::Record> records { { TimeStampMarker, 24, 5, 1, 9, 0 } };
    for (int i = 0; i < 40; ++i) {
        if (i == 20)
            records.push_back({ TimeStampMarker, 24, 5, 1, 12, 20 });
        records.push_back({ 4490, 100 + i, i % 7 == 3 ? Emu::kMissing : 500 + i, 900 });
    }
    return records;
}

// What a download left: the document's records and the messages shown.
struct Outcome {
    std::vector<WordArray> words;
    std::vector<TimeTag> tags;
    QStringList messages;
};

struct Fault {
    const char* name;
    std::function<void(Emu::StreamFaults&, Emu&)> setUp;
    int kept;              // records the document must hold
    QString message;       // a message the user must see (%1 port, %2 records); empty: none of ours
};

// The document's records against the records sent, every word in order.
QString CompareWithSent(CMarlogDoc* doc, const std::vector<Emu::Record>& sent, int expected)
{
    return recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, expected);
}

// The "Close" button of the self-check window that shows.
QPushButton* SelfCheckCloseButton()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowTitle() != QLatin1String("KVB Self-check"))
            continue;
        for (QPushButton* button : w->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Close"))
                return button;
    }
    return nullptr;
}

QSet<QWidget*> VisibleWindows()
{
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown.insert(w);
    return shown;
}

// Waits, without the event loop, until at least `bytes` bytes wait to be
// read on the program's side of a terminal: what the reader wrote reaches
// it through the kernel, which may take its time on a busy machine. Looks
// through the terminal's own descriptor of that side: the program holds
// the line in exclusive mode, so only the administrator could open it
// anew.
bool WaitUntilOnTheLine(const PseudoTerminal& line, int bytes, std::chrono::seconds limit)
{
    const int fd = line.slaveFd();
    if (fd < 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + limit;
    int waiting = 0;
    for (;;) {
        // Polling hands the terminal what the kernel still carries to it;
        // nothing is read here.
        pollfd pfd { fd, POLLIN, 0 };
        ::poll(&pfd, 1, 0);
        if (::ioctl(fd, FIONREAD, &waiting) != 0)
            waiting = 0;
        if (waiting >= bytes || std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return waiting >= bytes;
}

// While it lives, closes every modal dialog that opens (except those of type
// Kept), whenever it opens: the check after a download may open the
// deployment sheet, also at an end that a busy machine brings earlier.
template <class Kept = void>
class ModalCloser {
public:
    ModalCloser()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if constexpr (!std::is_void_v<Kept>) {
                if (qobject_cast<Kept*>(dlg))
                    return;
            }
            if (dlg)
                dlg->reject();
        });
        m_poll.start(50);
    }

private:
    QTimer m_poll;
};

} // namespace

class DownloadFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DeviceProgram> m_program;
    EmulatedReader m_reader;
    std::optional<Outcome> m_undisturbed;

    std::int32_t RecordsInDocument() const
    {
        std::int32_t count = 0;
        m_program->doc->m_pRawdata->GetRecordCount(&count);
        return count;
    }

    // Clicks a button of the raw data view's toolbar.
    void ClickTool(int command)
    {
        CMarlogView* view = m_program->View();
        ClickButton(qobject_cast<CCoolBar*>(view->ViewToolBar()), view->ToolBarAction(command));
    }

    // Clicks a button of the main toolbar.
    void ClickFrameTool(int command)
    {
        CCoolBar* bar = m_program->frame->MainToolBar();
        QVERIFY(bar);
        QAction* action = nullptr;
        for (QAction* a : bar->actions())
            if (a->data().toInt() == command)
                action = a;
        ClickButton(bar, action);
    }

    void ClickButton(CCoolBar* bar, QAction* action)
    {
        QVERIFY(bar);
        QVERIFY(action);
        QWidget* button = bar->ButtonFor(action);
        QVERIFY(button);
        // The vertical toolbar shows all its buttons in a window of a
        // desktop's usual height.
        if (!button->isVisible())
            m_program->frame->resize(1024, 768);
        QTRY_VERIFY(button->isVisible());
        QTRY_VERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Downloads the stamped records from the start under these faults;
    // `during` acts while the download runs; `setUp` sets the reader up
    // further. Gives what the document holds once the download has ended.
    Outcome Download(const Emu::StreamFaults& faults, const std::function<void(Emu&)>& during = {},
        const std::function<void(Emu&)>& setUp = {})
    {
        cleanup();
        m_program = std::make_unique<DeviceProgram>();
        Outcome outcome;
        if (!m_program->StartWithDocument()) {
            QTest::qFail("the program did not start", __FILE__, __LINE__);
            return outcome;
        }
        m_program->boxes.clear();
        m_reader.Attach(*m_program, [&](Emu& e) {
            e.setRecords(StampedRecords());
            e.setStreamRate(4000);
            e.setStreamFaults(faults);
            if (setUp)
                setUp(e);
        });
        const windowwait::ClosedAfterAFailure closer;
        ClickTool(RawViewCmd::DownloadFromStart);
        if (during)
            during(*m_reader.emu);
        CDownloadDriver* driver = m_program->Devices()->Download();
        if (!QTest::qWaitFor([&] { return driver->WatchdogTimer() == 0; }, 30000))
            QTest::qFail("the download did not end", __FILE__, __LINE__);
        const std::int32_t count = RecordsInDocument();
        for (std::int32_t i = 0; i < count; ++i) {
            WordArray words;
            TimeTag tag;
            m_program->doc->m_pRawdata->GetRecord(i, &words, &tag);
            outcome.words.push_back(words);
            outcome.tags.push_back(tag);
        }
        outcome.messages = m_program->boxes.texts();
        return outcome;
    }

    // The same records, time tags and messages as a download without a
    // fault (of its first `records` records); the messages only with
    // `sameMessages`.
    void VerifyAsUndisturbed(const Outcome& got, int records, bool sameMessages = true)
    {
        if (!m_undisturbed)
            m_undisturbed = Download({});
        const std::vector<Emu::Record> sent = StampedRecords();
        QCOMPARE(int(m_undisturbed->words.size()), int(sent.size()));
        QCOMPARE(int(got.words.size()), records);
        for (int i = 0; i < records; ++i) {
            const Emu::Record& record = sent[size_t(i)];
            WordArray expected;
            for (int v : record)
                expected.push_back(v == Emu::kMissing ? MissingWord : v);
            QVERIFY2(got.words[size_t(i)] == expected, qPrintable(QStringLiteral("record %1").arg(i + 1)));
            if (records == int(sent.size()))
                QVERIFY2(got.tags[size_t(i)] == m_undisturbed->tags[size_t(i)], qPrintable(QStringLiteral("time of record %1").arg(i + 1)));
        }
        if (records == int(sent.size()) && sameMessages)
            QCOMPARE(got.messages, m_undisturbed->messages);
    }

    // The messages of a download that was paused and resumed, without
    // those its commands asked: a paused download ends on its watchdog
    // when the reader has sent no record for the watchdog's time (on a busy
    // machine, also before a quick Resume), which takes it up again. Its
    // last end tells what the end of a download without a pause tells.
    void VerifyLastEndAsUndisturbed(QStringList messages, const QStringList& asked = {})
    {
        QVERIFY(m_undisturbed);
        for (const QString& question : asked)
            QVERIFY2(messages.removeOne(question), qPrintable(question));
        QVERIFY2(messages.size() >= m_undisturbed->messages.size(), qPrintable(messages.join(" | ")));
        QCOMPARE(messages.mid(messages.size() - m_undisturbed->messages.size()), m_undisturbed->messages);
    }

    std::unique_ptr<PluggableReader> m_pluggable;

    // The program with its document on COM3, where a reader that can be
    // unplugged is plugged in with these records. COM3 names it through a
    // link of this program's own, which goes with it and comes back with
    // the next terminal, as a /dev/serial/by-id name does.
    void StartWithPluggableReader(const std::vector<Emu::Record>& records, const Emu::StreamFaults& faults = {},
        Emu::Behaviour behaviour = Emu::Behaviour::Normal)
    {
        m_program = std::make_unique<DeviceProgram>();
        QVERIFY(m_program->StartWithDocument());
        PseudoTerminal::clearMap();
        m_pluggable = std::make_unique<PluggableReader>(3, PseudoTerminal::ownLinkPath(QStringLiteral("pluggable-reader")));
        QVERIFY(PlugIn(records, faults, behaviour));
        InstallReaderOnCom3(*m_program);
        m_program->boxes.clear();
    }
    bool PlugIn(const std::vector<Emu::Record>& records, const Emu::StreamFaults& faults = {},
        Emu::Behaviour behaviour = Emu::Behaviour::Normal)
    {
        return m_pluggable->plugIn([&](Emu& e) {
            e.setBehaviour(behaviour);
            e.setRecords(records);
            e.setStreamRate(2000);
            e.setStreamFaults(faults);
            e.setSelfCheckReply({}, 100); // a self-check that never ends by itself
        });
    }
    // Download KVB from start, until the download has ended.
    bool DownloadFromStart()
    {
        const ModalCloser<> closer;
        CDownloadDriver* driver = m_program->Devices()->Download();
        return m_program->View()->RunCommand(RawViewCmd::DownloadFromStart)
            && QTest::qWaitFor([&] { return driver->WatchdogTimer() == 0; }, 30000);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(marlog::com::RegisterModule(QStringLiteral("libSerialBridge.so"), &error), qPrintable(error));
    }

    void cleanup()
    {
        if (m_program)
            m_program->Close();
        m_program.reset();
        m_reader.Reset();
        m_pluggable.reset();
        PseudoTerminal::clearMap();
    }

    // The reader is unplugged during a download, downloaded from again
    // while it is still gone, then plugged back in (a new device node for
    // the same COM port) and downloaded from once more.
    void readerPluggedBackInDownloadsAgain()
    {
        const std::vector<Emu::Record> records = Records();
        Emu::StreamFaults vanish;
        vanish.vanishAfter = 23;
        StartWithPluggableReader(records, vanish);
        CMarlogDoc* doc = m_program->doc.get();
        CMarlogView* view = m_program->View();
        CDownloadDriver* driver = m_program->Devices()->Download();
        auto& boxes = m_program->boxes;

        QVERIFY(DownloadFromStart());
        QCOMPARE(CompareWithSent(doc, records, 23), QString());
        QVERIFY(!boxes.texts().isEmpty());
        QCOMPARE(boxes.texts().front(),
            QString::fromLatin1(downloadtext::ReaderLost)
                .arg("COM3", "23 record(s) that had arrived whole were kept in the document."));
        QVERIFY(boxes.texts().front().contains(QLatin1String("Plug the KVB reader in again")));
        const QString gonePath = m_pluggable->mappedPath();

        // Still gone: after the question to overwrite, one message that
        // says so and what to do; not a record is cleared, no watchdog
        // runs, the list keeps its rows.
        boxes.clear();
        QVERIFY(view->RunCommand(RawViewCmd::DownloadFromStart));
        const QString gone = QString::fromLatin1(devicetext::ReaderGone)
                                 .arg("COM3", "COM3 = " + gonePath + ": No such file or directory",
                                     "Download KVB from start");
        QCOMPARE(boxes.texts(), (QStringList { QString::fromLatin1(wizardtext::Overwrite),
                                    gone + QStringLiteral("\nThe document keeps its 23 records.") }));
        QCOMPARE(driver->WatchdogTimer(), 0);
        QVERIFY(!driver->ProgressDlg());
        QCOMPARE(CompareWithSent(doc, records, 23), QString());
        QCOMPARE(view->GetItemCount(), 23);

        // Plugged back in (a new device; the system may give it the same
        // node): the download opens the port again and fills the
        // document with every record, without a restart.
        QVERIFY(PlugIn(records));
        boxes.clear();
        QVERIFY(DownloadFromStart());
        QCOMPARE(CompareWithSent(doc, records, int(records.size())), QString());
        QCOMPARE(view->GetItemCount(), int(records.size()));
        QCOMPARE(m_pluggable->emulator()->resets(), 1);
        for (const QString& text : boxes.texts()) {
            QVERIFY2(!text.contains(QLatin1String("COM3")), qPrintable(text));
            QVERIFY2(text != QLatin1String("No data read. The KVB is possibly empty."), qPrintable(text));
        }
    }

    // The reader goes away while an erase or a self-check runs: the
    // command's window closes, its outcome is a failure, and the user is
    // told; plugged back in, the same command reaches the new device.
    void readerLostDuringEraseOrSelfCheck_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<char>("waitFor");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QStringList>("messages");
        const QString eraseQuestion
            = QStringLiteral("Are you sure you want to erase the KVB?\nAll data in the KVB will be lost.");
        const QString eraseLost = QString::fromLatin1(devicetext::EraseLost).arg("COM3");
        QTest::newRow("erase, waiting for the prompt")
            << int(ID_DEVICE_ERASE) << 'E' << true << QStringList { eraseQuestion, eraseLost };
        QTest::newRow("erase, while the unit erases")
            << int(ID_DEVICE_ERASE) << 'Y' << false << QStringList { eraseQuestion, eraseLost };
        QTest::newRow("self-check")
            << int(ID_DEVICE_SELFCHECK) << 'C' << false
            << QStringList { QString::fromLatin1(devicetext::SelfCheckLost).arg("COM3") };
    }

    void readerLostDuringEraseOrSelfCheck()
    {
        QFETCH(int, command);
        QFETCH(char, waitFor);
        QFETCH(bool, silent);
        QFETCH(QStringList, messages);
        StartWithPluggableReader({}, {}, silent ? Emu::Behaviour::Silent : Emu::Behaviour::Normal);
        CSerialBridge* bridge = m_program->Devices()->SerialBridge();
        const bool erase = command == ID_DEVICE_ERASE;
        QSignalSpy done(bridge, erase ? &CSerialBridge::KVBEraseDone : &CSerialBridge::KVBSelfCheckDone);
        QSignalSpy lost(bridge, &CSerialBridge::DeviceLost);
        const QSet<QWidget*> before = VisibleWindows();

        QVERIFY(m_program->View()->RunCommand(command));
        // The erase goes on in steps of the event loop: wait with it running.
        QTRY_VERIFY_WITH_TIMEOUT(m_pluggable->emulator()->receivedBytes().contains(waitFor), 5000);
        m_pluggable->unplug();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("COM3"));
        QCOMPARE(done.at(0).at(1).toBool(), false);
        QCOMPARE(m_program->boxes.texts(), messages);
        QTRY_COMPARE(VisibleWindows(), before);

        // Back in: the command opens the port again and reaches the reader.
        QVERIFY(PlugIn({}));
        m_program->boxes.clear();
        QVERIFY(m_program->View()->RunCommand(command));
        QVERIFY(m_pluggable->emulator()->waitForByte(erase ? 'E' : 'C', 5000));
        for (const QString& text : m_program->boxes.texts())
            QVERIFY2(!text.contains(QLatin1String("COM3")), qPrintable(text));
    }

    // The reader stops on XOFF at a byte: "Stop" (the progress window's,
    // then the toolbar's "Pause") while it halted inside a record, and
    // "Resume". Every whole record that came before the stop is in the
    // document at once; the resumed stream completes the cut record.
    void stopAndResumeInsideARecord_data()
    {
        QTest::addColumn<std::vector<Inside>>("stops");
        QTest::addColumn<bool>("resume");
        // Records 1 and 22 are time stamps (six value groups, 42 bytes);
        // the others carry four groups (28 bytes).
        QTest::newRow("inside a value group") << std::vector<Inside> { { 12, 10 } } << true;
        QTest::newRow("between two value groups") << std::vector<Inside> { { 12, 14 } } << true;
        QTest::newRow("inside a time stamp") << std::vector<Inside> { { 22, 24 } } << true;
        QTest::newRow("several times in one download")
            << std::vector<Inside> { { 1, 4 }, { 9, 21 }, { 22, 38 }, { 30, 3 }, { 42, 26 } } << true;
        QTest::newRow("stopped for good") << std::vector<Inside> { { 12, 10 } } << false;
    }

    void stopAndResumeInsideARecord()
    {
        QFETCH(std::vector<Inside>, stops);
        QFETCH(bool, resume);
        Emu::StreamFaults faults;
        faults.stopsInside = stops;
        const ModalCloser<> closer;
        const Outcome got = Download(faults, [&](Emu& emu) {
            for (size_t n = 0; n < stops.size(); ++n) {
                QTRY_VERIFY_WITH_TIMEOUT(emu.streamHalted(int(n)), 5000);
                // A running download shows its progress window; one that
                // its watchdog ended meanwhile (a busy machine may serve
                // the halted stream that late) is paused from the toolbar.
                CDownloadDriver* driver = m_program->Devices()->Download();
                if (n == 0 && driver->Running()) {
                    CDownloadProgressDlg* progress = driver->ProgressDlg();
                    QVERIFY(progress);
                    QTest::mouseClick(progress->StopButton(), Qt::LeftButton);
                } else {
                    ClickTool(RawViewCmd::Pause);
                }
                QCOMPARE(RecordsInDocument(), stops[n].record - 1);
                if (!resume)
                    return;
                ClickTool(RawViewCmd::Resume);
            }
        });
        if (QTest::currentTestFailed())
            return;
        if (resume) {
            VerifyAsUndisturbed(got, int(StampedRecords().size()), false);
            VerifyLastEndAsUndisturbed(got.messages);
        } else {
            VerifyAsUndisturbed(got, stops.front().record - 1);
            // Eleven records after one time stamp: too few to tell the
            // interval, and nothing said of a cut record.
            QCOMPARE(got.messages,
                QStringList { QStringLiteral("The program was not able to detect the recording interval.\nYou will have "
                                             "to enter the record interval yourselves.") });
        }
    }

    // "Pause" on the view's toolbar while the reader halted at a byte of a
    // record, a device command through its button, "Resume": the stopped
    // reader answers the command, the answer (also one that comes too late)
    // never enters a record, and the resumed stream completes the cut
    // record with its unfinished value group. Every record is as a download
    // without a pause has it.
    void commandBetweenPauseAndResume_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Inside>("stop");
        // Record 22 is a time stamp (six groups, 42 bytes), record 12 a data
        // record (four groups, 28 bytes).
        const std::pair<const char*, Inside> places[] = {
            { "inside a value group", { 12, 10 } },
            { "before a time stamp's last byte", { 22, 41 } },
        };
        for (const char* command : { "Check", "Clock", "Clock, Update KVB", "Speed", "Clock, reply too late" })
            for (const auto& [name, stop] : places)
                QTest::addRow("%s, %s", command, name) << QString::fromLatin1(command) << stop;
    }

    void commandBetweenPauseAndResume()
    {
        QFETCH(QString, command);
        QFETCH(Inside, stop);
        const int record = stop.record;
        Emu::StreamFaults faults;
        faults.stopsInside = { stop };
        const QDateTime readerClock(QDate(2024, 5, 2), QTime(8, 15, 30));
        const bool lateReply = command.endsWith(QLatin1String("too late"));
        QStringList questions; // what the command itself asks
        // The download ends 3 s after the pause when the command takes
        // longer; too few records for an interval then open the deployment
        // sheet: closed, as the clock window is by the steps below.
        std::optional<ModalCloser<CClockDlg>> closer;
        closer.emplace();
        const Outcome got = Download(faults, [&](Emu& emu) {
            QTRY_VERIFY_WITH_TIMEOUT(emu.streamHalted(0), 5000);
            ClickTool(RawViewCmd::Pause);
            QCOMPARE(RecordsInDocument(), record - 1);
            CSerialBridge* bridge = m_program->Devices()->SerialBridge();
            if (command == QLatin1String("Check")) {
                QSignalSpy done(bridge, &CSerialBridge::KVBSelfCheckDone);
                ClickFrameTool(ID_DEVICE_SELFCHECK);
                QPushButton* close = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT((close = SelfCheckCloseButton()) && close->isEnabled(), 5000);
                QTest::mouseClick(close, Qt::LeftButton);
                QTRY_COMPARE(done.count(), 1);
                QVERIFY(done.at(0).at(1).toBool()); // passed
            } else if (command == QLatin1String("Speed")) {
                questions << QString::fromLatin1(devicetext::ToggleSpeedQuestion);
                m_program->boxes.answer(IDYES);
                QVERIFY(!emu.highSpeed());
                ClickFrameTool(ID_DEVICE_SPEED);
                QTRY_VERIFY(emu.highSpeed());
            } else {
                // The clock window reads the clock as it opens; "Update KVB"
                // sets it to what it shows and reads it again.
                const bool update = command.contains(QLatin1String("Update"));
                QString shown;
                WhenShown<CClockDlg>([&](CClockDlg* dlg) {
                    shown = !dlg->UnitTimeShown() ? QStringLiteral("no time")
                                                  : dlg->UnitDate()->date().toString(Qt::ISODate) + ' '
                            + dlg->UnitTime()->time().toString(Qt::ISODate);
                    for (QPushButton* button : dlg->findChildren<QPushButton*>())
                        if (button->text() == QLatin1String("Update KVB") && update)
                            QTest::mouseClick(button, Qt::LeftButton);
                    for (QPushButton* button : dlg->findChildren<QPushButton*>())
                        if (button->text() == QLatin1String("Close"))
                            QTest::mouseClick(button, Qt::LeftButton);
                });
                ClickFrameTool(ID_DEVICE_CLOCK);
                // A reply that never came in time shows no time, and the
                // user is told that the reader did not answer.
                QCOMPARE(shown, QString::fromLatin1(lateReply ? "no time" : "2024-05-02 08:15:30"));
                if (lateReply)
                    questions << QString::fromLatin1(devicetext::ClockNoAnswer).arg("COM3", "Clock");
                if (update)
                    QVERIFY(emu.receivedBytes().contains("S24-05-02-08-15-30\r\n"));
                // The late reply is on the line before the reading resumes.
                QTRY_VERIFY_WITH_TIMEOUT(emu.outputDone(), 8000);
            }
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(RecordsInDocument(), record - 1);
            ClickTool(RawViewCmd::Resume);
        }, [&](Emu& e) {
            e.setClock(readerClock);
            e.setSelfCheckReply({ "65535  ", "32768  \r\n" }, 50);
            if (lateReply)
                e.setClockReplyDelay(5000); // past the 3 s the reader is given
        });
        closer.reset();
        if (QTest::currentTestFailed())
            return;
        VerifyAsUndisturbed(got, int(StampedRecords().size()), false);
        VerifyLastEndAsUndisturbed(got.messages, questions);
    }

    // A busy machine serves the watchdog late, when records that came in
    // time already wait on the line: they are taken in first, and the
    // download goes on with the rest of the stream. The reader holds after
    // record 11; once the document has it, the reader sends records 12 to
    // 31 and holds again, and once they wait on the line, before the
    // program has read them, the watchdog falls due (its timer's event, as
    // the event loop delivers it late). Every record is in the document,
    // as without the delay.
    void watchdogDueWithRecordsOnTheLine()
    {
        Emu::StreamFaults faults;
        faults.holdsAt = { { 12, 0 }, { 32, 0 } };
        const std::vector<Emu::Record> sent = StampedRecords();
        // Records 12 to 31, the bytes that come between the two holds.
        const int held = int(Emu::Encode(std::vector<Emu::Record>(sent.begin() + 11, sent.begin() + 31)).size());
        int afterWatchdog = -1;
        bool runningAfterWatchdog = false;
        bool onTheLine = false;
        const Outcome got = Download(faults, [&](Emu& emu) {
            CDownloadDriver* driver = m_program->Devices()->Download();
            QObject context;
            bool due = false;
            // Right after record 11, whenever the machine gets to it: a
            // queued call, which the event loop serves before any timer.
            connect(m_program->Devices()->SerialBridge(), &CSerialBridge::NewRecordAvailable, &context, [&] {
                if (RecordsInDocument() != 11 || std::exchange(due, true))
                    return;
                QMetaObject::invokeMethod(&context, [&] {
                    emu.release();
                    // Without the event loop: the program reads nothing meanwhile.
                    onTheLine = WaitUntilOnTheLine(*m_reader.pty, held, std::chrono::seconds(30))
                        && RecordsInDocument() == 11;
                    if (!onTheLine) {
                        // What follows would test nothing; the end of the
                        // download may ask for the deployment information,
                        // which the failed test's closer answers.
                        emu.release();
                        afterWatchdog = RecordsInDocument();
                        QTest::qFail("records 12 to 31 never waited on the line unread", __FILE__, __LINE__);
                        return;
                    }
                    QTimerEvent watchdog(driver->WatchdogTimer());
                    QCoreApplication::sendEvent(driver, &watchdog);
                    afterWatchdog = RecordsInDocument();
                    runningAfterWatchdog = driver->Running();
                    emu.release();
                }, Qt::QueuedConnection);
            });
            QTRY_VERIFY_WITH_TIMEOUT(afterWatchdog >= 0, 30000);
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY(onTheLine);
        QCOMPARE(afterWatchdog, 31);
        QVERIFY(runningAfterWatchdog);
        VerifyAsUndisturbed(got, int(StampedRecords().size()));
    }

    // A pause of 2.5 s inside a record outlasts the reading timer: the
    // rest of the record joins what came before it.
    void pauseInsideARecord_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("byte");
        QTest::newRow("time stamp") << 22 << 17;
        QTest::newRow("data record") << 12 << 10;
    }

    void pauseInsideARecord()
    {
        QFETCH(int, record);
        QFETCH(int, byte);
        Emu::StreamFaults faults;
        faults.pauseInside = { record, byte };
        faults.pauseInsideMs = 2500;
        const Outcome got = Download(faults);
        if (QTest::currentTestFailed())
            return;
        VerifyAsUndisturbed(got, int(StampedRecords().size()));
    }

    void everyWholeRecordIsKept()
    {
        const std::vector<Emu::Record> records = Records();
        const int all = int(records.size());
        const QString lost = QString::fromLatin1(downloadtext::ReaderLost);
        const QString chatters = QString::fromLatin1(downloadtext::ReaderChatters);
        const Fault faults[] = {
            { "silence shorter than the reading timer", [](Emu::StreamFaults& f, Emu&) { f.silenceAfter = 20, f.silenceMs = 1500; }, all, {} },
            { "silence past the reading timer", [](Emu::StreamFaults& f, Emu&) { f.silenceAfter = 20, f.silenceMs = 2600; }, all, {} },
            { "garbage between records", [](Emu::StreamFaults& f, Emu&) { f.garbage = Emu::Noise(); }, all, {} },
            { "vanish after record 23", [](Emu::StreamFaults& f, Emu&) { f.vanishAfter = 23; }, 23, lost },
            { "vanish after the first record", [](Emu::StreamFaults& f, Emu&) { f.vanishAfter = 1; }, 1, lost },
            { "chattering peer", [](Emu::StreamFaults& f, Emu&) { f.chatter = true; }, all, chatters.arg("COM3").arg(3) },
            { "syntax-error replies", [](Emu::StreamFaults&, Emu& e) { e.setBehaviour(Emu::Behaviour::SyntaxError); }, all, {} },
        };
        for (const Fault& fault : faults) {
            cleanup();
            m_program = std::make_unique<DeviceProgram>();
            QVERIFY(m_program->StartWithDocument());
            m_program->boxes.clear();
            Emu::StreamFaults streamFaults;
            m_reader.Attach(*m_program, [&](Emu& e) {
                e.setRecords(records);
                e.setStreamRate(2000);
                fault.setUp(streamFaults, e);
                e.setStreamFaults(streamFaults);
            });
            CViewDevices* devices = m_program->Devices();
            CMarlogDoc* doc = m_program->doc.get();
            Emu* emu = m_reader.emu.get();

            QVERIFY2(m_program->View()->RunCommand(RawViewCmd::DownloadFromStart), fault.name);
            QVERIFY2(QTest::qWaitFor([&] { return devices->Download()->WatchdogTimer() == 0; }, 30000), fault.name);

            std::int32_t count = 0;
            doc->m_pRawdata->GetRecordCount(&count);
            QVERIFY2(count == fault.kept, qPrintable(QStringLiteral("%1: %2 records").arg(fault.name).arg(count)));
            for (std::int32_t i = 0; i < count; ++i) {
                WordArray words;
                QCOMPARE(doc->m_pRawdata->GetRecord(i, &words, nullptr), S_OK);
                const Emu::Record& sent = records[size_t(i)];
                QVERIFY2(words.size() == sent.size(), fault.name);
                for (size_t w = 0; w < words.size(); ++w)
                    QVERIFY2(words[w] == (sent[w] == Emu::kMissing ? MissingWord : sent[w]), fault.name);
            }
            const QStringList texts = m_program->boxes.texts();
            QString expected = fault.message;
            const QString arrived = QString::fromLatin1(downloadtext::ArrivedKept).arg(fault.kept);
            if (expected.contains(QLatin1String("%1")))
                expected = expected.arg(QStringLiteral("COM3"), arrived);
            else if (expected.contains(QLatin1String("%3")))
                expected = expected.arg(arrived);
            if (expected.isEmpty()) {
                QVERIFY2(!texts.contains(lost.arg("COM3", QString::fromLatin1(downloadtext::ArrivedKept).arg(count))),
                    fault.name);
            } else {
                QVERIFY2(texts.contains(expected), qPrintable(QStringLiteral("%1: %2").arg(fault.name, texts.join(" | "))));
                // Our message comes first, before the end steps' own.
                QCOMPARE(texts.front(), expected);
            }
            QVERIFY2(!texts.contains(QStringLiteral("No data read. The KVB is possibly empty.")), fault.name);
            if (fault.setUp && streamFaults.chatter) {
                // The reader was told to stop (an XOFF after the start's
                // own), and the noise ends.
                QVERIFY(emu->waitForByte(0x13, 10000, nullptr, 1));
                QVERIFY(emu->receivedBytes().lastIndexOf('\x13') > emu->receivedBytes().indexOf('\x11'));
                QVERIFY(QTest::qWaitFor([&] { return emu->outputDone(); }, 2000));
            }
        }
    }
};

QTEST_MAIN(DownloadFaultsTest)
#include "download_faults_test.moc"
