// Importing an ASCII file of 32 MB into an empty document, as the import
// wizard does after "None, clear any old data". Four files, each made once
// in a temporary folder:
//   ShortLines   three words a line, a time stamp every 121 lines
//   OneRecord    lines that end in CR alone: one record of millions of words
//   MissingOnly  lines of nothing but "-001" (missing words)
//   TopOnly      lines of nothing but 65535
// Counters:
//   file_MB        size of the file
//   doc_MB         the resulting document: words x 4 bytes, plus per record
//                  the store's offset, time and flag (13 bytes)
//   peak_MB        peak growth of the heap (operator new) during the import
//   peak_ratio     peak_MB / doc_MB (goal: 2 or less)
//   rss_peak_MB    peak growth of the resident memory (VmHWM), which also
//                  counts what the C library and Qt allocate with malloc
//   rss_ratio      rss_peak_MB / doc_MB
//   bytes_per_second  the file's bytes imported per second
#include "wizards/legacyintake/core/asciiimport.h"

#include "components/stationdata.h"
#include "components/worksession.h"

#include "heapcount.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr qint64 kFileBytes = qint64(32) << 20;

enum class FileKind { ShortLines, OneRecord, MissingOnly, TopOnly };

// The text of line i of a file of that kind.
int Line(FileKind kind, std::int64_t i, std::uint32_t& x, char* line, std::size_t size)
{
    switch (kind) {
    case FileKind::ShortLines:
        if (i % 121 == 0) {
            const std::int64_t k = i / 121; // one stamp an hour
            return std::snprintf(line, size, "7 %d %d %d %d 0\r\n", int(3 + k / (24 * 28 * 12)),
                                 int(1 + k / (24 * 28) % 12), int(1 + k / 24 % 28), int(k % 24));
        }
        x = x * 1664525u + 1013904223u;
        return std::snprintf(line, size, "%u %u %u\r\n", (x >> 8) % 4096, (x >> 12) % 1024, (x >> 20) % 64);
    case FileKind::OneRecord:
        x = x * 1664525u + 1013904223u;
        return std::snprintf(line, size, "%u %u %u\r", (x >> 8) % 4096, (x >> 12) % 1024, (x >> 20) % 64);
    case FileKind::MissingOnly:
        return std::snprintf(line, size, "-001\t-001\t-001\t-001\t-001\t-001\r\n");
    case FileKind::TopOnly:
        return std::snprintf(line, size, "65535\t65535\t65535\t65535\t65535\t65535\r\n");
    }
    return 0;
}

struct ImportFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("import.txt"));
    qint64 bytes = 0;

    explicit ImportFile(FileKind kind)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray block;
        char line[96];
        std::uint32_t x = 12345;
        for (std::int64_t i = 0; bytes + block.size() < kFileBytes; ++i) {
            block.append(line, Line(kind, i, x, line, sizeof line));
            if (block.size() > (1 << 20)) {
                bytes += file.write(block);
                block.clear();
            }
        }
        bytes += file.write(block);
    }
};

const ImportFile& TheImportFile(FileKind kind)
{
    static std::map<FileKind, const ImportFile*> files;
    const ImportFile*& f = files[kind];
    if (!f)
        f = new ImportFile(kind);
    return *f;
}

// Kilobytes of the process's VmRSS or VmHWM line.
long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    long kb = 0;
    while (status >> name) {
        if (name == key) {
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Starts a new resident peak from the memory resident now.
void RestartRssPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_Import(benchmark::State& state, FileKind kind)
{
    const ImportFile& f = TheImportFile(kind);
    double peakMb = 0, rssPeakMb = 0, docMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = MakeComObject<IKVBRawdata, marlog::components::CTLVStationData>();
        auto session = MakeComObject<ITLVWorkSession, marlog::components::CTLVWorkSession>();
        raw->SetWorkSession(session.get());
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        malloc_trim(0);
        RestartRssPeak();
        const long rssBefore = StatusKb("VmRSS:");
        const std::size_t heapBefore = heapcount::RestartPeak();
        state.ResumeTiming();

        const auto outcome = marlog::legacyintake::ImportAsciiRecords(raw.get(), &file, {});

        state.PauseTiming();
        peakMb = double(heapcount::g_heapPeak.load() - heapBefore) / (1024.0 * 1024.0);
        rssPeakMb = double(StatusKb("VmHWM:") - rssBefore) / 1024.0;
        std::int32_t records = 0;
        raw->GetRecordCount(&records);
        const auto& table = static_cast<marlog::components::CTLVStationData*>(raw.get())->table();
        docMb = double(table.totalWords() * 4 + std::int64_t(records) * 13 + 4) / (1024.0 * 1024.0);
        if (outcome.kind != marlog::legacyintake::ImportOutcome::Imported || records != outcome.records) {
            state.SkipWithError("the import did not store the file's records");
            break;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["file_MB"] = double(f.bytes) / (1024.0 * 1024.0);
    state.counters["doc_MB"] = docMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["peak_ratio"] = docMb > 0 ? peakMb / docMb : 0;
    state.counters["rss_peak_MB"] = rssPeakMb;
    state.counters["rss_ratio"] = docMb > 0 ? rssPeakMb / docMb : 0;
}
BENCHMARK_CAPTURE(BM_Import, ShortLines, FileKind::ShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, OneRecord, FileKind::OneRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, MissingOnly, FileKind::MissingOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Import, TopOnly, FileKind::TopOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
