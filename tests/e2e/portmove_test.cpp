// The reader's port between two documents, as a user meets it: document A
// downloads on COM3 (the emulator on a pseudo-terminal), document B asks
// for "Download KVB" in the Control Center. A port whose download runs or
// is paused stays with its document, and a port the user agreed to move
// moves only once the wizard is finished. The records each document ends
// with are saved and compared with those the reader sent.
#include "documentsteps.h"
#include "programfixture.h"

#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/progressdlg.h"
#include "listkit/widgets/controlid.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/recordcheck.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

// Makes the window of a document the active one, as a click on it does.
bool Activate(Program& program, CMarlogDoc* doc)
{
    for (QMdiSubWindow* window : program.Windows()) {
        auto* child = qobject_cast<CChildFrame*>(window);
        auto* view = child ? qobject_cast<CMarlogView*>(child->View()) : nullptr;
        if (view && view->GetDocument() == doc) {
            program.Frame()->Workbook()->setActiveSubWindow(window);
            return QTest::qWaitFor([&] { return program.ActiveDocument() == doc; }, 5000);
        }
    }
    return false;
}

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

// Closes a document with File > Close: true when it closed without a box.
bool CloseQuietly(Program& program, CMarlogDoc* doc)
{
    return Activate(program, doc) && CloseQuietly(program);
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
