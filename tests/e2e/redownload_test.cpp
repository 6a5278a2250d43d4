// Downloading again into a document that already holds records, and
// taking up a stopped download, as a user does it in the program: the
// raw data view's toolbar, the progress window's "Stop", the Control
// Center's "Download KVB", the device menu's erase, File > Save As, all
// against the KVB emulator on a pseudo-terminal.
#include "documentsteps.h"
#include "programfixture.h"

#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "deployment/sessionsheet.h"
#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/progressdlg.h"
#include "download/recordcounts.h"
#include "download/resumecheck.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "components/kvbfile.h"
#include "interfaces/ikvbrawdata.h"
#include "platform/archive.h"
#include "listkit/widgets/coolbar.h"
#include "listkit/widgets/panestatusbar.h"
#include "tests/support/recordcheck.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

int OverwriteQuestions(Program& program)
{
    return int(program.Boxes().texts().count(QString::fromLatin1(wizardtext::Overwrite)));
}

// The commands of the list's context menu that can be chosen.
QStringList ChoosableInListMenu(CMarlogView* view, const QPoint& at)
{
    QStringList choosable;
    OpenListMenu(view, at, [&](const QList<QAction*>& commands) {
        for (QAction* action : commands)
            if (action->isEnabled())
                choosable << action->text();
    });
    return choosable;
}

// A new document on the reader's port, downloaded from the start through
// the view's toolbar: empty when it holds every record sent, in order.
QString DownloadIntoNewDocument(Program& program, const std::vector<Emu::Record>& sent)
{
    if (!NewDocumentOnReader(program))
        return QStringLiteral("no document on COM3");
    if (!DownloadFromStart(program))
        return QStringLiteral("the download did not end");
    return recordcheck::CompareWithSent(program.ActiveDocument()->m_pRawdata.get(), sent, int(sent.size()));
}

// The progress window on screen, or null.
CDownloadProgressDlg* ShownProgress()
{
    return FindVisible<CDownloadProgressDlg>();
}

// The commands of the list's context menu that replace or edit records.
const QStringList RecordEdits { QStringLiteral("Edit record(s)"), QStringLiteral("Split record at ..."),
    QStringLiteral("Collate record with next"), QStringLiteral("Clear all records"),
    QStringLiteral("Delete selected record(s)"), QStringLiteral("Autodetect record interval"),
    QStringLiteral("Insert time stamp"), QStringLiteral("Recalculate time tags"),
    QStringLiteral("Remove all time stamps"), QStringLiteral("Undo last operation") };

// Samples the raw data list against the document's store while a
// download runs: the most rows the list ever showed beyond the records
// the store held (stale rows), and the largest row count seen.
class ListSampler {
public:
    explicit ListSampler(Program& program)
    {
        CMarlogView* view = program.ActiveView();
        IKVBRawdata* store = program.ActiveDocument()->m_pRawdata.get();
        QObject::connect(&m_timer, &QTimer::timeout, [this, view, store] {
            const int rows = view->GetItemCount();
            staleRows = std::max(staleRows, rows - int(RecordCount(store)));
            mostRows = std::max(mostRows, rows);
        });
        m_timer.start(10);
    }
    int staleRows = 0;
    int mostRows = 0;

private:
    QTimer m_timer;
};

// Starts the reader on COM3 with the records sent; its stream holds inside
// its first record (after its first byte) when heldAfter is 0, otherwise
// after record heldAfter, until the test lets it go on.
bool StartHeldReader(Reader& reader, const std::vector<Emu::Record>& sent, int heldAfter)
{
    Emu::StreamFaults faults;
    faults.holdsAt = { { heldAfter + 1, heldAfter == 0 ? 1 : 0 } };
    return reader.Start(3, sent, 20000, faults);
}

} // namespace

class RedownloadTest : public QObject {
    Q_OBJECT

    // A download from the start on a document holding records, with a
    // unit that gives none: the question comes first (No leaves the
    // document, the list and the reader untouched); after Yes the list
    // shows the emptied document while the download runs, and its end
    // gives the document back as it was, which Save As then writes byte
    // for byte as before.
    void VerifyEmptyDownloadKeepsTheDocument(Program& program, Emu& emulator, const QString& savedBefore)
    {
        CMarlogDoc* doc = program.ActiveDocument();
        CMarlogView* view = program.ActiveView();
        const StoreContent records = ContentOf(doc->m_pRawdata.get());
        const StoreContent undo = ContentOf(doc->m_pUndoRawdata.get());
        const BOOL undoAvailable = doc->m_bUndoAvailable;
        const int held = int(records.words.size());
        QVERIFY(held > 0);
        QVERIFY(!doc->IsModified());
        QCOMPARE(view->GetItemCount(), held);

        // No: not a byte goes to the reader (the first bytes it gets next
        // are those of the download below), nothing changes.
        const QByteArray sentBefore = emulator.receivedBytes();
        program.Boxes().clear();
        AnswerBoxes(program, IDNO);
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QCOMPARE(program.Boxes().texts(), QStringList { QString::fromLatin1(wizardtext::Overwrite) });
        QCOMPARE(program.Boxes().boxes().front().style, MB_YESNO | MB_ICONQUESTION);
        QCOMPARE(Driver(program)->WatchdogTimer(), 0);
        QVERIFY(!ShownProgress());
        QVERIFY(ContentOf(doc->m_pRawdata.get()) == records);
        QCOMPARE(view->GetItemCount(), held);
        QVERIFY(!doc->IsModified());

        // Yes: the records go, the list follows at once, and no record
        // comes from the unit.
        program.Boxes().clear();
        AnswerBoxes(program, IDYES);
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QVERIFY(Driver(program)->WatchdogTimer() != 0);
        QCOMPARE(RecordCount(doc->m_pRawdata.get()), 0);
        QCOMPARE(view->GetItemCount(), 0);
        QVERIFY(ShownProgress());
        QVERIFY(emulator.waitForByte('R', 3000, nullptr, int(sentBefore.count('R'))));
        QVERIFY(emulator.waitForByte('\x11', 3000, nullptr, int(sentBefore.count('\x11'))));
        // The reader is stopped and reset, with nothing before it since No.
        const QByteArray sentSince = emulator.receivedBytes().mid(sentBefore.size());
        QCOMPARE(sentSince.left(sentSince.indexOf('R') + 1), QByteArray("\x13R"));
        QVERIFY(WaitForTheEnd(program));
        QTRY_VERIFY(!ShownProgress());

        const QString kept = held == 1 ? QString::fromLatin1(downloadtext::KeptRecord)
                                       : QString::fromLatin1(downloadtext::KeptRecords).arg(held);
        QCOMPARE(program.Boxes().texts(),
            (QStringList { QString::fromLatin1(wizardtext::Overwrite),
                QString::fromLatin1(qualitytext::EmptyKvb) + QLatin1Char(' ') + kept }));
        QCOMPARE(program.Boxes().texts().last(),
            QStringLiteral("No data read. The KVB is possibly empty. The document keeps its %1 records.").arg(held));
        QCOMPARE(program.Boxes().boxes().last().style & MB_ICONMASK, MB_ICONINFORMATION);
        QVERIFY(ContentOf(doc->m_pRawdata.get()) == records);
        QVERIFY(ContentOf(doc->m_pUndoRawdata.get()) == undo);
        QCOMPARE(doc->m_bUndoAvailable, undoAvailable);
        QCOMPARE(view->GetItemCount(), held);
        QVERIFY(!doc->IsModified());
        QVERIFY(!program.ActiveChild()->windowTitle().contains(QLatin1Char('*')));

        // Into a folder of its own: the dialog opens where the document
        // lies and offers its name there.
        const QDir folder(QFileInfo(savedBefore).absolutePath());
        QVERIFY(folder.mkpath(QStringLiteral("again")));
        const QString savedAfter = folder.filePath(QStringLiteral("again/after.kvb"));
        QVERIFY(SaveAs(program, savedAfter));
        QCOMPARE(FileBytes(savedAfter).size(), FileBytes(savedBefore).size());
        QVERIFY(FileBytes(savedAfter) == FileBytes(savedBefore));
    }

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // An erased unit read again: 300 records downloaded and saved (with an
    // edit the user can still undo), the unit erased through the program,
    // then "Download KVB from start" leaves the document as it was.
    void erasedUnitLeavesTheDocumentAsItWas()
    {
        const std::vector<Emu::Record> sent = StampedRecords(149);
        QCOMPARE(int(sent.size()), 300);
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000));
        Program program;
        const SheetCloser sheets;
        QCOMPARE(DownloadIntoNewDocument(program, sent), QString());
        CMarlogDoc* doc = program.ActiveDocument();
        QCOMPARE(OverwriteQuestions(program), 0);

        // One record deleted, which the user may undo.
        CMarlogView* view = program.ActiveView();
        const QPoint row = view->GetRowRect(7).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(view->GetSelectedCount(), 1LL);
        QVERIFY(ChooseInListMenu(view, row, QStringLiteral("Delete selected record(s)")));
        QTRY_VERIFY(doc->m_bUndoAvailable);
        // A time stamp takes the place of the record, so that the records
        // after it keep their times.
        WordArray stamp;
        doc->m_pRawdata->GetRecord(7, &stamp, nullptr);
        QCOMPARE(stamp.front(), TimeStampMarker);
        QVERIFY(!recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, 300).isEmpty());

        QTemporaryDir folder;
        const QString before = folder.filePath(QStringLiteral("before.kvb"));
        QVERIFY(SaveAs(program, before));

        QSignalSpy erased(CViewDevices::Of(program.ActiveView())->SerialBridge(), &CSerialBridge::KVBEraseDone);
        program.Trigger(ID_DEVICE_ERASE);
        QTRY_VERIFY_WITH_TIMEOUT(reader.emulator->erased(), 10000);
        // The erase status counts a minute down; the user closes it.
        QTRY_VERIFY(FindVisible<QDialog>());
        QTest::keyClick(FindVisible<QDialog>(), Qt::Key_Escape);
        QTRY_COMPARE(erased.count(), 1);

        VerifyEmptyDownloadKeepsTheDocument(program, *reader.emulator, before);
        if (QTest::currentTestFailed())
            return;

        // The undo copy is the one the delete left.
        QVERIFY(ClickViewTool(program, RawViewCmd::Undo));
        QCOMPARE(recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, 300), QString());
        doc->SetModifiedFlag(false);
        program.Close();
    }

    // A saved download opened again in a new run of the program, with a
    // reader attached that answers nothing at all.
    void silentReaderLeavesAnOpenedFileAsItWas()
    {
        const std::vector<Emu::Record> sent = StampedRecords(20);
        QTemporaryDir folder;
        const QString before = folder.filePath(QStringLiteral("mooring.kvb"));
        {
            Reader reader;
            QVERIFY(reader.Start(3, sent, 20000));
            Program program;
            const SheetCloser sheets;
            QCOMPARE(DownloadIntoNewDocument(program, sent), QString());
            QVERIFY(SaveAs(program, before));
            program.Close();
        }

        Reader reader;
        reader.pty = std::make_unique<PseudoTerminal>();
        QVERIFY(reader.pty->isOpen());
        reader.pty->mapTo(3);
        reader.emulator = std::make_unique<Emu>(reader.pty->takeMaster());
        reader.emulator->setBehaviour(Emu::Behaviour::Silent);
        reader.emulator->start();
        Program program;
        QVERIFY(program.Start({ QStringLiteral("/nologo"), before }));
        // The start-up menu comes up beside the document; the user turns
        // to the document.
        QMdiSubWindow* document = nullptr;
        QTRY_VERIFY(document = [&]() -> QMdiSubWindow* {
            for (QMdiSubWindow* window : program.Windows())
                if (qobject_cast<CChildFrame*>(window))
                    return window;
            return nullptr;
        }());
        program.Frame()->Workbook()->setActiveSubWindow(document);
        QTRY_VERIFY(program.ActiveDocument());
        QCOMPARE(program.ActiveDocument()->GetPathName(), before);
        QVERIFY(AttachReader(program));
        const SheetCloser sheets;
        VerifyEmptyDownloadKeepsTheDocument(program, *reader.emulator, before);
        program.Close();
    }

    // "Download KVB" in the Control Center on a document that holds
    // records asks once, before the wizard; its download does not ask
    // again. The list never shows rows of records the document no longer
    // holds, and grows with the records as they come.
    void wizardAsksOnceAndTheListFollowsTheDownload()
    {
        const std::vector<Emu::Record> first = StampedRecords(40);
        Reader reader;
        QVERIFY(reader.Start(3, first, 1200)); // about forty records a second
        Program program;
        const SheetCloser sheets;
        QCOMPARE(DownloadIntoNewDocument(program, first), QString());
        CMarlogDoc* doc = program.ActiveDocument();
        QCOMPARE(program.ActiveView()->GetItemCount(), int(first.size()));

        QListWidgetItem* item = ShownWizardItem(program, QString());
        QVERIFY(item);
        QListWidget* wizards = item->listWidget();

        bool wizardShown = false;
        WhenShown<CDownloadWizard>([&](CDownloadWizard* wizard) {
            wizardShown = true;
            QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
        });
        program.Boxes().clear();
        const int resets = reader.emulator->resets();
        QTest::mouseClick(wizards->viewport(), Qt::LeftButton, {}, wizards->visualItemRect(item).center());
        QTRY_VERIFY(wizardShown);
        QTRY_VERIFY(Driver(program)->WatchdogTimer() != 0);
        QCOMPARE(reader.emulator->resets(), resets + 1);
        std::optional<ListSampler> sampler;
        sampler.emplace(program);
        // Rows come while records arrive, not only at the end.
        QTRY_VERIFY(program.ActiveView()->GetItemCount() >= 10 && Driver(program)->WatchdogTimer() != 0);
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(sampler->staleRows, 0);
        QVERIFY(sampler->mostRows >= 10);
        sampler.reset();

        QCOMPARE(OverwriteQuestions(program), 1);
        QCOMPARE(program.Boxes().texts().front(), QString::fromLatin1(wizardtext::Overwrite));
        QCOMPARE(recordcheck::CompareWithSent(doc->m_pRawdata.get(), first, int(first.size())), QString());
        QCOMPARE(program.ActiveView()->GetItemCount(), int(first.size()));
        doc->SetModifiedFlag(false);
        program.Close();
    }

    // "Stop" in the progress window, then "Resume" on the view's toolbar,
    // before or after the stopped download has ended: the progress window
    // comes back with its counts going on from the records already read,
    // the list grows, and the download ends with the records, time tags
    // and marks of a download that nobody stopped; the window then closes.
    void resumeShowsTheDownloadGoingOn_data()
    {
        QTest::addColumn<bool>("afterTheEnd");
        QTest::newRow("resumed at once") << false;
        QTest::newRow("resumed after the end") << true;
    }

    void resumeShowsTheDownloadGoingOn()
    {
        QFETCH(bool, afterTheEnd);
        const std::vector<Emu::Record> sent = StampedRecords(30);
        Reader reader;
        QVERIFY(reader.Start(3, sent, 600)); // about twenty records a second
        Program program;
        const SheetCloser sheets;
        // A download nobody stops.
        QCOMPARE(DownloadIntoNewDocument(program, sent), QString());
        CMarlogDoc* doc = program.ActiveDocument();
        CMarlogView* view = program.ActiveView();
        CDownloadDriver* driver = Driver(program);
        const StoreContent undisturbed = ContentOf(doc->m_pRawdata.get());

        // The same again, stopped on the way.
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QTRY_VERIFY_WITH_TIMEOUT(driver->RecordsRead() >= 8, 10000);
        CDownloadProgressDlg* progress = ShownProgress();
        QVERIFY(progress);
        const int stops = reader.emulator->stops();
        QTest::mouseClick(progress->StopButton(), Qt::LeftButton);
        QTRY_VERIFY(!ShownProgress());
        if (afterTheEnd)
            QVERIFY(WaitForTheEnd(program));
        // Whatever was on the line when the reader stopped has come.
        QTRY_VERIFY(reader.emulator->stops() > stops);
        const int stoppedAt = Emu::WholeRecordsIn(sent, reader.emulator->stoppedAt());
        QTRY_COMPARE(int(RecordCount(doc->m_pRawdata.get())), stoppedAt);
        QVERIFY(stoppedAt < int(sent.size()));
        QCOMPARE(driver->RecordsRead(), stoppedAt);
        const int wordsAtStop = driver->WordsRead();

        QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        progress = ShownProgress();
        QVERIFY(progress);
        QVERIFY(progress->RecordsField()->text().toInt() >= stoppedAt);
        QVERIFY(progress->WordsField()->text().toInt() >= wordsAtStop);
        QVERIFY(program.Frame()->StatusPanes()->PaneText(0).startsWith(QLatin1String("Records read: ")));
        int lowest = progress->RecordsField()->text().toInt();
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (CDownloadProgressDlg* shown = ShownProgress())
                lowest = std::min(lowest, shown->RecordsField()->text().toInt());
        });
        watch.start(10);
        QTRY_VERIFY(progress->RecordsField()->text().toInt() > stoppedAt + 5);
        QVERIFY(progress->WordsField()->text().toInt() > wordsAtStop);
        QTRY_VERIFY(view->GetItemCount() > stoppedAt + 5 && driver->WatchdogTimer() != 0);
        // As the user sees it: the list and the progress window over it.
        const QString pictures = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR);
        QDir().mkpath(pictures);
        QVERIFY(program.Frame()->grab().save(pictures + QStringLiteral("/resumed_download.png")));
        QVERIFY(progress->grab().save(pictures + QStringLiteral("/resumed_progress.png")));
        QVERIFY(WaitForTheEnd(program));
        watch.stop();
        QVERIFY(lowest >= stoppedAt);
        QTRY_VERIFY(!ShownProgress());
        QCOMPARE(driver->RecordsRead(), int(sent.size()));

        QCOMPARE(recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, int(sent.size())), QString());
        QVERIFY(ContentOf(doc->m_pRawdata.get()) == undisturbed);
        QCOMPARE(view->GetItemCount(), int(sent.size()));
        doc->SetModifiedFlag(false);
        program.Close();
    }

    // "Download KVB from start" on a saved document of 300 records, with
    // a unit that holds nothing: until a record comes the document keeps
    // its records aside, and neither Ctrl+S, File > Save nor Save As
    // writes the emptied document over its file; Ctrl+Z cannot put the old
    // records in either (Close ends the download first: see
    // closeDuringTheDownloadEndsItFirst). A program held up past
    // the watchdog (a slow disk) still ends with "nothing came", and the
    // document is as its file holds it: Close asks nothing. The user acts
    // while the program is held up, so that the download cannot end
    // before the test lets it, however busy the machine.
    void heldRecordsAreNeverSavedOverTheirFile()
    {
        Reader reader;
        QVERIFY(reader.Start(3, {}, 20000));
        Program program;
        const SheetCloser sheets;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mooring.kvb"));
        QVERIFY(MakeSavedDocument(program, path));
        CMarlogDoc* doc = program.ActiveDocument();
        const QByteArray saved = FileBytes(path);
        const StoreContent records = ContentOf(doc->m_pRawdata.get());
        QCOMPARE(int(records.words.size()), 300);
        QVERIFY(ContentOf(FileRecords(path).get()) == records);

        AnswerBoxes(program, IDYES);
        CDownloadDriver* driver = Driver(program);
        QObject* control = CViewDevices::Of(program.ActiveView())->SerialBridge()->Control();
        QVERIFY(control);
        HeldTimers heldUp { driver, control };
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QVERIFY(driver->WatchdogTimer() != 0);
        QCOMPARE(RecordCount(doc->m_pRawdata.get()), 0);
        // Greyed at once, not at the next idle-time update.
        for (int command : { ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_EDIT_UNDO })
            QVERIFY2(!program.Frame()->CommandAction(command)->isEnabled(), qPrintable(QString::number(command)));
        QVERIFY(!ViewToolButton(program, RawViewCmd::Undo)->isEnabled());
        bool saveDialog = false;
        IfShown<QFileDialog>([&](QFileDialog* dialog) {
            saveDialog = true;
            dialog->reject();
        }, 1000);
        PressCtrl(program, Qt::Key_S);
        PressCtrl(program, Qt::Key_Z);
        program.Trigger(ID_FILE_SAVE);
        program.Trigger(ID_FILE_SAVE_AS);
        QVERIFY(!saveDialog);
        QCOMPARE(FileBytes(path), saved);
        QCOMPARE(RecordCount(doc->m_pRawdata.get()), 0);

        // The program held up longer than the watchdog: it and the end of
        // reading fall due together.
        QTRY_VERIFY_WITH_TIMEOUT(heldUp.FellDue(driver) && heldUp.FellDue(control), 3 * DownloadWatchdogPeriod);
        QVERIFY(driver->WatchdogTimer() != 0);
        program.Boxes().clear();
        AnswerBoxes(program, IDYES);
        heldUp.Deliver();
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(program.Boxes().texts(),
            QStringList { QStringLiteral("No data read. The KVB is possibly empty. The document keeps its 300 records.") });
        QVERIFY(ContentOf(doc->m_pRawdata.get()) == records);
        QVERIFY(doc->m_bUndoAvailable);
        QVERIFY(!doc->IsModified());
        QVERIFY(program.IsEnabled(ID_FILE_SAVE));
        QCOMPARE(FileBytes(path), saved);

        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }

    // A download that runs: from the start over a saved document of 300
    // records whose delete can be undone, into the same document cleared
    // (which can undo the clearing), and taken up again with Resume. While
    // records arrive, Ctrl+Z, the toolbar's Undo and every command of the
    // list that replaces or edits records are greyed, and datalogger mode
    // cannot be switched on; Ctrl+S then writes the records come so far.
    // The document ends with exactly the records sent; Close asks while
    // its file holds fewer, and nothing once Ctrl+S has written them all.
    // The reader holds its stream where the user acts and the program's
    // watchdog is held up meanwhile: the user's steps take as long as the
    // machine needs.
    void editsWaitForTheDownload_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("from the start") << QStringLiteral("start");
        QTest::newRow("into a cleared document") << QStringLiteral("cleared");
        QTest::newRow("resumed") << QStringLiteral("resumed");
    }

    void editsWaitForTheDownload()
    {
        QFETCH(QString, kind);
        const std::vector<Emu::Record> sent = StampedRecords(74);
        QCOMPARE(int(sent.size()), 150);
        // The stream holds after record `pauseAt` while the user acts, and
        // again after five more while the file is checked; a download from
        // the start first holds inside the first record (the earlier
        // records kept aside meanwhile), a resumed one first stops inside
        // record 40.
        const int pauseAt = kind == QLatin1String("resumed") ? 60 : 20;
        Emu::StreamFaults faults;
        faults.holdsAt = { { pauseAt + 1, 0 }, { pauseAt + 6, 0 } };
        if (kind == QLatin1String("start"))
            faults.holdsAt.insert(faults.holdsAt.begin(), { 1, 1 });
        if (kind == QLatin1String("resumed"))
            faults.stopsInside = { { 40, Emu::kMidSecondGroup } };
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000, faults));
        Program program;
        const SheetCloser sheets;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mooring.kvb"));
        QVERIFY(MakeSavedDocument(program, path));
        CMarlogDoc* doc = program.ActiveDocument();
        CMarlogView* view = program.ActiveView();
        IKVBRawdata* store = doc->m_pRawdata.get();
        const QByteArray saved = FileBytes(path);
        QListWidgetItem* import = ShownWizardItem(program, QStringLiteral("LegacyIntake.CLSID_CCOMLegacyIntake.1.0"));
        QVERIFY(import && import->text() != QLatin1String("Download KVB"));

        AnswerBoxes(program, IDYES);
        if (kind == QLatin1String("cleared")) {
            QVERIFY(ChooseInListMenu(view, view->GetRowRect(3).center(), QStringLiteral("Clear all records")));
            QTRY_COMPARE(RecordCount(store), 0);
            QVERIFY(program.IsEnabled(ID_EDIT_UNDO));
        }
        Emu& emu = *reader.emulator;
        CDownloadDriver* driver = Driver(program);
        std::optional<HeldTimers> heldUp;
        if (kind == QLatin1String("resumed")) {
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
            QVERIFY(WaitForTheEnd(program));
            QCOMPARE(RecordCount(store), 39);
            QVERIFY(program.IsEnabled(ID_EDIT_UNDO));
            heldUp.emplace(std::initializer_list<QObject*> { driver });
            QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        } else {
            heldUp.emplace(std::initializer_list<QObject*> { driver });
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        }
        if (kind == QLatin1String("start")) {
            // The earlier records aside: not saved over their file.
            QTRY_VERIFY_WITH_TIMEOUT(emu.holding(), 10000);
            QCOMPARE(RecordCount(store), 0);
            QVERIFY(!program.Frame()->CommandAction(ID_FILE_SAVE)->isEnabled());
            QVERIFY(program.Frame()->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/edits_wait_held.png")));
            PressCtrl(program, Qt::Key_S);
            QCOMPARE(FileBytes(path), saved);
            emu.release();
        }
        QTRY_COMPARE_WITH_TIMEOUT(driver->RecordsRead(), pauseAt, 10000);
        QTRY_COMPARE(view->GetItemCount(), pauseAt);
        QVERIFY(emu.holding());
        QVERIFY(driver->WatchdogTimer() != 0);

        // Records arrive: nothing may replace or edit them meanwhile.
        QVERIFY(!program.Frame()->CommandAction(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(!program.Frame()->CommandAction(ID_DATALOGGER_MODE)->isEnabled());
        QToolButton* undo = ViewToolButton(program, RawViewCmd::Undo);
        QVERIFY(undo && !undo->isEnabled());
        PressCtrl(program, Qt::Key_Z);
        QTest::mouseClick(undo, Qt::LeftButton);
        const QPoint row = view->GetRowRect(3).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(view->GetSelectedCount(), 1LL);
        const QStringList choosable = ChoosableInListMenu(view, row);
        QVERIFY(choosable.contains(QStringLiteral("Copy to clipboard...")));
        for (const QString& edit : RecordEdits)
            QVERIFY2(!choosable.contains(edit), qPrintable(edit));
        // As the user sees it: the greyed commands beside the growing list.
        const QString pictures = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR);
        QDir().mkpath(pictures);
        QVERIFY(program.Frame()->grab().save(pictures + QStringLiteral("/edits_wait_%1.png").arg(kind)));
        // The Control Center's import wizard would fill the document too.
        {
            const ModalCanceller wizards;
            program.Boxes().clear();
            QListWidget* group = import->listWidget();
            QTest::mouseClick(group->viewport(), Qt::LeftButton, {}, group->visualItemRect(import).center());
            QTRY_COMPARE(program.Boxes().texts(), QStringList { QString::fromLatin1(documenttext::WizardWhileDownloading) });
        }

        // Ctrl+S writes the records come so far; those still to come leave
        // the document modified again.
        PressCtrl(program, Qt::Key_S);
        QTRY_VERIFY(!doc->IsModified());
        QCOMPARE(recordcheck::CompareWithSent(FileRecords(path).get(), sent, pauseAt), QString());
        emu.release();
        QTRY_COMPARE_WITH_TIMEOUT(driver->RecordsRead(), pauseAt + 5, 10000);
        QVERIFY(emu.holding());
        QVERIFY(driver->WatchdogTimer() != 0);
        QVERIFY(doc->IsModified());
        QCOMPARE(int(RecordCount(FileRecords(path).get())), pauseAt);

        // The rest of the records, and the watchdog's end after them.
        emu.release();
        QTRY_COMPARE_WITH_TIMEOUT(driver->RecordsRead(), int(sent.size()), 10000);
        heldUp.reset();
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(recordcheck::CompareWithSent(store, sent, int(sent.size())), QString());
        QCOMPARE(view->GetItemCount(), int(sent.size()));
        QVERIFY(doc->IsModified());
        program.Boxes().clear();
        AnswerClose(program, IDCANCEL);
        program.Trigger(ID_FILE_CLOSE);
        QCOMPARE(program.Boxes().texts(), QStringList { QStringLiteral("Save changes to mooring.kvb?") });
        QCOMPARE(program.ActiveDocument(), doc);

        PressCtrl(program, Qt::Key_S);
        QTRY_VERIFY(!doc->IsModified());
        QCOMPARE(recordcheck::CompareWithSent(FileRecords(path).get(), sent, int(sent.size())), QString());
        QVERIFY(ContentOf(FileRecords(path).get()) == ContentOf(store));
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }

    // Resume where the reader's next record does not follow the document's
    // last one: a download ended by the watchdog while the reader held its
    // stream, whose next record then came too late and was dropped; and a
    // download from the start that brought nothing and gave the document
    // its earlier records back (Resume at once, and again after the
    // reader's late records were dropped). Resume is refused each time
    // with the advice to download from the start; not a byte goes to the
    // reader, and the document and its file hold exactly what they held,
    // word for word and time for time.
    void resumeNeverMixesTwoDownloads_data()
    {
        QTest::addColumn<bool>("givenBack");
        QTest::newRow("records dropped after the end") << false;
        QTest::newRow("earlier records given back") << true;
    }

    void resumeNeverMixesTwoDownloads()
    {
        QFETCH(bool, givenBack);
        const std::vector<Emu::Record> sent = StampedRecords(40);
        const QStringList times = StampedTimes(40);
        // The stream holds inside its first record, or after record 50.
        const int heldAfter = givenBack ? 0 : 50;
        Reader reader;
        QVERIFY(StartHeldReader(reader, sent, heldAfter));
        Emu& emu = *reader.emulator;
        Program program;
        const SheetCloser sheets;
        SavedDocument document;
        QVERIFY(MakeSavedDocument(program, document));
        CMarlogDoc* doc = document.doc;
        IKVBRawdata* store = doc->m_pRawdata.get();

        AnswerBoxes(program, IDYES);
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QTRY_VERIFY_WITH_TIMEOUT(emu.holding(), 10000);
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(RecordCount(store), givenBack ? 300 : heldAfter);
        auto refusal = [](const char* reason) {
            return QString::fromLatin1(resumetext::Refused)
                .arg(QString::fromLatin1(reason).arg(QStringLiteral("COM3")));
        };
        // The XONs of the start: no Resume adds one.
        const int xons = int(emu.receivedBytes().count('\x11'));
        auto verifyResumeRefused = [&](const QString& resumeRefused) {
            program.Boxes().clear();
            QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
            QCOMPARE(program.Boxes().texts(), QStringList { resumeRefused });
            QCOMPARE(program.Boxes().boxes().front().style, unsigned(MB_OK | MB_ICONEXCLAMATION));
            QVERIFY(!Driver(program)->Running());
            QVERIFY(!ShownProgress());
        };
        if (givenBack) {
            QCOMPARE(program.Boxes().texts().last(),
                QStringLiteral("No data read. The KVB is possibly empty. The document keeps its 300 records."));
            // Reset by the start, the reader would send its first record next.
            verifyResumeRefused(refusal(resumetext::ResetSince));
            if (QTest::currentTestFailed())
                return;
        }

        // The reader sends on: its next record finds no download.
        program.Boxes().clear();
        const int stops = emu.stops();
        emu.release();
        QTRY_VERIFY_WITH_TIMEOUT(emu.stops() > stops, 10000);
        QTRY_COMPARE(program.Boxes().texts(),
            QStringList { QString::fromLatin1(downloadtext::RecordsAfterTheEnd).arg(QStringLiteral("COM3")) });
        // The reader sent records that the document does not hold.
        const int sentSinceReset = Emu::WholeRecordsIn(sent, emu.stoppedAt());
        QVERIFY(sentSinceReset > heldAfter);
        verifyResumeRefused(refusal(resumetext::OtherRecords).arg(sentSinceReset).arg(givenBack ? 300 : heldAfter));
        if (QTest::currentTestFailed())
            return;

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("kept.kvb"));
        if (givenBack) {
            QVERIFY(ContentOf(store) == document.records);
            QVERIFY(!doc->IsModified());
            QVERIFY(SaveAsWritesItAsSaved(program, document));
        } else {
            QCOMPARE(recordcheck::CompareWithSent(store, sent, heldAfter), QString());
            QCOMPARE(CompareTimes(store, times, heldAfter), QString());
            QVERIFY(SaveAs(program, path));
            ComPtr<IKVBRawdata> file = FileRecords(path);
            QVERIFY(file);
            QCOMPARE(recordcheck::CompareWithSent(file.get(), sent, heldAfter), QString());
            QCOMPARE(CompareTimes(file.get(), times, heldAfter), QString());
        }
        QCOMPARE(int(emu.receivedBytes().count('\x11')), xons);
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }

    // A saved document of 300 records, "Download KVB from start", then the
    // document closed, or the program, while the download runs: its
    // records streaming, paused, or the reader not yet sending. The
    // download ends first: the reader is stopped, the records that came
    // get their time tags (or the document its earlier records back), the
    // user is told what the document holds, and only then asked whether to
    // save it. Yes writes every record sent, word for word and with its
    // time. The reader holds its stream where the user acts and the
    // program's watchdog is held up meanwhile, so that the download runs
    // however long the machine takes.
    void closeDuringTheDownloadEndsItFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("state");
        QTest::newRow("File > Close, streaming") << QStringLiteral("close") << QStringLiteral("streaming");
        QTest::newRow("the tab's close button, streaming") << QStringLiteral("button") << QStringLiteral("streaming");
        QTest::newRow("File > Exit, streaming") << QStringLiteral("exit") << QStringLiteral("streaming");
        QTest::newRow("the main window closed, paused") << QStringLiteral("window") << QStringLiteral("paused");
        QTest::newRow("File > Close, waiting for a record") << QStringLiteral("close") << QStringLiteral("waiting");
    }

    void closeDuringTheDownloadEndsItFirst()
    {
        QFETCH(QString, how);
        QFETCH(QString, state);
        const bool waiting = state == QLatin1String("waiting");
        const std::vector<Emu::Record> sent = StampedRecords(40);
        const QStringList times = StampedTimes(40);
        // The stream holds after record 50, or inside the first record.
        const int heldAfter = waiting ? 0 : 50;
        Reader reader;
        QVERIFY(StartHeldReader(reader, sent, heldAfter));
        Emu& emu = *reader.emulator;
        Program program;
        const SheetCloser sheets;
        SavedDocument document;
        QVERIFY(MakeSavedDocument(program, document));
        const QPointer<CMarlogDoc> doc = document.doc;
        CDownloadDriver* driver = Driver(program);

        AnswerClose(program, IDYES);
        HeldTimers heldUp { driver };
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QTRY_VERIFY_WITH_TIMEOUT(emu.holding(), 10000);
        QTRY_COMPARE(driver->RecordsRead(), heldAfter);
        QVERIFY(driver->Running());
        if (state == QLatin1String("paused")) {
            QVERIFY(ClickViewTool(program, RawViewCmd::Pause));
            QVERIFY(driver->Paused());
        }

        program.Boxes().clear();
        if (how == QLatin1String("close")) {
            program.Trigger(ID_FILE_CLOSE);
        } else if (how == QLatin1String("exit")) {
            program.Trigger(ID_APP_EXIT);
        } else if (how == QLatin1String("window")) {
            program.Frame()->close();
        } else {
            auto* tabs = program.Frame()->Workbook()->findChild<QTabBar*>();
            QVERIFY(tabs && tabs->isVisible());
            QWidget* button = tabs->tabButton(tabs->currentIndex(), QTabBar::RightSide);
            if (!button)
                button = tabs->tabButton(tabs->currentIndex(), QTabBar::LeftSide);
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!doc, 10000);
        const QString ended = QStringLiteral("To close the document, the download from the KVB reader on COM3 was "
                                             "ended and the reader was stopped.\n");
        if (waiting) {
            // Nothing came: the document had its records back, as its file
            // holds them, and there was nothing to save.
            QCOMPARE(program.Boxes().texts(), QStringList { ended + QStringLiteral("The document keeps its 300 records.") });
            QCOMPARE(FileBytes(document.path), document.saved);
        } else {
            QCOMPARE(program.Boxes().texts(),
                (QStringList { ended
                        + QStringLiteral("The document holds 50 records.\n"
                                         "The program has detected a recording interval of:\r\n"
                                         "00 hours 01 minutes and 00 seconds\r\n"
                                         "The time tags were calculated with this interval."),
                    QStringLiteral("Save changes to mooring.kvb?") }));
            ComPtr<IKVBRawdata> file = FileRecords(document.path);
            QVERIFY(file);
            QCOMPARE(recordcheck::CompareWithSent(file.get(), sent, heldAfter), QString());
            QCOMPARE(CompareTimes(file.get(), times, heldAfter), QString());
        }
        // The reader was stopped where the document's records end.
        QTRY_VERIFY(emu.receivedBytes().lastIndexOf('\x13') > emu.receivedBytes().lastIndexOf('\x11'));
        QCOMPARE(Emu::WholeRecordsIn(sent, emu.stoppedAt()), heldAfter);
        program.Close();
    }
};

QTEST_MAIN(RedownloadTest)
#include "redownload_test.moc"
