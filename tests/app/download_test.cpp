// Downloads over a pseudo-terminal: a document's raw data view resets the
// emulated KVB reader, collects its records through its own serial-port
// server control, ends 3000 ms after the last record, detects the interval,
// recalculates the time tags and checks the result.
#include "download_fixture.h"

#include "deployment/sessionsheet.h"
#include "download/downloadwizard.h"
#include "download/progressdlg.h"
#include "download/recordcounts.h"
#include "listkit/digitdisplay/digitdisplay.h"
#include "mainframe/commandids.h"
#include "mainframe/frameaccess.h"
#include "platform/commodule.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pluggablereader.h"
#include "tests/support/pseudoterminal.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace download_test;
using Emu = KvbReaderEmulator;

namespace {

Emu::Record Stamp(int y, int mo, int d, int h, int mi)
{
    return { TimeStampMarker, y - 2000, mo, d, h, mi };
}

// Counts paint events of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class DownloadTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DeviceProgram> m_program;
    EmulatedReader m_reader;
    Emu* m_emu = nullptr;

    CMarlogDoc* Doc() const { return m_program->doc.get(); }
    CMarlogView* View() const { return m_program->View(); }
    CDownloadDriver* Driver() const { return m_program->Devices()->Download(); }

    // An emulated reader on COM3 with these records, and the document
    // attached to it.
    void Attach(const std::vector<Emu::Record>& records, int rate)
    {
        m_reader.Attach(*m_program, [&](Emu& e) {
            e.setRecords(records);
            e.setStreamRate(rate);
        });
        m_emu = m_reader.emu.get();
    }

    std::int32_t RecordCount() const
    {
        std::int32_t count = 0;
        Doc()->m_pRawdata->GetRecordCount(&count);
        return count;
    }

    // Starts the download and waits for its end (the watchdog).
    bool DownloadAndWait(int timeoutMs)
    {
        if (!View()->RunCommand(RawViewCmd::DownloadFromStart))
            return false;
        return QTest::qWaitFor([this] { return Driver()->WatchdogTimer() == 0; }, timeoutMs);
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
        m_program->boxes.clear();
    }

    void cleanup()
    {
        m_program->Close();
        m_program.reset();
        m_reader.Reset();
        m_emu = nullptr;
    }

    // 10,000 measurement records with two time stamps among them arrive
    // complete and in order; the watchdog ends the download about 3000 ms
    // after the last record; the interval is detected and the time tags
    // recalculated; the document is kept as a picture.
    void tenThousandRecordsWithTwoTimeStamps()
    {
        // A stamp, 5000 records a minute apart, a stamp 5000 minutes later,
        // 5000 records more.
        std::vector<Emu::Record> records;
        records.push_back(Stamp(2024, 3, 1, 12, 0));
        for (int i = 0; i < 10000; ++i) {
            if (i == 5000)
                records.push_back(Stamp(2024, 3, 4, 23, 20));
            records.push_back({ 4490, 1000 + i % 3000, i % 9 == 4 ? Emu::kMissing : 2000 + i % 7000 });
        }
        Attach(records, 200000);

        // A timer of the watchdog's period, started again at every record
        // as the watchdog is, tells when the line had been quiet that long
        // as this busy or quiet machine counts it: the download must not
        // end before, and ends soon after.
        QElapsedTimer clock;
        qint64 lastRecordAt = -1;
        qint64 quietForAPeriodAt = -1;
        QTimer quiet;
        quiet.setSingleShot(true);
        quiet.setTimerType(Qt::PreciseTimer);
        quiet.setInterval(DownloadWatchdogPeriod);
        connect(&quiet, &QTimer::timeout, this, [&] { quietForAPeriodAt = clock.elapsed(); });
        CSerialBridge* bridge = m_program->Devices()->SerialBridge();
        connect(bridge, &CSerialBridge::NewRecordAvailable, this, [&] {
            lastRecordAt = clock.elapsed();
            quiet.start();
        });
        clock.start();
        QVERIFY(View()->RunCommand(RawViewCmd::DownloadFromStart));
        QVERIFY(Driver()->ProgressDlg());
        QVERIFY(Driver()->ProgressDlg()->isVisible());
        QVERIFY(QTest::qWaitFor([this] { return Driver()->WatchdogTimer() == 0; }, 60000));
        const qint64 endedAt = clock.elapsed();
        QVERIFY(QTest::qWaitFor([&] { return quietForAPeriodAt >= 0; }, 60000));
        QVERIFY(lastRecordAt > 0);
        QVERIFY2(endedAt - lastRecordAt >= DownloadWatchdogPeriod - 100,
            qPrintable(QStringLiteral("ended %1 ms after the last record").arg(endedAt - lastRecordAt)));
        QVERIFY2(endedAt <= quietForAPeriodAt + 1500,
            qPrintable(QStringLiteral("ended %1 ms after the line had been quiet for the watchdog's period")
                           .arg(endedAt - quietForAPeriodAt)));
        QVERIFY(!Driver()->ProgressDlg());

        QCOMPARE(RecordCount(), std::int32_t(records.size()));
        for (std::int32_t i = 0; i < RecordCount(); ++i) {
            WordArray words;
            QCOMPARE(Doc()->m_pRawdata->GetRecord(i, &words, nullptr), S_OK);
            const Emu::Record& sent = records[size_t(i)];
            QCOMPARE(words.size(), sent.size());
            for (size_t w = 0; w < words.size(); ++w)
                QCOMPARE(words[w], sent[w] == Emu::kMissing ? MissingWord : sent[w]);
        }
        QCOMPARE(Driver()->RecordsRead(), int(records.size()));

        DateSpan interval;
        Doc()->m_pWorkSession->GetRecordInterval(&interval);
        QVERIFY(interval.valid);
        QCOMPARE(SpanSeconds(interval), std::int64_t(60));
        TimeTag first;
        TimeTag second;
        TimeTag afterSecondStamp;
        Doc()->m_pRawdata->GetRecordTime(1, &first);
        Doc()->m_pRawdata->GetRecordTime(2, &second);
        Doc()->m_pRawdata->GetRecordTime(5002, &afterSecondStamp);
        QCOMPARE(first.format(QStringLiteral("%d.%m.%Y %H:%M:%S")), QStringLiteral("01.03.2024 12:00:00"));
        QCOMPARE(second.format(QStringLiteral("%d.%m.%Y %H:%M:%S")), QStringLiteral("01.03.2024 12:01:00"));
        QCOMPARE(afterSecondStamp.format(QStringLiteral("%d.%m.%Y %H:%M:%S")), QStringLiteral("04.03.2024 23:20:00"));

        // Without the check flag the detected interval is reported.
        QCOMPARE(m_program->boxes.texts(),
            QStringList { QStringLiteral("The program has detected a recording interval of:\r\n"
                                         "00 hours 01 minutes and 00 seconds") });
        QCOMPARE(View()->GetItemCount(), int(records.size()));

        const QString dir = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR);
        QDir().mkpath(dir);
        QVERIFY(m_program->frame->grab().save(dir + QStringLiteral("/download_document.png")));
    }

    // With the deployment check on: 12:00:00 to 13:00:00 at 00:10:00
    // expects 7 records; 8 obtained show the difference, 7 the equality.
    void deploymentCheckComparesCounts_data()
    {
        QTest::addColumn<int>("measurements");
        QTest::addColumn<QString>("text");
        QTest::addColumn<unsigned>("icon");
        QTest::newRow("difference") << 8
                                    << QStringLiteral("The program encounterd a difference between expected and "
                                                      "obtained records!\n\nObtained records are: 8\nExpected records were: 7\n")
                                    << MB_ICONWARNING;
        QTest::newRow("equal") << 7 << QStringLiteral("The obtained number of records equals the expected figure!")
                               << MB_ICONINFORMATION;
    }
    void deploymentCheckComparesCounts()
    {
        QFETCH(int, measurements);
        QFETCH(QString, text);
        QFETCH(unsigned, icon);
        // Stamps at 12:00 and 12:30 with three records between: 600 s.
        std::vector<Emu::Record> records { Stamp(2024, 6, 1, 12, 0) };
        for (int i = 0; i < measurements; ++i) {
            if (i == 3)
                records.push_back(Stamp(2024, 6, 1, 12, 30));
            records.push_back({ 4490, 100 + i });
        }
        Attach(records, 20000);
        Doc()->m_bCheckRecordCount = TRUE;
        Doc()->m_pWorkSession->SetDeploymentTimes(TimeTag::fromParts(2024, 6, 1, 12, 0, 0),
            TimeTag::fromParts(2024, 6, 1, 13, 0, 0), FALSE);
        QVERIFY(DownloadAndWait(20000));
        QCOMPARE(m_program->boxes.texts(), QStringList { text });
        const auto& box = m_program->boxes.boxes().front();
        QCOMPARE(box.caption, QStringLiteral("KVB Reader Quality Control"));
        QCOMPARE(box.style & MB_ICONMASK, icon);
        QCOMPARE(box.owner.data(), static_cast<QWidget*>(View()));
    }

    void emptyKvbReportsNoData()
    {
        Attach({}, 0);
        QVERIFY(DownloadAndWait(10000));
        QCOMPARE(m_program->boxes.texts(), QStringList { QStringLiteral("No data read. The KVB is possibly empty.") });
        QCOMPARE(RecordCount(), 0);
    }

    // The reader is reset and the store cleared before reading starts.
    void downloadResetsTheReaderAndClearsTheStore()
    {
        Attach({ { 4490, 1 }, { 4490, 2 } }, 20000);
        Doc()->AddRecord({ 9, 9, 9 }, TimeTag {});
        QVERIFY(DownloadAndWait(20000));
        QCOMPARE(RecordCount(), 2);
        QCOMPARE(m_emu->resets(), 1);
        const QByteArray sent = m_emu->receivedBytes();
        // Stop (XOFF) and reset come before the start of reading (XON).
        QVERIFY(sent.indexOf('R') >= 0);
        QVERIFY(sent.indexOf('R') < sent.indexOf('\x11'));
    }

    // "Stop" in the progress window stops reading at once; 3000 ms later
    // the end runs with the records read so far. It stops the download of
    // its own document, also while the user works in another (a document
    // without a port, whose commands the toolbar shows greyed).
    void stopInTheProgressWindowPausesAndFinishes_data()
    {
        QTest::addColumn<bool>("otherInFront");
        QTest::newRow("the downloading document in front") << false;
        QTest::newRow("another document in front") << true;
    }

    void stopInTheProgressWindowPausesAndFinishes()
    {
        QFETCH(bool, otherInFront);
        std::vector<Emu::Record> records;
        for (int i = 0; i < 3000; ++i)
            records.push_back({ 4490, i });
        Attach(records, 140); // ten records a second
        std::unique_ptr<CMarlogDoc> other;
        CChildFrame* otherFrame = nullptr;
        if (otherInFront) {
            otherFrame = m_program->AddDocument(other, QStringLiteral("Mooring B.kvb"));
            QVERIFY(otherFrame);
            m_program->frame->Workbook()->setActiveSubWindow(m_program->child);
        }
        const auto closeOther = qScopeGuard([&other] {
            if (other)
                other->OnCloseDocument();
        });
        bool sheetShown = false;
        WhenShown<CSessionSheet>([&](CSessionSheet* sheet) {
            sheetShown = true;
            sheet->reject();
        }, 30000);
        QVERIFY(View()->RunCommand(RawViewCmd::DownloadFromStart));
        QVERIFY(QTest::qWaitFor([this] { return Driver()->RecordsRead() >= 5; }, 10000));
        if (otherFrame) {
            m_program->frame->Workbook()->setActiveSubWindow(otherFrame);
            QTRY_COMPARE(GetActiveView(), otherFrame->View());
        }
        CDownloadProgressDlg* progress = Driver()->ProgressDlg();
        QVERIFY(progress);
        // The counters follow within a moment.
        QTRY_VERIFY(progress->RecordsField()->text().toInt() >= 5);
        QTRY_COMPARE(progress->DigitDisplay()->Text(), QString::asprintf("%06d", Driver()->WordsRead()));
        QCOMPARE(progress->WordsField()->text(), QString::number(Driver()->WordsRead()));
        progress->StopButton()->click();
        QVERIFY(!Driver()->ProgressDlg());
        QVERIFY(Driver()->WatchdogTimer() != 0);
        QVERIFY(QTest::qWaitFor([this] { return Driver()->WatchdogTimer() == 0; }, 10000));
        QVERIFY(RecordCount() < 3000);
        QVERIFY(RecordCount() >= 5);
        QCOMPARE(m_program->boxes.texts().size(), 1);
        QVERIFY(m_program->boxes.texts().front().startsWith(QStringLiteral("The program was not able to detect")));
        // The deployment information opens once the message is gone.
        QTRY_VERIFY(sheetShown);
        if (other)
            QVERIFY(other->IsEmpty());
    }

    // A reset cannot share the reader with a download: it waits, greyed,
    // while the download runs and while it is paused, and nothing goes to
    // the reader; once the download has ended with its end steps, the
    // reset runs and asks whether to clear the document.
    void resetWaitsForTheDownload()
    {
        std::vector<Emu::Record> records;
        for (int i = 0; i < 3000; ++i)
            records.push_back({ 4490, i });
        Attach(records, 700);
        // Records without time stamps: the end opens the deployment sheet.
        WhenShown<CSessionSheet>([](CSessionSheet* sheet) { sheet->reject(); }, 30000);
        QVERIFY(View()->RunCommand(RawViewCmd::DownloadFromStart));
        QVERIFY(QTest::qWaitFor([this] { return Driver()->RecordsRead() >= 3; }, 10000));
        QVERIFY(!View()->ToolBarAction(RawViewCmd::Reset)->isEnabled());
        QVERIFY(!View()->RunCommand(RawViewCmd::Reset));
        QVERIFY(View()->RunCommand(RawViewCmd::Pause));
        QVERIFY(Driver()->Paused());
        QVERIFY(!View()->ToolBarAction(RawViewCmd::Reset)->isEnabled());
        QVERIFY(!View()->RunCommand(RawViewCmd::Reset));
        QCOMPARE(m_emu->resets(), 1); // the start's own
        QVERIFY(Driver()->WatchdogTimer() != 0);
        QVERIFY(QTest::qWaitFor([this] { return Driver()->WatchdogTimer() == 0; }, 10000));
        QVERIFY(!Driver()->ProgressDlg());
        const int kept = RecordCount();
        QVERIFY(kept >= 3);
        // The end steps ran: the interval of records without time stamps
        // cannot be detected.
        QCOMPARE(m_program->boxes.texts().size(), 1);
        m_program->boxes.clear();
        m_program->boxes.answer(IDNO); // do not clear the document
        QVERIFY(View()->ToolBarAction(RawViewCmd::Reset)->isEnabled());
        QVERIFY(View()->RunCommand(RawViewCmd::Reset));
        QTRY_COMPARE(m_emu->resets(), 2);
        QCOMPARE(m_program->boxes.texts().size(), 1);
        QVERIFY(m_program->boxes.texts().front().startsWith(QStringLiteral("Your document contains data.\n")));
        QCOMPARE(RecordCount(), kept);
    }

    // Resume after a finished download: the reader has sent every record,
    // so nothing new is appended; the progress window shows the counts
    // read so far while the end waits, and the end runs again over all of
    // them.
    void resumeAfterTheEndAppendsNothingNew()
    {
        Attach({ Stamp(2024, 1, 1, 0, 0), { 4490, 1 }, Stamp(2024, 1, 1, 0, 1), { 4490, 2 } }, 20000);
        QVERIFY(DownloadAndWait(20000));
        QCOMPARE(RecordCount(), 4);
        const QStringList firstEnd = m_program->boxes.texts();
        m_program->boxes.clear();
        QVERIFY(View()->RunCommand(RawViewCmd::Resume));
        CDownloadProgressDlg* progress = Driver()->ProgressDlg();
        QVERIFY(progress);
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->RecordsField()->text(), QStringLiteral("4"));
        QCOMPARE(progress->WordsField()->text(), QStringLiteral("16"));
        QCOMPARE(progress->DigitDisplay()->Text(), QStringLiteral("000016"));
        QVERIFY(QTest::qWaitFor([this] { return Driver()->WatchdogTimer() == 0; }, 20000));
        QVERIFY(!Driver()->ProgressDlg());
        QCOMPARE(RecordCount(), 4);
        QCOMPARE(m_program->boxes.texts(), firstEnd);
    }

    // A download from the start on a document that holds records, ended
    // before a single record came: by the reader going away, or by its
    // watchdog after a pause. The document gets back its records and its
    // state; the user is told so.
    void downloadEndedBeforeAnyRecordKeepsTheDocument_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<QStringList>("messages");
        const QString overwrite = QString::fromLatin1(wizardtext::Overwrite);
        QTest::newRow("reader unplugged")
            << true
            << QStringList { overwrite,
                   QString::fromLatin1(downloadtext::ReaderLost)
                       .arg("COM3", "The document keeps its 3 records.") };
        QTest::newRow("paused")
            << false
            << QStringList { overwrite,
                   QString::fromLatin1(qualitytext::EmptyKvb) + QStringLiteral(" The document keeps its 3 records.") };
    }

    void downloadEndedBeforeAnyRecordKeepsTheDocument()
    {
        QFETCH(bool, unplug);
        QFETCH(QStringList, messages);
        PluggableReader reader(3);
        QVERIFY(reader.plugIn([](Emu& e) { e.setBehaviour(Emu::Behaviour::Silent); }));
        InstallReaderOnCom3(*m_program);
        const WordArray held[] = { { TimeStampMarker, 24, 1, 1, 0, 0 }, { 4490, 1, 2 }, { 4490, 3, -1 } };
        for (const WordArray& words : held)
            Doc()->AddRecord(words, TimeTag::fromParts(2024, 1, 1, 0, 0, 0));
        Doc()->m_pRawdata->MarkRecord(1, TRUE);
        View()->RebuildList(false);
        Doc()->SetModifiedFlag(false);
        m_program->boxes.clear();

        m_program->boxes.answer(IDYES); // overwrite
        QVERIFY(View()->RunCommand(RawViewCmd::DownloadFromStart));
        QCOMPARE(RecordCount(), 0);
        QCOMPARE(View()->GetItemCount(), 0);
        QVERIFY(reader.emulator()->waitForByte('\x11', 3000));
        if (unplug) {
            reader.unplug();
            QTRY_COMPARE(Driver()->WatchdogTimer(), 0);
        } else {
            QVERIFY(View()->RunCommand(RawViewCmd::Pause));
            QTRY_COMPARE_WITH_TIMEOUT(Driver()->WatchdogTimer(), 0, 10000);
        }
        QVERIFY(!Driver()->ProgressDlg());
        QCOMPARE(m_program->boxes.texts(), messages);
        QCOMPARE(RecordCount(), 3);
        for (int i = 0; i < 3; ++i) {
            WordArray words;
            TimeTag tag;
            BOOL marked = FALSE;
            Doc()->m_pRawdata->GetRecord(i, &words, &tag);
            Doc()->m_pRawdata->IsRecordMarked(i, &marked);
            QVERIFY(words == held[i]);
            QVERIFY(tag == TimeTag::fromParts(2024, 1, 1, 0, 0, 0));
            QCOMPARE(marked, i == 1 ? TRUE : FALSE);
        }
        QCOMPARE(View()->GetItemCount(), 3);
        QVERIFY(!Doc()->IsModified());
        // Nothing ends the download later.
        QTest::qWait(DownloadWatchdogPeriod + 500);
        QCOMPARE(m_program->boxes.texts(), messages);
        QCOMPARE(RecordCount(), 3);
    }

    // 100,000 records at the reader's high speed: nothing lost, and the
    // program keeps running its timers, repainting and counting meanwhile.
    void hundredThousandRecordsAtHighSpeed()
    {
        std::vector<Emu::Record> records;
        records.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            records.push_back({ 4490, i % 10000 });
        Attach(records, 600000);
        m_program->boxes.answer(IDYES);
        QVERIFY(View()->RunCommand(ID_DEVICE_SPEED));
        QVERIFY(QTest::qWaitFor([this] { return m_emu->highSpeed(); }, 3000));
        m_program->boxes.clear();

        // How long the program works between two turns of its event loop
        // is measured in the processor time of its thread, which a busy
        // machine that holds the program up does not lengthen.
        const auto workedMs = [] {
            timespec spent {};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
            return qint64(spent.tv_sec) * 1000 + spent.tv_nsec / 1000000;
        };
        qint64 lastTick = -1;
        qint64 longestGap = 0;
        QList<int> counterSamples;
        QTimer ticker;
        PaintCounter paints;
        connect(&ticker, &QTimer::timeout, this, [&] {
            const qint64 now = workedMs();
            if (Driver()->RecordsRead() > 0 && Driver()->WatchdogTimer() != 0) {
                if (lastTick >= 0)
                    longestGap = std::max(longestGap, now - lastTick);
                counterSamples << Driver()->RecordsRead();
            }
            lastTick = now;
        });
        ticker.start(20);
        QVERIFY(View()->RunCommand(RawViewCmd::DownloadFromStart));
        QVERIFY(Driver()->ProgressDlg());
        Driver()->ProgressDlg()->DigitDisplay()->installEventFilter(&paints);
        QVERIFY(QTest::qWaitFor([this] { return Driver()->WatchdogTimer() == 0; }, 120000));
        ticker.stop();

        QCOMPARE(RecordCount(), 100000);
        for (std::int32_t i = 0; i < 100000; i += 997) {
            std::int32_t word = -2;
            Doc()->m_pRawdata->GetRecordWord(i, 1, &word);
            QCOMPARE(word, i % 10000);
        }
        qInfo("longest work between two turns of the event loop during the download: %lld ms", longestGap);
        QVERIFY2(longestGap < 2000, qPrintable(QString::number(longestGap)));
        QVERIFY(counterSamples.size() >= 10);
        int distinct = 0;
        for (int i = 1; i < counterSamples.size(); ++i)
            distinct += counterSamples[i] != counterSamples[i - 1];
        QVERIFY2(distinct >= 5, qPrintable(QString::number(distinct)));
        QVERIFY2(paints.paints >= 5, qPrintable(QString::number(paints.paints)));
    }
};

QTEST_MAIN(DownloadTest)
#include "download_test.moc"
