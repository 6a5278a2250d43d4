// The reader commands a download cannot share, as a user meets them in the
// program: greyed while the download runs (the self-check, clock and speed
// answered between Pause and Resume), the Control Center's "Download KVB"
// refused; the records a download from the start holds aside given back
// at its end, true to what the messages say; records the reader sends
// when no download runs never join the document. Against the KVB emulator
// on a pseudo-terminal, with the saved files compared word for word.
#include "documentsteps.h"
#include "programfixture.h"

#include "controlcenter/addinctrl.h"
#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "document/marlogdoc.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/recordcounts.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/recordcheck.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

// The reader commands of the main toolbar.
const int kFrameReaderCommands[] = { ID_DEVICE_ERASE, ID_DEVICE_SELFCHECK, ID_DEVICE_CLOCK, ID_DEVICE_SPEED };

// The commands, of the main toolbar and of the raw data view's toolbar,
// that a user can click now, by the buttons as they show.
QList<int> ClickableNow(Program& program)
{
    QList<int> clickable;
    for (int command : kFrameReaderCommands)
        if (QToolButton* button = FrameToolButton(program, command); button && button->isEnabled())
            clickable << command;
    for (int command : { RawViewCmd::DownloadFromStart, RawViewCmd::Reset, RawViewCmd::Pause, RawViewCmd::Resume })
        if (QToolButton* button = ViewToolButton(program, command); button && button->isEnabled())
            clickable << command;
    return clickable;
}

// Clicks "Download KVB" in the Control Center.
void ClickDownloadKvb(Program& program)
{
    QListWidgetItem* item = ShownWizardItem(program, QString());
    QVERIFY(item);
    QListWidget* group = item->listWidget();
    QTest::mouseClick(group->viewport(), Qt::LeftButton, {}, group->visualItemRect(item).center());
}

// The window an erase or a self-check of the reader shows, once it shows;
// the user closes it with Escape.
bool CloseReaderWindow(const QString& title)
{
    QWidget* window = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == title)
                    window = w;
            return window != nullptr;
        },
        10000);
    if (!shown)
        return false;
    QTest::keyClick(window, Qt::Key_Escape);
    return QTest::qWaitFor([&] { return !window->isVisible(); }, 5000);
}

QString KeptBefore(int records)
{
    return QString::fromLatin1(qualitytext::EmptyKvb) + QStringLiteral(" The document keeps its %1 records.").arg(records);
}

} // namespace

class ReaderCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // A download from the start over a saved document, its records
    // streaming: neither Erase, Reset nor a new start can be clicked, nor
    // the self-check, the clock or the speed, which the reader cannot
    // answer while it streams; the Control Center's "Download KVB" is
    // refused with a message. Between Pause and Resume the self-check,
    // clock and speed can be clicked, the others cannot. The download
    // takes every record, which Ctrl+S writes, and the reader was never
    // told to erase.
    void readerCommandsWaitForTheDownload()
    {
        const std::vector<Emu::Record> sent = StampedRecords(49);
        QCOMPARE(int(sent.size()), 100);
        Reader reader;
        QVERIFY(reader.Start(3, sent, 400)); // some fifteen records a second
        Program program;
        const SheetCloser sheets;
        SavedDocument document;
        QVERIFY(MakeSavedDocument(program, document));
        CMarlogDoc* doc = document.doc;
        const QList<int> idle = ClickableNow(program);
        for (int command : { ID_DEVICE_ERASE, ID_DEVICE_SELFCHECK, ID_DEVICE_CLOCK, ID_DEVICE_SPEED,
                 RawViewCmd::DownloadFromStart, RawViewCmd::Reset, RawViewCmd::Pause, RawViewCmd::Resume })
            QVERIFY2(idle.contains(command), qPrintable(QString::number(command)));

        AnswerBoxes(program, IDYES);
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QTRY_VERIFY_WITH_TIMEOUT(Driver(program)->RecordsRead() >= 10, 10000);
        QVERIFY(Driver(program)->Running());
        QCOMPARE(ClickableNow(program), (QList<int> { RawViewCmd::Pause, RawViewCmd::Resume }));
        for (int command : kFrameReaderCommands)
            QVERIFY(!program.IsEnabled(command));
        // A click on the greyed buttons sends nothing and asks nothing.
        program.Boxes().clear();
        const QByteArray before = reader.emulator->receivedBytes();
        QTest::mouseClick(FrameToolButton(program, ID_DEVICE_ERASE), Qt::LeftButton);
        QTest::mouseClick(ViewToolButton(program, RawViewCmd::Reset), Qt::LeftButton);
        QTest::mouseClick(ViewToolButton(program, RawViewCmd::DownloadFromStart), Qt::LeftButton);
        ClickDownloadKvb(program);
        QTRY_COMPARE(program.Boxes().texts(), QStringList { QString::fromLatin1(documenttext::WizardWhileDownloading) });
        QCOMPARE(reader.emulator->receivedBytes().mid(before.size()).count('E'), 0);
        QCOMPARE(reader.emulator->resets(), 1);

        // Paused: the halted reader answers the commands that wait for no
        // record; the others stay greyed until the end.
        QVERIFY(ClickViewTool(program, RawViewCmd::Pause));
        QVERIFY(Driver(program)->Paused());
        QCOMPARE(ClickableNow(program),
            (QList<int> { ID_DEVICE_SELFCHECK, ID_DEVICE_CLOCK, ID_DEVICE_SPEED, RawViewCmd::Pause,
                RawViewCmd::Resume }));
        QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, int(sent.size())), QString());
        QCOMPARE(ClickableNow(program), idle);
        QVERIFY(!reader.emulator->receivedBytes().contains('E'));
        QVERIFY(!reader.emulator->erased());

        PressCtrl(program, Qt::Key_S);
        QTRY_VERIFY(!doc->IsModified());
        QCOMPARE(recordcheck::CompareWithSent(FileRecords(document.path).get(), sent, int(sent.size())), QString());
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }

    // A saved document of 300 records, a reader that sends none: a
    // download from the start, paused, a self-check run meanwhile. No new
    // start can be given until the download ends: by its watchdog, or at
    // once by a Resume the reader refuses while its self-check runs. Either
    // end gives the document its records back, as it says. A start then
    // refused by the reader (its self-check still runs) leaves them where
    // they are and says so; Save As writes the file as it was, and Close
    // asks nothing.
    void pausedStartGivesTheRecordsBack_data()
    {
        QTest::addColumn<bool>("resume");
        QTest::addColumn<QString>("end");
        QTest::newRow("ended by the watchdog") << false << KeptBefore(300);
        QTest::newRow("resume refused") << true
                                        << QStringLiteral("The COM port server could not carry out \"Resume KVB "
                                                          "download\" on COM3.\nThe document keeps its 300 records.");
    }

    void pausedStartGivesTheRecordsBack()
    {
        QFETCH(bool, resume);
        QFETCH(QString, end);
        Reader reader;
        QVERIFY(reader.Start(3, {}, 20000));
        Program program;
        const SheetCloser sheets;
        SavedDocument document;
        QVERIFY(MakeSavedDocument(program, document));
        CMarlogDoc* doc = document.doc;

        AnswerBoxes(program, IDYES);
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QCOMPARE(RecordCount(doc->m_pRawdata.get()), 0);
        // Read as the click returns, before the watchdog can run.
        QVERIFY(ClickViewTool(program, RawViewCmd::Pause));
        QVERIFY(Driver(program)->Paused());
        QVERIFY(!program.IsEnabled(ID_FILE_SAVE));
        QToolButton* start = ViewToolButton(program, RawViewCmd::DownloadFromStart);
        QVERIFY(start && !start->isEnabled());
        QToolButton* check = FrameToolButton(program, ID_DEVICE_SELFCHECK);
        QVERIFY(check && check->isEnabled());
        program.Boxes().clear();
        QTest::mouseClick(start, Qt::LeftButton);
        QTest::mouseClick(check, Qt::LeftButton);
        if (resume) {
            QToolButton* go = ViewToolButton(program, RawViewCmd::Resume);
            QVERIFY(go && go->isEnabled());
            QTest::mouseClick(go, Qt::LeftButton);
            QVERIFY(!Driver(program)->Running());
        }
        QTRY_VERIFY(reader.emulator->receivedBytes().contains('C'));
        QCOMPARE(reader.emulator->resets(), 1);

        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(program.Boxes().texts(), QStringList { end });
        QVERIFY(ContentOf(doc->m_pRawdata.get()) == document.records);
        QCOMPARE(program.ActiveView()->GetItemCount(), 300);
        QVERIFY(!doc->IsModified());
        QVERIFY(program.IsEnabled(ID_FILE_SAVE));
        QVERIFY(program.IsEnabled(ID_EDIT_UNDO)); // the delete made before

        // The self-check still runs: the reader cannot be reset.
        program.Boxes().clear();
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QCOMPARE(program.Boxes().texts(),
            (QStringList { QString::fromLatin1(wizardtext::Overwrite),
                QStringLiteral("The COM port server could not carry out \"Reset\" on COM3.\n"
                               "The document keeps its 300 records.") }));
        QVERIFY(!Driver(program)->Running());
        QVERIFY(ContentOf(doc->m_pRawdata.get()) == document.records);
        QVERIFY(!doc->IsModified());
        QVERIFY(program.IsEnabled(ID_FILE_SAVE));
        QVERIFY(CloseReaderWindow(QStringLiteral("KVB Self-check")));

        QVERIFY(SaveAsWritesItAsSaved(program, document));
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }

    // A download from the start over a saved document of 300 records
    // whose reader is slow to send its first record. Within the watchdog's
    // window from the reader's go-ahead, the download takes every record.
    // Later, the download has ended with the document's records given
    // back: the records that come afterwards are not added, the reader is
    // stopped and the user told. The unit erased then and downloaded from
    // the start gives nothing, and the document still holds its 300
    // records, as the message says. Each document is saved and compared
    // with what was sent or held, then closed.
    void recordsAfterTheEnd_data()
    {
        QTest::addColumn<int>("firstRecordMs");
        QTest::addColumn<bool>("taken");
        QTest::newRow("first record within the window") << 2300 << true;
        QTest::newRow("first record after the end") << 4500 << false;
    }

    void recordsAfterTheEnd()
    {
        QFETCH(int, firstRecordMs);
        QFETCH(bool, taken);
        const std::vector<Emu::Record> sent = StampedRecords(149);
        Emu::StreamFaults faults;
        faults.silenceAfter = 0;
        faults.silenceMs = firstRecordMs;
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000, faults));
        Program program;
        const SheetCloser sheets;
        SavedDocument document;
        QVERIFY(MakeSavedDocument(program, document));
        CMarlogDoc* doc = document.doc;

        AnswerBoxes(program, IDYES);
        program.Boxes().clear();
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QVERIFY(WaitForTheEnd(program));
        const int stopsAtTheEnd = reader.emulator->stops();
        if (taken) {
            QCOMPARE(recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, int(sent.size())), QString());
            PressCtrl(program, Qt::Key_S);
            QTRY_VERIFY(!doc->IsModified());
            QCOMPARE(recordcheck::CompareWithSent(FileRecords(document.path).get(), sent, int(sent.size())), QString());
        } else {
            QCOMPARE(program.Boxes().texts(),
                (QStringList { QString::fromLatin1(wizardtext::Overwrite), KeptBefore(300) }));
            // The records come: told once, the reader stopped, none added.
            QTRY_COMPARE_WITH_TIMEOUT(program.Boxes().texts().size(), 3, 10000);
            QCOMPARE(program.Boxes().texts().last(),
                QStringLiteral("The KVB reader on COM3 sent records after the download had ended. They were not "
                               "added to the document, and the reader was stopped.\n"
                               "Choose \"Download KVB from start\" to download the KVB again."));
            QCOMPARE(reader.emulator->stops(), stopsAtTheEnd + 1);
            QVERIFY(reader.emulator->stoppedAt() > 0);
            QVERIFY(reader.emulator->waitOutputDone(5000));
            QTest::qWait(300); // what was on its way when the reader stopped
            QVERIFY(ContentOf(doc->m_pRawdata.get()) == document.records);
            QVERIFY(!doc->IsModified());

            // Erased, and downloaded again from the start: nothing comes.
            QVERIFY(QTest::qWaitFor([&] { return FrameToolButton(program, ID_DEVICE_ERASE)->isEnabled(); }, 5000));
            QTest::mouseClick(FrameToolButton(program, ID_DEVICE_ERASE), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(reader.emulator->erased(), 10000);
            QVERIFY(CloseReaderWindow(QStringLiteral("Erase Status")));
            program.Boxes().clear();
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
            QVERIFY(WaitForTheEnd(program));
            QCOMPARE(program.Boxes().texts(),
                (QStringList { QString::fromLatin1(wizardtext::Overwrite), KeptBefore(300) }));
            QVERIFY(ContentOf(doc->m_pRawdata.get()) == document.records);
            QVERIFY(SaveAsWritesItAsSaved(program, document));
        }
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }
};

QTEST_MAIN(ReaderCommandsTest)
#include "readercommands_test.moc"
