// The serial-port server control end to end: an emulated KVB reader on a
// pseudo-terminal plays the instrument.
#include "serial/comdevice.h"
#include "serial/kvbreaderdevice.h"
#include "serial/serialbridgectrl.h"
#include "serial/incomingrecords.h"
#include "serial/serialdialogs.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pseudoterminal.h"

#include "interfaces/icontrolwindow.h"
#include "platform/commodule.h"
#include "platform/comruntime.h"
#include "platform/serialcomm.h"
#include "platform/timetag.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pictures.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <memory>

using Emu = KvbReaderEmulator;

namespace {

// The pictures a window shows: how many, and whether every one is a drawn
// picture of the program's table.
std::pair<int, bool> TablePictures(QWidget* window)
{
    int shown = 0;
    bool all = true;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->pixmap().isNull())
            continue;
        ++shown;
        all = all && marlog::ui::IsTablePicture(label->pixmap().toImage());
    }
    return { shown, all };
}

const QString kReader = QStringLiteral("KVB 4490 -> KVB Reader 4495");

double Ms(Emu::Clock::time_point a, Emu::Clock::time_point b)
{
    return InstrumentEmulator::millisBetween(a, b);
}

// One reader on COM3.
struct Bench {
    PseudoTerminal pty;
    std::unique_ptr<Emu> emu;
    std::unique_ptr<CSerialBridgeCtrl> ctrl;

    explicit Bench(const std::function<void(Emu&)>& setUp = {})
    {
        PseudoTerminal::clearMap();
        pty.mapTo(3);
        emu = std::make_unique<Emu>(pty.takeMaster());
        if (setUp)
            setUp(*emu);
        emu->start();
        ctrl = std::make_unique<CSerialBridgeCtrl>();
        if (!ctrl->SetPortDevice(3, kReader))
            qWarning("COM3 was not set up: %s", qPrintable(ctrl->LastPortError()));
    }
    ~Bench()
    {
        ctrl.reset();
        emu.reset();
        PseudoTerminal::clearMap();
    }
    CKVBReaderDevice* reader() const { return dynamic_cast<CKVBReaderDevice*>(ctrl->Device(3)); }
};

} // namespace

class SerialBridgeTest : public QObject {
    Q_OBJECT
private slots:
    void dispatchAnswersForPortNames();
    void recordDefinitionsAndEmptyQueue();
    void portsListInEntryOrder();
    void emptyPortNameFindsTheOnlyReader();
    void startAndStopReadingBytesAndTiming();
    void toggleSpeedBeforeStartSendsNoSecondH();
    void downloadOfTenThousandRecords();
    void lateTimerWithBytesWaitingKeepsReading();
    void timeStampDatesTheFollowingRecords();
    void shortReadingEndsTwiceAfterTheTimer();
    void restartDropsHalfRecord();
    void eraseConfirmedRunsStatusWindow();
    void eraseDeclinedSendsNothing();
    void eraseWithoutReplyTimesOut();
    void eraseWithEndlessChatterEnds();
    void eraseRefusedWhileReading();
    void eraseEndsTheStreamBeforeIt();
    void setClockSendsPacedBytes();
    void setClockOutsideTheReplyYearsSendsNothing();
    void getClockReplies();
    void selfCheckMarkerInChunksPasses();
    void selfCheckWrongAnswerFails();
    void selfCheckImmediateAnswerIsNotLost();
    void vanishedReaderEndsTheReading();
    void vanishedReaderKeepsEveryWholeRecord();
    void removedDeviceLeavesNoReadingTimer();
    void setupWithoutFreePortsSaysSo();
    void destroyingTheControlEndsARunningCommand();
    void eraseStatusDialogCountsDown();
    void selfCheckDialogTimesOut();
    void aboutBoxAndPropertyPage();
    void createdFromThePluginModule();
    void createdThroughTheComponentRuntime();
    void idleByteEndsInPassive();
    void idleByteNoticeSurvivesCommands();
    void removalDuringTheEraseQuestion();
    void secondShowRawDataReadingsLeavesTheWindowAlone();
};

void SerialBridgeTest::dispatchAnswersForPortNames()
{
    Bench b;
    struct Case {
        const char* name;
        QString answer;
    } cases[] = {
        { "COM17", "Not available" },
        { "COM0", "Not available" },
        { "com3", "Port type not known" },
        { "COM", "Error" },
        { "COM5", "Not Used" }, // no such port on this computer
        { "COM3", kReader },
        { "COM3x", kReader },
    };
    for (const Case& c : cases)
        QCOMPARE(b.ctrl->GetInstalledDevice(QString::fromLatin1(c.name)), c.answer);
    QCOMPARE(b.ctrl->GetVersion(), QStringLiteral(" 1.0"));
    QCOMPARE(b.ctrl->GetInstalledPorts(), QStringList { "COM3" });
    QCOMPARE(b.ctrl->Availability(5), 0);
    double date = 42.0;
    QVERIFY(!b.ctrl->KVBGetClock("COM5", &date));
    QCOMPARE(date, 42.0);
    QVERIFY(!b.ctrl->KVBStartReading("COM4"));
    QVERIFY(!b.ctrl->KVBReset("com3"));
    QSignalSpy last(b.ctrl.get(), &CSerialBridgeCtrl::KVBLastRecordReceived);
    QCOMPARE(last.count(), 0);
}

void SerialBridgeTest::recordDefinitionsAndEmptyQueue()
{
    Bench b;
    QVERIFY(b.ctrl->AddRecordDefinition("COM3", "100", 3));
    QVERIFY(b.ctrl->AddRecordDefinition("COM3", "2000", 3)); // refused by the device, TRUE all the same
    QCOMPARE(b.ctrl->Device(3)->RecordDefinitions().size(), 1);
    QVERIFY(!b.ctrl->AddRecordDefinition("COM9", "100", 3));
    QVERIFY(!b.ctrl->RemoveAllRecordDefinitions("all"));
    QVERIFY(b.ctrl->RemoveAllRecordDefinitions("All"));
    QVERIFY(b.ctrl->Device(3)->RecordDefinitions().isEmpty());
    QVERIFY(b.ctrl->RemoveAllRecordDefinitions("COM3"));
    QCOMPARE(b.ctrl->GetCurrentNumberOfRecords(), 0);
    double date = 7.0;
    WordArray words { 1, 2 };
    QVERIFY(!b.ctrl->GetNextRecord(&date, &words));
    QCOMPARE(date, 7.0);
    QCOMPARE(words.size(), size_t(2));
}

void SerialBridgeTest::portsListInEntryOrder()
{
    PseudoTerminal::clearMap();
    PseudoTerminal p1, p3, p16;
    p1.mapTo(1);
    p3.mapTo(3);
    p16.mapTo(16);
    CSerialBridgeCtrl ctrl;
    QCOMPARE(ctrl.GetInstalledPorts(), QStringList {});
    for (const int port : { 3, 1, 16 })
        QVERIFY2(ctrl.SetPortDevice(port, kReader), qPrintable(ctrl.LastPortError()));
    QCOMPARE(ctrl.GetInstalledPorts(), (QStringList { "COM1", "COM3", "COM16" }));
    QVERIFY(ctrl.SetPortDevice(3, "KVB 4490E -> KVB Reader 4495")); // replaced in place
    QCOMPARE(ctrl.GetInstalledPorts(), (QStringList { "COM1", "COM3", "COM16" }));
    QVERIFY(!ctrl.SetPortDevice(2, kReader)); // no such port
    QVERIFY(!ctrl.SetPortDevice(1, "Deck Unit 0000"));
    // Another control finds the ports taken.
    CSerialBridgeCtrl other;
    QCOMPARE(other.Availability(1), 0);
    QCOMPARE(other.GetInstalledDevice("COM1"), QStringLiteral("Not Used"));
    ctrl.RemovePortDevice(1);
    other.ScanPorts();
    QCOMPARE(other.Availability(1), 1);
    PseudoTerminal::clearMap();
}

void SerialBridgeTest::emptyPortNameFindsTheOnlyReader()
{
    // The second terminal outlives the control, as the first does: the
    // control lets go of both ports before their terminals close.
    PseudoTerminal second;
    Bench b;
    QVERIFY(b.ctrl->KVBReset(""));
    QVERIFY(b.emu->waitForByte('R', 2000));
    second.mapTo(4);
    b.ctrl->ScanPorts();
    QVERIFY2(b.ctrl->SetPortDevice(4, kReader), qPrintable(b.ctrl->LastPortError()));
    QVERIFY(!b.ctrl->KVBReset(""));
}

void SerialBridgeTest::startAndStopReadingBytesAndTiming()
{
    Bench b;
    QSignalSpy active(b.ctrl.get(), &CSerialBridgeCtrl::Active);
    QSignalSpy passive(b.ctrl.get(), &CSerialBridgeCtrl::Passive);
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QVERIFY(b.emu->waitForCount(2, 2000));
    auto got = b.emu->received();
    QCOMPARE(b.emu->receivedBytes(), QByteArray("\x48\x11"));
    // The reader has its pause to change its speed before the next byte,
    // however late the emulator came to read the two.
    QVERIFY(Emu::mostMillisBetweenSends(got[0], got[1]) >= CKVBReaderDevice::kCommandPauseMs);
    QVERIFY(b.emu->highSpeed());
    QTRY_COMPARE(active.count(), 1);
    QCOMPARE(active.at(0).at(0).toString(), QStringLiteral("COM3"));
    QVERIFY(b.reader()->IsReading());

    b.emu->clearReceived();
    QVERIFY(b.ctrl->KVBStopReading("COM3"));
    QVERIFY(b.emu->waitForCount(2, 2000));
    got = b.emu->received();
    QCOMPARE(b.emu->receivedBytes(), QByteArray("\x13\x48"));
    QVERIFY(Emu::mostMillisBetweenSends(got[0], got[1]) >= CKVBReaderDevice::kCommandPauseMs);
    QVERIFY(!b.emu->highSpeed());
    QTRY_COMPARE(passive.count(), 1);
    QCOMPARE(b.ctrl->SerialControl(3)->GetRThreshold(), short(1));
}

void SerialBridgeTest::toggleSpeedBeforeStartSendsNoSecondH()
{
    Bench b;
    b.ctrl->KVBToggleSpeed("COM3"); // the device still believes: normal speed
    QVERIFY(b.emu->waitForCount(1, 1000));
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QVERIFY(b.emu->waitForCount(3, 2000));
    QCOMPARE(b.emu->receivedBytes(), QByteArray("H" "H" "\x11"));
    b.ctrl->KVBStopReading("COM3");
    b.emu->clearReceived();
    // Now the device believes it set high speed and sets it back; a toggle
    // in between would leave it out of step, which is the user's risk.
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    b.ctrl->KVBToggleSpeed("COM3");
    QVERIFY(b.emu->waitForCount(3, 2000));
    QCOMPARE(b.emu->receivedBytes(), QByteArray("H\x11H"));
}

void SerialBridgeTest::downloadOfTenThousandRecords()
{
    std::vector<Emu::Record> records;
    for (int i = 0; i < 10000; ++i)
        records.push_back({ 1 + i % 200, i % 10000, (i * 7) % 10000, i % 13 == 0 ? Emu::kMissing : 9999 - i % 10000 });
    Bench b([&](Emu& e) {
        e.setRecords(records);
        e.setStreamRate(250000);
    });
    std::vector<WordArray> got;
    std::vector<Emu::Clock::time_point> announcedAt; // of each record, as the control announced it
    QSignalSpy passive(b.ctrl.get(), &CSerialBridgeCtrl::Passive);
    QObject::connect(b.ctrl.get(), &CSerialBridgeCtrl::NewRecordAvailable, [&](const QString& port) {
        QCOMPARE(port, QStringLiteral("COM3"));
        double date = -1;
        WordArray words;
        QVERIFY(b.ctrl->GetNextRecord(&date, &words));
        got.push_back(words);
        announcedAt.push_back(Emu::Clock::now());
    });
    Emu::Clock::time_point passiveAt;
    QObject::connect(b.ctrl.get(), &CSerialBridgeCtrl::Passive, [&] {
        if (passiveAt == Emu::Clock::time_point {})
            passiveAt = Emu::Clock::now();
    });
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QTRY_VERIFY_WITH_TIMEOUT(passive.count() >= 1, 30000);
    // Every record was announced before the reading ended.
    QCOMPARE(got.size(), records.size());
    QVERIFY(announcedAt.back() <= passiveAt);
    // The reading ends once the port has brought no notification for the
    // reading timer's time; only the stream's tail, fewer bytes than the
    // receive threshold, waits for that end to be parsed. So the records
    // before the tail came a whole timer period before the end, however
    // the busy machine split and delayed the stream.
    const qint64 streamSize = Emu::Encode(records).size();
    qint64 end = 0;
    size_t beforeTail = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        end += Emu::Encode({ records[i] }).size();
        if (end <= streamSize - CKVBReaderDevice::kReadingThreshold)
            beforeTail = i + 1;
    }
    QVERIFY(beforeTail > 0);
    const double quiet = Ms(announcedAt[beforeTail - 1], passiveAt);
    QVERIFY2(quiet >= CKVBReaderDevice::kReadingTimerMs, qPrintable(QString::number(quiet)));
    bool inOrder = true;
    for (size_t i = 0; i < records.size() && inOrder; ++i) {
        WordArray expected;
        for (int v : records[i])
            expected.push_back(v == Emu::kMissing ? 65535 : v);
        inOrder = got[i] == expected;
        if (!inOrder)
            qWarning() << "record" << i << "differs";
    }
    QVERIFY(inOrder);
    QCOMPARE(b.ctrl->GetCurrentNumberOfRecords(), 0);
    QVERIFY(!b.reader()->IsReading());
}

void SerialBridgeTest::lateTimerWithBytesWaitingKeepsReading()
{
    std::vector<Emu::Record> records(2000, Emu::Record { 1, 2, 3, 4 });
    Bench b([&](Emu& e) {
        e.setRecords(records);
        e.setStreamRate(20000);
    });
    QSignalSpy passive(b.ctrl.get(), &CSerialBridgeCtrl::Passive);
    QSignalSpy got(b.ctrl.get(), &CSerialBridgeCtrl::NewRecordAvailable);
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QTRY_VERIFY(got.count() > 0); // the stream flows
    // The thread is held up while the stream goes on, until a
    // notification's worth of bytes waits; its reading timer is served
    // before the port's notification.
    CMSComm* comm = b.ctrl->SerialControl(3);
    QDeadlineTimer held(10000);
    while (comm->GetInBufferCount() < CKVBReaderDevice::kReadingThreshold && !held.hasExpired())
        QThread::msleep(5);
    QVERIFY(comm->GetInBufferCount() >= CKVBReaderDevice::kReadingThreshold);
    const int timer = b.ctrl->ReadingTimerId(3);
    QVERIFY(timer != 0);
    QTimerEvent late(timer);
    QCoreApplication::sendEvent(b.ctrl.get(), &late);
    QVERIFY(b.reader()->IsReading());
    QTRY_VERIFY_WITH_TIMEOUT(got.count() == int(records.size()) || passive.count() > 0, 10000);
    QCOMPARE(passive.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(passive.count(), 1, 4000);
    QCOMPARE(got.count(), int(records.size()));
}

void SerialBridgeTest::timeStampDatesTheFollowingRecords()
{
    Bench b([](Emu& e) {
        e.setRecords({ { 1, 2, 3 }, { 7, 99, 12, 31, 23, 59 }, { 5, 6 }, { Emu::kMissing, 8, 9 }, { 7, 24, 3 } });
    });
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QSignalSpy passive(b.ctrl.get(), &CSerialBridgeCtrl::Passive);
    QTRY_VERIFY_WITH_TIMEOUT(passive.count() >= 1, 5000);
    QCOMPARE(b.ctrl->GetCurrentNumberOfRecords(), 5);
    const double stamp = TimeTag::fromParts(1999, 12, 31, 23, 59, 0).date;
    const struct {
        WordArray words;
        double date;
    } expected[] = {
        { { 1, 2, 3 }, 0.0 },
        { { 7, 99, 12, 31, 23, 59 }, stamp },
        { { 5, 6 }, stamp },
        { { 8, 9 }, stamp }, // leading "****" dropped
        { { 7, 24, 3 }, 0.0 }, // a time stamp of the wrong size
    };
    for (const auto& e : expected) {
        double date = -1;
        WordArray words;
        QVERIFY(b.ctrl->GetNextRecord(&date, &words));
        QCOMPARE(words, e.words);
        QCOMPARE(date, e.date);
    }
}

void SerialBridgeTest::shortReadingEndsTwiceAfterTheTimer()
{
    Bench b([](Emu& e) { e.setRecords({ { 1, 2 }, { 3, 4 } }); }); // 28 bytes: below the threshold
    // When the control announced each, whenever the test looks.
    std::vector<Emu::Clock::time_point> recordAt, passiveAt;
    connect(b.ctrl.get(), &CSerialBridgeCtrl::NewRecordAvailable, this, [&] { recordAt.push_back(Emu::Clock::now()); });
    connect(b.ctrl.get(), &CSerialBridgeCtrl::Passive, this, [&] { passiveAt.push_back(Emu::Clock::now()); });
    const auto started = Emu::Clock::now();
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QTRY_COMPARE_WITH_TIMEOUT(passiveAt.size(), size_t(2), 10000);
    // Nothing comes before the reading timer; then both records, and the
    // end of the reading after them.
    QCOMPARE(recordAt.size(), size_t(2));
    QVERIFY(Ms(started, recordAt[0]) >= CKVBReaderDevice::kReadingTimerMs);
    QVERIFY(recordAt[1] <= passiveAt[0]);
    // The end parses what waited and so arms the timer again: a second
    // Passive follows a whole period later.
    QVERIFY(Ms(recordAt[1], passiveAt[1]) >= CKVBReaderDevice::kReadingTimerMs);
}

void SerialBridgeTest::restartDropsHalfRecord()
{
    // The first reading stops after one value of a record; the next must not
    // glue that value onto its first record.
    Bench b([](Emu& e) { e.setRecords({ { 11, 12 } }); });
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QSignalSpy records(b.ctrl.get(), &CSerialBridgeCtrl::NewRecordAvailable);
    QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 4000);
    QCOMPARE(records.count(), 1);
    b.ctrl->GetNextRecord(nullptr, nullptr);
    // Feed a lone inner value while idle, then reset and read again.
    PseudoTerminal& pty = b.pty;
    Q_UNUSED(pty);
    b.emu->send(Emu::Encode({ { 55, 56 } }).left(7));
    QTRY_COMPARE(b.reader()->Line().record.GetValueCount(), 1); // the half record is under assembly
    QVERIFY(b.ctrl->KVBReset("COM3"));
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QTRY_VERIFY_WITH_TIMEOUT(records.count() >= 2, 5000);
    WordArray words;
    QVERIFY(b.ctrl->GetNextRecord(nullptr, &words));
    QCOMPARE(words, (WordArray { 11, 12 }));
}

void SerialBridgeTest::eraseConfirmedRunsStatusWindow()
{
    Bench b;
    marlog::ui::MessageBoxResponder boxes;
    boxes.answer(IDYES);
    QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBEraseDone);
    QVERIFY(b.ctrl->KVBErase("COM3"));
    QCOMPARE(boxes.texts(), QStringList { kEraseQuestion });
    QCOMPARE(boxes.boxes().at(0).caption, QStringLiteral("Tolvane COM Port Server"));
    QCOMPARE(boxes.boxes().at(0).style, MB_YESNO | MB_ICONQUESTION);
    // Other commands wait for the erase.
    double date = 1.0;
    QVERIFY(!b.ctrl->KVBGetClock("COM3", &date));
    QVERIFY(!b.ctrl->KVBStartReading("COM3"));
    QVERIFY(!b.ctrl->KVBErase("COM3"));
    Emu::Clock::time_point e, y;
    QVERIFY(b.emu->waitForByte('E', 1000, &e));
    QTRY_VERIFY_WITH_TIMEOUT(b.emu->waitForByte('Y', 0, &y), 3000);
    // The prompt comes 50 ms after the 'E'; the 'Y' follows it after the
    // reader's pause, and nothing else went to the reader.
    QVERIFY(Ms(e, y) >= 50 + CKVBReaderDevice::kEraseConfirmPauseMs);
    QCOMPARE(b.emu->receivedBytes(), QByteArray("EY"));
    QTRY_VERIFY(b.ctrl->CommandWindow(3));
    auto* dlg = qobject_cast<CEraseStatusDlg*>(b.ctrl->CommandWindow(3));
    QVERIFY(dlg);
    QCOMPARE(dlg->TimeText(), QStringLiteral("16 seconds"));
    QCOMPARE(dlg->ProgressMaximum(), 16);
    QTRY_COMPARE_WITH_TIMEOUT(dlg->ElapsedSeconds(), 1, 1500);
    QCOMPARE(dlg->ProgressValue(), 1);
    QVERIFY(b.emu->erased());
    QCOMPARE(done.count(), 0);
    dlg->close(); // closing early only ends the wait sooner
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(1).toBool(), true);
    QCOMPARE(b.reader()->Mode(), int(CKVBReaderDevice::ModeIdle));
    QVERIFY(b.ctrl->KVBGetClock("COM3", &date));
}

void SerialBridgeTest::eraseDeclinedSendsNothing()
{
    Bench b;
    marlog::ui::MessageBoxResponder boxes;
    boxes.answer(IDNO);
    QVERIFY(b.ctrl->KVBErase("COM3")); // TRUE once the reader resolves
    QTest::qWait(200);
    QVERIFY(b.emu->receivedBytes().isEmpty());
    QVERIFY(!b.reader()->IsBusy());
}

void SerialBridgeTest::eraseWithoutReplyTimesOut()
{
    Bench b([](Emu& e) { e.setBehaviour(Emu::Behaviour::Silent); });
    marlog::ui::MessageBoxResponder boxes;
    boxes.answer(IDYES);
    QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBEraseDone);
    QVERIFY(b.ctrl->KVBErase("COM3"));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
    QCOMPARE(done.at(0).at(1).toBool(), false);
    QCOMPARE(boxes.texts(), (QStringList { kEraseQuestion, "The command has timed out waiting for KVB response!" }));
    QCOMPARE(boxes.boxes().at(1).style, MB_OK | MB_ICONINFORMATION);
    QCOMPARE(b.emu->receivedBytes(), QByteArray("E"));
    QVERIFY(!b.ctrl->CommandWindow(3));
}

void SerialBridgeTest::eraseWithEndlessChatterEnds()
{
    Bench b([](Emu& e) { e.setBehaviour(Emu::Behaviour::EndlessReply); });
    marlog::ui::MessageBoxResponder boxes;
    boxes.answer(IDYES);
    QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBEraseDone);
    QVERIFY(b.ctrl->KVBErase("COM3"));
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(done.at(0).at(1).toBool(), false);
    QVERIFY(!b.emu->receivedBytes().contains('Y'));
}

void SerialBridgeTest::eraseRefusedWhileReading()
{
    Bench b;
    marlog::ui::MessageBoxResponder boxes;
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBEraseDone);
    QVERIFY(b.ctrl->KVBErase("COM3"));
    QVERIFY(!b.ctrl->KVBSelfCheck("COM3"));
    QVERIFY(boxes.boxes().isEmpty());
    double date = 5.0;
    QVERIFY(b.ctrl->KVBGetClock("COM3", &date));
    QCOMPARE(date, 0.0);
    QVERIFY(!b.emu->receivedBytes().contains('E'));
}

// Bytes of the stream still on their way when the reader erases its unit
// (here a whole record after the 'Y') never become records: neither once
// the erase is over nor when the next download stops and resets the
// reader; that download reads what the erased unit sends.
void SerialBridgeTest::eraseEndsTheStreamBeforeIt()
{
    Bench b;
    marlog::ui::MessageBoxResponder boxes;
    boxes.answer(IDYES);
    QSignalSpy records(b.ctrl.get(), &CSerialBridgeCtrl::NewRecordAvailable);
    QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBEraseDone);
    QVERIFY(b.ctrl->KVBErase("COM3"));
    QTRY_VERIFY_WITH_TIMEOUT(b.emu->waitForByte('Y', 0), 5000);
    const QByteArray after = Emu::Encode({ { 55, 56 }, { 57, 58 } });
    b.emu->send(after);
    QTRY_VERIFY(b.ctrl->CommandWindow(3));
    // The bytes reach the port and wait there while the erase runs.
    QTRY_COMPARE(b.ctrl->SerialControl(3)->GetInBufferCount(), short(after.size()));
    b.ctrl->CommandWindow(3)->close();
    QTRY_COMPARE(done.count(), 1);
    b.emu->send(Emu::Encode({ { 59, 60 } }));
    QVERIFY(b.emu->waitOutputDone(2000));
    QTRY_VERIFY(b.emu->lineDrained()); // the control took them in, and dropped them all
    QCOMPARE(b.ctrl->SerialControl(3)->GetInBufferCount(), short(0));
    QVERIFY(b.ctrl->KVBStopReading("COM3"));
    QVERIFY(b.ctrl->KVBReset("COM3"));
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 4000);
    QCOMPARE(records.count(), 0);
    QVERIFY(!b.ctrl->GetNextRecord(nullptr, nullptr));
}

void SerialBridgeTest::setClockSendsPacedBytes()
{
    Bench b;
    double date = TimeTag::fromParts(2024, 3, 5, 7, 8, 9).date;
    QVERIFY(b.ctrl->KVBSetClock("COM3", &date));
    const QByteArray expected("\x53\x32\x34\x2D\x30\x33\x2D\x30\x35\x2D\x30\x37\x2D\x30\x38\x2D\x30\x39\x0D\x0A");
    QCOMPARE(b.emu->receivedBytes(), expected);
    const auto got = b.emu->received();
    // Every byte follows the one before it after the reader's pause, as
    // written: a late emulator thread reads several at once, which widens
    // the window each was written in but never narrows it.
    for (size_t i = 1; i < got.size(); ++i) {
        const double gap = Emu::mostMillisBetweenSends(got[i - 1], got[i]);
        QVERIFY2(gap >= CKVBReaderDevice::kSetClockBytePauseMs,
            qPrintable(QStringLiteral("byte %1 at most %2 ms after the one before").arg(i).arg(gap)));
    }
    QVERIFY(Emu::mostMillisBetweenSends(got.front(), got.back())
        >= double(got.size() - 1) * CKVBReaderDevice::kSetClockBytePauseMs);
    QCOMPARE(date, TimeTag::fromParts(2024, 3, 5, 7, 8, 9).date);
    QCOMPARE(b.emu->clock(), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
}

void SerialBridgeTest::setClockOutsideTheReplyYearsSendsNothing()
{
    Bench b;
    for (int year : { 1969, 2070, 2200 }) {
        double date = TimeTag::fromParts(year, 1, 1, 0, 0, 0).date;
        QVERIFY(b.ctrl->KVBSetClock("COM3", &date));
        QCOMPARE(date, 0.0);
    }
    QVERIFY(b.emu->receivedBytes().isEmpty());
}

void SerialBridgeTest::getClockReplies()
{
    struct Case {
        const char* name;
        Emu::Behaviour behaviour;
        QByteArray reply;
        double expected;
    } cases[] = {
        { "plain", Emu::Behaviour::Normal, "D\r\n31.12.99\r\n23:59:58\r\n", TimeTag::fromParts(1999, 12, 31, 23, 59, 58).date },
        { "impossible date", Emu::Behaviour::Normal, "D\r\n31.02.01\r\n10:00:00\r\n", 0.0 },
        { "syntax error", Emu::Behaviour::SyntaxError, {}, 0.0 },
        { "silence", Emu::Behaviour::Silent, {}, 0.0 },
        { "garbage", Emu::Behaviour::Garbage, {}, 0.0 },
    };
    for (const Case& c : cases) {
        Bench b([&](Emu& e) {
            e.setBehaviour(c.behaviour);
            e.setClockReply(c.reply);
            e.send("stale\r\n"); // input waiting before the command is dropped
        });
        QVERIFY2(b.emu->waitOutputDone(5000), c.name);
        QTRY_VERIFY2(b.emu->lineDrained(), c.name); // the stale input has reached the control
        double date = 123.0;
        QElapsedTimer t;
        t.start();
        QVERIFY2(b.ctrl->KVBGetClock("COM3", &date), c.name);
        QVERIFY2(date == c.expected, c.name);
        // Ended by the reply, or by the reply time-out: not by the limit for
        // a reader that talks without end.
        QVERIFY2(t.elapsed() < CKVBReaderDevice::kClockDeadlineMs, c.name);
        QCOMPARE(b.emu->receivedBytes(), QByteArray("D"));
        QCOMPARE(b.reader()->Mode(), int(CKVBReaderDevice::ModeIdle));
    }
}

void SerialBridgeTest::selfCheckMarkerInChunksPasses()
{
    Bench b; // the test plays the reader's answer
    QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBSelfCheckDone);
    QVERIFY(b.ctrl->KVBSelfCheck("COM3"));
    auto* dlg = qobject_cast<CSelfCheckDlg*>(b.ctrl->CommandWindow(3));
    QVERIFY(dlg);
    QCOMPARE(dlg->TimeText(), QStringLiteral("260 seconds"));
    QVERIFY(!dlg->CloseEnabled());
    QVERIFY(b.emu->waitForByte('C', 5000));
    // The answer comes in pieces, each once the window shows what came
    // before it: the line follows the answer however the bytes are split
    // into reads.
    b.emu->send("65535");
    QTRY_COMPARE(dlg->ShownReadings(), QStringLiteral("65535"));
    b.emu->send("  32768 ");
    QTRY_COMPARE(dlg->ShownReadings(), QStringLiteral("65535  32768 "));
    QVERIFY(!dlg->Passed());
    QVERIFY(!dlg->CloseEnabled());
    b.emu->send(" \r\n");
    QTRY_VERIFY(dlg->Passed());
    QVERIFY(dlg->PictureShown());
    QCOMPARE(TablePictures(dlg), std::make_pair(2, true)); // its icon and the passed mark
    QVERIFY(dlg->CloseEnabled());
    QVERIFY(!dlg->TimerRunning());
    QCOMPARE(dlg->ShownReadings(), QStringLiteral("65535  32768 ")); // the line shown before the answer completed
    QCOMPARE(done.count(), 0); // the user closes the window
    QCOMPARE(b.emu->receivedBytes(), QByteArray("C"));
    dlg->accept();
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(1).toBool(), true);
}

void SerialBridgeTest::selfCheckWrongAnswerFails()
{
    Bench b([](Emu& e) { e.setSelfCheckReply({ "65535  12345  \r\n" }, 50); });
    QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBSelfCheckDone);
    QVERIFY(b.ctrl->KVBSelfCheck("COM3"));
    auto* dlg = qobject_cast<CSelfCheckDlg*>(b.ctrl->CommandWindow(3));
    QVERIFY(dlg);
    QTRY_COMPARE(dlg->ShownReadings(), QStringLiteral("65535  12345  \r\n"));
    QVERIFY(!dlg->Passed());
    QVERIFY(!dlg->PictureShown());
    QTest::keyClick(dlg, Qt::Key_Escape); // Esc ends it while Close is disabled
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(1).toBool(), false);
}

void SerialBridgeTest::selfCheckImmediateAnswerIsNotLost()
{
    Bench b([](Emu& e) { e.setSelfCheckReply({ "65535  32768  \r\n" }, 0); });
    QVERIFY(b.ctrl->KVBSelfCheck("COM3"));
    auto* dlg = qobject_cast<CSelfCheckDlg*>(b.ctrl->CommandWindow(3));
    QVERIFY(dlg);
    QTRY_VERIFY_WITH_TIMEOUT(dlg->Passed(), 2000);
}

void SerialBridgeTest::vanishedReaderEndsTheReading()
{
    std::vector<Emu::Record> records(2000, Emu::Record { 1, 2, 3, 4 });
    Bench b([&](Emu& e) {
        e.setRecords(records);
        e.setStreamRate(20000);
    });
    QSignalSpy passive(b.ctrl.get(), &CSerialBridgeCtrl::Passive);
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QTest::qWait(300);
    b.emu->vanish();
    QTRY_VERIFY_WITH_TIMEOUT(passive.count() >= 1, 3000);
    QVERIFY(!b.ctrl->SerialControl(3)->GetPortOpen());
    QVERIFY(!b.reader()->IsReading());
    QTest::qWait(2300); // no reading timer left behind
    QCOMPARE(passive.count(), 1);
    // The device is still gone: refused at once, the date left alone.
    double date = 1.0;
    QVERIFY(!b.ctrl->KVBGetClock("COM3", &date));
    QCOMPARE(date, 1.0);
    QVERIFY(!b.ctrl->KVBStartReading("COM3")); // nothing can come: refused
    QVERIFY(!b.reader()->IsReading());
}

// Five records (105 bytes) are fewer than the receive threshold: they wait
// unparsed in the control when the device goes. All of them are queued,
// in order, before the port is reported lost.
void SerialBridgeTest::vanishedReaderKeepsEveryWholeRecord()
{
    std::vector<Emu::Record> records;
    for (int i = 0; i < 5; ++i)
        records.push_back({ 100 + i, 2, 3 });
    Bench b([&](Emu& e) {
        e.setRecords(records);
        Emu::StreamFaults faults;
        faults.vanishAfter = 5;
        e.setStreamFaults(faults);
    });
    QStringList order;
    connect(b.ctrl.get(), &CSerialBridgeCtrl::NewRecordAvailable, this, [&] { order << "record"; });
    connect(b.ctrl.get(), &CSerialBridgeCtrl::DeviceLost, this, [&](const QString& port) { order << "lost " + port; });
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    QTRY_VERIFY_WITH_TIMEOUT(order.contains("lost COM3"), 5000);
    QCOMPARE(order, (QStringList { "record", "record", "record", "record", "record", "lost COM3" }));
    for (int i = 0; i < 5; ++i) {
        WordArray words;
        double date = 0;
        QVERIFY(b.ctrl->GetNextRecord(&date, &words));
        QCOMPARE(words, (WordArray { 100 + i, 2, 3 }));
    }
    QCOMPARE(b.ctrl->GetCurrentNumberOfRecords(), 0);
}

void SerialBridgeTest::removedDeviceLeavesNoReadingTimer()
{
    Bench b;
    QSignalSpy passive(b.ctrl.get(), &CSerialBridgeCtrl::Passive);
    QVERIFY(b.ctrl->KVBStartReading("COM3"));
    b.ctrl->RemovePortDevice(3);
    QCOMPARE(b.ctrl->GetInstalledDevice("COM3"), QStringLiteral("Not Used"));
    QTest::qWait(2400);
    QCOMPARE(passive.count(), 0);
    QVERIFY(!b.ctrl->KVBStopReading("COM3"));
}

void SerialBridgeTest::setupWithoutFreePortsSaysSo()
{
    PseudoTerminal::clearMap();
    CSerialBridgeCtrl ctrl;
    marlog::ui::MessageBoxResponder boxes;
    ctrl.ShowPortSetupDialog();
    // The fixed text, then why: here the (empty) test map is the whole map.
    QCOMPARE(boxes.texts(),
        QStringList { "The computer has no available COM ports!\nCheck if ports are used by other applications\n\n"
                      "MARLOG_COMPORT_MAP is set; it is the whole port map, so no other serial device of this "
                      "computer is used." });
    QCOMPARE(boxes.boxes().at(0).caption, QStringLiteral("Tolvane COM Port Server"));
    QCOMPARE(boxes.boxes().at(0).style, MB_OK | MB_ICONEXCLAMATION);
}

void SerialBridgeTest::destroyingTheControlEndsARunningCommand()
{
    Bench b([](Emu& e) { e.setSelfCheckReply({ "65535  32768  \r\n" }, 50); });
    QVERIFY(b.ctrl->KVBSelfCheck("COM3"));
    QPointer<QWidget> dlg = b.ctrl->CommandWindow(3);
    QVERIFY(dlg);
    QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBSelfCheckDone);
    b.ctrl.reset();
    QTest::qWait(300);
    QVERIFY(!dlg || !dlg->isVisible());
    QCOMPARE(done.count(), 0);
}

void SerialBridgeTest::eraseStatusDialogCountsDown()
{
    CEraseStatusDlg dlg;
    dlg.SetTotalSeconds(2);
    QSignalSpy finished(&dlg, &QDialog::finished);
    dlg.show();
    QCOMPARE(TablePictures(&dlg), std::make_pair(1, true));
    QCOMPARE(dlg.TimeText(), QStringLiteral("2 seconds"));
    QCOMPARE(dlg.ProgressValue(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(dlg.ElapsedSeconds(), 1, 1500);
    QCOMPARE(dlg.ProgressValue(), 1);
    QVERIFY(finished.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 1500);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    QVERIFY(!dlg.TimerRunning());
}

void SerialBridgeTest::selfCheckDialogTimesOut()
{
    CSelfCheckDlg dlg;
    dlg.SetMaxSeconds(2);
    dlg.show();
    QVERIFY(!dlg.CloseEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(dlg.ElapsedSeconds(), 2, 3000);
    QVERIFY(dlg.CloseEnabled());
    QVERIFY(!dlg.TimerRunning());
    QVERIFY(!dlg.Passed());
    QVERIFY(!dlg.PictureShown());
    QCOMPARE(TablePictures(&dlg), std::make_pair(1, true)); // its icon only
    QCOMPARE(dlg.ProgressValue(), 1);
}

void SerialBridgeTest::aboutBoxAndPropertyPage()
{
    CSerialBridgeCtrl ctrl;
    QString shown;
    std::pair<int, bool> pictures;
    QTimer::singleShot(100, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* about = qobject_cast<CAboutDlg*>(w); about && about->isVisible()) {
                shown = about->BuildText() + "|" + about->windowTitle();
                pictures = TablePictures(about);
                about->accept();
            }
        }
    });
    ctrl.AboutBox();
    QCOMPARE(shown, QStringLiteral("Build 18|About SerialBridge Control"));
    QCOMPARE(pictures, std::make_pair(2, true)); // the control's icon and the picture
    CSerialBridgePropPage page;
    QCOMPARE(page.windowTitle(), QStringLiteral("General"));
}

void SerialBridgeTest::createdFromThePluginModule()
{
    QString error;
    QVERIFY2(marlog::com::RegisterModule("libSerialBridge.so", &error), qPrintable(error));
    marlog::com::ModuleInfo info;
    QVERIFY(marlog::com::ReadModuleInfo("libSerialBridge.so", &info, &error));
    QCOMPARE(info.kind, marlog::com::ModuleKind::Control);
    ComPtr<IControlWindow> control;
    QVERIFY(CreateComObject("SERIALBRIDGE.SerialBridgeCtrl.1", control));
    QWidget host;
    QWidget* window = nullptr;
    QCOMPARE(control->CreateControlWindow(&host, 61447, &window), S_OK);
    // The module carries its own copy of the control: hosts call it by name.
    QCOMPARE(QString::fromLatin1(window->metaObject()->className()), QStringLiteral("CSerialBridgeCtrl"));
    QString version;
    QVERIFY(QMetaObject::invokeMethod(window, "GetVersion", Q_RETURN_ARG(QString, version)));
    QCOMPARE(version, QStringLiteral(" 1.0"));
    bool result = true;
    double date = 3.0;
    WordArray words;
    QVERIFY(QMetaObject::invokeMethod(window, "GetNextRecord", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
        Q_ARG(double*, &date), Q_ARG(WordArray*, &words)));
    QVERIFY(!result);
    result = true;
    QVERIFY(QMetaObject::invokeMethod(window, "KVBGetClock", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
        Q_ARG(QString, "COM9"), Q_ARG(double*, &date)));
    QVERIFY(!result);
    QVERIFY(window->metaObject()->indexOfSignal("NewRecordAvailable(QString)") >= 0);
    QVERIFY(window->metaObject()->indexOfSignal("KVBSelfCheckDone(QString,bool)") >= 0);
    control = nullptr;
    QVERIFY(marlog::com::UnregisterModule("libSerialBridge.so", &error));
}

void SerialBridgeTest::idleByteEndsInPassive()
{
    Bench b;
    std::vector<Emu::Clock::time_point> passiveAt; // when the control announced it
    connect(b.ctrl.get(), &CSerialBridgeCtrl::Passive, this, [&] { passiveAt.push_back(Emu::Clock::now()); });
    QSignalSpy active(b.ctrl.get(), &CSerialBridgeCtrl::Active);
    const auto sent = Emu::Clock::now();
    b.emu->send("\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(passiveAt.size(), size_t(1), 10000);
    // The bytes arm the reading timer as they arrive: the end comes a whole
    // timer period after them.
    QVERIFY(Ms(sent, passiveAt[0]) >= CKVBReaderDevice::kReadingTimerMs);
    QCOMPARE(active.count(), 0);
}

void SerialBridgeTest::createdThroughTheComponentRuntime()
{
    RegisterSerialBridgeClasses();
    ComPtr<IControlWindow> control;
    QVERIFY(CreateComObject("SERIALBRIDGE.SerialBridgeCtrl.1", control));
    QWidget host;
    QWidget* window = nullptr;
    QCOMPARE(control->CreateControlWindow(&host, 61447, &window), S_OK);
    auto* ctrl = qobject_cast<CSerialBridgeCtrl*>(window);
    QVERIFY(ctrl);
    QCOMPARE(ctrl->property("controlId").toInt(), 61447);
    QVERIFY(!ctrl->isVisible());
    QCOMPARE(ctrl->GetVersion(), QStringLiteral(" 1.0"));
    QPointer<QWidget> alive(window);
    control = nullptr;
    QVERIFY(!alive);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SerialBridgeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "serialbridge_test.moc"

// An idle byte arms the reading timer; a self-check or an erase started
// before it expires must not swallow its Passive.
void SerialBridgeTest::idleByteNoticeSurvivesCommands()
{
    for (const bool erase : { false, true }) {
        Bench b([](Emu& e) { e.setSelfCheckReply({ "65535  32768  \r\n" }, 1000); });
        marlog::ui::MessageBoxResponder boxes;
        boxes.answer(IDYES);
        QSignalSpy passive(b.ctrl.get(), &CSerialBridgeCtrl::Passive);
        b.emu->send("\r\n");
        QTRY_VERIFY(b.ctrl->ReadingTimerId(3) != 0);
        QVERIFY(erase ? b.ctrl->KVBErase("COM3") : b.ctrl->KVBSelfCheck("COM3"));
        QTRY_COMPARE_WITH_TIMEOUT(passive.count(), 1, 3000);
        if (QWidget* w = b.ctrl->CommandWindow(3))
            w->close();
    }
}

// The erase's boxes run event loops: the device removed, or the whole
// control destroyed, while the question or the time-out message is up
// leaves nothing more sent and nothing reported, and nothing freed is
// touched.
void SerialBridgeTest::removalDuringTheEraseQuestion()
{
    struct Case {
        const char* name;
        int atBox; // 0 the question, 1 the time-out message
        bool destroyControl;
    } cases[] = {
        { "device removed during the question", 0, false },
        { "control destroyed during the question", 0, true },
        { "device removed during the time-out", 1, false },
        { "control destroyed during the time-out", 1, true },
    };
    for (const Case& c : cases) {
        Bench b([](Emu& e) { e.setBehaviour(Emu::Behaviour::Silent); });
        QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBEraseDone);
        marlog::ui::MessageBoxResponder boxes;
        int shown = 0;
        boxes.setHandler([&](const marlog::ui::MessageBoxRecord& box) {
            if (shown++ == c.atBox) {
                if (c.destroyControl)
                    b.ctrl.reset();
                else
                    b.ctrl->RemovePortDevice(3);
                // The queued deletions run inside the box's loop.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
            return box.text == kEraseQuestion ? IDYES : IDOK;
        });
        CSerialBridgeCtrl* ctrl = b.ctrl.get();
        QVERIFY2(ctrl->KVBErase("COM3"), c.name); // started: the question was asked
        QTRY_VERIFY2_WITH_TIMEOUT(shown == c.atBox + 1, c.name, 6000);
        QTest::qWait(500);
        QVERIFY2(shown == c.atBox + 1, c.name);
        QCOMPARE(b.emu->receivedBytes(), c.atBox == 0 ? QByteArray() : QByteArray("E"));
        if (!c.destroyControl) {
            QVERIFY2(done.count() == 0, c.name);
            QCOMPARE(ctrl->GetInstalledDevice("COM3"), QStringLiteral("Not Used"));
        }
    }
}

void SerialBridgeTest::secondShowRawDataReadingsLeavesTheWindowAlone()
{
    // Counts what showing or raising does to a window.
    struct Watcher : QObject {
        int touched = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::ZOrderChange || e->type() == QEvent::Show || e->type() == QEvent::ShowToParent)
                ++touched;
            return false;
        }
    } watcher;
    Bench b;
    b.ctrl->ShowRawDataReadings();
    QWidget* window = b.ctrl->RecordsWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    window->installEventFilter(&watcher);
    b.ctrl->ShowRawDataReadings();
    QCoreApplication::processEvents();
    QCOMPARE(b.ctrl->RecordsWindow(), window);
    QCOMPARE(watcher.touched, 0);
    window->removeEventFilter(&watcher);
}
