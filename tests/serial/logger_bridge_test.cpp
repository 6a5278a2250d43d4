// The printout instruments end to end: an emulated logger on a
// pseudo-terminal prints, the serial-port server control queues records
// and reports the reading state.
#include "serial/comdevice.h"
#include "serial/serialbridgectrl.h"
#include "tests/support/loggeremulator.h"
#include "tests/support/pseudoterminal.h"

#include "platform/serialcomm.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Model = LoggerEmulator::Model;

namespace {

// One instrument on COM3.
struct Bench {
    PseudoTerminal pty;
    std::unique_ptr<LoggerEmulator> emu;
    std::unique_ptr<CSerialBridgeCtrl> ctrl;
    std::unique_ptr<QSignalSpy> active;
    std::unique_ptr<QSignalSpy> passive;
    // Reading-state events in order: "+COM3", "-COM3".
    QStringList states;

    // The order matters: the old port map is cleared, this pty is mapped as port 3, and the
    // emulator starts on the master side before the control opens the port. The signals are
    // connected first so that the first reading-state change is caught.
    Bench(const QString& typeName, Model model)
    {
        PseudoTerminal::clearMap();
        pty.mapTo(3);
        emu = std::make_unique<LoggerEmulator>(pty.takeMaster(), model);
        emu->start();
        ctrl = std::make_unique<CSerialBridgeCtrl>();
        QObject::connect(ctrl.get(), &CSerialBridgeCtrl::Active, [this](const QString& p) { states << "+" + p; });
        QObject::connect(ctrl.get(), &CSerialBridgeCtrl::Passive, [this](const QString& p) { states << "-" + p; });
        ctrl->SetPortDevice(3, typeName);
    }
    ~Bench()
    {
        // Teardown runs in reverse: the control, which holds the port open, goes before the
        // emulator that owns the master side.
        ctrl.reset();
        emu.reset();
        PseudoTerminal::clearMap();
    }
    std::vector<WordArray> takeRecords()
    {
        std::vector<WordArray> out;
        double date = 0;
        WordArray words;
        // GetNextRecord gives false once the queue is empty; the dates are dropped.
        while (ctrl->GetNextRecord(&date, &words))
            out.push_back(words);
        return out;
    }
};

} // namespace

class LoggerBridgeTest : public QObject {
    Q_OBJECT
private slots:
    void everyTypeQueuesAPrintedRecord_data();
    void everyTypeQueuesAPrintedRecord();
    void deckUnitSilenceEndsTheReading();
    void cascadeWaitsTwentySeconds();
    void cascadeClosesInMidLineAndStartsAgain();
    void scanningUnitDropsAWindowWithoutSeparator();
    void simplePrintoutHasNoTimer();
};

void LoggerBridgeTest::everyTypeQueuesAPrintedRecord_data()
{
    // Each row names the type, the emulator model, the baud rate and stop bits expected on the pty
    // line, and the settings text the control reports; only the plug-in board uses 300 baud, even
    // parity and seven data bits.
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<QString>("settings");
    QTest::newRow("4479") << "Datalogger 4479 - Simple Printout" << int(Model::SimplePrintout) << 1200 << 1 << "1200,N,8,1";
    QTest::newRow("4471") << "Datalogger 4471 - Simple Printout" << int(Model::SimplePrintout) << 1200 << 1 << "1200,N,8,1";
    QTest::newRow("deck") << "Deck Unit 4482" << int(Model::DeckUnit) << 1200 << 2 << "1200,N,8,2";
    QTest::newRow("cascade") << "DU4482 w/Cascade" << int(Model::DeckUnit) << 1200 << 2 << "1200,N,8,2";
    QTest::newRow("scanning") << "Sensor Scanning Unit 4501" << int(Model::ScanningUnit) << 1200 << 2 << "1200,N,8,2";
    QTest::newRow("plug-in") << "Sensor Plug-in Board 4501" << int(Model::ScanningUnit) << 300 << 2 << "300,E,7,2";
}

void LoggerBridgeTest::everyTypeQueuesAPrintedRecord()
{
    QFETCH(QString, type);
    QFETCH(int, model);
    QFETCH(int, baud);
    QFETCH(int, stopBits);
    QFETCH(QString, settings);
    Bench b(type, Model(model));
    QCOMPARE(b.ctrl->GetInstalledDevice("COM3"), type);
    CMSComm* comm = b.ctrl->SerialControl(3);
    QVERIFY(comm->GetPortOpen());
    // Parity and data bits as the port was asked for them (the pseudo-
    // terminal always carries eight bits without parity).
    QCOMPARE(comm->GetSettings(), settings);
    // Every type has no handshaking and a receive threshold of 1.
    QCOMPARE(comm->GetHandshaking(), 0L);
    QCOMPARE(comm->GetRThreshold(), short(1));
    const termios line = b.pty.lineSettings();
    QCOMPARE(PseudoTerminal::baudOf(line), baud);
    QCOMPARE(PseudoTerminal::stopBitsOf(line), stopBits);
    // Listen-only: the reader commands refuse the port, nothing is sent.
    QVERIFY(!b.ctrl->KVBStartReading("COM3"));
    QVERIFY(!b.ctrl->KVBReset("COM3"));

    QSignalSpy fresh(b.ctrl.get(), &CSerialBridgeCtrl::NewRecordAvailable);
    b.emu->print({ "0100", "0200", "0300" });
    QTRY_COMPARE_WITH_TIMEOUT(fresh.count(), 1, 3000);
    QCOMPARE(fresh.at(0).at(0).toString(), QStringLiteral("COM3"));
    double date = 0;
    WordArray words;
    QVERIFY(b.ctrl->GetNextRecord(&date, &words));
    QCOMPARE(words, (WordArray { 100, 200, 300 }));
    // Day 36000 falls in 1998, since day 36526 is 1 Jan 2000.
    QVERIFY(date > 36000); // stamped with the time of arrival
    QTRY_COMPARE(b.states, (QStringList { "+COM3", "-COM3" }));
    QTest::qWait(100);
    // After 100 ms the emulator has still received no byte, so nothing was written to the port.
    QCOMPARE(b.emu->receivedBytes(), QByteArray());
}

void LoggerBridgeTest::deckUnitSilenceEndsTheReading()
{
    Bench b("Deck Unit 4482", Model::DeckUnit);
    // Values without a line end open a reading with a running timer; the reading ends after the 6
    // s wait and within 2.5 s more.
    b.emu->send("0100   0200   ");
    QTRY_COMPARE(b.states, QStringList { "+COM3" });
    QVERIFY(b.ctrl->ReadingTimerId(3) != 0);
    QTest::qWait(6000);
    QCOMPARE(b.states, QStringList { "+COM3" });
    QTRY_COMPARE_WITH_TIMEOUT(b.states, (QStringList { "+COM3", "-COM3" }), 2500);
    QCOMPARE(b.ctrl->ReadingTimerId(3), 0);
    // The values went with the timer: a new line starts a record of its own.
    b.emu->send("0300 \r\n");
    QTRY_COMPARE(b.ctrl->GetCurrentNumberOfRecords(), 1);
    // Only 300 is queued, so the earlier 100 and 200 were dropped when the reading ended.
    QCOMPARE(b.takeRecords(), (std::vector<WordArray> { { 300 } }));
}

void LoggerBridgeTest::cascadeWaitsTwentySeconds()
{
    Bench b("DU4482 w/Cascade", Model::DeckUnit);
    b.emu->send("0100   0200   ");
    // The rest of the line comes 10 s later, past the point where the deck unit ends its reading,
    // yet all three values still form one record.
    b.emu->send("0300 \r\n", 10000);
    QTRY_COMPARE_WITH_TIMEOUT(b.ctrl->GetCurrentNumberOfRecords(), 1, 12000);
    QCOMPARE(b.takeRecords(), (std::vector<WordArray> { { 100, 200, 300 } }));
    QCOMPARE(b.states, (QStringList { "+COM3", "-COM3" }));
}

void LoggerBridgeTest::cascadeClosesInMidLineAndStartsAgain()
{
    Bench b("DU4482 w/Cascade", Model::DeckUnit);
    // The definition closes the record after two values in mid-line, so the four values on one
    // line make two records.
    QVERIFY(b.ctrl->AddRecordDefinition("COM3", "100", 2));
    b.emu->send("0100   0200   0101   0202 \r\n");
    QTRY_COMPARE(b.ctrl->GetCurrentNumberOfRecords(), 2);
    QCOMPARE(b.takeRecords(), (std::vector<WordArray> { { 100, 200 }, { 101, 202 } }));
    // The second record starts at once and is announced again with its first value.
    QTRY_COMPARE(b.states, (QStringList { "+COM3", "-COM3", "+COM3", "+COM3", "-COM3" }));
}

void LoggerBridgeTest::scanningUnitDropsAWindowWithoutSeparator()
{
    Bench b("Sensor Scanning Unit 4501", Model::ScanningUnit);
    b.emu->send("0100  ");
    QTRY_COMPARE(b.states, QStringList { "+COM3" });
    // Bytes out of step with the groups wait; once the line has been quiet
    // for the reading time, they go with the value before them.
    b.emu->send("abcdef");
    QTRY_COMPARE_WITH_TIMEOUT(b.states, (QStringList { "+COM3", "-COM3" }), 12000);
    QCOMPARE(b.ctrl->ReadingTimerId(3), 0);
    // The only record queued afterwards is {7, 8}: neither 0100 nor the stray bytes reach the
    // queue.
    b.emu->print({ "0007", "0008" });
    QTRY_COMPARE(b.ctrl->GetCurrentNumberOfRecords(), 1);
    QCOMPARE(b.takeRecords(), (std::vector<WordArray> { { 7, 8 } }));
}

void LoggerBridgeTest::simplePrintoutHasNoTimer()
{
    Bench b("Datalogger 4479 - Simple Printout", Model::SimplePrintout);
    b.emu->send(" 0001 0002");
    QTRY_COMPARE(b.states, QStringList { "+COM3" });
    QCOMPARE(b.ctrl->ReadingTimerId(3), 0);
    // The 500 ms gap inside the line splits nothing, and the LF CR ending closes the record {1, 2,
    // 3}.
    b.emu->send(" 0003\n\r", 500);
    QTRY_COMPARE(b.ctrl->GetCurrentNumberOfRecords(), 1);
    QCOMPARE(b.takeRecords(), (std::vector<WordArray> { { 1, 2, 3 } }));
}

// QTEST_MAIN supplies main and runs each private slot, with the _data slot feeding its rows to the
// matching test.
QTEST_MAIN(LoggerBridgeTest)
#include "logger_bridge_test.moc"
