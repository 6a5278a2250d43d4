// A record document of 1,000,000 records of 10 words: save, load, and the
// plain read of the same file's bytes in the same run. Counters:
//   load_vs_raw   load time / raw read time (goal: 4 or less)
//   doc_MB        heap held by the loaded document
//   peak_MB       peak heap growth while loading
//   wtf_MB        bytes of the words, times and flags themselves
//   mem_ratio     doc_MB / wtf_MB (goal: 1.5 or less)
// Also the removal of every 10th record of the document in one edit beside
// one copy of its raw-record store; their ratio is printed after the run
// (goal: 3 or less).
#include "components/kvbfile.h"
#include "components/registerdatacomponents.h"
#include "interfaces/irawrecordbatch.h"
#include "platform/comruntime.h"

#include "benchtimes.h"
#include "heapcount.h"
#include "station/stationclasses.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using marlog::components::KvbContent;

namespace {

// Every 144th record is a six-word stamp with no time and the rest are ten-word records, so the
// 1,000,000 records include 6,945 stamps (i = 0, 144, … 999,936).
constexpr int kRecords = 1'000'000;
constexpr int kWords = 10;

struct Fixture {
    QTemporaryDir dir;
    QString path;
    KvbContent content;

    Fixture()
    {
        RegisterDataComponentClasses();
        RegisterStationClasses();
        content.create();
        WordArray words(kWords);
        for (int i = 0; i < kRecords; ++i) {
            if (i % 144 == 0) {
                // The fourth word cycles through 5..24 from one stamp to the next; for example, i
                // = 288 gives 5 + 2 = 7.
                const WordArray stamp { 7, 3, 1, 5 + i / 144 % 20, 8, 0 };
                content.rawdata->AddRecord(&stamp, nullptr);
                continue;
            }
            for (int k = 0; k < kWords; ++k)
                words[std::size_t(k)] = (i * 31 + k * 7) % 4096;
            // Records that are both the 97th and the 144th, such as i = 0, stay stamps, because
            // the stamp branch continues first.
            if (i % 97 == 0)
                words[3] = MissingWord;
            // Consecutive records are 1/144 of a day apart.
            const TimeTag t = TimeTag::fromDate(37626.0 + i / 144.0);
            content.rawdata->AddRecord(&words, &t);
        }
        content.engdata->Recalculate();
        path = dir.filePath(QStringLiteral("bench.kvb"));
        // The constructor ignores a failed save; only BM_SaveDocument reports one.
        Save();
    }
    bool Save()
    {
        QString error;
        return WriteFileAtomically(
            path, [this](Archive& ar) { return marlog::components::WriteKvbContent(ar, content); }, &error);
    }
};

// The fixture is built on the first call, before any timed loop, and every benchmark shares its
// content and its file.
Fixture& Shared()
{
    static Fixture f;
    return f;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

bool Load(const QString& path, KvbContent* out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Archive ar(&file, Archive::Load);
    return marlog::components::ReadKvbContent(ar, out);
}

} // namespace

static void BM_SaveDocument(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        if (!f.Save())
            state.SkipWithError("save failed");
    }
    // The byte count uses the size of the file the saves left, since every save rewrites the same
    // content to it.
    state.SetBytesProcessed(state.iterations() * QFile(f.path).size());
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

static void BM_RawReadOfTheFile(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * QFile(f.path).size());
}
BENCHMARK(BM_RawReadOfTheFile)->Unit(benchmark::kMillisecond);

// Load and raw read alternate in every iteration, so both see the same
// page cache; the iteration time is the load.
static void BM_LoadDocumentVsRawRead(benchmark::State& state)
{
    Fixture& f = Shared();
    // The totals feed load_vs_raw. docMb and peakMb are overwritten on each pass, so their
    // counters show the last iteration.
    double loadTotal = 0, rawTotal = 0;
    double docMb = 0, peakMb = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            QFile file(f.path);
            file.open(QIODevice::ReadOnly);
            QByteArray bytes = file.readAll();
            benchmark::DoNotOptimize(bytes.data());
        }
        auto t1 = std::chrono::steady_clock::now();
        // The heap figure returned here is the baseline that both doc_MB and peak_MB subtract.
        const std::size_t heapBefore = heapcount::RestartPeak();
        auto t2 = std::chrono::steady_clock::now();
        // `loaded` lives until the end of the iteration, so heapAfter is measured while the
        // document is still held. It is freed before the next pass.
        KvbContent loaded;
        if (!Load(f.path, &loaded)) {
            state.SkipWithError("load failed");
            break;
        }
        auto t3 = std::chrono::steady_clock::now();
        const std::size_t heapAfter = heapcount::g_heapNow.load();
        peakMb = double(heapcount::g_heapPeak.load() - heapBefore) / (1024.0 * 1024.0);
        docMb = double(heapAfter - heapBefore) / (1024.0 * 1024.0);
        rawTotal += Seconds(t1 - t0);
        loadTotal += Seconds(t3 - t2);
        // With manual time, only the load counts as the iteration's time, and the raw read is left
        // out.
        state.SetIterationTime(Seconds(t3 - t2));
    }
    // Each record is counted as 10 words of 4 bytes, 8 bytes of time and 1 flag byte, which is 49
    // bytes. 49,000,000 bytes is about 46.7 MB.
    const double wtfMb = double(kRecords) * (kWords * 4 + 8 + 1) / (1024.0 * 1024.0);
    // If no iteration completed, the ratio is reported as 0 instead of dividing by zero.
    state.counters["load_vs_raw"] = rawTotal > 0 ? loadTotal / rawTotal : 0;
    state.counters["doc_MB"] = docMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["wtf_MB"] = wtfMb;
    state.counters["mem_ratio"] = docMb / wtfMb;
}
BENCHMARK(BM_LoadDocumentVsRawRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

static ComPtr<IKVBRawdata> NewRawStore()
{
    ComPtr<IKVBRawdata> store;
    CreateComObject(QString::fromLatin1(TLVStationDataProgId), store);
    return store;
}

static void BM_CopyRecordStore(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        // Timing is paused around creating and releasing the copy, so only CopyFrom is measured.
        state.PauseTiming();
        ComPtr<IKVBRawdata> copy = NewRawStore();
        state.ResumeTiming();
        copy->CopyFrom(f.content.rawdata.get());
        benchmark::DoNotOptimize(copy.get());
        state.PauseTiming();
        copy = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyRecordStore)->Unit(benchmark::kMillisecond);

static void BM_DeleteEveryTenthRecord(benchmark::State& state)
{
    Fixture& f = Shared();
    std::int32_t n = 0;
    f.content.rawdata->GetRecordCount(&n);
    std::vector<std::int32_t> remove;
    // The indices are 0, 10, 20, … For 1,000,000 records that is 100,000 indices. They are built
    // once, because every iteration edits a fresh copy and the shared store is left untouched.
    for (std::int32_t i = 0; i < n; i += 10)
        remove.push_back(i);
    for (auto _ : state) {
        state.PauseTiming();
        ComPtr<IKVBRawdata> copy = NewRawStore();
        copy->CopyFrom(f.content.rawdata.get());
        const ComPtr<IRawRecordBatch> batch = copy.as<IRawRecordBatch>();
        state.ResumeTiming();
        // A null batch means the copy did not offer IRawRecordBatch, and it is reported like a
        // failed edit.
        if (!batch || FAILED(batch->EditRecords(remove, {})))
            state.SkipWithError("edit failed");
        state.PauseTiming();
        copy = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteEveryTenthRecord)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    TimeKeepingReporter reporter;
    // Unknown command-line arguments make the program exit with 1.
    if (!RunKeepingTimes(&argc, argv, &reporter))
        return 1;
    // The ratio prints only when both named runs ran, so a filter that excludes either one prints
    // nothing.
    PrintRatio(reporter, "removing every 10th record / one store copy", "BM_DeleteEveryTenthRecord",
               "BM_CopyRecordStore", 3.0);
    return 0;
}
