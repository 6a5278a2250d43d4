// Resume as a user meets it across Undo and across documents: the KVB
// emulator on COM3 streams at a modest rate, and the user's commands come
// while its bytes are on the way. A download is taken up only where what
// the reader sends next follows the document's last record; anywhere else
// Resume is refused with the true reason before a byte goes to the reader,
// and the document and its file stay as they were. The document that was
// cut, kept open or reopened from its file, goes on with the reader's next
// whole record. Every file is read back and compared with the records sent,
// word for word and time for time.
#include "documentsteps.h"
#include "portsteps.h"
#include "programfixture.h"

#include "download/downloaddriver.h"
#include "download/progressdlg.h"
#include "download/resumecheck.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/recordcheck.h"

#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

// 288 records an hour apart with a time stamp a day: 300 records, some
// nine seconds of stream at 9600 baud.
constexpr int kInterval = 3600;
std::vector<Emu::Record> InstrumentRecords()
{
    return Emu::InstrumentRecords(288, kInterval);
}
// The same with every measurement alike (a sensor that reads the same all
// along): only the time stamps tell the place of a record.
std::vector<Emu::Record> AlikeRecords()
{
    std::vector<Emu::Record> records = InstrumentRecords();
    for (Emu::Record& record : records)
        if (record.front() != TimeStampMarker)
            record = { 4490, 512, 512, 512 };
    return records;
}
constexpr int kRate = 9600 / 10;
// The record the reader stops inside on its own, where it does.
constexpr int kStopRecord = 66;

QString Refused(const QString& reason)
{
    return QString::fromLatin1(resumetext::Refused).arg(reason);
}

QString OtherRecords(int sent, int held)
{
    return Refused(QString::fromLatin1(resumetext::OtherRecords).arg(QStringLiteral("COM3")).arg(sent).arg(held));
}

// The reader was left free to send when the port was let go.
QString NotHalted()
{
    return Refused(QString::fromLatin1(resumetext::Unread).arg(QStringLiteral("COM3")));
}

// How the stream is cut: the user's Pause while records arrive, or the
// reader stopping inside a record on its own.
enum class Cut { Pause, ReaderStops };

// Opens a file again through its entry among the recent files of the
// File menu; the new document on it, or null.
CMarlogDoc* OpenRecent(Program& program, const QString& path)
{
    QMenu* menu = program.Frame()->FileMenu();
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (!action->text().endsWith(path))
            continue;
        action->trigger();
        const auto opened = [&] { return program.ActiveDocument() && program.ActiveDocument()->GetPathName() == path; };
        return QTest::qWaitFor(opened, 5000) ? program.ActiveDocument() : nullptr;
    }
    return nullptr;
}

} // namespace

class ResumeTest : public QObject {
    Q_OBJECT

    // The records the reader holds.
    std::vector<Emu::Record> m_sent;

    bool StartReader(Reader& reader, Cut cut)
    {
        Emu::StreamFaults faults;
        if (cut == Cut::ReaderStops)
            faults.stopsInside = { { kStopRecord, Emu::kMidSecondGroup } };
        return reader.Start(3, m_sent, kRate, faults);
    }

    // The reader on COM3 and the program with a saved document of 300
    // records on the reader's port, every box answered as a user does (Yes
    // to a question, OK to the rest).
    struct Session {
        Reader reader;
        Program program;
        SheetCloser sheets;
        SavedDocument document;
        Emu& Emulator() { return *reader.emulator; }
    };
    bool StartOnSavedDocument(Session& session, Cut cut)
    {
        if (!StartReader(session.reader, cut) || !MakeSavedDocument(session.program, session.document))
            return false;
        AnswerBoxes(session.program, IDYES);
        return true;
    }

    // Empty when the file holds the first `count` records sent, with their
    // times, and what the document holds (when it is still open).
    QString FileHoldsSent(const QString& path, IKVBRawdata* store, int count)
    {
        const ComPtr<IKVBRawdata> file = FileRecords(path);
        if (!file)
            return QStringLiteral("the file cannot be read");
        if (store && !(ContentOf(file.get()) == ContentOf(store)))
            return QStringLiteral("the file differs from the document");
        const QString words = recordcheck::CompareWithSent(file.get(), m_sent, count);
        return words.isEmpty() ? recordcheck::CompareTimesWithSent(file.get(), m_sent, count, kInterval) : words;
    }

    // The user's Pause once `atLeast` records of the download came, while
    // the stream goes on: the whole records the reader had sent when it
    // halted.
    void PauseWhileStreaming(Program& program, Emu& emu, int atLeast, int* whole)
    {
        CDownloadDriver* driver = Driver(program);
        QTRY_VERIFY_WITH_TIMEOUT(driver->RecordsRead() >= atLeast, 20000);
        const int stops = emu.stops();
        QVERIFY(ClickViewTool(program, RawViewCmd::Pause));
        QTRY_VERIFY(emu.stops() > stops);
        *whole = Emu::WholeRecordsIn(m_sent, emu.stoppedAt());
        QVERIFY2(*whole >= atLeast && *whole < int(m_sent.size()), qPrintable(QString::number(*whole)));
    }

    // "Download KVB from start" on the active document, its stream cut, and
    // the download ended by its watchdog: the document holds the whole
    // records the reader sent, `whole` of them.
    void DownloadAndCut(Program& program, Emu& emu, Cut cut, int* whole)
    {
        CMarlogDoc* doc = program.ActiveDocument();
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        if (cut == Cut::Pause) {
            PauseWhileStreaming(program, emu, 60, whole);
            if (QTest::currentTestFailed())
                return;
        } else {
            *whole = kStopRecord - 1;
            QTRY_COMPARE_WITH_TIMEOUT(Driver(program)->RecordsRead(), *whole, 20000);
        }
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(recordcheck::CompareWithSent(doc->m_pRawdata.get(), m_sent, *whole), QString());
        QCOMPARE(recordcheck::CompareTimesWithSent(doc->m_pRawdata.get(), m_sent, *whole, kInterval), QString());
    }

    // Resume on the active document is refused with `text`: no download
    // runs, no progress window, not a byte goes to the reader, and the
    // document holds what it held.
    void VerifyResumeRefused(Program& program, Emu& emu, const QString& text)
    {
        CMarlogDoc* doc = program.ActiveDocument();
        const StoreContent held = ContentOf(doc->m_pRawdata.get());
        const bool modified = doc->IsModified();
        const QByteArray toReader = emu.receivedBytes();
        program.Boxes().clear();
        QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        QCOMPARE(program.Boxes().texts(), QStringList { text });
        QCOMPARE(program.Boxes().boxes().front().style, unsigned(MB_OK | MB_ICONEXCLAMATION));
        QVERIFY(!Driver(program)->Running());
        QVERIFY(!FindVisible<CDownloadProgressDlg>());
        // Not a byte comes to the reader, not even late.
        QVERIFY(!emu.waitForCount(size_t(toReader.size()) + 1, 300));
        QCOMPARE(emu.receivedBytes(), toReader);
        QVERIFY(ContentOf(doc->m_pRawdata.get()) == held);
        QCOMPARE(doc->IsModified(), modified);
    }

private slots:
    void init()
    {
        m_sent = InstrumentRecords();
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // A saved document of 300 records downloaded over from the start, then
    // Undo and Resume. Undo gives the 300 records back; the reader's next
    // record does not follow them, whether the download was paused while
    // records streamed or had brought every record. A download paused,
    // resumed (which goes on) and paused again, whose resumed part Undo
    // takes back: the reader's next record follows the second part, not
    // the first, also where every measurement reads the same and the last
    // records of both parts are alike. Each Resume after the Undo is
    // refused; the document saved then holds what the Undo gave.
    void undoThenResumeIsRefused_data()
    {
        QTest::addColumn<QString>("download");
        QTest::addColumn<bool>("alike");
        QTest::newRow("paused while streaming") << QStringLiteral("paused") << false;
        QTest::newRow("every record read") << QStringLiteral("complete") << false;
        QTest::newRow("its resumed part undone") << QStringLiteral("resumed") << false;
        QTest::newRow("its resumed part undone, every measurement alike") << QStringLiteral("resumed") << true;
    }

    void undoThenResumeIsRefused()
    {
        QFETCH(QString, download);
        QFETCH(bool, alike);
        if (alike)
            m_sent = AlikeRecords();
        Session session;
        QVERIFY(StartOnSavedDocument(session, Cut::Pause));
        Program& program = session.program;
        Emu& emu = session.Emulator();
        const SavedDocument& document = session.document;
        IKVBRawdata* store = document.doc->m_pRawdata.get();

        int sent = int(m_sent.size());
        StoreContent undone = document.records;
        if (download == QLatin1String("complete")) {
            QVERIFY(DownloadFromStart(program));
            QCOMPARE(recordcheck::CompareWithSent(store, m_sent, sent), QString());
        } else {
            DownloadAndCut(program, emu, Cut::Pause, &sent);
            if (QTest::currentTestFailed())
                return;
        }
        if (download == QLatin1String("resumed")) {
            // Taken up where the reader halted: it goes on, without a box.
            undone = ContentOf(store);
            const int first = sent;
            program.Boxes().clear();
            QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
            QVERIFY(Driver(program)->Running());
            QCOMPARE(program.Boxes().texts(), QStringList());
            PauseWhileStreaming(program, emu, first + 60, &sent);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(WaitForTheEnd(program));
            QCOMPARE(recordcheck::CompareWithSent(store, m_sent, sent), QString());
            QCOMPARE(recordcheck::CompareTimesWithSent(store, m_sent, sent, kInterval), QString());
        }

        QVERIFY(ClickViewTool(program, RawViewCmd::Undo));
        QTRY_VERIFY(ContentOf(store) == undone);
        const int held = int(undone.words.size());
        // Alike, the two last records differ only in their place (unless a
        // part ended with a time stamp).
        QString refusal = OtherRecords(sent, held);
        if (download == QLatin1String("resumed") && m_sent[size_t(held - 1)] == m_sent[size_t(sent - 1)])
            refusal = Refused(
                QString::fromLatin1(resumetext::LastNotShown).arg(QStringLiteral("COM3")).arg(sent).arg(held));
        VerifyResumeRefused(program, emu, refusal);
        if (QTest::currentTestFailed())
            return;

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("undone.kvb"));
        QVERIFY(SaveAs(program, path));
        if (download == QLatin1String("resumed"))
            QCOMPARE(FileHoldsSent(path, store, held), QString());
        else
            QVERIFY(ContentOf(FileRecords(path).get()) == document.records);
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }

    // Document A downloads from the start and its stream is cut (Pause
    // while records arrive, or the reader stopping inside a record); the
    // download ends. The reader's port then reaches B, a saved document of
    // 300 records never downloaded: A closed (and saved), or A's port set
    // "Not Used" on its set-up sheet; then B's Connect picks the reader for
    // COM3 on the sheet, alone or beside a datalogger on COM4, when the
    // "Select COM Port" dialog asks which port B takes. B's Resume is
    // refused with the reason that holds: on COM3 the reader's next record
    // follows A's records, not B's (or, never halted, the reader may have
    // sent records nobody read); on COM4 there is no reader at all. Nothing
    // goes to the reader and B's file stays as it was saved.
    void resumeInAnotherDocumentIsRefused_data()
    {
        QTest::addColumn<bool>("closeA");
        QTest::addColumn<int>("cut");
        // The port B chooses when its sheet sets up COM3 and COM4; empty
        // when it sets up COM3 alone.
        QTest::addColumn<QString>("chosen");
        QTest::newRow("A closed, paused while streaming") << true << int(Cut::Pause) << QString();
        QTest::newRow("A's port not used, paused while streaming, two ports, B chooses COM3")
            << false << int(Cut::Pause) << QStringLiteral("COM3");
        QTest::newRow("A closed, the reader stopped inside a record") << true << int(Cut::ReaderStops) << QString();
        QTest::newRow("A's port not used, two ports, B chooses the datalogger's COM4")
            << false << int(Cut::ReaderStops) << QStringLiteral("COM4");
    }

    void resumeInAnotherDocumentIsRefused()
    {
        QFETCH(bool, closeA);
        QFETCH(int, cut);
        QFETCH(QString, chosen);
        Session session;
        QVERIFY(StartOnSavedDocument(session, Cut(cut)));
        Program& program = session.program;
        Emu& emu = session.Emulator();
        const SavedDocument& a = session.document;
        const QPointer<CMarlogDoc> docA = a.doc;
        PseudoTerminal loggerLine;
        if (!chosen.isEmpty())
            loggerLine.mapTo(4);
        int whole = 0;
        DownloadAndCut(program, emu, Cut(cut), &whole);
        if (QTest::currentTestFailed())
            return;

        program.Trigger(ID_FILE_NEW);
        CMarlogDoc* b = program.ActiveDocument();
        QVERIFY(b && b != docA);
        QVERIFY(b->m_strPort.isEmpty());
        SavedDocument second;
        QVERIFY(SaveFilledDocument(program, second, QStringLiteral("second.kvb")));

        // A lets the reader's port go.
        QVERIFY(Activate(program, docA));
        if (closeA) {
            AnswerClose(program, IDYES);
            program.Trigger(ID_FILE_CLOSE);
            QTRY_VERIFY(!docA);
            QCOMPARE(FileHoldsSent(a.path, nullptr, whole), QString());
            AnswerBoxes(program, IDYES);
        } else {
            QVERIFY(ConnectDevices(program, { { QStringLiteral("COM3"), kNotUsed } }));
            QVERIFY(docA->m_strPort.isEmpty());
        }

        // B takes it.
        QVERIFY(Activate(program, b));
        if (chosen.isEmpty()) {
            QVERIFY(ConnectDevices(program, { { QStringLiteral("COM3"), kReaderDevice } }));
            QCOMPARE(b->m_strPort, QStringLiteral("COM3"));
        } else {
            ChoosePortWhenAsked(chosen);
            QVERIFY(ConnectDevices(program,
                { { QStringLiteral("COM3"), kReaderDevice }, { QStringLiteral("COM4"), kLoggerDevice } }));
            QCOMPARE(b->m_strPort, chosen);
        }
        QString refusal = OtherRecords(whole, 300);
        if (chosen == QLatin1String("COM4"))
            refusal = Refused(QString::fromLatin1(resumetext::NoReader).arg(QStringLiteral("COM4"), kLoggerDevice));
        else if (Cut(cut) == Cut::ReaderStops)
            refusal = NotHalted();
        VerifyResumeRefused(program, emu, refusal);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(FileBytes(second.path), second.saved);
        QVERIFY(ContentOf(b->m_pRawdata.get()) == second.records);
        QVERIFY(!b->IsModified());
        AnswerClose(program, IDNO);
        program.Close();
    }

    // The other way round: A's download from the start is paused and ended,
    // A saved, and its port let go (set "Not Used", or A closed). B, a new
    // document, connects the reader on COM3 and downloads the KVB from the
    // start (paused past A's records, or to its last record), or resets
    // the reader; B is then closed, or sets its port "Not Used". A takes
    // the port back with Connect (reopened from its file when it was
    // closed): its Resume is refused with the reason that holds, nothing
    // goes to the reader, and A's file stays as it was saved.
    //
    // B may reach the reader under another name: COM4 mapped to a link to
    // the reader's terminal (as a /dev/serial/by-id name beside the port
    // map's own entry for the device). It is the same reader, and A's
    // Resume is refused all the same.
    void resumeAfterAnotherDocumentReadTheReaderIsRefused_data()
    {
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("portB");
        QTest::newRow("B downloads from the start, is paused and closed")
            << QStringLiteral("paused") << QStringLiteral("COM3");
        QTest::newRow("B downloads every record and lets its port go")
            << QStringLiteral("complete") << QStringLiteral("COM3");
        QTest::newRow("B resets the reader and lets its port go, A reopened")
            << QStringLiteral("reset") << QStringLiteral("COM3");
        QTest::newRow("B downloads on COM4, a link to the reader, from the start, is paused and closed")
            << QStringLiteral("paused") << QStringLiteral("COM4");
    }

    void resumeAfterAnotherDocumentReadTheReaderIsRefused()
    {
        QFETCH(QString, b);
        QFETCH(QString, portB);
        const bool reopened = b == QLatin1String("reset");
        Session session;
        QVERIFY(StartOnSavedDocument(session, Cut::Pause));
        Program& program = session.program;
        Emu& emu = session.Emulator();
        const SavedDocument& a = session.document;
        QTemporaryDir links;
        if (portB == QLatin1String("COM4")) {
            const QString link = links.filePath(QStringLiteral("kvb-reader"));
            QVERIFY(QFile::link(session.reader.pty->slavePath(), link));
            PseudoTerminal::mapPath(4, link);
        }
        QPointer<CMarlogDoc> docA = a.doc;
        int whole = 0;
        DownloadAndCut(program, emu, Cut::Pause, &whole);
        if (QTest::currentTestFailed())
            return;
        PressCtrl(program, Qt::Key_S);
        QTRY_VERIFY(!docA->IsModified());
        const QByteArray savedA = FileBytes(a.path);
        QCOMPARE(FileHoldsSent(a.path, docA->m_pRawdata.get(), whole), QString());
        if (reopened) {
            QVERIFY(CloseQuietly(program));
            QTRY_VERIFY(!docA);
        } else {
            QVERIFY(ConnectDevices(program, { { QStringLiteral("COM3"), kNotUsed } }));
            QVERIFY(docA->m_strPort.isEmpty());
        }

        program.Trigger(ID_FILE_NEW);
        const QPointer<CMarlogDoc> docB = program.ActiveDocument();
        QVERIFY(docB && docB != docA);
        QVERIFY(ConnectDevices(program, { { portB, kReaderDevice } }));
        QCOMPARE(docB->m_strPort, portB);
        QString refusal;
        if (b == QLatin1String("reset")) {
            const int resets = emu.resets();
            QVERIFY(ClickViewTool(program, RawViewCmd::Reset));
            QTRY_COMPARE(emu.resets(), resets + 1);
            refusal = Refused(QString::fromLatin1(resumetext::ResetSince).arg(QStringLiteral("COM3")));
        } else if (b == QLatin1String("complete")) {
            QVERIFY(DownloadFromStart(program));
            QCOMPARE(recordcheck::CompareWithSent(docB->m_pRawdata.get(), m_sent, int(m_sent.size())), QString());
            // Never halted, the reader may have sent on once B let go.
            refusal = NotHalted();
        } else {
            int sentToB = 0;
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
            PauseWhileStreaming(program, emu, whole + 20, &sentToB);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(WaitForTheEnd(program));
            QCOMPARE(recordcheck::CompareWithSent(docB->m_pRawdata.get(), m_sent, sentToB), QString());
            refusal = OtherRecords(sentToB, whole);
        }
        if (b == QLatin1String("paused")) {
            AnswerClose(program, IDNO);
            program.Trigger(ID_FILE_CLOSE);
            QTRY_VERIFY(!docB);
            AnswerBoxes(program, IDYES);
        } else {
            QVERIFY(ConnectDevices(program, { { portB, kNotUsed } }));
            QVERIFY(docB->m_strPort.isEmpty());
        }

        if (reopened)
            docA = OpenRecent(program, a.path);
        QVERIFY(docA && Activate(program, docA));
        QVERIFY(docA->m_strPort.isEmpty());
        QVERIFY(ConnectDevices(program, { { QStringLiteral("COM3"), kReaderDevice } }));
        QCOMPARE(docA->m_strPort, QStringLiteral("COM3"));
        VerifyResumeRefused(program, emu, refusal);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(FileBytes(a.path), savedA);
        AnswerClose(program, IDNO);
        program.Close();
    }

    // A KVB whose unit holds records of missing words only in two slots,
    // one after the last time stamp but one and the very last: the port
    // hands them on as read, so each keeps its slot and its time.
    // Downloaded whole (the document's last record a blank one) and taken
    // up again with Resume, or paused while the reader is inside the record
    // after the first blank one, ended by the watchdog and resumed: Resume
    // goes on without a box, and the document and its file end with every
    // record the reader sent, blank ones included, word for word and time
    // for time.
    void resumeGoesOnPastBlankRecords_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("downloaded whole") << false;
        QTest::newRow("paused right after a blank record") << true;
    }

    void resumeGoesOnPastBlankRecords()
    {
        QFETCH(bool, paused);
        // The last two time stamps are records 251 and 276 (m_sent[250]
        // and m_sent[275]); records 261 and 300, the last, are blank.
        QCOMPARE(m_sent[250].front(), TimeStampMarker);
        QCOMPARE(m_sent[275].front(), TimeStampMarker);
        for (const int blank : { 260, 299 }) {
            QVERIFY(m_sent[size_t(blank)].front() != TimeStampMarker);
            m_sent[size_t(blank)] = Emu::Record(m_sent[size_t(blank)].size(), Emu::kMissing);
        }
        // Paused while the reader is inside its record 262: 261 whole
        // records sent and handed out, the last of them blank.
        constexpr int kHeldRecord = 262;
        Emu::StreamFaults faults;
        if (paused)
            faults.holdsAt = { { kHeldRecord, Emu::kMidSecondGroup } };
        Reader reader;
        QVERIFY(reader.Start(3, m_sent, kRate, faults));
        Emu& emu = *reader.emulator;
        Program program;
        const SheetCloser sheets;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        const int all = int(m_sent.size());
        if (paused) {
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
            QTRY_VERIFY_WITH_TIMEOUT(emu.holding(), 30000);
            const int stops = emu.stops();
            QVERIFY(ClickViewTool(program, RawViewCmd::Pause));
            QTRY_VERIFY(emu.stops() > stops);
            QCOMPARE(Emu::WholeRecordsIn(m_sent, emu.stoppedAt()), kHeldRecord - 1);
            QVERIFY(WaitForTheEnd(program));
            QCOMPARE(recordcheck::CompareWithSent(store, m_sent, kHeldRecord - 1), QString());
            QCOMPARE(recordcheck::CompareTimesWithSent(store, m_sent, kHeldRecord - 1, kInterval), QString());
        } else {
            QVERIFY(DownloadFromStart(program));
            QCOMPARE(recordcheck::CompareWithSent(store, m_sent, all), QString());
        }

        const int xons = int(emu.receivedBytes().count('\x11'));
        program.Boxes().clear();
        QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        QCOMPARE(program.Boxes().texts(), QStringList());
        QVERIFY(Driver(program)->Running());
        QTRY_COMPARE_WITH_TIMEOUT(RecordCount(store), all, 30000);
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(int(emu.receivedBytes().count('\x11')), xons + 1);
        QCOMPARE(recordcheck::CompareWithSent(store, m_sent, all), QString());
        QCOMPARE(recordcheck::CompareTimesWithSent(store, m_sent, all, kInterval), QString());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("blanks.kvb"));
        QVERIFY(SaveAs(program, path));
        QCOMPARE(FileHoldsSent(path, store, all), QString());
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }

    // The case that goes on: A downloads from the start, its stream is cut
    // inside a record (by Pause while records arrive, or by the reader
    // stopping there), the download ends and A is saved. A stays open, or
    // is closed and reopened from its recent file and connected to the
    // reader again. Nothing else touched the reader: Resume goes on without
    // a box, the record the cut split arrives whole, and A and its file end
    // with every record the reader holds, word for word and time for time.
    // A reader that stopped on its own was never halted: once A let go of
    // the port it may have sent records nobody read, so the reopened A's
    // Resume is refused with that reason, and A's file stays as saved.
    void cutDocumentResumesWhereTheReaderStopped_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("reopened");
        QTest::newRow("paused while streaming, reopened from its file") << int(Cut::Pause) << true;
        QTest::newRow("paused while streaming, never closed") << int(Cut::Pause) << false;
        QTest::newRow("stopped inside a record, never closed") << int(Cut::ReaderStops) << false;
        QTest::newRow("stopped inside a record, reopened from its file") << int(Cut::ReaderStops) << true;
    }

    void cutDocumentResumesWhereTheReaderStopped()
    {
        QFETCH(int, cut);
        QFETCH(bool, reopened);
        Reader reader;
        QVERIFY(StartReader(reader, Cut(cut)));
        Emu& emu = *reader.emulator;
        Program program;
        const SheetCloser sheets;
        QVERIFY(NewDocumentOnReader(program));
        int whole = 0;
        DownloadAndCut(program, emu, Cut(cut), &whole);
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cut.kvb"));
        QVERIFY(SaveAs(program, path));
        QCOMPARE(FileHoldsSent(path, program.ActiveDocument()->m_pRawdata.get(), whole), QString());
        if (reopened) {
            QVERIFY(CloseQuietly(program));
            QVERIFY(OpenRecent(program, path));
            QVERIFY(program.ActiveDocument()->m_strPort.isEmpty());
            QVERIFY(ConnectDevices(program, { { QStringLiteral("COM3"), kReaderDevice } }));
            QCOMPARE(program.ActiveDocument()->m_strPort, QStringLiteral("COM3"));
        }
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        QCOMPARE(RecordCount(store), whole);
        if (reopened && Cut(cut) == Cut::ReaderStops) {
            const QByteArray saved = FileBytes(path);
            VerifyResumeRefused(program, emu, NotHalted());
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(FileBytes(path), saved);
            QVERIFY(ClosesWithoutAQuestion(program));
            program.Close();
            return;
        }

        const int xons = int(emu.receivedBytes().count('\x11'));
        program.Boxes().clear();
        QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        QVERIFY(Driver(program)->Running());
        QCOMPARE(program.Boxes().texts(), QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(RecordCount(store), int(m_sent.size()), 30000);
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(int(emu.receivedBytes().count('\x11')), xons + 1);
        QCOMPARE(recordcheck::CompareWithSent(store, m_sent, int(m_sent.size())), QString());
        QCOMPARE(recordcheck::CompareTimesWithSent(store, m_sent, int(m_sent.size()), kInterval), QString());
        PressCtrl(program, Qt::Key_S);
        QTRY_VERIFY(!doc->IsModified());
        QCOMPARE(FileHoldsSent(path, store, int(m_sent.size())), QString());
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }
};

QTEST_MAIN(ResumeTest)
#include "resume_test.moc"
