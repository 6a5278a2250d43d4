// The port set-up sheet on pseudo-terminals: picking devices and line
// settings takes effect on the port at once.
#include "serial/comdevice.h"
#include "serial/portsetupsheet.h"
#include "serial/serialbridgectrl.h"
#include "tests/support/loggeremulator.h"
#include "tests/support/pickentry.h"
#include "tests/support/pseudoterminal.h"

#include "serial/serialbridgetexts.h"

#include "platform/serialcomm.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <QPainter>

#include <cstdio>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Who the unprivileged child runs as when the tests run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNobodyGroup = 65534;

const QString kDeck = QStringLiteral("Deck Unit 4482");
const QString kLogger = QStringLiteral("Datalogger 4479 - Simple Printout");
const QString kBoard = QStringLiteral("Sensor Plug-in Board 4501");
const QString kReader = QStringLiteral("KVB 4490 -> KVB Reader 4495");

// COM2 and COM5 on pseudo-terminals, a control and its sheet.
struct Bench {
    PseudoTerminal pty2, pty5;
    std::unique_ptr<CSerialBridgeCtrl> ctrl;
    std::unique_ptr<CPropertySheetEx2> sheet;
    Bench()
    {
        PseudoTerminal::clearMap();
        pty2.mapTo(2);
        pty5.mapTo(5);
        ctrl = std::make_unique<CSerialBridgeCtrl>();
        sheet = ctrl->CreatePortSetupSheet();
    }
    ~Bench()
    {
        sheet.reset();
        ctrl.reset();
        PseudoTerminal::clearMap();
    }
    CPPComSetup* page(int port) const
    {
        for (int i = 0; i < sheet->PageCount(); ++i)
            if (sheet->Page(i)->Port() == port)
                return sheet->Page(i);
        return nullptr;
    }
};

// Picks a text in a box as the user does (the selection-accepted handler).
void Pick(CPPComSetup* page, CPPComSetup::Id box, const QString& text)
{
    QComboBox* combo = page->Box(box);
    QVERIFY2(combo->findText(text) >= 0, qPrintable(text));
    combo->setCurrentIndex(combo->findText(text));
    emit combo->activated(combo->currentIndex());
}

QStringList Items(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class SetupSheetTest : public QObject {
    Q_OBJECT
private slots:
    void pagesForFreePortsAndOneCloseButton();
    void pickingADeviceAsksAndOpensThePort();
    void boxesFollowTheDevice();
    void baudRateReconfiguresThePort();
    void portTheHostHoldsIsNotChanged();
    void portListFollowsTheDevices();
    void showPortSetupDialogRunsTheSheet();
    void missingDevicePathIsExplained();
    void portThatMayNotBeOpenedSaysWhy();
};

// Runs as a user without the permission to open COM3 (a child process that
// dropped its privileges, or a port whose permission bits are gone).
class UnprivilegedSheetTest : public QObject {
    Q_OBJECT
private slots:
    void probeSaysWhyAndWhatToDo();
    void noPortsMessageGivesTheReason();
    void pickingARefusedPortShowsTheReasonAndStaysNotUsed();
    void settingChangeOnARefusedPortLeavesItNotUsed();
};

void SetupSheetTest::pagesForFreePortsAndOneCloseButton()
{
    Bench b;
    QCOMPARE(b.sheet->windowTitle(), QStringLiteral("COM Ports Setup"));
    QCOMPARE(b.sheet->PageCount(), 2);
    QCOMPARE(b.sheet->Tabs()->tabText(0), QStringLiteral("COM2"));
    QCOMPARE(b.sheet->Tabs()->tabText(1), QStringLiteral("COM5"));
    const auto buttons = b.sheet->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("Close"));
    QCOMPARE(b.sheet->CaptionFont().pixelSize(), 18);
    QVERIFY(b.sheet->CaptionFont().italic());
    CPPComSetup* page = b.page(2);
    QStringList expected { "Not Used" };
    for (const auto& type : b.ctrl->DeviceTypes())
        expected << type->TypeName();
    QCOMPARE(Items(page->Box(CPPComSetup::IDC_DEVICE)), expected);
    QCOMPARE(page->Box(CPPComSetup::IDC_DEVICE)->currentText(), QStringLiteral("Not Used"));
    QCOMPARE(page->PictureId(), 222);
    for (auto id : { CPPComSetup::IDC_BAUD, CPPComSetup::IDC_DATABITS, CPPComSetup::IDC_PARITY,
             CPPComSetup::IDC_STOPBITS, CPPComSetup::IDC_FLOW }) {
        QCOMPARE(Items(page->Box(id)), QStringList { "NA" });
        QVERIFY(!page->Box(id)->isEnabled());
    }
    b.sheet->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.sheet.get()));
    QTest::mouseClick(b.sheet->CloseButton(), Qt::LeftButton);
    QVERIFY(!b.sheet->isVisible());
}

void SetupSheetTest::pickingADeviceAsksAndOpensThePort()
{
    Bench b;
    CPPComSetup* page = b.page(2);
    {
        marlog::ui::MessageBoxResponder boxes;
        boxes.answer(IDNO);
        Pick(page, CPPComSetup::IDC_DEVICE, kDeck);
        QCOMPARE(boxes.texts(), QStringList { "Change device connected to COM port?" });
        QCOMPARE(boxes.boxes().at(0).style, MB_YESNO | MB_ICONQUESTION);
        QCOMPARE(boxes.boxes().at(0).caption, QStringLiteral("Tolvane COM Port Server"));
    }
    QCOMPARE(page->Box(CPPComSetup::IDC_DEVICE)->currentText(), QStringLiteral("Not Used"));
    QCOMPARE(b.ctrl->GetInstalledDevice("COM2"), QStringLiteral("Not Used"));

    marlog::ui::MessageBoxResponder boxes;
    boxes.setHandler([](const marlog::ui::MessageBoxRecord&) { return IDYES; });
    Pick(page, CPPComSetup::IDC_DEVICE, kDeck);
    QCOMPARE(b.ctrl->GetInstalledDevice("COM2"), kDeck);
    CMSComm* comm = b.ctrl->SerialControl(2);
    QVERIFY(comm && comm->GetPortOpen());
    QCOMPARE(PseudoTerminal::stopBitsOf(b.pty2.lineSettings()), 2);
    QCOMPARE(page->PictureId(), 226);
    // The same device again asks nothing.
    const int asked = boxes.texts().size();
    Pick(page, CPPComSetup::IDC_DEVICE, kDeck);
    QCOMPARE(boxes.texts().size(), asked);
    // Another type keeps the port's serial control and reopens the port.
    Pick(page, CPPComSetup::IDC_DEVICE, kLogger);
    QCOMPARE(b.ctrl->SerialControl(2), comm);
    QVERIFY(comm->GetPortOpen());
    QCOMPARE(PseudoTerminal::stopBitsOf(b.pty2.lineSettings()), 1);
    // "Not Used" takes the serial control away.
    Pick(page, CPPComSetup::IDC_DEVICE, QStringLiteral("Not Used"));
    QVERIFY(!b.ctrl->SerialControl(2));
    QCOMPARE(b.ctrl->GetInstalledDevice("COM2"), QStringLiteral("Not Used"));
    QCOMPARE(page->PictureId(), 222);
    QCOMPARE(boxes.texts().size(), asked + 2);
}

// The list under the pages says at every moment which port is open here
// for which device: the user picks devices on the shown sheet.
void SetupSheetTest::portListFollowsTheDevices()
{
    Bench b;
    marlog::ui::MessageBoxResponder boxes;
    boxes.setHandler([](const marlog::ui::MessageBoxRecord&) { return IDYES; });
    b.sheet->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.sheet.get()));
    const auto listed = [&] {
        QStringList rows;
        QTreeWidget* list = b.sheet->PortList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + QStringLiteral(": ") + list->topLevelItem(i)->text(2);
        return rows;
    };
    QCOMPARE(listed(), (QStringList { "COM2: can be opened", "COM5: can be opened" }));
    struct Step {
        int tab;
        QString device;
        QStringList rows;
    } steps[] = {
        { 0, kReader, { "COM2: open here: " + kReader, "COM5: can be opened" } },
        { 1, kDeck, { "COM2: open here: " + kReader, "COM5: open here: " + kDeck } },
        { 0, kLogger, { "COM2: open here: " + kLogger, "COM5: open here: " + kDeck } },
        { 0, QStringLiteral("Not Used"), { "COM2: can be opened", "COM5: open here: " + kDeck } },
        { 1, QStringLiteral("Not Used"), { "COM2: can be opened", "COM5: can be opened" } },
    };
    for (const Step& step : steps) {
        const QString where = b.sheet->Tabs()->tabText(step.tab) + QStringLiteral(" -> ") + step.device;
        QTabBar* tabs = b.sheet->Tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(step.tab).center());
        auto* page = static_cast<CPPComSetup*>(b.sheet->Tabs()->currentWidget());
        QCOMPARE(page, b.sheet->Page(step.tab));
        QVERIFY2(PickEntry(page->Box(CPPComSetup::IDC_DEVICE), step.device), qPrintable(where));
        QVERIFY2(b.ctrl->GetInstalledDevice(ComPortName(page->Port())) == step.device, qPrintable(where));
        QCOMPARE(listed(), step.rows);
    }
}

void SetupSheetTest::boxesFollowTheDevice()
{
    Bench b;
    CPPComSetup* page = b.page(5);
    marlog::ui::MessageBoxResponder boxes;
    boxes.setHandler([](const marlog::ui::MessageBoxRecord&) { return IDYES; });
    struct Case {
        QString type;
        QStringList rates;
        bool rateEnabled;
        QString dataBits;
        QString parity;
    } cases[] = {
        { kBoard, { "300" }, false, "7", "Even" },
        { kLogger, { "1200", "2400", "4800", "9600" }, true, "8", "None" },
        { kReader, { "9600" }, false, "8", "None" },
    };
    for (const Case& c : cases) {
        Pick(page, CPPComSetup::IDC_DEVICE, c.type);
        QCOMPARE(page->PreviousDevice(), c.type);
        QCOMPARE(Items(page->Box(CPPComSetup::IDC_BAUD)), c.rates);
        QCOMPARE(page->Box(CPPComSetup::IDC_BAUD)->isEnabled(), c.rateEnabled);
        QCOMPARE(page->Box(CPPComSetup::IDC_DATABITS)->currentText(), c.dataBits);
        QCOMPARE(page->Box(CPPComSetup::IDC_PARITY)->currentText(), c.parity);
        for (auto id : { CPPComSetup::IDC_DATABITS, CPPComSetup::IDC_PARITY, CPPComSetup::IDC_STOPBITS,
                 CPPComSetup::IDC_FLOW })
            QVERIFY(!page->Box(id)->isEnabled());
        QCOMPARE(page->PictureId(), b.ctrl->Device(5)->GetBitmapId());
    }
}

void SetupSheetTest::baudRateReconfiguresThePort()
{
    Bench b;
    CPPComSetup* page = b.page(2);
    LoggerEmulator emu(b.pty2.takeMaster(), LoggerEmulator::Model::SimplePrintout);
    emu.start();
    marlog::ui::MessageBoxResponder boxes;
    boxes.setHandler([](const marlog::ui::MessageBoxRecord&) { return IDYES; });
    Pick(page, CPPComSetup::IDC_DEVICE, kLogger);
    QCOMPARE(PseudoTerminal::baudOf(b.pty2.lineSettings()), 1200);
    emu.send(" 0001"); // a line under way is dropped by the change
    QTest::qWait(200);
    Pick(page, CPPComSetup::IDC_BAUD, "4800");
    CComDevice* device = b.ctrl->Device(2);
    QCOMPARE(device->GetBaudRate(false), QStringLiteral("4800"));
    QCOMPARE(device->GetBaudRate(true), QStringLiteral("4800"));
    QCOMPARE(PseudoTerminal::baudOf(b.pty2.lineSettings()), 4800);
    QVERIFY(b.ctrl->SerialControl(2)->GetPortOpen());
    emu.send(" 0002\n\r");
    QTRY_COMPARE(b.ctrl->GetCurrentNumberOfRecords(), 1);
    double date = 0;
    WordArray words;
    QVERIFY(b.ctrl->GetNextRecord(&date, &words));
    QCOMPARE(words, WordArray { 2 });
}

// The host holds COM2 (a download runs on it): every change of COM2 is
// refused with the host's reason, before any question, and its page shows
// the port as it is; COM5 changes as usual, and so does COM2 once the host
// lets it go.
void SetupSheetTest::portTheHostHoldsIsNotChanged()
{
    Bench b;
    marlog::ui::MessageBoxResponder boxes;
    boxes.setHandler([](const marlog::ui::MessageBoxRecord&) { return IDYES; });
    QVERIFY(b.ctrl->SetPortDevice(2, kLogger));
    QVERIFY(b.ctrl->SetPortDevice(5, kLogger));
    b.sheet = b.ctrl->CreatePortSetupSheet(); // pages for the ports as they are now
    const QString reason = QStringLiteral("COM2 is held.");
    bool held = true;
    QStringList asked;
    QObject::connect(b.ctrl.get(), &CSerialBridgeCtrl::PortChangeRequested,
        [&](const QString& port, QString* refusal) {
            asked << port;
            if (held && port == QLatin1String("COM2"))
                *refusal = reason;
        });
    CPPComSetup* page = b.page(2);
    CMSComm* comm = b.ctrl->SerialControl(2);
    CComDevice* device = b.ctrl->Device(2);
    struct Change {
        CPPComSetup::Id box;
        QString text;
    } changes[] = { { CPPComSetup::IDC_DEVICE, QStringLiteral("Not Used") }, { CPPComSetup::IDC_DEVICE, kReader },
        { CPPComSetup::IDC_BAUD, QStringLiteral("4800") } };
    for (const Change& change : changes) {
        boxes.clear();
        Pick(page, change.box, change.text);
        QCOMPARE(boxes.texts(), QStringList { reason });
        QCOMPARE(boxes.boxes().at(0).style, MB_OK | MB_ICONEXCLAMATION);
        QCOMPARE(boxes.boxes().at(0).caption, QStringLiteral("Tolvane COM Port Server"));
        QCOMPARE(b.ctrl->Device(2), device);
        QCOMPARE(b.ctrl->SerialControl(2), comm);
        QVERIFY(comm->GetPortOpen());
        QCOMPARE(page->Box(CPPComSetup::IDC_DEVICE)->currentText(), kLogger);
        QCOMPARE(page->Box(CPPComSetup::IDC_BAUD)->currentText(), QStringLiteral("1200"));
        QCOMPARE(device->GetBaudRate(true), QStringLiteral("1200"));
        QCOMPARE(PseudoTerminal::baudOf(b.pty2.lineSettings()), 1200);
    }
    QCOMPARE(asked, QStringList(3, QStringLiteral("COM2")));

    boxes.clear();
    Pick(b.page(5), CPPComSetup::IDC_BAUD, QStringLiteral("4800"));
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(PseudoTerminal::baudOf(b.pty5.lineSettings()), 4800);
    Pick(b.page(5), CPPComSetup::IDC_DEVICE, QStringLiteral("Not Used"));
    QCOMPARE(boxes.texts(), QStringList { "Change device connected to COM port?" });
    QVERIFY(!b.ctrl->SerialControl(5));

    held = false;
    Pick(page, CPPComSetup::IDC_BAUD, QStringLiteral("4800"));
    QCOMPARE(PseudoTerminal::baudOf(b.pty2.lineSettings()), 4800);
    Pick(page, CPPComSetup::IDC_DEVICE, QStringLiteral("Not Used"));
    QVERIFY(!b.ctrl->SerialControl(2));
    QCOMPARE(b.ctrl->GetInstalledPorts(), QStringList());
}

void SetupSheetTest::showPortSetupDialogRunsTheSheet()
{
    PseudoTerminal::clearMap();
    PseudoTerminal pty;
    pty.mapTo(7);
    CSerialBridgeCtrl ctrl;
    QStringList tabs;
    QTimer::singleShot(200, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* sheet = qobject_cast<CPropertySheetEx2*>(w); sheet && sheet->isVisible()) {
                for (int i = 0; i < sheet->PageCount(); ++i)
                    tabs << sheet->Tabs()->tabText(i);
                sheet->CloseButton()->click();
            }
        }
    });
    ctrl.ShowPortSetupDialog();
    QCOMPARE(tabs, QStringList { "COM7" });
    PseudoTerminal::clearMap();
}

// A stale map (the emulator stopped, a device unplugged): the port does
// not exist; the probe, the "no ports" message and SetPortDevice say so.
void SetupSheetTest::missingDevicePathIsExplained()
{
    PseudoTerminal::clearMap();
    const QString missing = QStringLiteral("/dev/marlog-no-such-device");
    qputenv("MARLOG_COMPORT_MAP", QStringLiteral("COM4=%1").arg(missing).toLocal8Bit());
    CSerialBridgeCtrl ctrl;
    QCOMPARE(ctrl.Availability(4), 0);
    QCOMPARE(ctrl.ProbedPort(4).path, missing);
    QVERIFY(ctrl.ProbedPort(4).problem == CMSComm::PortProblem::NoDevice);
    QVERIFY(ctrl.ProbedPort(9).problem == CMSComm::PortProblem::NotMapped);

    QVERIFY(!ctrl.SetPortDevice(4, kReader));
    QCOMPARE(ctrl.LastPortError(), QStringLiteral("COM4 = %1: No such file or directory").arg(missing));
    QCOMPARE(ctrl.GetInstalledDevice("COM4"), QStringLiteral("Not Used"));

    marlog::ui::MessageBoxResponder boxes;
    ctrl.ShowPortSetupDialog();
    QCOMPARE(boxes.texts(), QStringList { serialbridge::kNoPorts + QStringLiteral("\n\nCOM4 = %1: No such file or directory\n"
        "MARLOG_COMPORT_MAP is set; it is the whole port map, so no other serial device of this computer is used.").arg(missing) });
    PseudoTerminal::clearMap();
}

// A device the user may not open: root runs the check in a child that
// gives up its privileges (root opens anything); anyone else removes the
// permission bits of the terminal instead.
void SetupSheetTest::portThatMayNotBeOpenedSaysWhy()
{
    PseudoTerminal::clearMap();
    PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    const QByteArray slave = QFile::encodeName(pty.slavePath());
    if (geteuid() == 0) {
        // As a USB adapter is: root's, group "dialout" (where there is one), 0660.
        if (const group* dialout = ::getgrnam("dialout"))
            QVERIFY(::chown(slave.constData(), 0, dialout->gr_gid) == 0);
        QVERIFY(::chmod(slave.constData(), 0660) == 0);
    } else {
        QVERIFY(::chmod(slave.constData(), 0) == 0);
    }
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QVERIFY(::chmod(QFile::encodeName(out.path()).constData(), 0777) == 0);
    // The line the child opens for real is made here and handed over,
    // through a link in the child's folder. A serial port takes a lock
    // file in the lock folder that every program shares, named for the
    // name the port was opened by; by the terminal's own name the child
    // could meet one that an earlier holder of that number left behind
    // (a process killed at its time-out), which only its owner or the
    // administrator may remove.
    PseudoTerminal childLine;
    QVERIFY(childLine.isOpen());
    const QString childLinePath = out.filePath(QStringLiteral("line"));
    QVERIFY(QFile::link(childLine.slavePath(), childLinePath));
    if (geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(childLine.slavePath()).constData(), kNobody, kNobodyGroup) == 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MARLOG_COMPORT_MAP"), QStringLiteral("COM3=") + pty.slavePath());
    env.insert(QStringLiteral("MARLOG_UNPRIVILEGED_OUT"), out.path());
    env.insert(QStringLiteral("MARLOG_UNPRIVILEGED_LINE"), childLinePath);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), out.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--unprivileged") });
    const bool finished = child.waitForFinished(120000);
    if (!finished) {
        child.kill();
        child.waitForFinished(10000);
    }
    const QByteArray output = child.readAll();
    if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("the check cannot give up root here: ") + QString::fromLocal8Bit(output)));
    const bool passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    if (!passed) {
        // The test log cuts a long message short: the child's whole output
        // goes to standard error first.
        std::fprintf(stderr, "--- the unprivileged child (%s, exit code %d), its whole output ---\n%s\n--- end ---\n",
            !finished ? "did not finish in 120 s" : child.exitStatus() == QProcess::CrashExit ? "crashed" : "ended",
            child.exitCode(), output.constData());
        std::fflush(stderr);
    }
    QVERIFY2(passed, "the unprivileged child failed; its whole output is above");

    const QString dir = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR);
    QDir().mkpath(dir);
    for (const QString name : { QStringLiteral("port_setup_permission_message.png"), QStringLiteral("port_setup_port_list.png") }) {
        QVERIFY2(QFile::exists(out.filePath(name)), qPrintable(name));
        // A copy to look at; another run of this test may be writing the
        // same name at the same moment.
        QFile::remove(dir + QLatin1Char('/') + name);
        QFile::copy(out.filePath(name), dir + QLatin1Char('/') + name);
    }
    ::chmod(slave.constData(), 0600);
    PseudoTerminal::clearMap();
}

// --- in the unprivileged child ----------------------------------------------------

namespace {

QString Com3Path()
{
    return qEnvironmentVariable("MARLOG_COMPORT_MAP").section(QLatin1Char('='), 1).section(QLatin1Char(';'), 0, 0);
}

} // namespace

void UnprivilegedSheetTest::probeSaysWhyAndWhatToDo()
{
    CSerialBridgeCtrl ctrl;
    QCOMPARE(ctrl.Availability(3), 0);
    const CMSComm::PortState state = ctrl.ProbedPort(3);
    QVERIFY(state.problem == CMSComm::PortProblem::Permission);
    QCOMPARE(state.path, Com3Path());
    const QString text = CMSComm::DescribePortProblem(state);
    QVERIFY2(text.startsWith(QStringLiteral("COM3 = %1: Permission denied. ").arg(Com3Path())), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("log in again")) || text.contains(QLatin1String("administrator")), qPrintable(text));
    if (!state.group.isEmpty() && state.group != QLatin1String("root")) {
        // The group to join, and that the new group counts from the next login.
        QVERIFY2(text.contains(QStringLiteral("must be in the group \"%1\"").arg(state.group)), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("log in again")), qPrintable(text));
    }
    QVERIFY(!ctrl.SetPortDevice(3, kReader));
    QCOMPARE(ctrl.LastPortError(), text);
}

void UnprivilegedSheetTest::noPortsMessageGivesTheReason()
{
    CSerialBridgeCtrl ctrl;
    marlog::ui::MessageBoxResponder boxes;
    ctrl.ShowPortSetupDialog();
    QCOMPARE(boxes.texts().size(), 1);
    const QString text = boxes.texts().front();
    QVERIFY2(text.startsWith(serialbridge::kNoPorts + QStringLiteral("\n\nCOM3 = ") + Com3Path() + QStringLiteral(": Permission denied. ")),
        qPrintable(text));
}

// COM5 is free when the sheet is made and refused when the device is
// picked: the sheet's message carries the reason; the port stays unused.
void UnprivilegedSheetTest::pickingARefusedPortShowsTheReasonAndStaysNotUsed()
{
    PseudoTerminal pty5;
    QVERIFY(pty5.isOpen());
    const QString com3 = Com3Path();
    qputenv("MARLOG_COMPORT_MAP", QStringLiteral("COM3=%1;COM5=%2").arg(com3, pty5.slavePath()).toLocal8Bit());
    CSerialBridgeCtrl ctrl;
    QCOMPARE(ctrl.Availability(5), 1);
    std::unique_ptr<CPropertySheetEx2> sheet = ctrl.CreatePortSetupSheet();
    QCOMPARE(sheet->PageCount(), 1);
    CPPComSetup* page = sheet->Page(0);
    QCOMPARE(page->Port(), 5);

    // The list shows both names, their devices and whether they open.
    QTreeWidget* list = sheet->PortList();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("COM3"));
    QCOMPARE(list->topLevelItem(0)->text(1), com3);
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Permission denied"));
    QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("COM5"));
    QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("can be opened"));
    sheet->resize(640, 520);
    sheet->show();
    QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
    const QString out = qEnvironmentVariable("MARLOG_UNPRIVILEGED_OUT");
    QVERIFY(sheet->grab().save(out + QStringLiteral("/port_setup_port_list.png")));

    QVERIFY(::chmod(QFile::encodeName(pty5.slavePath()).constData(), 0) == 0);
    // The question is answered by the responder; the failure is shown for
    // real, to be seen in the picture.
    marlog::ui::MessageBoxResponder boxes;
    boxes.setHandler([&](const marlog::ui::MessageBoxRecord& box) {
        if (box.text.startsWith(serialbridge::kCannotCreateControl)) {
            QMessageBox shown(QMessageBox::Critical, box.caption, box.text, QMessageBox::Ok, sheet.get());
            shown.show();
            QTest::qWaitForWindowExposed(&shown);
            QPixmap picture(sheet->size().expandedTo(shown.size() + QSize(40, 40)));
            picture.fill(Qt::darkGray);
            QPainter p(&picture);
            p.drawPixmap(0, 0, sheet->grab());
            p.drawPixmap(20, 20, shown.grab());
            p.end();
            picture.save(out + QStringLiteral("/port_setup_permission_message.png"));
            return IDOK;
        }
        return IDYES;
    });
    Pick(page, CPPComSetup::IDC_DEVICE, kReader);
    QCOMPARE(boxes.texts().size(), 2);
    const QString text = boxes.texts().at(1);
    QVERIFY2(text.startsWith(serialbridge::kCannotCreateControl + QStringLiteral("\n\nCOM5 = ") + pty5.slavePath()
                 + QStringLiteral(": Permission denied. ")),
        qPrintable(text));
    QCOMPARE(boxes.boxes().at(1).style, MB_OK | MB_ICONSTOP);
    QCOMPARE(ctrl.GetInstalledDevice("COM5"), QStringLiteral("Not Used"));
    QCOMPARE(page->Box(CPPComSetup::IDC_DEVICE)->currentText(), QStringLiteral("Not Used"));
    QCOMPARE(page->PreviousDevice(), QStringLiteral("Not Used"));
    QVERIFY(!ctrl.SerialControl(5));
    ::chmod(QFile::encodeName(pty5.slavePath()).constData(), 0600);
}

// A line setting changed after the port lost its permission: the port does
// not open again; the sheet says why and the port is "Not Used".
void UnprivilegedSheetTest::settingChangeOnARefusedPortLeavesItNotUsed()
{
    // The parent's line, made ready for this process to open.
    const QString line = qEnvironmentVariable("MARLOG_UNPRIVILEGED_LINE");
    QVERIFY(!line.isEmpty());
    qputenv("MARLOG_COMPORT_MAP", QStringLiteral("COM5=%1").arg(line).toLocal8Bit());
    CSerialBridgeCtrl ctrl;
    std::unique_ptr<CPropertySheetEx2> sheet = ctrl.CreatePortSetupSheet();
    QCOMPARE(sheet->PageCount(), 1);
    CPPComSetup* page = sheet->Page(0);
    marlog::ui::MessageBoxResponder boxes;
    boxes.answer(IDYES);
    Pick(page, CPPComSetup::IDC_DEVICE, kLogger);
    QCOMPARE(ctrl.GetInstalledDevice("COM5"), kLogger);
    QVERIFY(ctrl.SerialControl(5)->GetPortOpen());

    QVERIFY(::chmod(QFile::encodeName(line).constData(), 0) == 0);
    boxes.answer(IDOK);
    Pick(page, CPPComSetup::IDC_BAUD, QStringLiteral("4800"));
    QCOMPARE(boxes.texts().size(), 2);
    const QString text = boxes.texts().at(1);
    QVERIFY2(text.startsWith(serialbridge::kCannotCreateControl + QStringLiteral("\n\nCOM5 = ") + line
                 + QStringLiteral(": Permission denied. ")),
        qPrintable(text));
    QCOMPARE(ctrl.GetInstalledDevice("COM5"), QStringLiteral("Not Used"));
    QVERIFY(!ctrl.SerialControl(5));
    QCOMPARE(page->Box(CPPComSetup::IDC_DEVICE)->currentText(), QStringLiteral("Not Used"));
    ::chmod(QFile::encodeName(line).constData(), 0600);
}

int main(int argc, char** argv)
{
    const bool unprivileged = argc > 1 && qstrcmp(argv[1], "--unprivileged") == 0;
    if (unprivileged && geteuid() == 0) {
        // Give up root for good before anything else runs.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobody) != 0 || ::geteuid() == 0) {
            std::perror("setuid");
            return 77;
        }
    }
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (unprivileged) {
        UnprivilegedSheetTest check;
        char* childArgv[] = { argv[0], nullptr };
        return QTest::qExec(&check, 1, childArgv);
    }
    SetupSheetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "setup_sheet_test.moc"
