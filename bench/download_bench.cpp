// A download of many records at the reader's full speed, through the whole
// program as main() starts it, with the emulated reader on a
// pseudo-terminal: with no tool open, and with the Engineering Data List
// shown and scrolled throughout (a wheel turn over it every 250 ms, as a
// user reading the values while they come). The time is that from the
// click on "Download KVB from start" until the last record is in the
// document. Keeping the list's values current costs what the records that
// came since its last paint cost, so both take about as long.
//
// Counters:
//   records_per_second  records taken into the document per second
//   list_paints         paints of the list during the download
//
// Run it through tests/run-isolated (settings and data folders of its own),
// with QT_QPA_PLATFORM=offscreen:
//   tests/run-isolated build/bin/bench_download
#include "tests/e2e/documentsteps.h"
#include "tests/e2e/printsteps.h"

#include "listkit/reportlist/reportlistview.h"
#include "rawdataview/viewcommands.h"
#include "childframe/childtabwnd.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the program's own event loop until `done` holds (asked every 20 ms)
// or `timeoutMs` passed; true when it holds.
bool RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(20);
    loop.exec();
    return done();
}

void Wheel(QWidget* target, int delta)
{
    const QPointF at = QPointF(target->rect().center());
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void Download(benchmark::State& state, bool listShown)
{
    const int records = int(state.range(0));
    for (auto _ : state) {
        e2e::Program program;
        e2e::Reader reader;
        std::vector<KvbReaderEmulator::Record> sent = e2e::SampleRecords(records - 1);
        if (!reader.Start(3, sent, 0) || !e2e::NewDocumentOnReader(program)) {
            state.SkipWithError("the program or the reader did not start");
            return;
        }
        // A document with engineering values: 300 records on a station of
        // four channels, then the download from the start replaces them.
        CMarlogDoc* doc = program.ActiveDocument();
        for (int i = 0; i < 300; ++i) {
            const WordArray words { 4490, 100 + i, 200 + i, 300 + i };
            const TimeTag time;
            doc->m_pRawdata->AddRecord(&words, &time);
        }
        for (int channel = 1; channel <= 4; ++channel)
            doc->m_pStation->AddEmptyChannel(channel);
        doc->RecalculateEngineeringValues();
        doc->UpdateAllViews(nullptr);
        CReportListView* list = nullptr;
        PaintCounter paints;
        if (listShown) {
            list = e2e::ShowEngineeringList(program, 300);
            if (!list) {
                state.SkipWithError("the engineering list did not show");
                return;
            }
            list->viewport()->installEventFilter(&paints);
        }
        QTimer wheel;
        int turns = 0;
        QObject::connect(&wheel, &QTimer::timeout, [&] { Wheel(list->viewport(), ++turns % 8 < 4 ? -120 : 120); });
        // The download is started on the raw data list's toolbar, then the
        // engineering list's tab is brought to the front again.
        CChildTabWnd* tabs = program.ActiveChild()->TabWindow();
        const int listTab = tabs->currentIndex();
        e2e::ClickTab(tabs, 0);
        QElapsedTimer clock;
        clock.start();
        if (!e2e::ClickViewTool(program, RawViewCmd::DownloadFromStart)) {
            state.SkipWithError("Download KVB from start stayed greyed");
            return;
        }
        if (listShown) {
            e2e::ClickTab(tabs, listTab);
            wheel.start(250);
        }
        const bool whole = RunUntil([&] { return e2e::RecordCount(doc->m_pRawdata.get()) == records; }, 600000);
        const double seconds = double(clock.elapsed()) / 1000.0;
        wheel.stop();
        if (!whole) {
            state.SkipWithError("the download did not bring every record");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["records_per_second"] = double(records) / seconds;
        state.counters["list_paints"] = paints.paints;
        e2e::WaitForTheEnd(program, 60000);
        e2e::AnswerEverything answers(program.Boxes());
        program.Close();
    }
}

void BM_DownloadWithNoTool(benchmark::State& state)
{
    Download(state, false);
}

void BM_DownloadWithTheListScrolled(benchmark::State& state)
{
    Download(state, true);
}

BENCHMARK(BM_DownloadWithNoTool)->Arg(100000)->Arg(400000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DownloadWithTheListScrolled)->Arg(100000)->Arg(400000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
