// The Engineering Data List of a saved document whose engineering values
// are up to date lists the records as they stand, worked as a user works
// it in the started program. Opened from the Control Center's tools after
// a replacing or an appended ASCII import, no export in between, or open
// on screen during the import, it has a row for every record with the
// values the test computes from the records on its own; an engineering
// graph open during the import asks to be refreshed. A list left on
// screen across the end of a download (the emulator on COM3) that brings
// another number of records shows the downloaded records, row for row,
// without being touched after the end.
#include "chartsteps.h"
#include "documentsteps.h"
#include "printsteps.h"
#include "programfixture.h"
#include "surveysteps.h"
#include "toolcharts.h"

#include "childframe/childtabwnd.h"
#include "download/downloaddriver.h"
#include "download/recordcounts.h"
#include "rawdataview/viewcommands.h"

#include "listkit/reportlist/reportlistview.h"
#include "tests/support/recordcheck.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

const QString kRefreshNotice = QStringLiteral("Please refresh graph!");

// The reader's records: two time stamps with kPerStamp measurements a
// minute apart after each, none of them with a missing word (the test
// computes every value); the stream holds after record kHeldAfter.
constexpr int kPerStamp = 40;
constexpr int kHeldAfter = 30;
constexpr int kHeldAgainAfter = 60;

std::vector<Emu::Record> ReaderRecords()
{
    std::vector<Emu::Record> records = StampedRecords(kPerStamp);
    for (Emu::Record& record : records)
        for (int& word : record)
            if (word == Emu::kMissing)
                word = 2500;
    return records;
}

// The reader's records as the document holds them after the download's
// end: their words, and the time tags the end gives them by the minute it
// detects.
std::vector<ExpectedRecord> Downloaded(const std::vector<Emu::Record>& sent)
{
    const QStringList times = StampedTimes(kPerStamp);
    std::vector<ExpectedRecord> records;
    for (std::size_t i = 0; i < sent.size(); ++i)
        records.push_back({ WordArray(sent[i].begin(), sent[i].end()),
            QDateTime::fromString(times[qsizetype(i)], QStringLiteral("yyyy-MM-dd HH:mm:ss")) });
    return records;
}

// The saved survey opened in a started program: its values current.
bool OpenSurvey(Program& program, const QString& path)
{
    if (!program.StartWithNewDocument() || !SaveAndOpenSurvey(program, path, kSurveyRecords, &SurveyWords))
        return false;
    CMarlogDoc* doc = program.ActiveDocument();
    CMarlogView* view = program.ActiveView();
    if (!doc || !view || !QTest::qWaitFor([&] { return view->GetItemCount() == kSurveyRecords; }, 20000)) {
        qWarning("the survey did not open with its %d records", kSurveyRecords);
        return false;
    }
    const QString wrong = CompareRecords(doc->m_pRawdata.get(), SurveyAsSaved());
    if (!wrong.isEmpty() || StoreIsDirty(doc)) {
        qWarning("the survey as opened: %s", wrong.isEmpty() ? "its values lag" : qPrintable(wrong));
        return false;
    }
    return true;
}

// Empty once the list shows `records` row for row (waiting up to 20 s for
// the program to get there); else the last difference.
QString ListShows(CReportListView* list, const std::vector<ExpectedRecord>& records)
{
    QString wrong;
    QTest::qWaitFor([&] {
        wrong = CompareList(list, records);
        return wrong.isEmpty();
    }, 20000);
    return wrong;
}

// What the user sees, kept to look at.
void SaveScreen(QWidget* over, const QString& name)
{
    QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
    if (QScreen* screen = over->screen())
        screen->grabWindow(0).save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/") + name);
}

} // namespace

class EngListFollowsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // "Import ASCII File" from the Control Center into the survey, "None,
    // clear any old data" or "Append to end of existing data", the
    // engineering graph open or not; the Engineering Data List then opened
    // from the Control Center's tools, or open on screen since before the
    // import and not touched. The graph says that it is out of date.
    void listShowsTheRecordsAfterAnImport_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("listOpenDuringImport");
        QTest::addColumn<bool>("graphOpen");
        QTest::newRow("replacing import, list opened after it") << false << false << false;
        QTest::newRow("appended import, list opened after it") << true << false << false;
        QTest::newRow("replacing import, graph open, list opened after it") << false << false << true;
        QTest::newRow("replacing import, graph and list open during it") << false << true << true;
        QTest::newRow("appended import, graph and list open during it") << true << true << true;
    }

    void listShowsTheRecordsAfterAnImport()
    {
        QFETCH(bool, append);
        QFETCH(bool, listOpenDuringImport);
        QFETCH(bool, graphOpen);
        QTemporaryDir documents;
        QVERIFY(documents.isValid());
        Program program;
        QVERIFY(OpenSurvey(program, documents.filePath(QStringLiteral("survey.kvb"))));
        CMarlogDoc* doc = program.ActiveDocument();
        AnswerYes(program);
        std::vector<ExpectedRecord> records = SurveyAsSaved();

        // The engineering graph, drawn.
        QPointer<QWidget> graph;
        if (graphOpen) {
            CChildTabWnd* tabs = program.ActiveChild()->TabWindow();
            ClickToolItem(program, QStringLiteral("Engineering Graphs"));
            QTRY_COMPARE(tabs->count(), 2);
            graph = ChartOnTab(tabs, 1);
            QVERIFY(graph);
            QTRY_VERIFY(!ChartSeriesNames(graph).isEmpty());
            QVERIFY(ChartOverlayText(graph) != kRefreshNotice);
        }

        CReportListView* list = nullptr;
        if (listOpenDuringImport) {
            list = ShowEngineeringList(program, kSurveyRecords);
            QVERIFY(list);
            QCOMPARE(ListShows(list, records), QString());
        }

        const std::vector<ExpectedRecord> brought = append ? AppendedRecords() : ReplacingRecords();
        const QString text = documents.filePath(QStringLiteral("records.txt"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(ImportText(brought)) > 0);
        file.close();
        program.Boxes().clear();
        QVERIFY2(ImportAsciiFile(program, text, append),
            qPrintable(QStringLiteral("the import wizard did not finish; boxes: ")
                + program.Boxes().texts().join(QLatin1Char('|'))));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
        if (append)
            records.insert(records.end(), brought.begin(), brought.end());
        else
            records = brought;
        QTRY_COMPARE_WITH_TIMEOUT(program.ActiveView()->GetItemCount(), int(records.size()), 20000);
        QCOMPARE(CompareRecords(doc->m_pRawdata.get(), records), QString());

        if (graphOpen) {
            QVERIFY(graph);
            QTRY_COMPARE(ChartOverlayText(graph), kRefreshNotice);
        }

        if (!listOpenDuringImport) {
            list = ShowEngineeringList(program, int(records.size()));
            QVERIFY2(list, "the Engineering Data List does not list a row for every record");
        }
        QCOMPARE(ListShows(list, records), QString());
        AnswerClose(program, IDNO);
        program.Close();
    }

    // The Engineering Data List on screen while "Download KVB from start"
    // replaces the survey's 14 records with the reader's 82: the user turns
    // to the list while the download runs (the reader's stream and the
    // download's watchdog held meanwhile) and leaves it alone from then on.
    // It shows the records downloaded so far, and once the download has
    // ended (its question answered Yes), the downloaded records with their
    // new time tags.
    void listLeftOpenAcrossADownloadsEndShowsTheNewRecords()
    {
        const std::vector<Emu::Record> sent = ReaderRecords();
        const std::vector<ExpectedRecord> downloaded = Downloaded(sent);
        QCOMPARE(int(sent.size()), 2 * kPerStamp + 2);
        Emu::StreamFaults faults;
        faults.holdsAt = { { kHeldAfter + 1, 0 }, { kHeldAgainAfter + 1, 0 } };
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000, faults));
        Emu& emu = *reader.emulator;
        QTemporaryDir documents;
        QVERIFY(documents.isValid());
        Program program;
        QVERIFY(OpenSurvey(program, documents.filePath(QStringLiteral("survey.kvb"))));
        QVERIFY(AttachReader(program));
        AnswerYes(program);
        CMarlogDoc* doc = program.ActiveDocument();
        CDownloadDriver* driver = Driver(program);
        CChildTabWnd* tabs = program.ActiveChild()->TabWindow();

        CReportListView* list = ShowEngineeringList(program, kSurveyRecords);
        QVERIFY(list);
        const int listTab = tabs->currentIndex();
        QCOMPARE(ListShows(list, SurveyAsSaved()), QString());

        // The download from the record list's toolbar, held after record 30.
        ClickTab(tabs, 0);
        program.Boxes().clear();
        std::optional<HeldTimers> heldUp(std::in_place, std::initializer_list<QObject*> { driver });
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QTRY_VERIFY_WITH_TIMEOUT(driver->RecordsRead() == kHeldAfter && emu.holding(), 10000);
        ClickTab(tabs, listTab);
        QTRY_VERIFY(list->isVisible());

        // Thirty records more, which come without a word to the tools: the
        // list on screen shows them, untouched, while the download waits
        // for the rest (their time tags come at its end).
        emu.release();
        QTRY_VERIFY_WITH_TIMEOUT(driver->RecordsRead() == kHeldAgainAfter && emu.holding(), 10000);
        std::vector<ExpectedRecord> soFar(downloaded.begin(), downloaded.begin() + kHeldAgainAfter);
        for (ExpectedRecord& record : soFar)
            record.time.reset();
        QCOMPARE(ListShows(list, soFar), QString());

        // The rest of the records, to the end; the list is not touched.
        emu.release();
        QVERIFY2(QTest::qWaitFor([&] { return driver->RecordsRead() > kHeldAgainAfter; }, 10000),
            qPrintable(QStringLiteral("%1 records read").arg(driver->RecordsRead())));
        heldUp.reset();
        const QString detected = qualitytext::DetectedInterval(DateSpan::fromSeconds(60));
        QVERIFY2(QTest::qWaitFor([&] {
            return !driver->Running() && program.Boxes().texts().contains(detected)
                && !QApplication::activeModalWidget();
        }, 30000),
            qPrintable(QStringLiteral("%1 records read, %2; the boxes: %3")
                           .arg(driver->RecordsRead())
                           .arg(driver->Running() ? QStringLiteral("running") : QStringLiteral("ended"),
                               program.Boxes().texts().join(QStringLiteral(" | ")))));
        QCOMPARE(CompareRecords(doc->m_pRawdata.get(), downloaded), QString());
        QCOMPARE(recordcheck::CompareWithSent(doc->m_pRawdata.get(), sent, int(sent.size())), QString());
        QCOMPARE(tabs->currentIndex(), listTab);

        const QString wrong = ListShows(list, downloaded);
        SaveScreen(list, QStringLiteral("e2e_englistfollows_download.png"));
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("the list left open: ") + wrong));
        AnswerClose(program, IDNO);
        program.Close();
    }
};

QTEST_MAIN(EngListFollowsTest)
#include "englistfollows_test.moc"
