// Exporting 1,000,000 records of 8 engineering values with time tags (TAB,
// CR LF, time in "%m.%d.%Y %H:%M:%S") to a file: through the export writer
// and through a plain fprintf loop that reads the same stores and writes
// the same text (the three-digit exponent written as mantissa and
// exponent). After the runs both files are compared byte for byte and the
// ratio is printed. The goal: the writer at least as fast as the fprintf
// loop. The import of a large file is in import_bench.cpp.
#include "wizards/columnwriter/core/asciiexport.h"

#include "components/stationdata.h"
#include "tests/tools/fakestores.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QFile>

#include "benchtimes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace {

constexpr int kRecords = 1000000;
constexpr int kChannels = 8;

struct Stores {
    ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, marlog::components::CTLVStationData>();
    ComPtr<fakes::FakeEngdata> eng { new fakes::FakeEngdata };
};

Stores& TheStores()
{
    static Stores* stores = [] {
        auto* s = new Stores;
        const TimeTag start = TimeTag::fromParts(2003, 6, 15, 10, 0, 0);
        std::uint32_t x = 12345;
        WordArray words(kChannels);
        s->eng->records.reserve(kRecords);
        for (int r = 0; r < kRecords; ++r) {
            EngdataRecord e;
            e.time = start + DateSpan::fromSeconds(600.0 * r);
            e.values.resize(kChannels);
            for (int ch = 0; ch < kChannels; ++ch) {
                x = x * 1664525u + 1013904223u;
                words[size_t(ch)] = std::int32_t((x >> 8) & 1023u);
                e.values[size_t(ch)] = (words[size_t(ch)] - 300) * 0.0125 * std::pow(10.0, ch - 3);
            }
            s->raw->AddRecord(&words, &e.time);
            s->eng->records.push_back(std::move(e));
        }
        return s;
    }();
    return *stores;
}

marlog::columnwriter::ExportSettings Settings()
{
    marlog::columnwriter::ExportSettings s;
    s.engineering = true;
    return s;
}

// A file in a folder of this run's own: a fixed name in the shared
// temporary folder may be another account's, left by an earlier run.
QString OutPath(const char* name)
{
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/marlog-bench-XXXXXX"));
    return folder.filePath(QString::fromLatin1(name));
}

void WriteWithWriter(const QString& path)
{
    Stores& st = TheStores();
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    marlog::columnwriter::WriteAsciiExport(st.raw.get(), st.eng.get(), Settings(), &file);
}

// "%+.6e" with a three-digit exponent, the plain C way.
void PrintValue(FILE* f, double v)
{
    int e = v == 0.0 ? 0 : int(std::floor(std::log10(std::fabs(v))));
    double m = v / std::pow(10.0, e);
    if (std::fabs(m) >= 9.9999995) {
        m /= 10.0;
        ++e;
    } else if (v != 0.0 && std::fabs(m) < 0.99999995) {
        m *= 10.0;
        --e;
    }
    std::fprintf(f, "\t%+.6fe%c%03d", m, e < 0 ? '-' : '+', std::abs(e));
}

void WriteWithFprintf(const QString& path)
{
    Stores& st = TheStores();
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    WordArray words;
    std::vector<double> values;
    char text[64];
    for (int r = 0; r < kRecords; ++r) {
        TimeTag time;
        st.raw->GetRecord(r, &words, &time);
        st.eng->GetRecordValues(r, &values, &time);
        const std::time_t t = std::time_t(std::llround((time.date - 25569.0) * 86400.0));
        std::tm tm {};
        gmtime_r(&t, &tm);
        std::strftime(text, sizeof text, "%m.%d.%Y %H:%M:%S", &tm);
        std::fputs(text, f);
        for (double v : values)
            PrintValue(f, v);
        std::fputs("\r\n", f);
    }
    std::fclose(f);
}

void BM_ExportWriter(benchmark::State& state)
{
    TheStores();
    for (auto _ : state)
        WriteWithWriter(OutPath("writer.Asc"));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ExportWriter)->Unit(benchmark::kMillisecond);

void BM_PlainFprintfLoop(benchmark::State& state)
{
    TheStores();
    for (auto _ : state)
        WriteWithFprintf(OutPath("fprintf.Asc"));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainFprintfLoop)->Unit(benchmark::kMillisecond);


QByteArray Digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto writer = reporter.times.find("BM_ExportWriter");
    const auto plain = reporter.times.find("BM_PlainFprintfLoop");
    // The export comparison, when both export runs were selected.
    bool same = true;
    if (writer != reporter.times.end() && plain != reporter.times.end()) {
        same = Digest(OutPath("writer.Asc")) == Digest(OutPath("fprintf.Asc"));
        std::printf("writer and fprintf loop write the same text: %s\n", same ? "yes" : "NO");
    }
    QFile::remove(OutPath("writer.Asc"));
    QFile::remove(OutPath("fprintf.Asc"));
    if (writer != reporter.times.end() && plain != reporter.times.end() && plain->second > 0) {
        const double ratio = writer->second / plain->second;
        std::printf("writer / fprintf loop: %.2fx (goal: at most 1x) %s\n", ratio, ratio <= 1.0 ? "met" : "NOT met");
    }
    return same ? 0 : 1;
}
