// Undo after a download, as a user meets it: a document of 300 records
// edited and saved, a download over it (the toolbar's "Download KVB from
// start" or the Control Center's wizard, the emulator on COM3), then the
// toolbar's Undo. Undo takes the download back and gives the document as it
// was before it, never a mixture with an older edit. Each state is saved
// and compared with the records sent or held, word for word. After a
// download, Undo of a later command that changes records (time stamps,
// time tags, an import) takes back that command alone; records a logger
// prints in datalogger mode keep no step and grey Undo. (The recording
// interval Undo gives back: undointerval_test.cpp.)
#include "documentsteps.h"
#include "intervalsteps.h"
#include "programfixture.h"

#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/progressdlg.h"
#include "dialogs/recorddialogs.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "listkit/widgets/controlid.h"
#include "tests/support/loggeremulator.h"
#include "tests/support/recordcheck.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

// Selects rows first to last with a click and a Shift+click, as the user
// does, and deletes them through the list's context menu.
bool DeleteRows(Program& program, int first, int last)
{
    CMarlogView* view = program.ActiveView();
    IKVBRawdata* store = program.ActiveDocument()->m_pRawdata.get();
    const std::int32_t before = RecordCount(store);
    view->EnsureVisible(last, false);
    view->EnsureVisible(first, false);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->GetRowRect(first).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, view->GetRowRect(last).center());
    if (view->GetSelectedCount() != last - first + 1)
        return false;
    if (!ChooseInListMenu(view, view->GetRowRect(first).center(), QStringLiteral("Delete selected record(s)")))
        return false;
    // The record after the block gets a time stamp before it.
    return QTest::qWaitFor([&] { return RecordCount(store) == before - (last - first + 1) + 1; }, 5000);
}

// Saves the active document as `name` and reads the file back: empty when
// it holds `expected`, word for word.
QString SavedAndCompared(Program& program, const QTemporaryDir& folder, const QString& name, const StoreContent& expected)
{
    const ComPtr<IKVBRawdata> file = SaveAsAndRead(program, folder.path(), name);
    if (!file)
        return QStringLiteral("not saved");
    return ContentOf(file.get()) == expected ? QString() : QStringLiteral("the file differs");
}

// The program with a new document on the reader (COM3) that holds the
// 300 records of StampedRecords(149), downloaded from the start.
struct Downloaded {
    const std::vector<Emu::Record> sent = StampedRecords(149);
    Reader reader;
    Program program;
    SheetCloser sheets;
    CMarlogDoc* doc = nullptr;
    IKVBRawdata* store = nullptr;

    // Empty once the records came as they were sent; otherwise why not.
    QString Start()
    {
        if (!reader.Start(3, sent, 20000) || !NewDocumentOnReader(program))
            return QStringLiteral("the program did not start on the reader");
        doc = program.ActiveDocument();
        store = doc->m_pRawdata.get();
        if (!DownloadFromStart(program))
            return QStringLiteral("the download did not end");
        return recordcheck::CompareWithSent(store, sent, 300);
    }
};

// Keeps a picture of the main window under the test's artifacts.
void KeepPicture(Program& program, const QString& name)
{
    QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
    program.Frame()->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_undo_%1.png").arg(name));
}

// The commands that change the records of a downloaded document.
enum class Command { InsertTimeStamp, AutodetectInterval, RecalculateTimeTags, RemoveAllTimeStamps, ImportAppended,
    ImportReplacing };

// Gives one of them as the user does: row 10 clicked, the command chosen in
// the list's context menu, its dialog worked and closed with OK, its
// questions answered Yes; the import through the Control Center's wizard,
// a text of three records given in its file dialog. The records the
// command leaves are expected to number `count`.
bool GiveCommand(Program& program, Command command, const QTemporaryDir& folder, int* count)
{
    CMarlogView* view = program.ActiveView();
    const QPoint row = view->GetRowRect(10).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row);
    if (view->GetSelectedCount() != 1)
        return false;
    switch (command) {
    case Command::InsertTimeStamp: {
        bool picked = false;
        WhenShown<CTimeStampDlg>([&](CTimeStampDlg* dlg) {
            dlg->DatePicker()->setDate(QDate(2024, 5, 1));
            dlg->TimePicker()->setTime(QTime(9, 5));
            QTest::mouseClick(static_cast<QAbstractButton*>(FindControl(dlg, IDOK)), Qt::LeftButton);
            picked = true;
        });
        *count = 301;
        return ChooseInListMenu(view, row, QStringLiteral("Insert time stamp")) && picked;
    }
    case Command::AutodetectInterval:
        *count = 300;
        return ChooseInListMenu(view, row, QStringLiteral("Autodetect record interval"));
    case Command::RecalculateTimeTags:
        *count = 300;
        return ChooseInListMenu(view, row, QStringLiteral("Recalculate time tags"));
    case Command::RemoveAllTimeStamps:
        *count = 298;
        return ChooseInListMenu(view, row, QStringLiteral("Remove all time stamps"));
    case Command::ImportAppended:
    case Command::ImportReplacing: {
        const QString text = folder.filePath(QStringLiteral("three records.txt"));
        QFile file(text);
        if (!file.open(QIODevice::WriteOnly) || file.write("4490 2000 3000 1240\r\n4490 2001 2999 1240\r\n4490 2002 2998 1240\r\n") <= 0)
            return false;
        file.close();
        const bool append = command == Command::ImportAppended;
        *count = append ? 303 : 3;
        return ImportAsciiFile(program, text, append);
    }
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Command)

class DownloadUndoTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // 300 records; rows 5-7 deleted (298), rows 20-29 deleted (289); saved;
    // 300 records downloaded again; Undo gives the 289 back, and then
    // nothing more (there is no redo).
    void undoTakesBackTheDownload_data()
    {
        QTest::addColumn<bool>("throughWizard");
        QTest::newRow("download from start") << false;
        QTest::newRow("download wizard") << true;
    }

    void undoTakesBackTheDownload()
    {
        QFETCH(bool, throughWizard);
        Downloaded first;
        QCOMPARE(int(first.sent.size()), 300);
        QCOMPARE(first.Start(), QString());
        const std::vector<Emu::Record>& sent = first.sent;
        Reader& reader = first.reader;
        Program& program = first.program;
        CMarlogDoc* doc = first.doc;
        IKVBRawdata* store = first.store;

        QVERIFY(DeleteRows(program, 5, 7));
        QCOMPARE(RecordCount(store), 298);
        QVERIFY(DeleteRows(program, 20, 29));
        QCOMPARE(RecordCount(store), 289);
        QTemporaryDir folder;
        const StoreContent edited = ContentOf(store);
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("edited.kvb"), edited), QString());

        const int resets = reader.emulator->resets();
        program.Boxes().clear();
        if (throughWizard) {
            QListWidgetItem* item = ShownWizardItem(program, QString());
            QVERIFY(item);
            WhenShown<CDownloadWizard>(
                [](CDownloadWizard* wizard) { QTest::mouseClick(wizard->NextButton(), Qt::LeftButton); });
            QListWidget* wizards = item->listWidget();
            QTest::mouseClick(wizards->viewport(), Qt::LeftButton, {}, wizards->visualItemRect(item).center());
        } else {
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        }
        QTRY_COMPARE_WITH_TIMEOUT(reader.emulator->resets(), resets + 1, 10000);
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(program.Boxes().texts().front(), QString::fromLatin1(wizardtext::Overwrite));
        QCOMPARE(recordcheck::CompareWithSent(store, sent, 300), QString());
        const ComPtr<IKVBRawdata> downloaded = SaveAsAndRead(program, folder.path(), QStringLiteral("downloaded.kvb"));
        QVERIFY(downloaded);
        QVERIFY(ContentOf(downloaded.get()) == ContentOf(store));
        QCOMPARE(recordcheck::CompareWithSent(downloaded.get(), sent, 300), QString());

        // Undo: the document as it was before the download.
        QVERIFY(ClickViewTool(program, RawViewCmd::Undo));
        QTRY_COMPARE(RecordCount(store), 289);
        QVERIFY(ContentOf(store) == edited);
        QCOMPARE(program.ActiveView()->GetItemCount(), 289);
        QVERIFY(doc->IsModified());
        QVERIFY(!ViewToolButton(program, RawViewCmd::Undo)->isEnabled());
        QVERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("undone.kvb"), edited), QString());

        QVERIFY(CloseQuietly(program));
        QVERIFY(!program.ActiveDocument());
        program.Close();
    }

    // 300 records downloaded, then one command that changes them, then
    // Edit > Undo (Ctrl+Z): the document as the download left it, never
    // the empty one from before the download; Undo is offered after the
    // command and greyed once it was used.
    void undoAfterACommandTakesBackThatCommandAlone_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("Insert time stamp") << Command::InsertTimeStamp;
        QTest::newRow("Autodetect record interval") << Command::AutodetectInterval;
        QTest::newRow("Recalculate time tags") << Command::RecalculateTimeTags;
        QTest::newRow("Remove all time stamps") << Command::RemoveAllTimeStamps;
        QTest::newRow("Import ASCII File, appended") << Command::ImportAppended;
        QTest::newRow("Import ASCII File, replacing") << Command::ImportReplacing;
    }

    void undoAfterACommandTakesBackThatCommandAlone()
    {
        QFETCH(Command, command);
        Downloaded document;
        QCOMPARE(document.Start(), QString());
        Program& program = document.program;
        IKVBRawdata* store = document.store;
        const StoreContent downloaded = ContentOf(store);

        QTemporaryDir folder;
        int count = -1;
        QVERIFY(GiveCommand(program, command, folder, &count));
        QTRY_COMPARE(RecordCount(store), count);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_VERIFY(program.IsEnabled(ID_EDIT_UNDO));
        QVERIFY(ViewToolButton(program, RawViewCmd::Undo)->isEnabled());
        const QString row = QString::fromLatin1(QTest::currentDataTag())
                                .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
        KeepPicture(program, row + QStringLiteral("_offered"));

        PressCtrl(program, Qt::Key_Z);
        QTRY_COMPARE(RecordCount(store), 300);
        QVERIFY(ContentOf(store) == downloaded);
        QCOMPARE(program.ActiveView()->GetItemCount(), 300);
        // The interval the download detected, which a replacing import had
        // detected anew from its own records.
        QCOMPARE(IntervalSeconds(document.doc), 60);
        QTRY_VERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        QVERIFY(!ViewToolButton(program, RawViewCmd::Undo)->isEnabled());
        KeepPicture(program, row + QStringLiteral("_undone"));
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("undone.kvb"), downloaded), QString());
        QVERIFY(CloseQuietly(program));
        program.Close();
    }

    // Datalogger mode on a logger's port, records logged as it prints: a
    // record deleted (Undo offered), then one more printed. Undo would take
    // the new record back with the deletion: it is greyed, Ctrl+Z changes
    // nothing, and the next deletion is a step Undo takes back alone.
    void loggedRecordsGreyUndo()
    {
        PseudoTerminal::clearMap();
        PseudoTerminal pty;
        QVERIFY(pty.isOpen());
        pty.mapTo(3);
        LoggerEmulator logger(pty.takeMaster(), LoggerEmulator::Model::SimplePrintout);
        logger.start();
        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(AttachDevice(program, QStringLiteral("Datalogger 4479 - Simple Printout")));
        AnswerClose(program, IDNO);
        IKVBRawdata* store = program.ActiveDocument()->m_pRawdata.get();
        for (int command : { ID_DATALOGGER_MODE, ID_DATA_LOGGING }) {
            QToolButton* button = FrameToolButton(program, command);
            QVERIFY(button);
            QTRY_VERIFY(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(program.ActiveDocument()->m_bDataloggerMode && program.ActiveDocument()->m_bDataLogging);
        // One line at a time, each logged before the next is printed.
        const auto print = [&](const char* reading, int rows) {
            logger.print({ QStringLiteral("4479"), QString::fromLatin1(reading), QStringLiteral("0200") });
            return QTest::qWaitFor([&] { return program.ActiveView()->GetItemCount() == rows; }, 10000);
        };
        QVERIFY(print("0101", 1));
        QVERIFY(print("0102", 2));
        QVERIFY(print("0103", 3));

        QVERIFY(DeleteRow(program, 2));
        QTRY_VERIFY(program.IsEnabled(ID_EDIT_UNDO));
        QVERIFY(print("0104", 3));
        const StoreContent logged = ContentOf(store);
        QCOMPARE(logged.words.back(), (WordArray { 4479, 104, 200 }));
        QTRY_VERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        QVERIFY(!ViewToolButton(program, RawViewCmd::Undo)->isEnabled());
        PressCtrl(program, Qt::Key_Z);
        QVERIFY(ContentOf(store) == logged);

        QVERIFY(DeleteRow(program, 2));
        QCOMPARE(RecordCount(store), 2);
        QTRY_VERIFY(program.IsEnabled(ID_EDIT_UNDO));
        PressCtrl(program, Qt::Key_Z);
        QTRY_VERIFY(ContentOf(store) == logged);
        QVERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        program.Close();
        PseudoTerminal::clearMap();
    }

    // A download that had ended, taken up again with Resume after an edit:
    // Undo takes back the resumed records alone and keeps the edit.
    void undoTakesBackAResumedDownload()
    {
        const std::vector<Emu::Record> sent = StampedRecords(30);
        Emu::StreamFaults faults;
        faults.stopsInside = { { 40, Emu::kMidSecondGroup } };
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000, faults));
        Program program;
        const SheetCloser sheets;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        QVERIFY(DownloadFromStart(program));
        // Both time stamps came: the records have their times.
        const int first = RecordCount(store);
        QVERIFY2(first > 32 && first < int(sent.size()), qPrintable(QString::number(first)));
        QCOMPARE(recordcheck::CompareWithSent(store, sent, first), QString());

        QVERIFY(DeleteRows(program, 5, 7));
        const StoreContent edited = ContentOf(store);
        QCOMPARE(int(edited.words.size()), first - 2);

        QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        QTRY_VERIFY_WITH_TIMEOUT(RecordCount(store) == int(sent.size()) - 2, 10000);
        QVERIFY(WaitForTheEnd(program));
        QTemporaryDir folder;
        const StoreContent resumed = ContentOf(store);
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("resumed.kvb"), resumed), QString());
        // The rest of the stream follows the edited records, word for word.
        for (size_t i = size_t(first); i < sent.size(); ++i)
            QCOMPARE(resumed.words[i - 2], WordArray(sent[i].begin(), sent[i].end()));

        QVERIFY(ClickViewTool(program, RawViewCmd::Undo));
        QTRY_COMPARE(RecordCount(store), first - 2);
        QVERIFY(ContentOf(store) == edited);
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("undone.kvb"), edited), QString());
        QVERIFY(CloseQuietly(program));
        QVERIFY(!program.ActiveDocument());
        program.Close();
    }
};

QTEST_MAIN(DownloadUndoTest)
#include "downloadundo_test.moc"
