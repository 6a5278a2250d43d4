// A KVB reader whose serial device goes away and is plugged in again: the
// port stays set up, commands are refused while the device is gone and open
// it again once it is back, and the set-up sheet shows the port as gone.
#include "serial/portsetupsheet.h"
#include "serial/serialbridgectrl.h"
#include "serial/serialbridgetexts.h"
#include "tests/support/pluggablereader.h"

#include "interfaces/readerstream.h"
#include "platform/serialcomm.h"
#include "platform/ui/messagebox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <algorithm>
#include <memory>
#include <utility>

using Emu = KvbReaderEmulator;

namespace {

const QString kReader = QStringLiteral("KVB 4490 -> KVB Reader 4495");

std::vector<Emu::Record> SomeRecords()
{
    return { { 4490, 101, 501, 900 }, { 4490, 102, Emu::kMissing, 901 }, { 4490, 103, 503, 902 } };
}

// COM3 set up with a reader whose device is then unplugged. The port names
// the reader through a link, as a /dev/serial/by-id name: a terminal
// number freed by the unplug may be taken by another program at once.
struct GoneReader {
    QTemporaryDir links;
    PluggableReader device { 3, links.filePath(QStringLiteral("kvb-reader")) };
    std::unique_ptr<CSerialBridgeCtrl> ctrl;
    QString gonePath;

    void Start()
    {
        PseudoTerminal::clearMap();
        QVERIFY(PlugIn());
        ctrl = std::make_unique<CSerialBridgeCtrl>();
        QVERIFY(ctrl->SetPortDevice(3, kReader));
        QSignalSpy lost(ctrl.get(), &CSerialBridgeCtrl::DeviceLost);
        gonePath = device.mappedPath();
        device.unplug();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    }
    bool PlugIn()
    {
        return device.plugIn([](Emu& e) {
            e.setRecords(SomeRecords());
            e.setSelfCheckReply({}, 100);
        });
    }
    ~GoneReader()
    {
        ctrl.reset();
        PseudoTerminal::clearMap();
    }
};

// Picks an entry of a drop-down list as the user does: the list opens and
// the entry is clicked (also when it is the one already shown).
void Pick(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY(index >= 0);
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
}

QTreeWidgetItem* PortRow(CPropertySheetEx2* sheet, const QString& port)
{
    const auto found = sheet->PortList()->findItems(port, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

CPPComSetup* PageOf(CPropertySheetEx2* sheet, int port)
{
    for (int i = 0; i < sheet->PageCount(); ++i)
        if (sheet->Page(i)->Port() == port)
            return sheet->Page(i);
    return nullptr;
}

} // namespace

class LostDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void commandsWaitForTheDeviceToComeBack_data();
    void commandsWaitForTheDeviceToComeBack();
    void setUpSheetShowsTheGonePortAndPicksItAgain();
    void readerBackIsToldUnpluggedTillReset_data();
    void readerBackIsToldUnpluggedTillReset();
};

void LostDeviceTest::commandsWaitForTheDeviceToComeBack_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<char>("sent");
    QTest::newRow("start reading") << 0 << '\x11';
    QTest::newRow("reset") << 1 << 'R';
    QTest::newRow("get clock") << 2 << 'D';
    QTest::newRow("self-check") << 3 << 'C';
}

void LostDeviceTest::commandsWaitForTheDeviceToComeBack()
{
    QFETCH(int, command);
    QFETCH(char, sent);
    marlog::ui::MessageBoxResponder boxes;
    GoneReader r;
    r.Start();
    CSerialBridgeCtrl& ctrl = *r.ctrl;
    const std::function<bool()> commands[] = {
        [&] { return ctrl.KVBStartReading("COM3"); },
        [&] { return ctrl.KVBReset("COM3"); },
        [&] {
            double date = 0;
            return ctrl.KVBGetClock("COM3", &date) && date != 0;
        },
        [&] { return ctrl.KVBSelfCheck("COM3"); },
    };
    // The port stays set up with its reader, closed; the loss is the reason.
    QCOMPARE(ctrl.PortProblem("COM3"), QStringLiteral("COM3: the device is gone"));
    QCOMPARE(ctrl.GetInstalledPorts(), QStringList { "COM3" });
    QCOMPARE(ctrl.GetInstalledDevice("COM3"), kReader);

    // Still gone: refused, and the reason is what the device path gives now.
    QVERIFY(!commands[command]());
    QVERIFY(ctrl.IsPortLost(3));
    QCOMPARE(ctrl.PortProblem("COM3"), "COM3 = " + r.gonePath + ": No such file or directory");

    // Back (a new device node for the same COM port): the command opens it.
    QVERIFY(r.PlugIn());
    QVERIFY(commands[command]());
    QVERIFY(r.device.emulator()->waitForByte(static_cast<unsigned char>(sent), 5000));
    QVERIFY(!ctrl.IsPortLost(3));
    QVERIFY(ctrl.SerialControl(3)->GetPortOpen());
    QCOMPARE(ctrl.PortProblem("COM3"), QString());
    if (command == 0) {
        // The records of the device that came back, every word.
        QSignalSpy records(&ctrl, &CSerialBridgeCtrl::NewRecordAvailable);
        QTRY_COMPARE_WITH_TIMEOUT(records.count(), 3, 5000);
        for (const Emu::Record& sentRecord : SomeRecords()) {
            double date = 0;
            WordArray words;
            QVERIFY(ctrl.GetNextRecord(&date, &words));
            WordArray want(sentRecord.begin(), sentRecord.end());
            std::replace(want.begin(), want.end(), Emu::kMissing, 65535);
            QCOMPARE(words, want);
        }
    }
    QCOMPARE(boxes.texts(), QStringList());
}

void LostDeviceTest::setUpSheetShowsTheGonePortAndPicksItAgain()
{
    marlog::ui::MessageBoxResponder boxes;
    GoneReader r;
    r.Start();
    CSerialBridgeCtrl& ctrl = *r.ctrl;

    // The probe looks at the device path again; the port keeps its page.
    ctrl.ScanPorts();
    auto sheet = ctrl.CreatePortSetupSheet();
    QTreeWidgetItem* row = PortRow(sheet.get(), "COM3");
    QVERIFY(row);
    QCOMPARE(row->text(1), r.gonePath);
    QCOMPARE(row->text(2), kReader + QStringLiteral(": its device went away; No such file or directory"));
    CPPComSetup* page = PageOf(sheet.get(), 3);
    QVERIFY(page);
    sheet->resize(sheet->sizeHint().expandedTo(QSize(640, 480)));
    sheet->show();
    QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
    // The state is longer than its column is wide: it wraps, the row grows
    // to hold both lines, and all of it stays on the sheet.
    QTreeWidget* list = sheet->PortList();
    const QModelIndex state = list->indexFromItem(row, 2);
    const int line = list->fontMetrics().height();
    QVERIFY(list->fontMetrics().horizontalAdvance(row->text(2)) > list->columnWidth(2));
    QTRY_VERIFY(list->visualRect(state).height() >= 2 * line);
    QVERIFY(list->visualRect(state).right() < list->viewport()->width());
    QVERIFY(list->visualRect(state).bottom() < list->viewport()->height());
    QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
    sheet->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/port-setup-device-gone.png"));
    QComboBox* devices = page->Box(CPPComSetup::IDC_DEVICE);
    QCOMPARE(devices->currentText(), kReader);

    // Picked again while still gone: why it cannot be opened, nothing asked.
    Pick(devices, kReader);
    QCOMPARE(boxes.texts(),
        QStringList { serialbridge::kDeviceStillGone.arg("COM3", "COM3 = " + r.gonePath + ": No such file or directory") });
    QVERIFY(ctrl.IsPortLost(3));

    // Plugged in again, picked again: open, without a question.
    boxes.clear();
    QVERIFY(r.PlugIn());
    Pick(devices, kReader);
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!ctrl.IsPortLost(3));
    QVERIFY(ctrl.SerialControl(3)->GetPortOpen());
    QCOMPARE(ctrl.GetInstalledDevice("COM3"), kReader);
    sheet->close();

    // Gone and back once more: showing the sheet opens it by itself.
    QSignalSpy lost(&ctrl, &CSerialBridgeCtrl::DeviceLost);
    r.device.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QVERIFY(r.PlugIn());
    ctrl.ScanPorts();
    QVERIFY(ctrl.SerialControl(3)->GetPortOpen());
    sheet = ctrl.CreatePortSetupSheet();
    QCOMPARE(PortRow(sheet.get(), "COM3")->text(2), "open here: " + kReader);
    QCOMPARE(PortRow(sheet.get(), "COM3")->text(1), r.device.mappedPath());
}

void LostDeviceTest::readerBackIsToldUnpluggedTillReset_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("reopen");
    QTest::newRow("behind a link, opened again by the probe") << true << QStringLiteral("probe");
    QTest::newRow("behind a link, opened again by a clock read") << true << QStringLiteral("clock");
    QTest::newRow("its own node, opened again by the probe") << false << QStringLiteral("probe");
}

// A reader reset and halted after some records, then unplugged and
// plugged in again (a new device node): once its port is open again, what
// the control says of it is that it was unplugged, until a reset starts
// its records afresh.
void LostDeviceTest::readerBackIsToldUnpluggedTillReset()
{
    QFETCH(bool, link);
    QFETCH(QString, reopen);
    marlog::ui::MessageBoxResponder boxes;
    PseudoTerminal::clearMap();
    QTemporaryDir links;
    PluggableReader device(3, link ? links.filePath(QStringLiteral("kvb-reader")) : QString());
    const auto plugIn = [&] { return device.plugIn([](Emu& e) { e.setRecords(SomeRecords()); }); };
    QVERIFY(plugIn());
    CSerialBridgeCtrl ctrl;
    QVERIFY(ctrl.SetPortDevice(3, kReader));
    const auto stream = [&] {
        int records = -1;
        return std::pair(ReaderStream(ctrl.KVBLastRecordSent(QStringLiteral("COM3"), &records, nullptr, nullptr, nullptr)),
            records);
    };
    QSignalSpy queued(&ctrl, &CSerialBridgeCtrl::NewRecordAvailable);
    QVERIFY(ctrl.KVBReset("COM3"));
    QVERIFY(ctrl.KVBStartReading("COM3"));
    QTRY_COMPARE_WITH_TIMEOUT(queued.count(), 3, 5000);
    QVERIFY(ctrl.KVBStopReading("COM3"));
    QCOMPARE(stream(), std::pair(ReaderStream::Follows, 3));

    QSignalSpy lost(&ctrl, &CSerialBridgeCtrl::DeviceLost);
    device.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QCOMPARE(stream().first, ReaderStream::Unplugged);
    QVERIFY(plugIn());
    if (reopen == QLatin1String("probe")) {
        ctrl.ScanPorts();
    } else {
        double date = 0;
        QVERIFY(ctrl.KVBGetClock("COM3", &date));
    }
    QVERIFY(!ctrl.IsPortLost(3));
    QVERIFY(ctrl.SerialControl(3)->GetPortOpen());
    QCOMPARE(stream().first, ReaderStream::Unplugged);

    QVERIFY(ctrl.KVBReset("COM3"));
    QCOMPARE(stream(), std::pair(ReaderStream::Follows, 0));
    QCOMPARE(boxes.texts(), QStringList());
}

QTEST_MAIN(LostDeviceTest)
#include "lostdevice_test.moc"
