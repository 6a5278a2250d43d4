// The recording interval Undo gives back with the records, as a user meets
// it in the started program, the emulator on COM3. Undo gives back the
// document as it stood before the last command: its records, their time
// tags and their interval together, so that "Recalculate time tags" after
// it gives the old tags again, and the file saved then holds them. An
// interval the user sets on the deployment information sheet for the
// records a download brings (while the download runs, on the sheet the
// download wizard opens before it, or on the sheet its end opens) goes with
// those records; one set after a command that kept the records stays. The
// download wizard is one command, also when its download cannot start:
// Undo takes back what its sheet did, and the next command is a step of its
// own.
#include "documentsteps.h"
#include "intervalsteps.h"
#include "programfixture.h"

#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/recordcheck.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

// The commands after which Undo gives back the recording interval, and
// one that keeps the records.
enum class IntervalCommand { Download, Autodetect, Delete };

// Where the user sets the interval on the way of a download.
enum class SheetAt { DuringTheDownload, InTheWizard, AfterTheEnd };

// The Control Center's "Download KVB" with "Enter manual log information"
// ticked, finished as the user finishes it.
bool RunDownloadWizardWithLogInformation(Program& program)
{
    auto ticked = std::make_shared<bool>(false);
    WhenShown<CDownloadWizard>([ticked](CDownloadWizard* wizard) {
        for (QCheckBox* box : wizard->findChildren<QCheckBox*>()) {
            if (box->text() != QLatin1String("Enter manual log information"))
                continue;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Space);
            *ticked = box->isChecked();
        }
        QTest::mouseClick(wizard->NextButton(), Qt::LeftButton);
    });
    return ClickAddIn(program, AddInGroup::Wizards, QStringLiteral("Download KVB"))
        && QTest::qWaitFor([ticked] { return *ticked; }, 30000);
}

} // namespace

Q_DECLARE_METATYPE(IntervalCommand)
Q_DECLARE_METATYPE(SheetAt)

class UndoIntervalTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // A document of 42 records with a recording interval of 15 minutes set
    // in the deployment information sheet and its time tags recalculated;
    // then a command: a download from the start (its end detects the
    // reader's one minute, or no interval when the records hold one time
    // stamp), Autodetect record interval, or a record deleted; then, in
    // some rows, the interval set to 20 minutes in the sheet, without
    // recalculating. Ctrl+Z gives back the records and the 15 minutes,
    // unless the user set the interval after a command that kept the
    // records: that interval stays, and the recalculation follows it. An
    // interval set after a download was set for the records Undo takes
    // away: it goes with them.
    void undoGivesBackTheRecordingInterval_data()
    {
        QTest::addColumn<IntervalCommand>("command");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<int>("intervalAfterCommand");
        QTest::addColumn<QString>("setAfter");
        QTest::addColumn<int>("intervalAfterUndo");
        QTest::newRow("download finding one minute") << IntervalCommand::Download << true << 60 << QString() << 900;
        QTest::newRow("download finding none") << IntervalCommand::Download << false << -1 << QString() << 900;
        QTest::newRow("autodetect finding one minute")
            << IntervalCommand::Autodetect << true << 60 << QString() << 900;
        QTest::newRow("autodetect finding none") << IntervalCommand::Autodetect << false << -1 << QString() << 900;
        QTest::newRow("download, then the interval set")
            << IntervalCommand::Download << true << 60 << QStringLiteral("00:20:00") << 900;
        QTest::newRow("autodetect, then the interval set")
            << IntervalCommand::Autodetect << true << 60 << QStringLiteral("00:20:00") << 1200;
        QTest::newRow("delete, then the interval set")
            << IntervalCommand::Delete << true << 900 << QStringLiteral("00:20:00") << 1200;
    }

    void undoGivesBackTheRecordingInterval()
    {
        QFETCH(IntervalCommand, command);
        QFETCH(bool, stamped);
        QFETCH(int, intervalAfterCommand);
        QFETCH(QString, setAfter);
        QFETCH(int, intervalAfterUndo);
        // Two time stamps 20 minutes apart with 20 records between them, or
        // one time stamp before 41 records: no interval to find.
        Reader reader;
        QVERIFY(reader.Start(3, stamped ? StampedRecords(20) : SampleRecords(41), 20000));
        Program program;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        CMarlogView* view = program.ActiveView();
        const auto row = [view](int index) { return view->GetRowRect(index).center(); };

        // 15 minutes, entered in the sheet after the first download (which
        // opens it itself when it finds no interval), the question to
        // recalculate answered Yes.
        const std::shared_ptr<bool> fifteen = WorkSheetWhenShown(QStringLiteral("00:15:00"));
        QVERIFY(DownloadFromStart(program));
        QCOMPARE(RecordCount(store), 42);
        if (stamped)
            QVERIFY(ClickViewTool(program, RawViewCmd::DeploymentInformation));
        QTRY_VERIFY_WITH_TIMEOUT(*fifteen, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(TimeOf(store, 2), QStringLiteral("09:15"), 30000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(IntervalSeconds(doc), 900);
        const StoreContent before = ContentOf(store);

        // Without an interval found, the sheet that opens is cancelled.
        const std::shared_ptr<bool> cancelled = stamped ? std::make_shared<bool>(true) : WorkSheetWhenShown(QString());
        switch (command) {
        case IntervalCommand::Download:
            QVERIFY(DownloadFromStart(program));
            break;
        case IntervalCommand::Autodetect:
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row(1));
            QVERIFY(ChooseInListMenu(view, row(1), QStringLiteral("Autodetect record interval")));
            break;
        case IntervalCommand::Delete:
            QVERIFY(DeleteRow(program, 5));
            QCOMPARE(RecordCount(store), 42); // a time stamp stands in its place
            break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(IntervalSeconds(doc), intervalAfterCommand, 30000);
        if (intervalAfterCommand == 60)
            QTRY_COMPARE(TimeOf(store, 2), QStringLiteral("09:01"));
        QTRY_VERIFY_WITH_TIMEOUT(*cancelled, 30000);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        if (!setAfter.isEmpty()) {
            AnswerIntervalQuestions(program, false, true);
            WorkSheetWhenShown(setAfter);
            QVERIFY(ClickViewTool(program, RawViewCmd::DeploymentInformation));
            QTRY_COMPARE(IntervalSeconds(doc), 1200);
            AnswerYes(program);
        }

        QTRY_VERIFY(program.IsEnabled(ID_EDIT_UNDO));
        PressCtrl(program, Qt::Key_Z);
        QTRY_COMPARE(FirstDifference(ContentOf(store), before), QString());
        QTRY_VERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        QCOMPARE(IntervalSeconds(doc), intervalAfterUndo);

        QVERIFY(ChooseInListMenu(view, row(1), QStringLiteral("Recalculate time tags")));
        if (intervalAfterUndo == 900)
            QTRY_COMPARE(FirstDifference(ContentOf(store), before), QString());
        else
            QTRY_COMPARE(TimeOf(store, 2), QStringLiteral("09:20"));
        QCOMPARE(IntervalSeconds(doc), intervalAfterUndo);
        QVERIFY(doc->IsModified());
        program.Boxes().clear();
        AnswerClose(program, IDNO);
        program.Close();
    }

    // A document of 300 records with an interval of 15 minutes and its
    // tags by it; a download of the reader's 300 records, a minute apart,
    // over it, with the interval set on the deployment information sheet
    // on the way: while the download runs (its stream held after record
    // 60 until the sheet is closed), on the sheet the download wizard opens
    // before it ("Enter manual log information", the recalculation
    // answered Yes or No), or on the sheet its end opens when the one
    // minute it detected is refused. Or the download wizard's, its sheet
    // worked and its time tags recalculated, whose download cannot start
    // (the reader's device has gone): the wizard's command ends there. Ctrl+Z
    // gives back the document as it stood before the download (the
    // wizard): its records, their tags and the 15 minutes; "Recalculate
    // time tags" then changes no tag, a record deleted after it is a step of
    // its own that Ctrl+Z takes back, and the file saved holds the same
    // records, tags and interval.
    void undoOfADownloadTakesTheSheetsIntervalWithIt_data()
    {
        QTest::addColumn<SheetAt>("sheetAt");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("recalculate");
        QTest::addColumn<int>("intervalAfterTheEnd");
        QTest::addColumn<bool>("readerThere");
        QTest::newRow("sheet during the download")
            << SheetAt::DuringTheDownload << QStringLiteral("00:20:00") << false << 60 << true;
        QTest::newRow("sheet during the download, recalculating")
            << SheetAt::DuringTheDownload << QStringLiteral("00:20:00") << true << 60 << true;
        QTest::newRow("wizard's sheet, recalculating")
            << SheetAt::InTheWizard << QStringLiteral("00:10:00") << true << 60 << true;
        QTest::newRow("wizard's sheet, not recalculating")
            << SheetAt::InTheWizard << QStringLiteral("00:10:00") << false << 60 << true;
        QTest::newRow("sheet at the end") << SheetAt::AfterTheEnd << QStringLiteral("00:20:00") << false << 1200 << true;
        QTest::newRow("wizard's sheet, recalculating, the download not starting")
            << SheetAt::InTheWizard << QStringLiteral("00:20:00") << true << 1200 << false;
    }

    void undoOfADownloadTakesTheSheetsIntervalWithIt()
    {
        QFETCH(SheetAt, sheetAt);
        QFETCH(QString, typed);
        QFETCH(bool, recalculate);
        QFETCH(int, intervalAfterTheEnd);
        QFETCH(bool, readerThere);
        const std::vector<Emu::Record> sent = StampedRecords(149);
        Emu::StreamFaults faults;
        faults.holdsAt = { { 61, 0 } };
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000, faults));
        Emu& emu = *reader.emulator;
        Program program;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        CMarlogView* view = program.ActiveView();
        CDownloadDriver* driver = Driver(program);

        // The document: the reader's records, then 15 minutes entered in
        // the sheet and the tags recalculated.
        QVERIFY(FillAtFifteenMinutes(program, emu, 300));
        const StoreContent before = ContentOf(store);

        // The download, the interval set on the way.
        const int resets = emu.resets();
        AnswerIntervalQuestions(program, recalculate, sheetAt != SheetAt::AfterTheEnd);
        program.Boxes().clear();
        if (!readerThere)
            emu.vanish();
        switch (sheetAt) {
        case SheetAt::DuringTheDownload: {
            // The user's steps take as long as the machine needs: the
            // download's watchdog waits meanwhile.
            std::optional<HeldTimers> heldUp(std::in_place, std::initializer_list<QObject*> { driver });
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
            QTRY_VERIFY_WITH_TIMEOUT(driver->RecordsRead() == 60 && emu.holding(), 10000);
            const std::shared_ptr<bool> worked = WorkSheetWhenShown(typed);
            QVERIFY(ClickViewTool(program, RawViewCmd::DeploymentInformation));
            QTRY_VERIFY(*worked);
            QCOMPARE(IntervalSeconds(doc), 1200);
            QVERIFY(driver->Running());
            QCOMPARE(driver->RecordsRead(), 60);
            heldUp.reset();
            break;
        }
        case SheetAt::InTheWizard: {
            const std::shared_ptr<bool> worked = WorkSheetWhenShown(typed);
            QVERIFY(RunDownloadWizardWithLogInformation(program));
            QTRY_VERIFY(*worked);
            break;
        }
        case SheetAt::AfterTheEnd:
            WorkSheetWhenShown(typed);
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
            break;
        }
        if (readerThere) {
            QVERIFY(ReadToTheEnd(program, emu, resets, 300));
        } else {
            // Refused before a record is cleared; the sheet's recalculation
            // stands.
            const auto boxes = [&] { return program.Boxes().texts().join(QStringLiteral(" | ")); };
            QTRY_VERIFY2_WITH_TIMEOUT(boxes().contains(QLatin1String("The KVB reader on COM3 is not connected")),
                qPrintable(QStringLiteral("the boxes: ") + boxes()), 30000);
            QTRY_COMPARE(TimeOf(store, 2), QStringLiteral("09:20"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 30000);
        QCOMPARE(recordcheck::CompareWithSent(store, sent, 300), QString());
        QTRY_COMPARE(IntervalSeconds(doc), intervalAfterTheEnd);

        // Undo: the document as it stood before the download.
        QTRY_VERIFY2(program.IsEnabled(ID_EDIT_UNDO), "Undo stays greyed after the command");
        PressCtrl(program, Qt::Key_Z);
        QTRY_COMPARE(FirstDifference(ContentOf(store), before), QString());
        QTRY_VERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        QCOMPARE(IntervalSeconds(doc), 900);
        QCOMPARE(view->GetItemCount(), 300);

        const QPoint second = view->GetRowRect(1).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
        QVERIFY(ChooseInListMenu(view, second, QStringLiteral("Recalculate time tags")));
        QTRY_VERIFY(program.IsEnabled(ID_EDIT_UNDO));
        QCOMPARE(FirstDifference(ContentOf(store), before), QString());
        QCOMPARE(IntervalSeconds(doc), 900);
        QVERIFY(DeleteRow(program, 5));
        QCOMPARE(FirstDifference(ContentOf(store), before), QStringLiteral("record 5 has other words"));
        PressCtrl(program, Qt::Key_Z);
        QTRY_COMPARE(FirstDifference(ContentOf(store), before), QString());
        QTRY_VERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        QCOMPARE(IntervalSeconds(doc), 900);

        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("undone.kvb"));
        QVERIFY(SaveAs(program, path));
        const ComPtr<IKVBRawdata> file = FileRecords(path);
        QVERIFY(file);
        QCOMPARE(FirstDifference(ContentOf(file.get()), before), QString());
        QCOMPARE(FileIntervalSeconds(path), 900);
        QVERIFY(CloseQuietly(program));
        program.Close();
    }
};

QTEST_MAIN(UndoIntervalTest)
#include "undointerval_test.moc"
