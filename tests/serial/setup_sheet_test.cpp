// The port set-up sheet on pseudo-terminals: picking devices and line
// settings takes effect on the port at once.
#include "serial/comdevice.h"
#include "serial/portsetupsheet.h"
#include "serial/serialbridgectrl.h"
#include "tests/support/loggeremulator.h"
#include "tests/support/pseudoterminal.h"

#include "platform/serialcomm.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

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
    void showPortSetupDialogRunsTheSheet();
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

QTEST_MAIN(SetupSheetTest)
#include "setup_sheet_test.moc"
