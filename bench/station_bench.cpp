// Engineering values of 1,000,000 records of 8 channels with polynomial
// sensors: through the station (ISiteModel::CalculateEngValues, one call
// per record) and through a plain loop computing the same polynomials over
// the same words. The ratio of the two is printed after the run; the goal
// is a station no slower than three times the plain loop.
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

void BM_PlainPolynomialLoop(benchmark::State& state)
{
    const std::vector<std::int32_t>& words = Words();
    const auto& poly = Polynomials();
    std::vector<double> values(kChannels);
    for (auto _ : state) {
        double sum = 0.0;
        for (int r = 0; r < kRecords; ++r) {
            const std::int32_t* p = words.data() + std::size_t(r) * kChannels;
            for (int ch = 0; ch < kChannels; ++ch) {
                const Coefficients& k = poly[std::size_t(ch)];
                const double x = double(p[ch]);
                values[std::size_t(ch)] = k.a + k.b * x + k.c * x * x + k.d * x * x * x;
            }
            benchmark::DoNotOptimize(values.data());
            sum += values[kChannels - 1];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainPolynomialLoop)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto station = reporter.times.find("BM_StationEngValues");
    const auto plain = reporter.times.find("BM_PlainPolynomialLoop");
    if (station != reporter.times.end() && plain != reporter.times.end() && plain->second > 0) {
        const double ratio = station->second / plain->second;
        std::printf("station / plain loop: %.2fx (goal: within 3x) %s\n", ratio, ratio <= 3.0 ? "met" : "NOT met");
    }
    return 0;
}
