// Storing and loading port set-ups through the serial-port server control,
// with pseudo-terminals standing in for the ports.
#include "serial/comdevice.h"
#include "serial/serialbridgectrl.h"
#include "tests/support/loggeremulator.h"
#include "tests/support/pseudoterminal.h"
#include "tests/support/savesweep.h"

#include "platform/serialcomm.h"
#include "platform/ui/messagebox.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Devices are chosen by these exact type names, so the texts must equal TypeName() of the types.
const QString kDeck = QStringLiteral("Deck Unit 4482");
const QString kLogger = QStringLiteral("Datalogger 4479 - Simple Printout");
const QString kReader = QStringLiteral("KVB 4490 -> KVB Reader 4495");

// Three pseudo-terminals on COM2, COM3 and COM4.
struct Ports {
    // pty[i] stands for COM(i+2): pty[1] is COM3 and pty[2] is COM4 in the checks below.
    PseudoTerminal pty[3];
    Ports()
    {
        // The map is cleared first, so ports mapped by an earlier test cannot show up here. The
        // destructor clears it again for the next test.
        PseudoTerminal::clearMap();
        for (int i = 0; i < 3; ++i)
            pty[i].mapTo(i + 2);
    }
    ~Ports() { PseudoTerminal::clearMap(); }
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a visible marker instead of empty bytes, so a failed
    // comparison shows why.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

// QTest runs each private slot as one test. Each one builds its own ports and controls.
class SetupBridgeTest : public QObject {
    Q_OBJECT
private slots:
    void storedSetupLoadsInReverseOrder();
    void portHeldElsewhereIsReportedAndSkipped();
    void loadingEmptiesTheRecordQueue();
    void filesThatCannotBeUsed();
    void storeCutShortKeepsTheOldFile();
};

void SetupBridgeTest::storedSetupLoadsInReverseOrder()
{
    Ports ports;
    QTemporaryDir dir;
    const QString name = dir.filePath("KVBDef");
    {
        CSerialBridgeCtrl ctrl;
        // Ports are listed newest first, so setting COM2, COM3 and COM4 in turn gives COM4, COM3,
        // COM2.
        QVERIFY(ctrl.SetPortDevice(2, kReader));
        QVERIFY(ctrl.SetPortDevice(3, kDeck));
        QVERIFY(ctrl.SetPortDevice(4, kLogger));
        QVERIFY(ctrl.AddRecordDefinition("COM3", "100", 4));
        // This baud rate on COM3 is checked on pty[1] after the load, to show that line settings
        // travel through the file.
        ctrl.Device(3)->SetBaudRate("300");
        QCOMPARE(ctrl.GetInstalledPorts(), (QStringList { "COM4", "COM3", "COM2" }));
        // StoreSetup adds ".css" to the name it is given.
        QVERIFY(ctrl.StoreSetup(name));
        QVERIFY(QFile::exists(name + ".css"));
        // Storing changes nothing in the control.
        QCOMPARE(ctrl.GetInstalledPorts(), (QStringList { "COM4", "COM3", "COM2" }));
    }
    CSerialBridgeCtrl ctrl;
    // The logger set on COM2 before the load must be replaced by the stored reader, not kept
    // beside it.
    QVERIFY(ctrl.SetPortDevice(2, kLogger)); // replaced by the load
    QVERIFY(ctrl.LoadSetup(name + ".css"));
    // The load reverses the order, so entries are evidently set in file order, making the last one
    // read the newest.
    QCOMPARE(ctrl.GetInstalledPorts(), (QStringList { "COM2", "COM3", "COM4" }));
    QCOMPARE(ctrl.GetInstalledDevice("COM2"), kReader);
    QCOMPARE(ctrl.GetInstalledDevice("COM3"), kDeck);
    QCOMPARE(ctrl.GetInstalledDevice("COM4"), kLogger);
    QCOMPARE(ctrl.Device(3)->RecordDefinitions().value("100"), 4);
    // Loading also opens each port it installs.
    QVERIFY(ctrl.SerialControl(3)->GetPortOpen());
    QCOMPARE(PseudoTerminal::baudOf(ports.pty[1].lineSettings()), 300);
    QCOMPARE(PseudoTerminal::stopBitsOf(ports.pty[2].lineSettings()), 1);
    // Stored again, the reversed order goes to the file.
    QVERIFY(ctrl.StoreSetup(dir.filePath("again")));
    const QByteArray again = ReadAll(dir.filePath("again.css"));
    // Bytes 8 to 11 hold the first entry's port, after the version and the count. A little-endian
    // 2 shows that the second store put COM2 first.
    QCOMPARE(again.mid(8, 4), QByteArray::fromHex("02000000"));
}

void SetupBridgeTest::portHeldElsewhereIsReportedAndSkipped()
{
    Ports ports;
    QTemporaryDir dir;
    const QString name = dir.filePath("swap");
    CSerialBridgeCtrl first;
    QVERIFY(first.SetPortDevice(2, kLogger));
    QVERIFY(first.SetPortDevice(3, kDeck));
    QVERIFY(first.StoreSetup(name));

    // The first control must free both ports; otherwise COM2 would also be held when the file is
    // loaded below.
    first.RemovePortDevice(3);
    first.RemovePortDevice(2);
    CSerialBridgeCtrl other; // another instance takes COM3
    QVERIFY(other.SetPortDevice(3, kLogger));

    CSerialBridgeCtrl second;
    // A port held by another control is only reported, through this signal: LoadSetup still
    // returns true and installs the rest.
    QSignalSpy used(&second, &CSerialBridgeCtrl::ErrorPortUsedByOtherApplication);
    QVERIFY(second.LoadSetup(name));
    QCOMPARE(used.count(), 1);
    QCOMPARE(used.at(0).at(0).toString(), QStringLiteral("COM3"));
    QCOMPARE(second.GetInstalledPorts(), QStringList { "COM2" });
    QCOMPARE(second.GetInstalledDevice("COM3"), QStringLiteral("Not Used"));

    // Ports the server does not have count as held elsewhere: a hand-made
    // file with COM17 and COM0 around the free COM4 loads COM4 alone.
    auto text = [](const QString& t) { return char(t.size()) + t.toLatin1(); };
    QFile hand(dir.filePath("ports.css"));
    QVERIFY(hand.open(QIODevice::WriteOnly));
    hand.write(QByteArray::fromHex("01000000" "03000000" "11000000") + text(kLogger) + QByteArray::fromHex("04000000")
               + text(kLogger) + QByteArray::fromHex("00000000") + text(kLogger));
    hand.close();
    CSerialBridgeCtrl third;
    QSignalSpy missing(&third, &CSerialBridgeCtrl::ErrorPortUsedByOtherApplication);
    // The responder catches message boxes. An empty list shows that ports the server lacks are
    // reported only through the signal.
    marlog::ui::MessageBoxResponder boxes;
    // The name is given without ".css"; LoadSetup adds it.
    QVERIFY(third.LoadSetup(dir.filePath("ports")));
    QCOMPARE(boxes.texts(), QStringList {});
    QCOMPARE(missing.count(), 2);
    QCOMPARE(missing.at(0).at(0).toString(), QStringLiteral("COM17"));
    QCOMPARE(missing.at(1).at(0).toString(), QStringLiteral("COM0"));
    QCOMPARE(third.GetInstalledPorts(), QStringList { "COM4" });
}

void SetupBridgeTest::loadingEmptiesTheRecordQueue()
{
    Ports ports;
    QTemporaryDir dir;
    CSerialBridgeCtrl ctrl;
    QVERIFY(ctrl.StoreSetup(dir.filePath("empty")));
    // The control has no ports, so the stored file is only the version and a zero count.
    QCOMPARE(ReadAll(dir.filePath("empty.css")), QByteArray::fromHex("0100000000000000"));
    QVERIFY(ctrl.SetPortDevice(4, kLogger));
    // The emulator drives the master side of COM4's terminal, and the control reads the other end.
    LoggerEmulator emu(ports.pty[2].takeMaster(), LoggerEmulator::Model::SimplePrintout);
    emu.start();
    emu.print({ "1", "2" });
    emu.print({ "3" }, 100);
    // Records arrive asynchronously, so QTRY_COMPARE keeps polling until both are queued.
    QTRY_COMPARE(ctrl.GetCurrentNumberOfRecords(), 2);
    // Loading the empty set-up removes every port and also throws away the records already queued.
    QVERIFY(ctrl.LoadSetup(dir.filePath("empty")));
    QCOMPARE(ctrl.GetCurrentNumberOfRecords(), 0);
    QCOMPARE(ctrl.GetInstalledPorts(), QStringList {});
}

void SetupBridgeTest::filesThatCannotBeUsed()
{
    Ports ports;
    QTemporaryDir dir;
    const QString caption = QStringLiteral("Tolvane COM Port Server");
    CSerialBridgeCtrl ctrl;
    QVERIFY(ctrl.SetPortDevice(3, kDeck));
    // Each QFile closes when the lambda returns, so the bytes are on disk before they are loaded.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("old.css", QByteArray::fromHex("0200000000000000"));
    write("cut.css", QByteArray::fromHex("01000000010000000200"));
    struct Case {
        QString name;
        bool store;
        bool result;
        QString message;
    } cases[] = {
        { dir.filePath("nothere"), false, false, "Cannot open COM Server configuration file for loading!" },
        { dir.filePath("no/such/folder/x"), true, false, "Cannot open COM Server configuration file for storing!" },
        { dir.filePath("old"), false, true, "Wrong file version. Cannot load!" },
        { dir.filePath("cut"), false, false,
            "The COM Server configuration file is damaged or incomplete.\nThe port setup was not changed." },
    };
    for (const Case& c : cases) {
        // A new responder for each case, so texts() holds only that case's box.
        marlog::ui::MessageBoxResponder boxes;
        // A wrong version is reported in a box, yet LoadSetup returns true for it; the other cases
        // return false.
        const bool result = c.store ? ctrl.StoreSetup(c.name) : ctrl.LoadSetup(c.name);
        QCOMPARE(result, c.result);
        QCOMPARE(boxes.texts(), QStringList { c.message });
        QCOMPARE(boxes.boxes().at(0).caption, caption);
        QCOMPARE(boxes.boxes().at(0).style, MB_OK | MB_ICONEXCLAMATION);
        // The configuration stays as it was.
        QCOMPARE(ctrl.GetInstalledDevice("COM3"), kDeck);
        QVERIFY(ctrl.SerialControl(3)->GetPortOpen());
    }
}

// A disk that fills up at any point of storing a set-up (a file-size limit
// moved across the whole new file, each store in a child process): the
// store says so and the old set-up file stays byte for byte.
void SetupBridgeTest::storeCutShortKeepsTheOldFile()
{
    Ports ports;
    QTemporaryDir dir;
    const QString name = dir.filePath("KVBDef");
    // The control is held by pointer so that it can be destroyed before the load-back; a loaded
    // set-up can only open ports it does not hold.
    auto ctrl = std::make_unique<CSerialBridgeCtrl>();
    QVERIFY(ctrl->SetPortDevice(2, kReader));
    QVERIFY(ctrl->SetPortDevice(3, kDeck));
    QVERIFY(ctrl->SetPortDevice(4, kLogger));
    // Forty definitions, references 100 to 139 with counts cycling from 1 to 12, make the file
    // long enough to be cut at many places.
    for (int i = 0; i < 40; ++i)
        QVERIFY(ctrl->AddRecordDefinition("COM3", QString::number(100 + i), 1 + i % 12));
    const QByteArray old = QByteArray::fromHex("010000000000000000");
    marlog::ui::MessageBoxResponder boxes;
    QByteArray saved;
    // Each store attempt clears the boxes first, so the Outcome carries only that attempt's
    // messages. The list passed after it holds the only message a failed store may show. `saved`
    // is compared below with the twice-reloaded file.
    const QStringList problems = savesweep::Sweep(name + ".css", old, [&] {
        boxes.clear();
        const bool stored = ctrl->StoreSetup(name);
        return savesweep::Outcome { stored, boxes.texts() };
    }, { QStringLiteral("Cannot open COM Server configuration file for storing!") }, &saved);
    // An empty list means every cut point behaved as required.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    // The whole file loads back to the same set-up (once its ports are
    // free); loading reverses the port order, so twice gives the same file.
    const QMap<QString, int> definitions = ctrl->Device(3)->RecordDefinitions();
    ctrl.reset();
    {
        CSerialBridgeCtrl back;
        QVERIFY(back.LoadSetup(name + ".css"));
        QCOMPARE(back.GetInstalledDevice("COM2"), kReader);
        QCOMPARE(back.GetInstalledDevice("COM3"), kDeck);
        QCOMPARE(back.GetInstalledDevice("COM4"), kLogger);
        QCOMPARE(back.Device(3)->RecordDefinitions(), definitions);
        QVERIFY(back.StoreSetup(dir.filePath("again")));
    }
    CSerialBridgeCtrl twice;
    QVERIFY(twice.LoadSetup(dir.filePath("again")));
    QVERIFY(twice.StoreSetup(dir.filePath("twice")));
    // Two loads reverse the order twice, so the bytes come back equal to those the sweep saved.
    QCOMPARE(ReadAll(dir.filePath("twice.css")), saved);
}

QTEST_MAIN(SetupBridgeTest)
#include "setup_bridge_test.moc"
