// The record dialogs on one record of 1,000,000 words (and, for the scale,
// 100,000): the time from the command reading the record to the dialog
// shown and painted, its OK as the user gives it without a change, and the
// heap the dialog holds while it is open ("held", malloc's count, so Qt's
// own arrays count too) and at most (operator new's peak), per word of the
// record. "Edit records" covers the record and its two neighbours and is
// painted again after scrolling, as a user scrolls through it.
#include "heapcount.h"

#include "components/registerdatacomponents.h"
#include "dialogs/recorddialogs.h"
#include "dialogs/recordtextedit.h"
#include "editing/editlogic.h"
#include "interfaces/ikvbrawdata.h"
#include "platform/comruntime.h"

#include <QApplication>
#include <QScrollBar>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <functional>

namespace {

ComPtr<IKVBRawdata> StoreWith(int words)
{
    ComPtr<IKVBRawdata> store;
    CreateComObject(QString::fromLatin1(TLVStationDataProgId), store);
    WordArray wide(static_cast<std::size_t>(words));
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = std::int32_t((i * 37) % 4096);
    const WordArray small { 4490, 1, 2, 3 };
    store->AddRecord(&small, nullptr);
    store->AddRecord(&wide, nullptr);
    store->AddRecord(&small, nullptr);
    return store;
}

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Runs the dialog; once it shows, `shown` paints it and closes it.
void Run(QDialog& dialog, const std::function<void()>& shown, std::size_t* held)
{
    QTimer::singleShot(0, &dialog, [&] {
        dialog.repaint();
        *held = HeapInUse();
        shown();
    });
    dialog.exec();
}

// Times `open` (the record's store, where to put the heap held while the
// dialog is open) once per iteration and reports the heap per word.
void Measure(benchmark::State& state, const std::function<void(IKVBRawdata*, std::size_t*)>& open)
{
    const int words = int(state.range(0));
    ComPtr<IKVBRawdata> store = StoreWith(words);
    std::size_t before = 0;
    std::size_t held = 0;
    for (auto _ : state) {
        before = HeapInUse();
        heapcount::RestartPeak();
        open(store.get(), &held);
    }
    const std::size_t grown = held - std::min(held, before);
    const std::size_t peak = heapcount::g_heapPeak.load();
    state.counters["held_MiB"] = double(grown) / (1 << 20);
    state.counters["held_B_per_word"] = double(grown) / words;
    state.counters["peak_new_MiB"] = double(peak - std::min(peak, heapcount::g_heapNow.load())) / (1 << 20);
}

void BM_SplitRecordDialog(benchmark::State& state)
{
    Measure(state, [](IKVBRawdata* store, std::size_t* held) {
        CSplitRecordDlg dialog;
        dialog.m_pRawdata = store;
        dialog.m_nRecord = 1;
        Run(dialog, [&] { dialog.reject(); }, held);
    });
}

void BM_EditRecordDialog(benchmark::State& state)
{
    Measure(state, [](IKVBRawdata* store, std::size_t* held) {
        CEditRecordDlg dialog;
        store->GetRecord(1, &dialog.m_record, nullptr);
        Run(dialog, [&] { dialog.accept(); }, held);
        WordArray read;
        benchmark::DoNotOptimize(ReadEditedRecord(dialog.Field()->Text(), read).size());
    });
}

void BM_EditRecordsDialog(benchmark::State& state)
{
    Measure(state, [](IKVBRawdata* store, std::size_t* held) {
        CEditRecordsDlg dialog;
        for (int row = 0; row < 3; ++row) {
            dialog.m_records.emplace_back();
            store->GetRecord(row, &dialog.m_records.back(), nullptr);
        }
        Run(dialog, [&] {
            // Across the record and back, a paint at each stop.
            QScrollBar* across = dialog.Field()->horizontalScrollBar();
            for (int step = 0; step <= 4; ++step) {
                across->setValue(across->maximum() / 4 * step);
                dialog.repaint();
            }
            dialog.accept();
        }, held);
        int records = 0;
        ForEachEditedRecord(dialog.Field()->Text(), [&records](const WordArray&) { ++records; });
        benchmark::DoNotOptimize(records);
    });
}

} // namespace

BENCHMARK(BM_SplitRecordDialog)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditRecordDialog)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditRecordsDialog)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterDataComponentClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
