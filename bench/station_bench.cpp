// Engineering values of 1,000,000 records of 8 channels with polynomial
// sensors: through the station's block path (what the engineering-values
// store uses to recalculate a document), through the station one record at
// a time (ISiteModel::CalculateEngValues), and through a plain loop
// computing the same polynomials over the same words into an array of the
// same size. The ratios to the plain loop are printed after the run; the
// goal is a block path within 1.5 times the plain loop.
#include "interfaces/iengvalueblock.h"
#include "station/sitemodel.h"
#include "station/stationclasses.h"

#include "interfaces/itlvsensor.h"
#include "platform/comruntime.h"

#include "benchtimes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRecords = 1000000;
constexpr int kChannels = 8;

struct Coefficients {
    double a, b, c, d;
};

const std::array<Coefficients, kChannels>& Polynomials()
{
    static const std::array<Coefficients, kChannels> p = {{
        {0.0, 1.0, 0.0, 0.0},
        {-2.5, 0.0125, 0.0, 0.0},
        {1.0, 0.5, 1e-4, 0.0},
        {-10.0, 0.02, -3e-6, 1e-9},
        {3.0, -0.001, 2e-7, -4e-11},
        {0.5, 0.25, 0.0, 5e-10},
        {100.0, -0.1, 1e-5, 0.0},
        {7.0, 0.003, 0.0, 0.0},
    }};
    return p;
}

// The words of all records, flat, 10-bit values from a fixed sequence.
const std::vector<std::int32_t>& Words()
{
    static const std::vector<std::int32_t> words = [] {
        std::vector<std::int32_t> w(std::size_t(kRecords) * kChannels);
        std::uint32_t x = 12345;
        for (auto& v : w) {
            x = x * 1664525u + 1013904223u;
            v = std::int32_t((x >> 8) & 1023u);
        }
        return w;
    }();
    return words;
}

ComPtr<ISiteModel> MakeStation()
{
    RegisterStationClasses();
    ComPtr<ISiteModel> station;
    CreateComObject(QString::fromLatin1(SiteModelProgId), station);
    for (int ch = 1; ch <= kChannels; ++ch) {
        ITLVSensor* s = nullptr;
        station->AddSensor(ch, &s);
        const Coefficients& k = Polynomials()[std::size_t(ch - 1)];
        s->SetCalibration(k.a, k.b, k.c, k.d, QStringLiteral("u"), QStringLiteral("unit"), TimeTag());
    }
    return station;
}

void BM_StationEngValues(benchmark::State& state)
{
    ComPtr<ISiteModel> station = MakeStation();
    const std::vector<std::int32_t>& words = Words();
    WordArray raw;
    std::vector<double> values;
    for (auto _ : state) {
        double sum = 0.0;
        for (int r = 0; r < kRecords; ++r) {
            const std::int32_t* p = words.data() + std::size_t(r) * kChannels;
            raw.assign(p, p + kChannels);
            station->CalculateEngValues(&raw, &values);
            sum += values[kChannels - 1];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StationEngValues)->Unit(benchmark::kMillisecond);

// Offsets of the flat word array: every record has kChannels words.
const std::vector<std::uint32_t>& Offsets()
{
    static const std::vector<std::uint32_t> offsets = [] {
        std::vector<std::uint32_t> o(std::size_t(kRecords) + 1);
        for (std::size_t r = 0; r < o.size(); ++r)
            o[r] = std::uint32_t(r * kChannels);
        return o;
    }();
    return offsets;
}

void BM_StationEngValueBlock(benchmark::State& state)
{
    ComPtr<ISiteModel> station = MakeStation();
    const ComPtr<IEngValueBlock> block = station.as<IEngValueBlock>();
    const std::vector<std::int32_t>& words = Words();
    std::vector<double> values(words.size());
    for (auto _ : state) {
        block->CalculateEngValueBlock(words.data(), Offsets().data(), kRecords, values.data());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StationEngValueBlock)->Unit(benchmark::kMillisecond);

void BM_PlainPolynomialLoop(benchmark::State& state)
{
    const std::vector<std::int32_t>& words = Words();
    const auto& poly = Polynomials();
    std::vector<double> values(words.size());
    for (auto _ : state) {
        double* out = values.data();
        for (int r = 0; r < kRecords; ++r) {
            const std::int32_t* p = words.data() + std::size_t(r) * kChannels;
            for (int ch = 0; ch < kChannels; ++ch) {
                const Coefficients& k = poly[std::size_t(ch)];
                const double x = double(p[ch]);
                out[ch] = k.a + k.b * x + k.c * x * x + k.d * x * x * x;
            }
            out += kChannels;
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainPolynomialLoop)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    TimeKeepingReporter reporter;
    if (!RunKeepingTimes(&argc, argv, &reporter))
        return 1;
    PrintRatio(reporter, "station block path / plain loop", "BM_StationEngValueBlock", "BM_PlainPolynomialLoop", 1.5);
    const double plain = reporter.Time("BM_PlainPolynomialLoop");
    const double perRecord = reporter.Time("BM_StationEngValues");
    if (plain > 0 && perRecord > 0)
        std::printf("station record by record / plain loop: %.2fx\n", perRecord / plain);
    return 0;
}
