// A KVB reader unplugged and plugged back in while the program runs, one
// whose line hangs up, one that does not answer its clock, and a default
// port set-up whose port cannot be opened when the program starts.
#include "programfixture.h"

#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "dialogs/devicedialogs.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/resumecheck.h"
#include "mainframe/commandids.h"
#include "mainframe/datafolder.h"
#include "mainframe/mainframe.h"
#include "rawdataview/viewcommands.h"

#include "interfaces/ikvbrawdata.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/panestatusbar.h"
#include "tests/support/linehangup.h"
#include "tests/support/pluggablereader.h"
#include "tests/support/recordcheck.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <optional>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

// Sets COM3 up with the KVB reader in the port set-up sheet, as the user
// does: the list of devices opens on COM3's page, the reader is clicked,
// the question answered (Yes, by the responder) and the sheet closed.
bool PickReaderInPortSetup(Program& program)
{
    bool picked = false;
    WhenShown<QDialog>([&](QDialog* sheet) {
        for (QComboBox* box : sheet->findChildren<QComboBox*>()) {
            const int index = box->findText(kReaderDevice);
            if (index < 0 || !box->isVisible())
                continue;
            box->showPopup();
            QAbstractItemView* view = box->view();
            if (QTest::qWaitFor([&] { return view->isVisible(); }, 2000)) {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(index, 0)).center());
                picked = box->currentText() == kReaderDevice;
            }
            break;
        }
        sheet->accept();
    });
    program.Trigger(ID_PORT_SETUP);
    return picked && program.ActiveDocument()->m_strPort == QLatin1String("COM3");
}

// "Download KVB from start" on the active document, until it has ended;
// the question to overwrite records is answered with Yes, what the end
// shows with OK, a deployment sheet closed.
bool DownloadFromStart(Program& program)
{
    const AnswerEverything answers(program.Boxes());
    if (!program.ActiveDocument()->IsEmpty())
        program.Boxes().answer(IDYES);
    CDownloadDriver* driver = CViewDevices::Of(program.ActiveView())->Download();
    const bool ended = program.ActiveView()->RunCommand(RawViewCmd::DownloadFromStart)
        && QTest::qWaitFor([&] { return driver->WatchdogTimer() == 0; }, 30000);
    // The deployment sheet a finished download brings up comes on the
    // next pass of the event loop: once a call queued the same way after
    // the end has run and no window is modal, it has come and gone.
    bool passed = false;
    QTimer::singleShot(0, program.Frame(), [&passed] { passed = true; });
    const bool settled = QTest::qWaitFor([&] { return passed && !QApplication::activeModalWidget(); }, 10000);
    program.Boxes().setHandler({});
    return ended && settled;
}

// The state the port set-up sheet gives for a port, as the user sees the
// sheet at the size it opens with (a picture of it kept under `picture`);
// empty when the state is not shown whole. The sheet is then closed.
QString PortStateOnTheSheet(Program& program, const QString& port, const QString& picture)
{
    QString state;
    WhenShown<QDialog>([&](QDialog* sheet) {
        auto* list = sheet->findChild<QTreeWidget*>();
        const auto rows = list ? list->findItems(port, Qt::MatchExactly, 0) : QList<QTreeWidgetItem*>();
        if (!rows.isEmpty()) {
            // Wrapped in its cell, the whole cell inside the list.
            const QRect cell = list->visualRect(list->indexFromItem(rows.front(), 2));
            const QRect text = list->fontMetrics().boundingRect(
                QRect(0, 0, list->columnWidth(2), 10000), Qt::TextWordWrap, rows.front()->text(2));
            if (QTest::qWaitFor([&] { return list->visualRect(list->indexFromItem(rows.front(), 2)).height()
                                          >= text.height(); }, 2000)
                && cell.right() < list->viewport()->width() && cell.bottom() < list->viewport()->height())
                state = rows.front()->text(2);
        }
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        sheet->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/") + picture);
        sheet->accept();
    });
    program.Trigger(ID_PORT_SETUP);
    return state;
}

QString PortPane(Program& program)
{
    return program.Frame()->StatusPanes()->PaneText(1);
}

// The document's records against those sent: every word, in order.
QString CompareWithSent(CMarlogDoc* doc, const std::vector<Emu::Record>& sent, int expected)
{
    return recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, expected);
}

} // namespace

class UnplugTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
        QFile::remove(UserDataFolder() + QStringLiteral("KVBDef.css"));
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // The reader goes away during a download and comes back as a new device
    // node behind the same link (the name a /dev/serial/by-id entry gives);
    // a second download from the start fills the document again.
    void readerComesBackAndDownloadsAgainWithoutARestart()
    {
        QTemporaryDir links;
        PluggableReader reader(3, links.filePath(QStringLiteral("kvb-reader")));
        const std::vector<Emu::Record> records = SampleRecords(120);
        auto setUp = [&](int vanishAfter) {
            return [&records, vanishAfter](Emu& e) {
                e.setRecords(records);
                e.setStreamRate(4000);
                Emu::StreamFaults faults;
                faults.vanishAfter = vanishAfter;
                e.setStreamFaults(faults);
            };
        };
        QVERIFY(reader.plugIn(setUp(50)));
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(PickReaderInPortSetup(program));
        CMarlogDoc* doc = program.ActiveDocument();

        program.Boxes().clear();
        QVERIFY(DownloadFromStart(program));
        QCOMPARE(CompareWithSent(doc, records, 50), QString());
        QVERIFY(!program.Boxes().texts().isEmpty());
        QCOMPARE(program.Boxes().texts().front(),
            QStringLiteral("The KVB reader on COM3 went away during the download (its serial device was disconnected).\n"
                           "50 record(s) that had arrived whole were kept in the document.\n"
                           "Plug the KVB reader in again, then choose \"Download KVB from start\" to download again."));
        QVERIFY(!reader.pluggedIn());
        // The status bar no longer claims the reader, also when the
        // document's window is left and activated again.
        QCOMPARE(PortPane(program), QStringLiteral("No KVB Connected"));
        // "Download KVB from start" while the reader is still gone: refused
        // before a record is cleared, in one message that says so.
        {
            const AnswerEverything answers(program.Boxes());
            program.Boxes().clear();
            program.Boxes().answer(IDYES);
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
            const QStringList texts = program.Boxes().texts();
            QCOMPARE(texts.size(), 2);
            QCOMPARE(texts.front(), QString::fromLatin1(wizardtext::Overwrite));
            QVERIFY2(texts.back().startsWith(QLatin1String("The KVB reader on COM3 is not connected"))
                    && texts.back().endsWith(QLatin1String("\nThe document keeps its 50 records.")),
                qPrintable(texts.back()));
            QCOMPARE(CompareWithSent(doc, records, 50), QString());
            program.Boxes().setHandler({});
        }
        QMdiSubWindow* first = program.Frame()->Workbook()->activeSubWindow();
        program.Trigger(ID_FILE_NEW);
        QTRY_VERIFY(program.ActiveDocument() && program.ActiveDocument() != doc);
        QCOMPARE(PortPane(program), QStringLiteral("No KVB Connected"));
        program.Frame()->Workbook()->setActiveSubWindow(first);
        QTRY_COMPARE(program.ActiveDocument(), doc);
        QCOMPARE(PortPane(program), QStringLiteral("No KVB Connected"));

        QVERIFY(reader.plugIn(setUp(-1)));
        // Back, and its port opened again by the set-up sheet's probe:
        // Resume is refused because the reader was unplugged since, before
        // a byte goes to it, and the document keeps its records.
        QCOMPARE(PortStateOnTheSheet(program, QStringLiteral("COM3"), QStringLiteral("port-setup-reader-back.png")),
            QStringLiteral("open here: ") + kReaderDevice);
        QCOMPARE(doc->m_strPort, QStringLiteral("COM3"));
        {
            const QByteArray toReader = reader.emulator()->receivedBytes();
            program.Boxes().clear();
            QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
            QCOMPARE(program.Boxes().texts(),
                QStringList { QString::fromLatin1(resumetext::Refused)
                                  .arg(QString::fromLatin1(resumetext::Unplugged).arg(QStringLiteral("COM3"))) });
            QVERIFY(!reader.emulator()->waitForCount(size_t(toReader.size()) + 1, 300));
            QCOMPARE(reader.emulator()->receivedBytes(), toReader);
            QCOMPARE(CompareWithSent(doc, records, 50), QString());
        }
        program.Boxes().clear();
        QVERIFY(DownloadFromStart(program));
        QCOMPARE(CompareWithSent(doc, records, int(records.size())), QString());
        QCOMPARE(program.ActiveView()->GetItemCount(), int(records.size()));
        for (const QString& text : program.Boxes().texts())
            QVERIFY2(!text.contains(QLatin1String("COM3")), qPrintable(text));
        QCOMPARE(PortPane(program), QStringLiteral("KVB connected to: COM3"));

        // A reader that sends nothing goes away while a download from the
        // start waits for its first record: the document gets its records
        // back, and one message says what it holds.
        QVERIFY(reader.plugIn([](Emu& e) { e.setBehaviour(Emu::Behaviour::Silent); }));
        // The reader it replaces is seen gone first.
        QTRY_COMPARE(PortPane(program), QStringLiteral("No KVB Connected"));
        {
            const AnswerEverything answers(program.Boxes());
            program.Boxes().clear();
            program.Boxes().answer(IDYES);
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
            QVERIFY(reader.emulator()->waitForByte(0x11, 5000));
            reader.unplug();
            CDownloadDriver* driver = CViewDevices::Of(program.ActiveView())->Download();
            QTRY_COMPARE_WITH_TIMEOUT(driver->WatchdogTimer(), 0, 10000);
            QCOMPARE(program.Boxes().texts(),
                (QStringList { QString::fromLatin1(wizardtext::Overwrite),
                    QString::fromLatin1(downloadtext::ReaderLost)
                        .arg(QStringLiteral("COM3"), QStringLiteral("The document keeps its 121 records.")) }));
            QCOMPARE(CompareWithSent(doc, records, int(records.size())), QString());
            program.Boxes().setHandler({});
        }

        // Without any document the pane says so.
        doc->SetModifiedFlag(false);
        for (int open = 2; open > 0; --open) {
            program.Trigger(ID_FILE_CLOSE);
            QTRY_COMPARE(program.Frame()->Workbook()->subWindowList().size(), open - 1);
        }
        QTRY_COMPARE(PortPane(program), QStringLiteral("No KVB connected"));
        program.Close();
    }

    // The reader's line hangs up while its terminal stays, for a user
    // without the administrator right: the line keeps the exclusive mode
    // the program had set, which only the program held. The set-up sheet
    // says the device went away, never that another program uses the
    // port; once the mark can be taken off (with the right) the port opens
    // again by itself.
    void hungUpLineIsToldGoneOnTheSetUpSheet()
    {
        QTemporaryDir links;
        PluggableReader reader(3, links.filePath(QStringLiteral("kvb-reader")));
        QVERIFY(reader.plugIn({}));
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(PickReaderInPortSetup(program));
        CMarlogDoc* doc = program.ActiveDocument();
        program.Boxes().clear();
        {
            if (!HangUpLine(reader.devicePath()))
                QSKIP("hanging up a line needs the administrator right");
            WithoutAdministratorRights user;
            QVERIFY(user.active());
            QTRY_COMPARE(PortPane(program), QStringLiteral("No KVB Connected"));
            const QString state = PortStateOnTheSheet(program, "COM3", "port-setup-line-hung-up.png");
            QCOMPARE(state, kReaderDevice + ": its device went away while this program held it and is not back");
            QVERIFY(!state.contains(QLatin1String("another program")));
            // A command on the port says the same.
            QVERIFY(program.ActiveView()->RunCommand(RawViewCmd::Reset));
            QVERIFY(!program.Boxes().texts().isEmpty());
            QVERIFY2(program.Boxes().texts().front().contains(QLatin1String("went away while this program held it")),
                qPrintable(program.Boxes().texts().join(" | ")));
        }
        QCOMPARE(PortStateOnTheSheet(program, "COM3", "port-setup-line-back.png"), "open here: " + kReaderDevice);
        QCOMPARE(doc->m_strPort, QStringLiteral("COM3"));
        program.Close();
    }

    // A reader that does not answer the clock request: the clock dialog
    // shows no KVB time (no date of its own making), greys "Update KVB"
    // and says that the reader did not answer, once it is up and again
    // after "Use CPU Time".
    void clockOfAReaderThatDoesNotAnswer()
    {
        QTemporaryDir links;
        PluggableReader reader(3, links.filePath(QStringLiteral("kvb-reader")));
        QVERIFY(reader.plugIn([](Emu& e) { e.setBehaviour(Emu::Behaviour::Silent); }));
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(PickReaderInPortSetup(program));
        program.Boxes().clear();
        const QString noAnswer = QString::fromLatin1(devicetext::ClockNoAnswer);
        bool checked = false;
        WhenShown<CClockDlg>([&](CClockDlg* dlg) {
            QTRY_COMPARE_WITH_TIMEOUT(program.Boxes().texts(), QStringList { noAnswer.arg("COM3", "Clock") }, 10000);
            QVERIFY(!dlg->UnitDate()->isVisible());
            QVERIFY(!dlg->UnitTime()->isVisible());
            QCOMPARE(dlg->NoUnitTimeLabel()->text(), QStringLiteral("no answer from the KVB reader"));
            QVERIFY(dlg->NoUnitTimeLabel()->isVisible());
            QVERIFY(!dlg->UpdateButton()->isEnabled());
            QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
            dlg->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/clock-no-answer.png"));
            program.Boxes().clear();
            QTest::mouseClick(qobject_cast<QPushButton*>(FindControl(dlg, 1014)), Qt::LeftButton);
            QCOMPARE(program.Boxes().texts(), QStringList { noAnswer.arg("COM3", "Use CPU Time") });
            QVERIFY(!dlg->UnitTimeShown());
            checked = true;
            QTest::mouseClick(qobject_cast<QPushButton*>(FindControl(dlg, 1)), Qt::LeftButton);
        });
        program.Trigger(ID_DEVICE_CLOCK);
        QVERIFY(checked);
        QVERIFY(reader.emulator()->receivedBytes().contains('D'));
        program.Close();
    }

    // The default port set-up names COM3, which cannot be opened when the
    // program starts again: the user is told once, with the reason.
    void defaultPortThatCannotBeOpenedIsTold_data()
    {
        QTest::addColumn<bool>("unplugged");
        QTest::addColumn<bool>("asAUser"); // without the administrator right
        QTest::addColumn<QString>("reason");
        const QString held = QStringLiteral("port in use by another program");
        QTest::newRow("device gone") << true << false << QStringLiteral("No such file or directory");
        // The administrator opens a line held in exclusive mode and sees the
        // mode; anyone else may not open it at all.
        QTest::newRow("held by another program") << false << false << held;
        QTest::newRow("held by another program, started by a user") << false << true << held;
    }

    void defaultPortThatCannotBeOpenedIsTold()
    {
        QFETCH(bool, unplugged);
        QFETCH(bool, asAUser);
        QFETCH(QString, reason);
        // Behind a link, as a by-id name: a terminal number freed by the
        // unplug may be taken by another program before this one starts.
        QTemporaryDir links;
        PluggableReader reader(3, links.filePath(QStringLiteral("kvb-reader")));
        QVERIFY(reader.plugIn({}));
        const QString path = reader.mappedPath();
        {
            Program program;
            QVERIFY(program.StartWithNewDocument());
            QVERIFY(PickReaderInPortSetup(program));
            bool stored = false;
            QMetaObject::invokeMethod(CViewDevices::Of(program.ActiveView())->SerialBridge()->Control(), "StoreSetup",
                Qt::DirectConnection, Q_RETURN_ARG(bool, stored), Q_ARG(QString, UserDataFolder() + "KVBDef"));
            QVERIFY(stored);
            program.Close();
        }
        int holder = -1;
        if (unplugged) {
            reader.unplug();
        } else {
            holder = ::open(QFile::encodeName(reader.devicePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            QVERIFY(holder >= 0);
            QVERIFY(::ioctl(holder, TIOCEXCL) == 0);
        }

        // Started as set up to open a document at start-up, which gets the
        // default port.
        SetOpenNewDocumentAtStartup(true);
        std::optional<WithoutAdministratorRights> user;
        if (asAUser)
            user.emplace();
        Program program;
        QVERIFY(program.Start());
        QTRY_VERIFY(program.ActiveDocument());
        user.reset();
        const QString told = QString::fromLatin1(devicetext::DefaultPortFailed).arg("COM3 = " + path + ": " + reason);
        QVERIFY2(program.Boxes().texts().count(told) == 1, qPrintable(program.Boxes().texts().join(" | ")));
        QCOMPARE(program.ActiveDocument()->m_strPort, QString());
        program.Close();
        if (holder >= 0)
            ::close(holder);
    }
};

QTEST_MAIN(UnplugTest)
#include "unplug_test.moc"
