// The device side of a document: how it gets its port, the enabling of
// the device commands, the KVB commands on the wire against the emulated
// reader, the failures the server reports, datalogger mode, the download
// wizard's questions and the deployment information sheet.
#include "download_fixture.h"

#include "controlcenter/ccbar.h"
#include "deployment/sessionsheet.h"
#include "dialogs/devicedialogs.h"
#include "document/undocopy.h"
#include "download/downloadwizard.h"
#include "download/qualitycontrol.h"
#include "editing/recordediting.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/panestatusbar.h"
#include "mainframe/commandids.h"
#include "mainframe/datafolder.h"
#include "mainframe/frameaccess.h"
#include "controlcenter/addinctrl.h"
#include "platform/commodule.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pseudoterminal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeWidget>

using namespace download_test;
using Emu = KvbReaderEmulator;

namespace {

const QString kReader = QStringLiteral("KVB 4490 -> KVB Reader 4495");

bool SetPortDevice(QWidget* ctrl, int port, const QString& type)
{
    bool set = false;
    QMetaObject::invokeMethod(ctrl, "SetPortDevice", Qt::DirectConnection, Q_RETURN_ARG(bool, set), Q_ARG(int, port),
        Q_ARG(QString, type));
    return set;
}

// The commands whose enabling follows the port and datalogger mode.
const int kDeviceCommands[] = { RawViewCmd::DownloadFromStart, RawViewCmd::Resume, RawViewCmd::Pause,
    RawViewCmd::Reset, ID_DEVICE_SELFCHECK, ID_DEVICE_ERASE, ID_DEVICE_CLOCK, ID_DEVICE_SPEED };

// The unit pickers' date and time, "yyyy-MM-dd HH:mm:ss".
QString UnitTimeText(CClockDlg* dlg)
{
    return dlg->UnitDate()->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + dlg->UnitTime()->time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

class DevicesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DeviceProgram> m_program;
    std::vector<std::unique_ptr<PseudoTerminal>> m_ptys;
    std::vector<std::unique_ptr<Emu>> m_emus;

    CMarlogDoc* Doc() const { return m_program->doc.get(); }
    CMarlogView* View() const { return m_program->View(); }
    auto& Boxes() { return m_program->boxes; }

    // Emulated readers on the given COM numbers; call before the view's
    // control is made (it probes the ports when it is created).
    void Readers(std::initializer_list<int> ports, const std::function<void(Emu&)>& setUp = {})
    {
        PseudoTerminal::clearMap();
        for (int port : ports) {
            auto pty = std::make_unique<PseudoTerminal>();
            pty->mapTo(port);
            auto emu = std::make_unique<Emu>(pty->takeMaster());
            emu->setRecords({ { 4490, 11, 12 }, { 4490, 21, 22 } });
            emu->setStreamRate(20000);
            if (setUp)
                setUp(*emu);
            emu->start();
            m_ptys.push_back(std::move(pty));
            m_emus.push_back(std::move(emu));
        }
    }
    QWidget* Control(CChildFrame* c = nullptr) const { return m_program->Devices(c)->SerialBridge()->Control(); }
    QString PortPane() const { return m_program->frame->StatusPanes()->PaneLabel(PanePort)->text(); }
    // The document attached to one reader on COM3.
    void AttachCom3(const std::function<void(Emu&)>& setUp = {})
    {
        Readers({ 3 }, setUp);
        QVERIFY(SetPortDevice(Control(), 3, kReader));
        m_program->Devices()->ReloadPorts();
        QCOMPARE(Doc()->m_strPort, QStringLiteral("COM3"));
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(marlog::com::RegisterModule(QStringLiteral("libSerialBridge.so"), &error), qPrintable(error));
    }

    void init()
    {
        m_program = std::make_unique<DeviceProgram>();
        QVERIFY(m_program->StartWithDocument());
        Boxes().clear();
    }

    void cleanup()
    {
        m_program->Close();
        m_program.reset();
        m_emus.clear();
        m_ptys.clear();
        PseudoTerminal::clearMap();
        InstallDeviceCommands(); // tests may have replaced handlers
    }

    // ------------------------------------------------------------ ports

    void portChoiceWithoutAndWithOnePort()
    {
        Readers({ 3 });
        m_program->Devices()->AttachDefaultPort();
        QVERIFY(Doc()->m_strPort.isEmpty());
        QCOMPARE(PortPane(), QStringLiteral("No KVB Connected"));
        QVERIFY(SetPortDevice(Control(), 3, kReader));
        m_program->Devices()->ReloadPorts();
        QCOMPARE(Doc()->m_strPort, QStringLiteral("COM3"));
        QCOMPARE(PortPane(), QStringLiteral("KVB connected to: COM3"));
    }

    // Two ports: the choice offers both with their devices; OK without a
    // selection takes the first, closing without OK leaves no port and the
    // pane as it was.
    void severalPortsAskWhichOne()
    {
        Readers({ 3, 4 });
        QVERIFY(SetPortDevice(Control(), 3, kReader));
        QVERIFY(SetPortDevice(Control(), 4, kReader));
        const QStringList ports = m_program->Devices()->SerialBridge()->GetInstalledPorts();
        QCOMPARE(ports.size(), 2);
        QStringList shown;
        WhenShown<CSelectPortDlg>([&](CSelectPortDlg* dlg) {
            QTreeWidget* list = dlg->PortList();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shown << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
            list->clearSelection();
            dlg->accept();
        });
        m_program->Devices()->ReloadPorts();
        QCOMPARE(shown, (QStringList { ports[0] + QLatin1Char('|') + kReader, ports[1] + QLatin1Char('|') + kReader }));
        QCOMPARE(Doc()->m_strPort, ports[0]);
        const QString pane = PortPane();
        WhenShown<CSelectPortDlg>([](CSelectPortDlg* dlg) {
            dlg->PortList()->setCurrentItem(dlg->PortList()->topLevelItem(1));
            dlg->accept();
        });
        m_program->Devices()->ReloadPorts();
        QCOMPARE(Doc()->m_strPort, ports[1]);
        WhenShown<CSelectPortDlg>([](CSelectPortDlg* dlg) { dlg->reject(); });
        m_program->Devices()->ReloadPorts();
        QVERIFY(Doc()->m_strPort.isEmpty());
        QCOMPARE(PortPane(), pane);
    }

    // The default set-up "KVBDef" naming one port attaches a document to it
    // without a question; naming two, the choice is offered. (A port is
    // held by one control of the program at a time: the set-ups are written
    // by a document that is closed again.)
    void defaultSetupAttachesItsPort()
    {
        Readers({ 3, 4 });
        const QString folder = UserDataFolder();
        QVERIFY(QDir().mkpath(folder));
        auto writeSetup = [&](const QString& name, std::initializer_list<int> ports) {
            std::unique_ptr<CMarlogDoc> writer;
            CChildFrame* frame = m_program->AddDocument(writer, QStringLiteral("Writer"));
            bool stored = frame != nullptr;
            for (int port : ports)
                stored = stored && SetPortDevice(Control(frame), port, kReader);
            if (stored)
                QMetaObject::invokeMethod(Control(frame), "StoreSetup", Qt::DirectConnection, Q_RETURN_ARG(bool, stored),
                    Q_ARG(QString, folder + name));
            writer->OnCloseDocument();
            writer.reset();
            return stored;
        };
        if (!writeSetup(QStringLiteral("TwoPorts"), { 3, 4 }))
            QSKIP("the serial-port server keeps no set-up files");
        QVERIFY(writeSetup(QStringLiteral("KVBDef"), { 3 }));
        bool asked = false;
        IfShown<CSelectPortDlg>([&](CSelectPortDlg* dlg) {
            asked = true;
            dlg->reject();
        }, 300);
        m_program->Devices()->AttachDefaultPort();
        QCOMPARE(Doc()->m_strPort, QStringLiteral("COM3"));
        QCOMPARE(PortPane(), QStringLiteral("KVB connected to: COM3"));
        QTest::qWait(400);
        QVERIFY(!asked);
        QVERIFY(Boxes().texts().isEmpty());

        QVERIFY(QFile::remove(folder + QStringLiteral("KVBDef.css")));
        QVERIFY(QFile::copy(folder + QStringLiteral("TwoPorts.css"), folder + QStringLiteral("KVBDef.css")));
        WhenShown<CSelectPortDlg>([&](CSelectPortDlg* dlg) {
            asked = true;
            dlg->accept();
        });
        m_program->Devices()->AttachDefaultPort();
        QVERIFY(asked);
        QVERIFY(!Doc()->m_strPort.isEmpty());
    }

    // Device commands run only with a port and outside datalogger mode;
    // the incoming records always; logging only in datalogger mode.
    void enablingRules()
    {
        CMainFrame* frame = m_program->frame.get();
        for (int command : kDeviceCommands)
            QVERIFY2(!View()->IsCommandEnabled(command), qPrintable(QString::number(command)));
        QVERIFY(View()->IsCommandEnabled(RawViewCmd::ShowIncomingRecords));
        QVERIFY(View()->IsCommandEnabled(RawViewCmd::DeploymentInformation));
        UpdateDeviceCommandUI();
        QVERIFY(!frame->CommandAction(ID_DATALOGGER_MODE)->isEnabled());
        QVERIFY(!frame->CommandAction(ID_DATA_LOGGING)->isEnabled());
        QVERIFY(frame->CommandAction(ID_PORT_SETUP)->isEnabled());

        AttachCom3();
        for (int command : kDeviceCommands)
            QVERIFY2(View()->IsCommandEnabled(command), qPrintable(QString::number(command)));
        QVERIFY(View()->ToolBarAction(RawViewCmd::DownloadFromStart)->isEnabled());
        QVERIFY(frame->CommandAction(ID_DEVICE_CLOCK)->isEnabled());
        QVERIFY(frame->CommandAction(ID_DATALOGGER_MODE)->isEnabled());
        QVERIFY(!frame->CommandAction(ID_DATALOGGER_MODE)->isChecked());
        QVERIFY(!frame->CommandAction(ID_DATA_LOGGING)->isEnabled());

        frame->CommandAction(ID_DATALOGGER_MODE)->trigger();
        QVERIFY(Doc()->m_bDataloggerMode);
        QVERIFY(frame->CommandAction(ID_DATALOGGER_MODE)->isChecked());
        QVERIFY(frame->CommandAction(ID_DATA_LOGGING)->isEnabled());
        for (int command : kDeviceCommands)
            QVERIFY2(!View()->IsCommandEnabled(command), qPrintable(QString::number(command)));
        QVERIFY(!View()->ToolBarAction(RawViewCmd::Reset)->isEnabled());
        frame->CommandAction(ID_DATA_LOGGING)->trigger();
        QVERIFY(Doc()->m_bDataLogging);
        QVERIFY(frame->CommandAction(ID_DATA_LOGGING)->isChecked());
    }

    // Declining the port question ends a command without a word; Yes runs
    // the port set-up and asks again while there is still no port.
    void portQuestionLoop()
    {
        Readers({ 3 });
        Boxes().answer(IDYES);
        Boxes().answer(IDNO);
        RejectNextModal(); // the server's port set-up, closed without a port
        m_program->Devices()->OnResetKVB();
        QCOMPARE(Boxes().texts(),
            QStringList(2, QStringLiteral("This document is currently not attached to a COM port.\nConnect COM port now?")));
        QCOMPARE(m_emus.front()->resets(), 0);
    }

    // ------------------------------------------------------------ commands on the wire

    void resetAsksToClearADocumentWithData()
    {
        AttachCom3();
        QStringList cleared;
        CMarlogView::SetCommandHandler(RawViewCmd::ClearAllRecords, [&](CMarlogView*) { cleared << QStringLiteral("clear"); });
        QVERIFY(View()->RunCommand(RawViewCmd::Reset));
        QVERIFY(Boxes().texts().isEmpty()); // an empty document is not asked about
        QTRY_COMPARE(m_emus.front()->resets(), 1);
        Doc()->AddRecord({ 4490, 1 }, TimeTag {});
        Boxes().answer(IDYES);
        QVERIFY(View()->RunCommand(RawViewCmd::Reset));
        QCOMPARE(Boxes().texts(), QStringList { QString::fromLatin1(devicetext::ResetClearQuestion) });
        QCOMPARE(cleared, QStringList { QStringLiteral("clear") });
        QTRY_COMPARE(m_emus.front()->resets(), 2);
    }

    void toggleSpeedAsksFirst()
    {
        AttachCom3();
        Boxes().answer(IDNO);
        QVERIFY(View()->RunCommand(ID_DEVICE_SPEED));
        QTest::qWait(200);
        QVERIFY(!m_emus.front()->highSpeed());
        QVERIFY(!m_emus.front()->receivedBytes().contains('H'));
        Boxes().answer(IDYES);
        QVERIFY(View()->RunCommand(ID_DEVICE_SPEED));
        QTRY_VERIFY(m_emus.front()->highSpeed());
        QCOMPARE(Boxes().texts(), QStringList(2, QString::fromLatin1(devicetext::ToggleSpeedQuestion)));
    }

    // The clock dialog shows the reader's clock and, after "Use CPU
    // Time", what the reader reports back.
    void clockDialogReadsAndSetsTheReaderClock()
    {
        AttachCom3();
        Emu& emu = *m_emus.front();
        emu.setClock(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)));
        QString shownFirst;
        QString shownAfter;
        WhenShown<CClockDlg>([&](CClockDlg* dlg) {
            shownFirst = UnitTimeText(dlg);
            QVERIFY(dlg->UnitTimeShown());
            QVERIFY(dlg->UpdateButton()->isEnabled());
            QVERIFY(!dlg->CpuDate()->isEnabled());
            QCOMPARE(dlg->m_nTimer > 0, true);
            QTest::mouseClick(qobject_cast<QPushButton*>(FindControl(dlg, 1014)), Qt::LeftButton);
            shownAfter = UnitTimeText(dlg);
            dlg->accept();
        });
        QVERIFY(View()->RunCommand(ID_DEVICE_CLOCK));
        QCOMPARE(shownFirst, QStringLiteral("1999-12-31 23:59:58"));
        const QDateTime unit = emu.clock();
        QVERIFY(qAbs(unit.secsTo(QDateTime::currentDateTime())) < 10);
        QCOMPARE(shownAfter, unit.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).left(16) + shownAfter.mid(16));
        QCOMPARE(Boxes().texts(), QStringList());
    }

    // A reader that gives no time shows none: no date stands in the unit
    // pickers' place, "Update KVB" has nothing to write, and the user is
    // told why, again after each button that read the clock back.
    void clockThatTheReaderDoesNotGive_data()
    {
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("told");
        const QString noAnswer = QString::fromLatin1(devicetext::ClockNoAnswer);
        QTest::newRow("impossible date") << int(Emu::Behaviour::Normal) << QByteArray("D\r\n31.02.01\r\n12:00:00\r\n")
                                         << "COM3" << "no answer from the KVB reader" << noAnswer.arg("COM3", "%1");
        QTest::newRow("syntax error") << int(Emu::Behaviour::SyntaxError) << QByteArray() << "COM3"
                                      << "no answer from the KVB reader" << noAnswer.arg("COM3", "%1");
        QTest::newRow("no reader on the port")
            << int(Emu::Behaviour::Normal) << QByteArray() << "COM9" << "not read"
            << QString::fromLatin1(devicetext::CommandFailed).arg("%1", "COM9");
    }
    void clockThatTheReaderDoesNotGive()
    {
        QFETCH(int, behaviour);
        QFETCH(QByteArray, reply);
        QFETCH(QString, port);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        AttachCom3([&](Emu& e) {
            e.setBehaviour(Emu::Behaviour(behaviour));
            e.setClockReply(reply);
        });
        Doc()->m_strPort = port;
        bool checked = false;
        WhenShown<CClockDlg>([&](CClockDlg* dlg) {
            // Told once the dialog is up.
            QTRY_COMPARE(Boxes().texts(), QStringList { told.arg("Clock") });
            QVERIFY(!dlg->UnitDate()->isVisible());
            QVERIFY(!dlg->UnitTime()->isVisible());
            QVERIFY(dlg->NoUnitTimeLabel()->isVisible());
            QCOMPARE(dlg->NoUnitTimeLabel()->text(), shown);
            QVERIFY(!dlg->UpdateButton()->isEnabled());
            Boxes().clear();
            QTest::mouseClick(dlg->UpdateButton(), Qt::LeftButton);
            QCOMPARE(Boxes().texts(), QStringList());
            QTest::mouseClick(qobject_cast<QPushButton*>(FindControl(dlg, 1014)), Qt::LeftButton);
            QCOMPARE(Boxes().texts(), QStringList { told.arg("Use CPU Time") });
            QVERIFY(!dlg->UnitTimeShown());
            checked = true;
            dlg->accept();
        });
        QVERIFY(View()->RunCommand(ID_DEVICE_CLOCK));
        QVERIFY(checked);
        // Nothing was written from the pickers: the only set-clock command
        // is the computer's time ("Use CPU Time").
        if (port == QLatin1String("COM3"))
            QCOMPARE(m_emus.front()->receivedBytes().count('S'), 1);
    }

    void eraseAndSelfCheckGoToTheReader()
    {
        AttachCom3();
        QVERIFY(View()->RunCommand(ID_DEVICE_ERASE));
        QVERIFY(m_emus.front()->waitForByte('E', 3000));
        // The server asks and reports in its own windows; nothing failed.
        for (const QString& text : Boxes().texts())
            QVERIFY2(!text.contains(QStringLiteral("could not carry out")), qPrintable(text));
    }

    // A command the server refuses is reported, not taken as done.
    void refusedCommandsAreShown()
    {
        AttachCom3();
        Doc()->m_strPort = QStringLiteral("COM9"); // no device there
        QVERIFY(View()->RunCommand(RawViewCmd::Reset));
        QCOMPARE(Boxes().texts(), QStringList { QStringLiteral("The COM port server could not carry out \"Reset\" on COM9.") });
        Boxes().clear();
        QVERIFY(View()->RunCommand(RawViewCmd::DownloadFromStart));
        QCOMPARE(Boxes().texts(), QStringList { QStringLiteral("The COM port server could not carry out \"Reset\" on COM9.") });
        CDownloadDriver* driver = m_program->Devices()->Download();
        QCOMPARE(driver->WatchdogTimer(), 0);
        QVERIFY(!driver->ProgressDlg());
        Boxes().clear();
        QVERIFY(View()->RunCommand(ID_DEVICE_SELFCHECK));
        QCOMPARE(Boxes().texts(),
            QStringList { QStringLiteral("The COM port server could not carry out \"Self-check\" on COM9.") });
    }

    void noControlForTheClock()
    {
        // A view whose control could not be made.
        auto* devices = m_program->Devices();
        delete devices->SerialBridge();
        devices->OnClock();
        QCOMPARE(Boxes().texts(), QStringList { QStringLiteral("No COM Server attached!") });
    }

    // ------------------------------------------------------------ datalogger mode

    void leavingDataloggerModeWhileLogging()
    {
        AttachCom3();
        CViewDevices* d = m_program->Devices();
        d->OnDataloggerMode();
        d->OnDataLogging();
        QVERIFY(Doc()->m_bDataloggerMode && Doc()->m_bDataLogging);
        Boxes().answer(IDNO);
        d->OnDataloggerMode();
        QVERIFY(Doc()->m_bDataloggerMode && Doc()->m_bDataLogging);
        Boxes().answer(IDYES);
        d->OnDataloggerMode();
        QVERIFY(!Doc()->m_bDataloggerMode && !Doc()->m_bDataLogging);
        QCOMPARE(Boxes().texts(), QStringList(2, QString::fromLatin1(devicetext::LeaveLoggerQuestion)));
        // Not logging: leaving asks nothing.
        d->OnDataloggerMode();
        d->OnDataloggerMode();
        QCOMPARE(Boxes().texts().size(), 2);
        // Logging outside datalogger mode stays off.
        d->OnDataLogging();
        QVERIFY(!Doc()->m_bDataLogging);
    }

    // Logging shows the printout strip in pane 5: waiting frames, the
    // arriving frames while this port reads, none after datalogger mode.
    void dataloggerAnimation()
    {
        AttachCom3();
        CMainFrame* frame = m_program->frame.get();
        CViewDevices* d = m_program->Devices();
        d->OnDataloggerMode();
        QVERIFY(!frame->StatusAnimation());
        d->OnDataLogging();
        QVERIFY(frame->StatusAnimation());
        QVERIFY(frame->StatusAnimation()->IsPlaying());
        QCOMPARE(frame->StatusAnimation()->Pane(), 5);
        QCOMPARE(frame->StatusAnimation()->FrameCount(), 8);
        d->OnPortActive(QStringLiteral("COM3"));
        QCOMPARE(frame->StatusAnimation()->FrameCount(), 9);
        d->OnPortPassive(QStringLiteral("COM3"));
        QCOMPARE(frame->StatusAnimation()->FrameCount(), 8);
        d->OnPortActive(QStringLiteral("COM4"));
        QCOMPARE(frame->StatusAnimation()->FrameCount(), 8);
        d->OnDataLogging();
        QVERIFY(!frame->StatusAnimation());
        d->OnDataLogging();
        QVERIFY(frame->StatusAnimation());
        Boxes().answer(IDYES);
        d->OnDataloggerMode();
        QVERIFY(!frame->StatusAnimation());
    }

    // Records received in datalogger mode: dropped while logging is off
    // (taken from the server's queue all the same), stored while it is on.
    // A stored record keeps no undo step: Undo, which would take it back
    // with the edit before it, is greyed.
    void dataloggerRecords()
    {
        AttachCom3();
        CViewDevices* d = m_program->Devices();
        d->OnDataloggerMode();
        QVERIFY(d->SerialBridge()->KVBStartReading(QStringLiteral("COM3")));
        int pending = -1;
        QTRY_VERIFY(m_emus.front()->outputDone());
        QTest::qWait(100);
        QMetaObject::invokeMethod(Control(), "GetCurrentNumberOfRecords", Qt::DirectConnection, Q_RETURN_ARG(int, pending));
        QCOMPARE(pending, 0);
        QVERIFY(Doc()->IsEmpty());
        QCOMPARE(d->Download()->WatchdogTimer(), 0);

        SaveUndo(Doc());
        QVERIFY(CanUndo(Doc()));
        d->OnDataLogging();
        // The reader sent every record: after a reset it sends them again.
        QVERIFY(d->SerialBridge()->KVBReset(QStringLiteral("COM3")));
        QVERIFY(d->SerialBridge()->KVBStartReading(QStringLiteral("COM3")));
        QTRY_COMPARE(View()->GetItemCount(), 2);
        WordArray words;
        Doc()->m_pRawdata->GetRecord(1, &words, nullptr);
        QCOMPARE(words, (WordArray { 4490, 21, 22 }));
        QCOMPARE(d->Download()->RecordsRead(), 0);
        QVERIFY(!CanUndo(Doc()));
    }

    // Records of another port of the same control neither count nor
    // restart the watchdog, and they do not pass for this port's.
    void anotherPortsRecordsAreIgnored()
    {
        Readers({ 3, 4 });
        QVERIFY(SetPortDevice(Control(), 3, kReader));
        QVERIFY(SetPortDevice(Control(), 4, kReader));
        Doc()->m_strPort = QStringLiteral("COM3");
        CViewDevices* d = m_program->Devices();
        QVERIFY(d->SerialBridge()->KVBStartReading(QStringLiteral("COM4")));
        QTRY_VERIFY(m_emus[1]->outputDone());
        QTest::qWait(100);
        QCOMPARE(d->Download()->WatchdogTimer(), 0);
        QVERIFY(Doc()->IsEmpty());
        int pending = -1;
        QMetaObject::invokeMethod(Control(), "GetCurrentNumberOfRecords", Qt::DirectConnection, Q_RETURN_ARG(int, pending));
        QCOMPARE(pending, 0);
    }

    // ------------------------------------------------------------ port exchange and the wizard

    void wizardWithoutAnyPort()
    {
        Readers({ 3 });
        bool firstBoxChecked = false;
        bool firstBoxEnabled = true;
        WhenShown<CDownloadWizard>([&](CDownloadWizard* w) {
            auto* box = qobject_cast<QCheckBox*>(FindControl(w, 1037));
            firstBoxChecked = box && box->isChecked();
            firstBoxEnabled = box && box->isEnabled();
            QCOMPARE(w->windowTitle(), QStringLiteral("KVB Download Wizard"));
            QCOMPARE(w->NextButton()->text(), QStringLiteral("&Finish"));
            w->NextButton()->click();
            RejectNextModal(); // the server's port set-up, closed without a port
        });
        RunDownloadWizard(Doc());
        QVERIFY(firstBoxChecked);
        QVERIFY(!firstBoxEnabled);
        QCOMPARE(Boxes().texts(), QStringList { QStringLiteral("No COM port was selected.  The wizard cannot continue") });
        QCOMPARE(Boxes().boxes().front().caption, QStringLiteral("KVB download wizard"));
        QCOMPARE(Boxes().boxes().front().style & MB_ICONMASK, MB_ICONERROR);
    }

    void wizardOverwriteQuestion()
    {
        Doc()->AddRecord({ 4490, 1 }, TimeTag {});
        Boxes().answer(IDNO);
        bool wizardShown = false;
        IfShown<CDownloadWizard>([&](CDownloadWizard* w) {
            wizardShown = true;
            w->CancelButton()->click();
        }, 500);
        RunDownloadWizard(Doc());
        QCOMPARE(Boxes().texts(), QStringList { QStringLiteral("The document already contains data.\nOverwrite?") });
        QTest::qWait(600);
        QVERIFY(!wizardShown);
    }

    // Another document with a port: the wizard offers to move it, naming
    // that document and its port; declining every offer goes on.
    void wizardOffersAnotherDocumentsPort()
    {
        Readers({ 3 });
        std::unique_ptr<CMarlogDoc> other;
        CChildFrame* otherFrame = m_program->AddDocument(other, QStringLiteral("Mooring B.kvb"));
        QVERIFY(otherFrame);
        QVERIFY(SetPortDevice(Control(otherFrame), 3, kReader));
        m_program->Devices(otherFrame)->ReloadPorts();
        QCOMPARE(other->m_strPort, QStringLiteral("COM3"));
        Boxes().answer(IDNO);
        WhenShown<CDownloadWizard>([](CDownloadWizard* w) { w->CancelButton()->click(); });
        RunDownloadWizard(Doc());
        QCOMPARE(Boxes().texts(),
            QStringList { QStringLiteral("This document is not attached to a COM port.\nThe document \"Mooring B.kvb\" "
                                         "is attached to COM3.\nWould you like to move COM3 to this document?") });
        QCOMPARE(Boxes().boxes().front().style & MB_ICONMASK, MB_ICONQUESTION);
        QVERIFY(Doc()->m_strPort.isEmpty());

        // Yes: the wizard no longer needs to open a port; cancelled, it
        // moves nothing.
        Boxes().clear();
        Boxes().answer(IDYES);
        bool firstBoxChecked = true;
        QString portWhileShown;
        WhenShown<CDownloadWizard>([&](CDownloadWizard* w) {
            firstBoxChecked = qobject_cast<QCheckBox*>(FindControl(w, 1037))->isChecked();
            portWhileShown = other->m_strPort;
            w->CancelButton()->click();
        });
        RunDownloadWizard(Doc());
        QCOMPARE(Boxes().texts().size(), 1);
        QVERIFY(!firstBoxChecked);
        QCOMPARE(portWhileShown, QStringLiteral("COM3"));
        QVERIFY(Doc()->m_strPort.isEmpty());
        QCOMPARE(other->m_strPort, QStringLiteral("COM3"));

        // Yes and Finish: the port moves over (where the server keeps
        // set-up files), then the download starts on it.
        Boxes().clear();
        Boxes().answer(IDYES);
        int downloads = 0;
        CMarlogView::SetCommandHandler(RawViewCmd::DownloadFromStart, [&](CMarlogView*) { ++downloads; });
        WhenShown<CDownloadWizard>([&](CDownloadWizard* w) { w->NextButton()->click(); });
        RunDownloadWizard(Doc());
        if (Boxes().texts().size() == 1) {
            QCOMPARE(Doc()->m_strPort, QStringLiteral("COM3"));
            QVERIFY(other->m_strPort.isEmpty());
            QTRY_COMPARE(downloads, 1);
        }
        other->OnCloseDocument();
        other.reset();
    }

    // A download into a document runs (or is paused) on its port: the
    // wizard of another document does not offer that port and says which
    // document downloads on it, and neither side of an exchange gives its
    // set-up away.
    void portOfADownloadingDocumentStays()
    {
        Readers({ 3 });
        std::unique_ptr<CMarlogDoc> other;
        CChildFrame* otherFrame = m_program->AddDocument(other, QStringLiteral("Mooring B.kvb"));
        QVERIFY(SetPortDevice(Control(otherFrame), 3, kReader));
        m_program->Devices(otherFrame)->ReloadPorts();
        other->m_downloadRunning = true;
        const QString busy = QStringLiteral("COM3 is not moved: the document \"Mooring B.kvb\" is downloading a KVB on "
                                            "COM3.\nMove COM3 once that download has ended.");
        QCOMPARE(PortBusyText(other.get()), busy);

        bool firstBoxChecked = false;
        WhenShown<CDownloadWizard>([&](CDownloadWizard* w) {
            firstBoxChecked = qobject_cast<QCheckBox*>(FindControl(w, 1037))->isChecked();
            w->CancelButton()->click();
        });
        RunDownloadWizard(Doc());
        QCOMPARE(Boxes().texts(), QStringList { busy });
        QCOMPARE(Boxes().boxes().front().style & MB_ICONMASK, MB_ICONINFORMATION);
        QVERIFY(firstBoxChecked);
        QVERIFY(Doc()->m_strPort.isEmpty());
        QCOMPARE(other->m_strPort, QStringLiteral("COM3"));

        // The exchange itself, from either side.
        for (bool fromOther : { false, true }) {
            Boxes().clear();
            QVERIFY(!(fromOther ? MovePortFrom(other.get(), Doc()) : MovePortFrom(Doc(), other.get())));
            QCOMPARE(Boxes().texts(), QStringList { busy });
            QVERIFY(Doc()->m_strPort.isEmpty());
            QCOMPARE(other->m_strPort, QStringLiteral("COM3"));
        }
        other->m_downloadRunning = false;
        other->OnCloseDocument();
        other.reset();
    }

    // The set-ups travel through files of a private folder that the
    // exchange makes; when it cannot (here: the temporary folder is a file),
    // the exchange is reported and both documents keep theirs.
    void portExchangeChecksEveryStep_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("exchanged") << false;
        QTest::newRow("no folder for the set-ups") << true;
    }
    void portExchangeChecksEveryStep()
    {
        QFETCH(bool, folderIsAFile);
        Readers({ 3 });
        std::unique_ptr<CMarlogDoc> other;
        CChildFrame* otherFrame = m_program->AddDocument(other, QStringLiteral("Mooring B.kvb"));
        QVERIFY(SetPortDevice(Control(otherFrame), 3, kReader));
        m_program->Devices(otherFrame)->ReloadPorts();
        const QByteArray savedTemp = qgetenv("TMPDIR");
        const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
        const auto restoreTemp = qScopeGuard([&] {
            if (hadTemp)
                qputenv("TMPDIR", savedTemp);
            else
                qunsetenv("TMPDIR");
        });
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        if (folderIsAFile) {
            // A file where the folder should be: no folder can be made in
            // it, not even by the administrator.
            const QString notAFolder = scratch.filePath(QStringLiteral("not-a-folder"));
            QFile file(notAFolder);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            qputenv("TMPDIR", QFile::encodeName(notAFolder));
        }
        Boxes().clear();
        const bool moved = MovePortFrom(Doc(), other.get());
        if (!folderIsAFile) {
            QVERIFY(moved);
            QCOMPARE(Boxes().texts(), QStringList());
            QCOMPARE(Doc()->m_strPort, QStringLiteral("COM3"));
            QVERIFY(other->m_strPort.isEmpty());
        } else {
            QVERIFY(!moved);
            QCOMPARE(Boxes().texts(), QStringList { QString::fromLatin1(devicetext::SwapFailed) });
            QVERIFY(Doc()->m_strPort.isEmpty());
            QCOMPARE(other->m_strPort, QStringLiteral("COM3"));
        }
        // Nothing is left in the current folder.
        QVERIFY(!QFile::exists(QStringLiteral("TLVCOMMid1")));
        QVERIFY(!QFile::exists(QStringLiteral("TLVCOMMid2")));
        other->OnCloseDocument();
        other.reset();
    }

    // With a port and the options: the deployment information first, then
    // (after the wizard) the incoming records and the download.
    void wizardSendsTheChosenCommands()
    {
        AttachCom3();
        QStringList order;
        CMarlogView::SetCommandHandler(RawViewCmd::DeploymentInformation, [&](CMarlogView*) { order << QStringLiteral("info"); });
        CMarlogView::SetCommandHandler(RawViewCmd::ShowIncomingRecords, [&](CMarlogView*) { order << QStringLiteral("records"); });
        CMarlogView::SetCommandHandler(RawViewCmd::DownloadFromStart, [&](CMarlogView*) { order << QStringLiteral("download"); });
        WhenShown<CDownloadWizard>([&](CDownloadWizard* w) {
            QVERIFY(!qobject_cast<QCheckBox*>(FindControl(w, 1037))->isChecked());
            QVERIFY(qobject_cast<QCheckBox*>(FindControl(w, 1038))->isChecked());
            qobject_cast<QCheckBox*>(FindControl(w, 1039))->setChecked(true);
            qobject_cast<QCheckBox*>(FindControl(w, 1040))->setChecked(true);
            w->NextButton()->click();
        });
        RunDownloadWizard(Doc());
        QCOMPARE(order, QStringList { QStringLiteral("info") });
        QTRY_COMPARE(order, (QStringList { QStringLiteral("info"), QStringLiteral("records"), QStringLiteral("download") }));
    }

    // The Control Center's "Download KVB" reaches the wizard of the active
    // document.
    void controlCenterStartsTheWizard()
    {
        bool shown = false;
        WhenShown<CDownloadWizard>([&](CDownloadWizard* w) {
            shown = true;
            w->CancelButton()->click();
        });
        m_program->AddIn()->OnWizardItemClicked(QStringLiteral("Download KVB"));
        QTRY_VERIFY(shown);
    }

    // Autodetect: the interval from the time stamps, the time tags
    // recalculated and the interval reported; without one, the message and
    // then the deployment information.
    void autodetectRecordInterval()
    {
        const WordArray stamps[] = { { 7, 24, 6, 1, 12, 0 }, { 7, 24, 6, 1, 12, 30 } };
        Doc()->AddRecord(stamps[0], TimeTag {});
        for (int i = 0; i < 3; ++i)
            Doc()->AddRecord({ 4490, i }, TimeTag {});
        Doc()->AddRecord(stamps[1], TimeTag {});
        Doc()->AddRecord({ 4490, 9 }, TimeTag {});
        View()->RebuildList(false);
        QVERIFY(View()->RunCommand(RawViewCmd::AutodetectInterval));
        QCOMPARE(Boxes().texts(),
            QStringList { QStringLiteral("The program has detected a recording interval of:\r\n00 hours 10 minutes and 00 seconds") });
        TimeTag third;
        Doc()->m_pRawdata->GetRecordTime(3, &third);
        QCOMPARE(third.format(QStringLiteral("%H:%M")), QStringLiteral("12:20"));

        // One time stamp only: no interval.
        Doc()->m_pRawdata->RemoveRecords(4, 5);
        Boxes().clear();
        bool sheetShown = false;
        WhenShown<CSessionSheet>([&](CSessionSheet* sheet) {
            sheetShown = true;
            sheet->reject();
        });
        QVERIFY(View()->RunCommand(RawViewCmd::AutodetectInterval));
        QCOMPARE(Boxes().texts(), QStringList { QStringLiteral("The program was not able to detect the recording interval.\n"
                                                               "You will have to enter the record interval yourselves.") });
        QTRY_VERIFY(sheetShown);
    }

    // ------------------------------------------------------------ deployment information

    void deploymentSheetWritesTheSession()
    {
        ITLVWorkSession* session = Doc()->m_pWorkSession.get();
        session->SetDeploymentTimes(TimeTag::fromParts(2024, 6, 1, 12, 0, 0), TimeTag::fromParts(2024, 6, 1, 13, 0, 0), FALSE);
        session->SetRecordInterval(DateSpan::fromSeconds(86400));
        QString intervalShown;
        WhenShown<CSessionSheet>([&](CSessionSheet* sheet) {
            QCOMPARE(sheet->windowTitle(), QStringLiteral("Work Session Information"));
            auto* time = qobject_cast<CSessionTimeInfoPg*>(sheet->Page(0));
            intervalShown = time->IntervalBox()->currentText();
            QCOMPARE(time->DeploymentTime()->time(), QTime(12, 0));
            time->IntervalBox()->setEditText(QStringLiteral(" 0:10:0 "));
            time->CheckBox()->setChecked(true);
            sheet->accept();
        });
        Boxes().answer(IDNO); // no recalculation
        QVERIFY(View()->RunCommand(RawViewCmd::DeploymentInformation));
        QCOMPARE(intervalShown, QStringLiteral("24:00:00"));
        QVERIFY(Doc()->m_bCheckRecordCount);
        DateSpan interval;
        session->GetRecordInterval(&interval);
        QVERIFY(interval.valid);
        QCOMPARE(qRound(interval.totalSeconds()), 600);
        QCOMPARE(Boxes().texts(), QStringList { QString::fromLatin1(sessiontext::RecalculateQuestion) });

        // Unchanged: the same values go back and nothing is asked; the
        // location page, never opened, writes nothing.
        Boxes().clear();
        session->SetStationInfo(QStringLiteral("North"), QString(), QString(), QString(), QString(), 12);
        WhenShown<CSessionSheet>([](CSessionSheet* sheet) { sheet->accept(); });
        QVERIFY(View()->RunCommand(RawViewCmd::DeploymentInformation));
        QVERIFY(Boxes().texts().isEmpty());
        session->GetRecordInterval(&interval);
        QCOMPARE(qRound(interval.totalSeconds()), 600);
        QString name;
        std::int32_t altitude = 0;
        session->GetStationInfo(&name, nullptr, nullptr, nullptr, nullptr, &altitude);
        QCOMPARE(name, QStringLiteral("North"));

        // Cancel keeps the flag.
        WhenShown<CSessionSheet>([](CSessionSheet* sheet) {
            qobject_cast<CSessionTimeInfoPg*>(sheet->Page(0))->CheckBox()->setChecked(false);
            sheet->reject();
        });
        QVERIFY(View()->RunCommand(RawViewCmd::DeploymentInformation));
        QVERIFY(Doc()->m_bCheckRecordCount);
    }

    // The recording interval changes under the open sheet (the end of a
    // download under it detects one). The sheet shows it unless the user
    // has typed another, never writes back the one it read before, and
    // stays the document's only sheet when the deployment information is
    // asked for again (the end's "No").
    void openSheetFollowsTheIntervalSetUnderIt_data()
    {
        QTest::addColumn<QString>("typedBefore");
        QTest::addColumn<bool>("sheetTold");
        QTest::addColumn<bool>("askedAgain");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("question");
        QTest::newRow("untouched, the sheet told")
            << QString() << true << false << QStringLiteral("00:10:00") << 600 << false;
        QTest::newRow("typed before, the sheet told")
            << QStringLiteral("00:20:00") << true << false << QStringLiteral("00:20:00") << 1200 << true;
        QTest::newRow("untouched, the sheet not told")
            << QString() << false << false << QStringLiteral("00:15:00") << 600 << false;
        QTest::newRow("asked for again") << QString() << false << true << QStringLiteral("00:10:00") << 600 << false;
    }

    void openSheetFollowsTheIntervalSetUnderIt()
    {
        QFETCH(QString, typedBefore);
        QFETCH(bool, sheetTold);
        QFETCH(bool, askedAgain);
        QFETCH(QString, shown);
        QFETCH(int, seconds);
        QFETCH(bool, question);
        ITLVWorkSession* session = Doc()->m_pWorkSession.get();
        session->SetRecordInterval(DateSpan::fromSeconds(900));
        QString shownAtOk;
        int sheets = 0;
        WhenShown<CSessionSheet>([&](CSessionSheet* sheet) {
            auto* time = qobject_cast<CSessionTimeInfoPg*>(sheet->Page(0));
            QLineEdit* field = time->IntervalBox()->lineEdit();
            if (!typedBefore.isEmpty()) {
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, typedBefore);
            }
            session->SetRecordInterval(DateSpan::fromSeconds(600));
            if (sheetTold)
                ShowIntervalInOpenSheet(Doc());
            if (askedAgain)
                View()->RunCommand(RawViewCmd::DeploymentInformation);
            for (QWidget* w : QApplication::topLevelWidgets())
                sheets += qobject_cast<CSessionSheet*>(w) && w->isVisible();
            shownAtOk = time->IntervalBox()->currentText();
            QTest::mouseClick(sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        Boxes().answer(IDNO);
        QVERIFY(View()->RunCommand(RawViewCmd::DeploymentInformation));
        QCOMPARE(sheets, 1);
        QCOMPARE(shownAtOk, shown);
        DateSpan interval;
        session->GetRecordInterval(&interval);
        QCOMPARE(qRound(interval.totalSeconds()), seconds);
        QCOMPARE(Boxes().texts().contains(QString::fromLatin1(sessiontext::RecalculateQuestion)), question);
        QVERIFY(!Doc()->m_sessionSheet);
    }

    // The deployment information is asked for while the open sheet's OK
    // asks about the time tags (a download's end under it refusing the
    // interval it detected): the next sheet opens once the first has
    // gone, and shows what the first wrote.
    void sheetAskedForWhileTheOpenOneClosesOpensAfterIt()
    {
        Doc()->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(900));
        int sheetsAtOnce = 0;
        QStringList shown;
        const auto countSheets = [&sheetsAtOnce] {
            int visible = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                visible += qobject_cast<CSessionSheet*>(w) && w->isVisible();
            sheetsAtOnce = std::max(sheetsAtOnce, visible);
        };
        WhenShown<CSessionSheet>([&](CSessionSheet* sheet) {
            auto* time = qobject_cast<CSessionTimeInfoPg*>(sheet->Page(0));
            shown << time->IntervalBox()->currentText();
            WhenShown<CSessionSheet>([&, first = QPointer<CSessionSheet>(sheet)](CSessionSheet* next) {
                countSheets();
                if (next == first)
                    shown << QStringLiteral("the first sheet again");
                shown << qobject_cast<CSessionTimeInfoPg*>(next->Page(0))->IntervalBox()->currentText();
                QTest::mouseClick(next->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            });
            QLineEdit* field = time->IntervalBox()->lineEdit();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QStringLiteral("00:20:00"));
            QTest::mouseClick(sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        Boxes().setHandler([&](const marlog::ui::MessageBoxRecord& box) {
            if (box.text == QLatin1String(sessiontext::RecalculateQuestion)) {
                countSheets();
                View()->RunCommand(RawViewCmd::DeploymentInformation);
            }
            return IDNO;
        });
        QVERIFY(View()->RunCommand(RawViewCmd::DeploymentInformation));
        QTRY_COMPARE(shown.size(), 2);
        QTRY_VERIFY(!Doc()->m_sessionSheet);
        QCOMPARE(sheetsAtOnce, 1);
        QCOMPARE(shown, (QStringList { QStringLiteral("00:15:00"), QStringLiteral("00:20:00") }));
        Boxes().setHandler({});
    }

    // Two documents whose records begin with a time stamp, each with its
    // own interval. The sheet of the one behind (as the end of its download
    // opens it while the user works in the other) is given 20 minutes and
    // "recalculate" Yes: its own tags follow the 20 minutes once the sheet
    // is gone; the document in front keeps its tags. Closed before the
    // recalculation runs, the sheet's document takes nothing with it and
    // the other still keeps its tags.
    void sheetRecalculatesItsOwnDocumentWhicheverIsInFront_data()
    {
        QTest::addColumn<bool>("closedBeforeTheStep");
        QTest::newRow("the sheet's document stays open") << false;
        QTest::newRow("the sheet's document closed before the step") << true;
    }

    void sheetRecalculatesItsOwnDocumentWhicheverIsInFront()
    {
        QFETCH(bool, closedBeforeTheStep);
        const auto fill = [](CMarlogDoc* doc, int seconds) {
            doc->AddRecord({ TimeStampMarker, 24, 6, 1, 12, 0 }, TimeTag {});
            for (int i = 0; i < 4; ++i)
                doc->AddRecord({ 4490, 100 + i }, TimeTag::fromParts(2024, 6, 1, 12, i, 30));
            doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(seconds));
        };
        const auto tags = [](CMarlogDoc* doc) {
            QStringList times;
            std::int32_t count = 0;
            doc->m_pRawdata->GetRecordCount(&count);
            for (int i = 0; i < count; ++i) {
                TimeTag tag;
                doc->m_pRawdata->GetRecordTime(i, &tag);
                times << (tag.valid ? tag.format(QStringLiteral("%H:%M:%S")) : QStringLiteral("none"));
            }
            return times;
        };
        // The program's recalculation, which the record editing commands
        // give (not installed for the device tests).
        CMarlogView::SetCommandHandler(RawViewCmd::RecalculateTimeTags, OnRecalculateTimeTags);
        const auto uninstall = qScopeGuard([] { CMarlogView::SetCommandHandler(RawViewCmd::RecalculateTimeTags, {}); });
        std::unique_ptr<CMarlogDoc> sheets;
        const auto closeSheets = qScopeGuard([&sheets] {
            if (sheets)
                sheets->OnCloseDocument();
        });
        CChildFrame* sheetsFrame = m_program->AddDocument(sheets, QStringLiteral("Mooring A.kvb"));
        QVERIFY(sheetsFrame);
        fill(sheets.get(), 900);
        fill(Doc(), 300);
        View()->RebuildList(false);
        m_program->View(sheetsFrame)->RebuildList(false);
        m_program->frame->Workbook()->setActiveSubWindow(m_program->child);
        QTRY_COMPARE(GetActiveView(), static_cast<QWidget*>(View()));
        const QStringList inFront = tags(Doc());
        const QStringList behind = tags(sheets.get());

        bool worked = false;
        WhenShown<CSessionSheet>([&](CSessionSheet* sheet) {
            QLineEdit* field = qobject_cast<CSessionTimeInfoPg*>(sheet->Page(0))->IntervalBox()->lineEdit();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QStringLiteral("00:20:00"));
            worked = true;
            QTest::mouseClick(sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        });
        Boxes().answer(IDYES);
        QVERIFY(m_program->View(sheetsFrame)->RunCommand(RawViewCmd::DeploymentInformation));
        QVERIFY(worked);
        QCOMPARE(Boxes().texts(), QStringList { QString::fromLatin1(sessiontext::RecalculateQuestion) });
        // Nothing was recalculated while the sheet was up.
        QCOMPARE(tags(sheets.get()), behind);
        if (closedBeforeTheStep) {
            sheets->OnCloseDocument();
            sheets.reset();
        }
        // The steps posted before this one have run.
        bool stepsRun = false;
        QTimer::singleShot(0, View(), [&stepsRun] { stepsRun = true; });
        QTRY_VERIFY(stepsRun);
        if (!closedBeforeTheStep) {
            QCOMPARE(tags(sheets.get()).mid(1),
                (QStringList { QStringLiteral("12:00:00"), QStringLiteral("12:20:00"), QStringLiteral("12:40:00"),
                    QStringLiteral("13:00:00") }));
            QCOMPARE(qRound(RecordIntervalOf(sheets.get()).totalSeconds()), 1200);
        }
        QCOMPARE(tags(Doc()), inFront);
        QCOMPARE(qRound(RecordIntervalOf(Doc()).totalSeconds()), 300);
        QCOMPARE(GetActiveView(), static_cast<QWidget*>(View()));
    }

    void locationPageRefusesANonIntegerAltitude()
    {
        ITLVWorkSession* session = Doc()->m_pWorkSession.get();
        int attempts = 0;
        WhenShown<CSessionSheet>([&](CSessionSheet* sheet) {
            sheet->Tabs()->setCurrentIndex(1);
            auto* location = qobject_cast<CSessionLocationInfoPg*>(sheet->Page(1));
            location->Field(1048)->setText(QStringLiteral("Station 7"));
            location->Field(1049)->setText(QStringLiteral("12.5"));
            sheet->accept();
            attempts += sheet->isVisible();
            location->Field(1049)->setText(QStringLiteral("-40"));
            sheet->accept();
        });
        QVERIFY(View()->RunCommand(RawViewCmd::DeploymentInformation));
        QCOMPARE(attempts, 1);
        QCOMPARE(Boxes().texts(), QStringList { QStringLiteral("Please enter an integer.") });
        QString name;
        std::int32_t altitude = 0;
        session->GetStationInfo(&name, nullptr, nullptr, nullptr, nullptr, &altitude);
        QCOMPARE(name, QStringLiteral("Station 7"));
        QCOMPARE(altitude, -40);
    }
};

QTEST_MAIN(DevicesTest)
#include "devices_test.moc"
