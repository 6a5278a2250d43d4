// Building the engineering-values graph of one document of 10,000 and of
// 1,000,000 records. The series build reads every K-th record only, so
// its time and the chart's size stay about the same for both documents.
// Beside it, the stick graph and the engineering graph built from the same
// current-meter document of 50,000 and 1,000,000 records: the stick graph
// keeps every vector, drawn as one plottable, and should take no more than
// twice the engineering graph's time.
#include "current_fakes.h"
#include "fakestores.h"

#include "platform/ui/messagebox.h"
#include "tools/unitsplot/ui/enggraphview.h"
#include "tools/unitsplot/ui/unitsplotctrl.h"
#include "tools/currentcommon/ui/currentchartview.h"
#include "tools/featherplot/ui/featherplotctrl.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>

using namespace fakes;

namespace {

constexpr double kMinute = 1.0 / 1440.0;

// Documents are made once per size and kept for every run.
FakeDocument& Document(int records)
{
    static std::map<int, std::unique_ptr<FakeDocument>> documents;
    auto& doc = documents[records];
    if (!doc) {
        doc = std::make_unique<FakeDocument>();
        doc->fill(records, 4, TimeTag::fromParts(2024, 1, 1).date, kMinute,
            // the same curve over both lengths, so that only the size differs
            [records](int r, int c) { return c == 0 ? 1000.0 : 10.0 * c + std::sin(6.283185307 * 3 * r / records); });
        doc->eng->channelCount = 4;
    }
    return *doc;
}

void BM_BuildSeries(benchmark::State& state)
{
    FakeDocument& doc = Document(int(state.range(0)));
    ComPtr<FakeRegistry> registry(new FakeRegistry);
    registry->add(doc);
    EngGraphModel model;
    model.registry = registry.get();
    model.engdata = doc.eng.get();
    model.rawdata = doc.raw.get();
    model.FindOwnServerEntry();
    model.BuildChannelNames();
    int points = 0;
    doc.eng->valueReads = 0;
    for (auto _ : state) {
        const EngBuildResult r = model.BuildSeries();
        points = r.series.isEmpty() ? 0 : int(r.series[0].x.size());
        benchmark::DoNotOptimize(r.yMax);
    }
    state.counters["points"] = points;
    state.counters["reads"] = benchmark::Counter(doc.eng->valueReads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildSeries)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Builds and draws the engineering graph of one document per iteration.
void RunEngGraphBuilds(benchmark::State& state, IKVBRawdata* raw, ITLVEngdata* eng)
{
    ComPtr<FakeRegistry> registry(new FakeRegistry);
    char key = 0;
    registry->RegisterDocument(raw, eng, reinterpret_cast<CDocument*>(&key));
    CUnitsPlotCtrl::SetLibraryDataServer(registry.get());
    marlog::ui::MessageBoxResponder responder; // answers the decimation notice
    CUnitsPlotCtrl ctrl;
    ctrl.resize(800, 500);
    ctrl.Model().titleOf = [](CDocument*) { return QStringLiteral("Bench.kvb"); };
    ctrl.SetData(raw, eng);
    ctrl.FindOwnServerEntry();
    for (auto _ : state) {
        ctrl.BuildGraph();
        ctrl.GraphView()->toPixmap(800, 500); // lay out and draw the chart
        responder.clear();
    }
    state.counters["points"] = ctrl.GraphView()->graphCount() ? ctrl.GraphView()->graph(0)->dataCount() : 0;
    CUnitsPlotCtrl::SetLibraryDataServer(nullptr);
}

void BM_BuildGraph(benchmark::State& state)
{
    FakeDocument& doc = Document(int(state.range(0)));
    RunEngGraphBuilds(state, doc.raw.get(), doc.eng.get());
}
BENCHMARK(BM_BuildGraph)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One current-meter document per size: speed in channel 2, direction in 3.
CurrentDocument& CurrentMeter(int records)
{
    static std::map<int, std::unique_ptr<CurrentDocument>> documents;
    auto& doc = documents[records];
    if (!doc) {
        doc = std::make_unique<CurrentDocument>();
        doc->fill(records, TimeTag::fromParts(2024, 1, 1).date, 600, [records](int r) {
            const double phase = 6.283185307 * 40.0 * r / records;
            return std::pair { 20.0 + 15.0 * std::sin(phase), std::fmod(360.0 + 57.0 * phase, 360.0) };
        });
        doc->eng->channelCount = 3;
    }
    return *doc;
}

void BM_CurrentDocumentEngGraph(benchmark::State& state)
{
    CurrentDocument& doc = CurrentMeter(int(state.range(0)));
    RunEngGraphBuilds(state, doc.raw.get(), doc.eng.get());
}
BENCHMARK(BM_CurrentDocumentEngGraph)->Arg(50000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_CurrentDocumentStickGraph(benchmark::State& state)
{
    CurrentDocument& doc = CurrentMeter(int(state.range(0)));
    marlog::ui::MessageBoxResponder responder;
    CFeatherPlotCtrl ctrl;
    ctrl.resize(800, 500);
    ctrl.SetData(doc.raw.get(), doc.eng.get());
    ctrl.Settings().setupPending = false;
    for (auto _ : state) {
        doc.eng->timeRequests.clear();
        ctrl.BuildChart();
        ctrl.ChartView()->toPixmap(800, 500);
        responder.clear();
    }
    state.counters["sticks"] = ctrl.StickPlot() ? ctrl.StickPlot()->StickCount() : 0;
}
BENCHMARK(BM_CurrentDocumentStickGraph)->Arg(50000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
