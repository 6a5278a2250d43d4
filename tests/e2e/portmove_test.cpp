// The reader's port between two documents, as a user meets it: document A
// downloads on COM3 (the emulator on a pseudo-terminal), document B asks
// for "Download KVB" in the Control Center. A port whose download runs or
// is paused stays with its document, and a port the user agreed to move
// moves only once the wizard is finished. The records each document ends
// with are saved and compared with those the reader sent.
#include "documentsteps.h"
#include "portsteps.h"
#include "programfixture.h"

#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "dialogs/devicedialogs.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/progressdlg.h"
#include "listkit/widgets/controlid.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/recordcheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <optional>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

// Clicks "Download KVB" in the Control Center (the wizard of the active
// document); `onWizard` handles the wizard once it shows.
bool ClickDownloadKvb(Program& program, std::function<void(CDownloadWizard*)> onWizard)
{
    QListWidgetItem* item = ShownWizardItem(program, QString());
    if (!item)
        return false;
    WhenShown<CDownloadWizard>(std::move(onWizard));
    QListWidget* wizards = item->listWidget();
    QTest::mouseClick(wizards->viewport(), Qt::LeftButton, {}, wizards->visualItemRect(item).center());
    return true;
}

bool PortBoxChecked(CDownloadWizard* wizard)
{
    auto* box = qobject_cast<QCheckBox*>(FindControl(wizard, 1037));
    return box && box->isChecked();
}

QString MoveQuestion(CMarlogDoc* from)
{
    return QString::fromLatin1(wizardtext::MovePort).arg(from->GetTitle(), from->m_strPort);
}

// The boxes about moving a port: the offer, or why a port is not moved.
bool AboutTheMove(const QString& text)
{
    return text.startsWith(QLatin1String("This document is not attached to a COM port."))
        || text.startsWith(QLatin1String("COM3 is not moved"));
}

QStringList MoveBoxes(Program& program)
{
    QStringList texts = program.Boxes().texts();
    texts.removeIf([](const QString& text) { return !AboutTheMove(text); });
    return texts;
}

// Saves the document as `name` and reads the file back: empty when it holds
// what the document holds and that is the first `count` records sent, word
// for word.
QString SaveAndCompare(Program& program, CMarlogDoc* doc, const QTemporaryDir& folder, const QString& name,
    const std::vector<Emu::Record>& sent, int count)
{
    const ComPtr<IKVBRawdata> file = Activate(program, doc) ? SaveAsAndRead(program, folder.path(), name) : nullptr;
    if (!file)
        return QStringLiteral("not saved");
    if (!(ContentOf(file.get()) == ContentOf(doc->m_pRawdata.get())))
        return QStringLiteral("the file differs from the document");
    return recordcheck::CompareWithSent(file.get(), sent, count);
}

} // namespace

class PortMoveTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // A downloads 122 records on COM3; while its download runs (or is
    // paused by "Stop" in its progress window) B's "Download KVB" does not
    // offer COM3 and says that A downloads on it. A keeps its port and
    // ends with every record the reader sent (up to the stop); B gets none.
    void downloadingDocumentKeepsItsPort_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }

    void downloadingDocumentKeepsItsPort()
    {
        QFETCH(bool, paused);
        const std::vector<Emu::Record> sent = StampedRecords(60);
        QCOMPARE(int(sent.size()), 122);
        Reader reader;
        // The whole stream takes some fifteen seconds: the user acts while
        // it runs.
        QVERIFY(reader.Start(3, sent, int(Emu::Encode(sent).size() / 15)));
        Program program;
        const SheetCloser sheets;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* a = program.ActiveDocument();
        CDownloadDriver* driverA = Driver(program);
        QVERIFY(!a->GetTitle().isEmpty());

        // Each box is answered as a user would, and A's state is taken as
        // it shows: a move is declined, any other question answered Yes.
        QList<bool> runningAtBox;
        program.Boxes().setHandler([&](const marlog::ui::MessageBoxRecord& box) {
            if (!AboutTheMove(box.text))
                return (box.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
            runningAtBox << a->m_downloadRunning;
            if ((box.style & MB_TYPEMASK) == MB_YESNO)
                return IDNO;
            return (box.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        });
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QTRY_VERIFY_WITH_TIMEOUT(driverA->RecordsRead() >= 10, 10000);
        if (paused) {
            CDownloadProgressDlg* progress = FindVisible<CDownloadProgressDlg>();
            QVERIFY(progress);
            QTest::mouseClick(progress->StopButton(), Qt::LeftButton);
            QVERIFY(a->m_downloadRunning);
        }
        const QString busy = QStringLiteral("COM3 is not moved: the document \"%1\" is downloading a KVB on COM3.\n"
                                            "Move COM3 once that download has ended.")
                                 .arg(a->GetTitle());
        const QString offer = MoveQuestion(a);

        program.Trigger(ID_FILE_NEW);
        CMarlogDoc* b = program.ActiveDocument();
        QVERIFY(b && b != a);
        QVERIFY(b->m_strPort.isEmpty());
        program.Boxes().clear();
        runningAtBox.clear();
        bool wizardShown = false;
        bool portBox = false;
        QVERIFY(ClickDownloadKvb(program, [&](CDownloadWizard* wizard) {
            wizardShown = true;
            portBox = PortBoxChecked(wizard);
            wizard->CancelButton()->click();
        }));
        QTRY_VERIFY(wizardShown);
        QCOMPARE(runningAtBox.size(), 1);
        if (!paused)
            QVERIFY(runningAtBox.front()); // the stream has seconds to go
        // A paused download runs until its watchdog ends it; a machine held
        // up that long meets the ended one, whose port is offered.
        QCOMPARE(MoveBoxes(program), QStringList { runningAtBox.front() ? busy : offer });
        QVERIFY(portBox);
        QCOMPARE(a->m_strPort, QStringLiteral("COM3"));
        QVERIFY(b->m_strPort.isEmpty());

        // A's download ends on its own port with what the reader sent. Its
        // end steps (the deployment sheet after a download without an
        // interval) are queued behind the end: they run, and their windows
        // close, before the user goes on.
        QVERIFY(QTest::qWaitFor([&] { return driverA->WatchdogTimer() == 0; }, 60000));
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        int expected = int(sent.size());
        if (paused) {
            QVERIFY(reader.emulator->stops() > 0);
            expected = Emu::WholeRecordsIn(sent, reader.emulator->stoppedAt());
            QVERIFY(expected >= 10 && expected < int(sent.size()));
        }
        QCOMPARE(recordcheck::CompareWithSent(a->m_pRawdata.get(), sent, expected), QString());
        QCOMPARE(RecordCount(b->m_pRawdata.get()), 0);
        QCOMPARE(a->m_strPort, QStringLiteral("COM3"));
        QVERIFY(b->m_strPort.isEmpty());

        QTemporaryDir folder;
        QCOMPARE(SaveAndCompare(program, a, folder, QStringLiteral("a.kvb"), sent, expected), QString());
        QVERIFY(CloseQuietly(program, a));
        QVERIFY(CloseQuietly(program, b));
        QVERIFY(!program.ActiveDocument());
        program.Close();
    }

    // A KVB reader on COM3 beside a datalogger on COM4 (or the reader
    // alone); the document downloads on COM3. While its records stream (or
    // between Pause and Resume), Connect opens the port set-up: records go
    // on coming while it is up, every change of COM3 is refused with the
    // reason and leaves COM3 as it was, COM4 changes as usual, and Close
    // leaves the document on COM3 without asking for a port. The document
    // and its saved file end with every record sent, at its time.
    void portSetUpDuringADownload_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("logger");
        QTest::newRow("streaming, two ports") << false << true;
        QTest::newRow("paused, two ports") << true << true;
        QTest::newRow("streaming, the reader alone") << false << false;
    }

    void portSetUpDuringADownload()
    {
        QFETCH(bool, paused);
        QFETCH(bool, logger);
        const std::vector<Emu::Record> sent = StampedRecords(74);
        QCOMPARE(int(sent.size()), 150);
        // The stream holds once 30 records are whole (at the start of the
        // 32nd, which ends the 31st), and again once 60 are, where the user
        // acts: the program's watchdog is held up meanwhile, so the user's
        // steps take as long as the machine needs.
        Emu::StreamFaults faults;
        faults.holdsAt = { { 31, 0 }, { 61, 0 } };
        Reader reader;
        QVERIFY(reader.Start(3, sent, 9600 / 10, faults));
        PseudoTerminal loggerLine;
        if (logger)
            loggerLine.mapTo(4);
        Program program;
        const SheetCloser sheets;
        QVERIFY(program.StartWithNewDocument());
        CMarlogDoc* doc = program.ActiveDocument();
        QVERIFY(SetPortDevice(program, 3, kReaderDevice));
        if (logger) {
            // The port choice offers the datalogger first; the user picks
            // the reader.
            QVERIFY(SetPortDevice(program, 4, kLoggerDevice));
            ChoosePortWhenAsked(QStringLiteral("COM3"));
        }
        CViewDevices::Of(program.ActiveView())->ReloadPorts();
        QCOMPARE(doc->m_strPort, QStringLiteral("COM3"));
        AnswerYes(program);

        Emu& emu = *reader.emulator;
        CDownloadDriver* driver = Driver(program);
        std::optional<HeldTimers> heldUp(std::in_place, std::initializer_list<QObject*> { driver });
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QTRY_COMPARE_WITH_TIMEOUT(driver->RecordsRead(), 30, 10000);
        QTRY_VERIFY(emu.holding());
        if (paused) {
            QVERIFY(ClickViewTool(program, RawViewCmd::Pause));
            QVERIFY(driver->Paused());
        }

        // Connect.
        QToolButton* connect = FrameToolButton(program, ID_PORT_SETUP);
        QVERIFY(connect && connect->isEnabled());
        // A port choice that comes up is told and cancelled, until the
        // sheet has been closed and checked.
        bool portAsked = false;
        const auto watching = std::make_shared<bool>(true);
        const auto disarm = qScopeGuard([watching] { *watching = false; });
        IfShownImpl([watching]() -> QWidget* { return *watching ? FindVisible<CSelectPortDlg>() : nullptr; },
            [&portAsked](QWidget* dialog) {
                portAsked = true;
                static_cast<QDialog*>(dialog)->reject();
            },
            60000);
        const int stops = emu.stops();
        int readWhileUp = -1;
        QString reader3 = QStringLiteral("not shown");
        QStringList devicesOnCom3;
        WhenShownImpl(PortSetUpSheet, [&](QWidget* shown) {
            auto* sheet = static_cast<QDialog*>(shown);
            program.Boxes().clear();
            if (!paused) {
                // Records arrive while the sheet is up.
                emu.release();
                const bool came = QTest::qWaitFor([&] { return driver->RecordsRead() == 60 && emu.holding(); }, 10000);
                Q_UNUSED(came); // told by the count below

            }
            readWhileUp = driver->RecordsRead();
            for (const QString& type : { QStringLiteral("Not Used"), QStringLiteral("KVB 4490E -> KVB Reader 4495") }) {
                QComboBox* device = PortBox(sheet, QStringLiteral("COM3"), kDeviceBox);
                if (!Pick(device, type))
                    devicesOnCom3 << QStringLiteral("not picked");
                devicesOnCom3 << device->currentText();
            }
            if (logger) {
                QComboBox* baud = PortBox(sheet, QStringLiteral("COM4"), kBaudBox);
                if (Pick(baud, QStringLiteral("4800")))
                    Pick(PortBox(sheet, QStringLiteral("COM4"), kDeviceBox), QStringLiteral("Not Used"));
            }
            reader3 = CViewDevices::Of(program.ActiveView())->SerialBridge()->GetInstalledDevice("COM3");
            // As the user sees it: COM3's page as it was.
            PortBox(sheet, QStringLiteral("COM3"), kDeviceBox);
            QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
            sheet->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/port_setup_during_download.png"));
            QTest::mouseClick(sheet->findChild<QPushButton*>(), Qt::LeftButton);
        }, 10000);
        QTest::mouseClick(connect, Qt::LeftButton);
        QTRY_VERIFY(!PortSetUpSheet());

        const QString refused = QStringLiteral("COM3 is not changed: the document \"%1\" is downloading a KVB on COM3.\n"
                                               "Change COM3 once that download has ended.")
                                    .arg(doc->GetTitle());
        QStringList boxes { refused, refused };
        if (logger)
            boxes << QStringLiteral("Change device connected to COM port?");
        QCOMPARE(program.Boxes().texts(), boxes);
        QCOMPARE(devicesOnCom3, QStringList(2, kReaderDevice));
        QCOMPARE(reader3, kReaderDevice);
        // Paused, the record under way when the reader halted may complete
        // at the halt.
        if (paused)
            QVERIFY2(readWhileUp == 30 || readWhileUp == 31, qPrintable(QString::number(readWhileUp)));
        else
            QCOMPARE(readWhileUp, 60);
        // A choice would have run (and been cancelled) inside the click.
        *watching = false;
        QVERIFY(!portAsked);
        QCOMPARE(doc->m_strPort, QStringLiteral("COM3"));
        QVERIFY(driver->Running());
        CSerialBridge* bridge = CViewDevices::Of(program.ActiveView())->SerialBridge();
        QCOMPARE(bridge->GetInstalledPorts(), QStringList { QStringLiteral("COM3") });
        QCOMPARE(emu.stops(), stops);

        // The rest of the records, and the end after them.
        if (paused)
            QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (emu.holding())
                    emu.release();
                return driver->RecordsRead() == int(sent.size());
            },
            30000));
        heldUp.reset();
        QVERIFY(WaitForTheEnd(program));
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(emu.stops(), stops);
        QCOMPARE(recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, int(sent.size())), QString());
        QCOMPARE(recordcheck::CompareTimesWithSent(doc->m_pRawdata.get(), sent, int(sent.size()), 60), QString());
        QTemporaryDir folder;
        QCOMPARE(SaveAndCompare(program, doc, folder, QStringLiteral("mooring.kvb"), sent, int(sent.size())), QString());
        QCOMPARE(doc->m_strPort, QStringLiteral("COM3"));
        QVERIFY(CloseQuietly(program, doc));
        program.Close();
    }

    // B's wizard offers A's port once A's download has ended. Yes, then
    // Cancel: nothing moves and nothing goes to the reader. Yes, then
    // Finish: the port moves to B and B downloads every record; A keeps
    // its own records.
    void portMovesOnceTheWizardIsFinished()
    {
        const std::vector<Emu::Record> sent = StampedRecords(20);
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000));
        Program program;
        const SheetCloser sheets;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* a = program.ActiveDocument();
        QVERIFY(DownloadFromStart(program));
        QCOMPARE(recordcheck::CompareWithSent(a->m_pRawdata.get(), sent, int(sent.size())), QString());
        QTemporaryDir folder;
        QCOMPARE(SaveAndCompare(program, a, folder, QStringLiteral("a.kvb"), sent, int(sent.size())), QString());
        const StoreContent recordsOfA = ContentOf(a->m_pRawdata.get());
        const QString offer = MoveQuestion(a);

        program.Trigger(ID_FILE_NEW);
        CMarlogDoc* b = program.ActiveDocument();
        QVERIFY(b && b != a && b->m_strPort.isEmpty());
        const QByteArray bytesBefore = reader.emulator->receivedBytes();

        // Yes, then Cancel.
        program.Boxes().clear();
        QString portOfAShown;
        bool portBox = true;
        bool wizardShown = false;
        QVERIFY(ClickDownloadKvb(program, [&](CDownloadWizard* wizard) {
            wizardShown = true;
            portOfAShown = a->m_strPort;
            portBox = PortBoxChecked(wizard);
            wizard->CancelButton()->click();
        }));
        QTRY_VERIFY(wizardShown);
        QCOMPARE(program.Boxes().texts(), QStringList { offer });
        QVERIFY(!portBox);
        QCOMPARE(portOfAShown, QStringLiteral("COM3"));
        QCOMPARE(a->m_strPort, QStringLiteral("COM3"));
        QVERIFY(b->m_strPort.isEmpty());
        QCOMPARE(reader.emulator->receivedBytes(), bytesBefore);

        // Yes, then Finish.
        program.Boxes().clear();
        const int resets = reader.emulator->resets();
        wizardShown = false;
        QVERIFY(ClickDownloadKvb(program, [&](CDownloadWizard* wizard) {
            wizardShown = true;
            QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
        }));
        QTRY_VERIFY(wizardShown);
        QTRY_COMPARE(b->m_strPort, QStringLiteral("COM3"));
        QVERIFY(a->m_strPort.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(reader.emulator->resets(), resets + 1, 10000);
        QCOMPARE(program.ActiveDocument(), b);
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(program.Boxes().texts().front(), offer);
        QCOMPARE(recordcheck::CompareWithSent(b->m_pRawdata.get(), sent, int(sent.size())), QString());
        QVERIFY(ContentOf(a->m_pRawdata.get()) == recordsOfA);
        QVERIFY(!a->IsModified());

        QCOMPARE(SaveAndCompare(program, b, folder, QStringLiteral("b.kvb"), sent, int(sent.size())), QString());
        QVERIFY(CloseQuietly(program, b));
        QVERIFY(CloseQuietly(program, a));
        QVERIFY(!program.ActiveDocument());
        program.Close();
    }
};

QTEST_MAIN(PortMoveTest)
#include "portmove_test.moc"
