// Building the engineering-values graph of one document of 10,000 and of
// 1,000,000 records. The series build reads every K-th record only, so
// its time and the chart's size stay about the same for both documents.
#include "fakestores.h"

#include "platform/ui/messagebox.h"
#include "tools/unitsplot/ui/enggraphview.h"
#include "tools/unitsplot/ui/unitsplotctrl.h"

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

void BM_BuildGraph(benchmark::State& state)
{
    FakeDocument& doc = Document(int(state.range(0)));
    ComPtr<FakeRegistry> registry(new FakeRegistry);
    registry->add(doc);
    CUnitsPlotCtrl::SetLibraryDataServer(registry.get());
    marlog::ui::MessageBoxResponder responder; // answers the decimation notice
    CUnitsPlotCtrl ctrl;
    ctrl.resize(800, 500);
    ctrl.Model().titleOf = [](CDocument*) { return QStringLiteral("Bench.kvb"); };
    ctrl.SetData(doc.raw.get(), doc.eng.get());
    ctrl.FindOwnServerEntry();
    for (auto _ : state) {
        ctrl.BuildGraph();
        ctrl.GraphView()->toPixmap(800, 500); // lay out and draw the chart
        responder.clear();
    }
    state.counters["points"] = ctrl.GraphView()->graph(0)->dataCount();
    CUnitsPlotCtrl::SetLibraryDataServer(nullptr);
}
BENCHMARK(BM_BuildGraph)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
