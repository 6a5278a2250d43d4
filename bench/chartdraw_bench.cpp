// Drawing the chart of every chart tool on one document of 300, 1000 and
// 2000 records of 16 channels of noisy words (a reference word, then 16
// channels, each word anywhere in the 10-bit range), the tool set up to
// plot as many of the channels as it shows. Each run draws the chart, as
// built once, into an offscreen pixmap of 935 x 600; the chart was built
// with the line width the tools start with. The goal: well under a second
// at 2000 records, growing no faster than the points.
//
// Beside it, a Refresh of the graphs as the user gives it, the toolbar's
// button, with everything it leaves to the event loop run: the build and
// every drawing of the chart it brings, counted ("drawings", one a
// Refresh) and timed ("drawing_ms", of the time a Refresh takes).
#include "current_fakes.h"
#include "everytool.h"

#include "tools/common/ui/chartview.h"

#include "platform/ui/document.h"

#include "platform/ui/messagebox.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <map>
#include <memory>

using namespace fakes;

namespace {

constexpr int kChannels = 16;

// The real stores of one document, with a station that names every channel
// and turns words into values.
struct NoisyDocument {
    ComPtr<IKVBRawdata> raw;
    ComPtr<ITLVEngdata> eng;
    ComPtr<ITLVWorkSession> session;
    ComPtr<IKVBDataInterface> registry;
    ComPtr<FakeSensorStation> station { new FakeSensorStation };
    CDocument document;

    explicit NoisyDocument(int records)
    {
        CreateComObject(QString::fromLatin1(TLVStationDataProgId), raw);
        CreateComObject(QString::fromLatin1(TLVEngdataProgId), eng);
        CreateComObject(QString::fromLatin1(TLVWorkSessionProgId), session);
        CreateComObject(QString::fromLatin1(KVBDataInterfaceProgId), registry);
        raw->SetWorkSession(session.get());
        session->SetRecordInterval(DateSpan::fromSeconds(600));
        std::uint32_t seed = 4490;
        const double start = TimeTag::fromParts(2026, 3, 1).date;
        for (int r = 0; r < records; ++r) {
            WordArray words { 4490 };
            for (int c = 0; c < kChannels; ++c) {
                seed = seed * 1664525u + 1013904223u;
                words.push_back(std::int32_t(seed >> 22)); // 0..1023
            }
            const TimeTag time = TimeTag::fromDate(start + r / 144.0);
            raw->AddRecord(&words, &time);
        }
        for (int c = 1; c <= kChannels + 1; ++c) {
            const QString name = c == 1 ? QStringLiteral("Reference") : QStringLiteral("Sensor %1").arg(c);
            station->addSensor(c, name, QStringLiteral("u"));
            station->names.insert(c, name);
            station->units.insert(c, QStringLiteral("u"));
            station->coefficients.insert(c, { 0.0, c == 3 ? 0.35 : 0.1 }); // channel 3 a direction
        }
        eng->SetRawdata(raw.get());
        eng->SetStation(station.get());
        eng->Recalculate();
        document.SetTitle(QStringLiteral("Noisy.kvb"));
        registry->RegisterDocument(raw.get(), eng.get(), &document);
    }
};

NoisyDocument& Document(int records)
{
    static std::map<int, std::unique_ptr<NoisyDocument>> documents;
    auto& doc = documents[records];
    if (!doc)
        doc = std::make_unique<NoisyDocument>(records);
    return *doc;
}

// Points of the chart's plottables: what the drawing walks.
int ChartPoints(CChartView* chart)
{
    int points = 0;
    for (int i = 0; i < chart->plottableCount(); ++i)
        if (auto* p = chart->plottable(i); p && p->interface1D())
            points += p->interface1D()->dataCount();
    return points;
}

// The interdependency graph plots every channel against channel 2.
void PlotEveryChannel(QWidget* control)
{
    if (auto* pair = qobject_cast<CPairPlotCtrl*>(control)) {
        for (auto it = pair->Model().selected.begin(); it != pair->Model().selected.end(); ++it)
            it.value() = it.key() != 0 ? 1 : 0;
        pair->BuildInterDepChart();
    }
}

// Attaches the tool to the noisy document of the run's size, set up to
// plot every channel it shows: its chart; null, with the run skipped, when
// it draws none.
CChartView* AttachToNoisyDocument(benchmark::State& state, const char* progId, AttachedTool& tool)
{
    RegisterEveryTool();
    ConfirmToolDialogs();
    NoisyDocument& doc = Document(int(state.range(0)));
    if (!tool.attach(progId, doc.raw.get(), doc.eng.get(), doc.registry.get())) {
        state.SkipWithError("the tool did not attach");
        return nullptr;
    }
    PlotEveryChannel(tool.control);
    auto* chart = tool.control->findChild<CChartView*>();
    if (!chart || chart->IsEmptyChart()) {
        state.SkipWithError("the tool drew no chart");
        return nullptr;
    }
    return chart;
}

void DrawChart(benchmark::State& state, const char* progId)
{
    marlog::ui::MessageBoxResponder responder; // the decimation notices
    AttachedTool tool;
    CChartView* chart = AttachToNoisyDocument(state, progId, tool);
    if (!chart)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(chart->toPixmap(935, 600));
    state.counters["plottables"] = chart->plottableCount();
    state.counters["points"] = ChartPoints(chart);
    ReleaseEveryTool();
}

// The action of the tool's toolbar button whose tip is `tip`, or null.
QAction* ToolBarAction(const AttachedTool& tool, const QString& tip)
{
    for (QAction* action : tool.bar ? tool.bar->actions() : QList<QAction*>())
        if (action->toolTip() == tip)
            return action;
    return nullptr;
}

void RefreshChart(benchmark::State& state, const char* progId)
{
    marlog::ui::MessageBoxResponder responder; // the decimation notices
    AttachedTool tool;
    CChartView* chart = AttachToNoisyDocument(state, progId, tool);
    QAction* refresh = ToolBarAction(tool, QStringLiteral("Refresh graph with updated data"));
    if (!chart)
        return;
    if (!refresh) {
        state.SkipWithError("the tool has no Refresh");
        return;
    }
    QCoreApplication::processEvents();
    // Each drawing counted and timed (what the rest of the time goes to is
    // the build).
    int drawings = 0;
    double drawingMs = 0.0;
    QElapsedTimer clock;
    QObject::connect(chart, &QCustomPlot::beforeReplot, [&clock] { clock.start(); });
    QObject::connect(chart, &QCustomPlot::afterReplot, [&] {
        ++drawings;
        drawingMs += clock.nsecsElapsed() / 1e6;
    });
    for (auto _ : state) {
        refresh->trigger();
        QCoreApplication::processEvents();
        responder.clear();
    }
    state.counters["drawings"] = benchmark::Counter(drawings, benchmark::Counter::kAvgIterations);
    state.counters["drawing_ms"] = benchmark::Counter(drawingMs, benchmark::Counter::kAvgIterations);
    state.counters["plottables"] = chart->plottableCount();
    state.counters["points"] = ChartPoints(chart);
    ReleaseEveryTool();
}

#define MARLOG_CHART_REFRESH(name, progId)                                                                     \
    void BM_Refresh##name(benchmark::State& state) { RefreshChart(state, progId); }                            \
    BENCHMARK(BM_Refresh##name)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(0.2)

MARLOG_CHART_REFRESH(RawDataGraph, CountsPlotProgId);
MARLOG_CHART_REFRESH(EngineeringGraph, UnitsPlotProgId);
MARLOG_CHART_REFRESH(InterdependencyGraph, PairPlotProgId);

#define MARLOG_CHART_DRAW(name, progId)                                                                        \
    void BM_Draw##name(benchmark::State& state) { DrawChart(state, progId); }                                  \
    BENCHMARK(BM_Draw##name)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(0.2)

MARLOG_CHART_DRAW(RawDataGraph, CountsPlotProgId);
MARLOG_CHART_DRAW(EngineeringGraph, UnitsPlotProgId);
MARLOG_CHART_DRAW(InterdependencyGraph, PairPlotProgId);
MARLOG_CHART_DRAW(StickGraph, FeatherPlotProgId);
MARLOG_CHART_DRAW(CurrentScatter, VelocityCloudProgId);
MARLOG_CHART_DRAW(ProgressiveVector, QuiverChartProgId);
MARLOG_CHART_DRAW(PowerSpectrum, SpectrumPlotProgId);
MARLOG_CHART_DRAW(Statistics, SummaryPlotProgId);

} // namespace
