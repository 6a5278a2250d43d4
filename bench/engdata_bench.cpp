// Engineering values kept current while records arrive, as a tool painted
// during a download keeps them: records of 10 words appended in batches of
// 1,000, the values recalculated after each batch, 125,000 ... 1,000,000
// records in all, with the program's station (10 polynomial sensors). The
// time is that of all the recalculations of one download.
//   BM_ValuesKeptCurrent          the store computes the appended records
//                                 only: the total grows with the records
//                                 (goal: the complexity report says N)
//   BM_ValuesRecalculatedWhole    every record each time, as when the store
//                                 is marked before each recalculation: the
//                                 total grows with their square (up to
//                                 500,000 records; 1,000,000 take minutes)
// Counters: recalculations; ns_per_record, the recalculations' total over
// the records; append_ns_per_record, the same for appending the records
// to the raw-record store, for scale.
#include "components/engdata.h"
#include "components/stationdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvsensor.h"
#include "platform/comruntime.h"
#include "station/stationclasses.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace marlog::components;

namespace {

constexpr int kWords = 10;
constexpr int kBatch = 1000;

ComPtr<ISiteModel> PolynomialStation()
{
    RegisterStationClasses();
    ComPtr<ISiteModel> station;
    CreateComObject(QString::fromLatin1(SiteModelProgId), station);
    for (int ch = 1; ch <= kWords; ++ch) {
        ITLVSensor* s = nullptr;
        station->AddSensor(ch, &s);
        s->SetCalibration(0.1 * ch, 0.01 * ch, 1e-6, 1e-10, QStringLiteral("u"), QStringLiteral("unit"), TimeTag());
    }
    return station;
}

// One download of `records` records; `whole`: the store is marked before
// each recalculation.
void KeepCurrent(benchmark::State& state, bool whole)
{
    const int records = int(state.range(0));
    const ComPtr<ISiteModel> station = PolynomialStation();
    int recalculations = 0;
    double total = 0, appended = 0;
    for (auto _ : state) {
        const ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, CTLVStationData>();
        const ComPtr<ITLVEngdata> eng = MakeComObject<ITLVEngdata, CTLVEngdata>();
        eng->SetRawdata(raw.get());
        eng->SetStation(station.get());
        WordArray words(kWords);
        std::chrono::steady_clock::duration spent {}, appending {};
        recalculations = 0;
        for (int i = 0; i < records;) {
            const auto appendStart = std::chrono::steady_clock::now();
            for (const int end = std::min(records, i + kBatch); i < end; ++i) {
                for (int k = 0; k < kWords; ++k)
                    words[std::size_t(k)] = (i * 31 + k * 7) % 4096;
                const TimeTag t = TimeTag::fromDate(37626.0 + i / 144.0);
                raw->AddRecord(&words, &t);
            }
            appending += std::chrono::steady_clock::now() - appendStart;
            const auto start = std::chrono::steady_clock::now();
            if (whole)
                eng->SetDirty(TRUE);
            const HRESULT hr = eng->Recalculate();
            spent += std::chrono::steady_clock::now() - start;
            ++recalculations;
            if (FAILED(hr)) {
                state.SkipWithError("recalculation failed");
                return;
            }
        }
        const double seconds = std::chrono::duration<double>(spent).count();
        total += seconds;
        appended += std::chrono::duration<double>(appending).count();
        state.SetIterationTime(seconds);
    }
    state.SetComplexityN(records);
    state.counters["recalculations"] = recalculations;
    state.counters["ns_per_record"] = total / double(state.iterations()) / records * 1e9;
    state.counters["append_ns_per_record"] = appended / double(state.iterations()) / records * 1e9;
}

} // namespace

// Downloads of 125,000 to 500,000 records, timed by their recalculations.
static void Downloads(benchmark::internal::Benchmark* b)
{
    b->Arg(125'000)->Arg(250'000)->Arg(500'000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

static void BM_ValuesKeptCurrent(benchmark::State& state)
{
    KeepCurrent(state, false);
}
BENCHMARK(BM_ValuesKeptCurrent)->Apply(Downloads)->Arg(1'000'000)->Complexity(benchmark::oN);

static void BM_ValuesRecalculatedWhole(benchmark::State& state)
{
    KeepCurrent(state, true);
}
BENCHMARK(BM_ValuesRecalculatedWhole)->Apply(Downloads)->Iterations(1)->Complexity(benchmark::oNSquared);

BENCHMARK_MAIN();
