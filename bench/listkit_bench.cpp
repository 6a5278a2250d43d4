// The raw data view and the bare report list with 1,000 and 1,000,000
// rows: building the view (rows and columns from the document) and painting
// one screen, at the top and in the middle of the list. The list knows only
// its row count and formats the visible cells on request, so painting must
// stay within 1.5x between the two sizes and building must grow no faster
// than the record count. Expanding a category of 100,000 rows against one of
// 1,000 must be linear too. So must building the view of one record of
// 10,000, 100,000 and 1,000,000 words (one column a word); painting the
// screen at the far end of such a record must stay within 1.5x, and
// printing it to a PDF file or into a print preview must grow no faster
// than its words (every word printed, legible, over as many pages as it
// takes: their count is shown). So must printing 300 and 1,000 ordinary
// records of 10 words with one record of 20,000 words among them: the
// pages follow the words and rows printed, the wide record's bands holding
// it alone. Printing and previewing 100,000 ordinary records shows the
// time of a long printout, also as the program's print job, whose progress
// window and events served between pages must add little, and which must
// keep the program answering (wait_ms: the longest wait of its events). Every printout
// shows its peak memory: the heap
// through operator new and the process's resident set, each above what it
// was before the printout. The ratios (each against the smallest size) are
// printed after the runs.
#include "clipboard/recordprinter.h"
#include "components/registerdatacomponents.h"
#include "document/marlogdoc.h"
#include "platform/ui/printjob.h"
#include "listkit/reportlist/core/reportcategoryset.h"
#include "listkit/reportlist/reportlistview.h"
#include "rawdataview/marlogview.h"
#include "station/stationclasses.h"

#include "heapcount.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kWords = 10;

// Adds `records` records of kWords words, ten minutes apart, every 97th
// marked when `marks`.
void AddRecords(CMarlogDoc* doc, int records, bool marks)
{
    const TimeTag start = TimeTag::fromParts(2024, 1, 1);
    WordArray words(kWords);
    for (int i = 0; i < records; ++i) {
        for (int w = 0; w < kWords; ++w)
            words[static_cast<std::size_t>(w)] = (i + w * 7) % 4096;
        const TimeTag time = start + DateSpan::fromSeconds(600.0 * i);
        doc->m_pRawdata->AddRecord(&words, &time);
        if (marks && i % 97 == 0)
            doc->m_pRawdata->MarkRecord(i, TRUE);
    }
}

// One document per record count, filled once.
CMarlogDoc* DocumentWith(int records)
{
    static std::map<int, std::unique_ptr<CMarlogDoc>> documents;
    auto& doc = documents[records];
    if (!doc) {
        doc = std::make_unique<CMarlogDoc>();
        doc->OnNewDocument();
        AddRecords(doc.get(), records, true);
    }
    return doc.get();
}

std::unique_ptr<CMarlogView> MakeView(CMarlogDoc* doc)
{
    auto view = std::make_unique<CMarlogView>(doc, nullptr);
    view->resize(1000, 600);
    view->OnInitialUpdate();
    return view;
}

void PaintScreen(QWidget* viewport, QImage& image)
{
    QPainter p(&image);
    viewport->render(&p);
}

void BM_BuildView(benchmark::State& state)
{
    CMarlogDoc* doc = DocumentWith(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto view = MakeView(doc);
        benchmark::DoNotOptimize(view->GetItemCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_PaintScreen(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    auto view = MakeView(DocumentWith(records));
    view->SetTopIndex(records / 2);
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        PaintScreen(view->viewport(), image);
    state.counters["rows"] = view->GetCountPerPage();
}

void BM_ScrollPage(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    auto view = MakeView(DocumentWith(records));
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int top = 0;
    for (auto _ : state) {
        top = (top + view->GetCountPerPage() * 37) % records;
        view->SetTopIndex(top);
        PaintScreen(view->viewport(), image);
    }
}

// The bare list with texts from a callback and no owner colours.
void BM_BareListPaint(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    CReportListView list;
    list.resize(1000, 600);
    for (int c = 0; c < 12; ++c)
        list.InsertColumn(c, QStringLiteral("Column %1").arg(c), ColumnAlign::Left, 80);
    list.SetOwnerTextCallback([](QWidget*, int row, int, int id, std::uint32_t, QString& text) {
        text = QString::number((row * 13 + id) % 100000);
    });
    list.SetItemCount(rows);
    list.SetTopIndex(rows / 2);
    QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        PaintScreen(list.viewport(), image);
}

// Collapsing and expanding a category of N member rows, with a second
// category below it whose rows move each time: one pass per toggle, so the
// time grows linearly with N.
void BM_ExpandCategory(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    CReportListView list;
    list.resize(1000, 600);
    list.InsertColumn(0, QStringLiteral("Key"), ColumnAlign::Left, 80);
    list.InsertColumn(1, QStringLiteral("Value"), ColumnAlign::Left, 80);
    list.SetOwnerTextCallback([](QWidget*, int, int, int, std::uint32_t item, QString& text) {
        text = QString::number(item);
    });
    list.SetItemCount(members + 100);
    for (int r = 0; r < members + 100; ++r)
        list.SetItemData(r, static_cast<std::uint32_t>(r + 1));
    int big = -1;
    int rest = -1;
    auto set = std::make_unique<CReportCategorySet>(
        [&](void*, CReportCategorySet& s, std::uint32_t* item) {
            s.AddMember(*item <= static_cast<std::uint32_t>(members) ? big : rest, *item);
        },
        nullptr, nullptr);
    big = set->AddCategory(QStringLiteral("big"));
    rest = set->AddCategory(QStringLiteral("rest"));
    list.SetCategorySet(std::move(set));
    list.SetRowSelected(members + 5, true);
    for (auto _ : state) {
        list.ToggleCategory(0); // collapse
        list.ToggleCategory(0); // expand
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.SetComplexityN(members);
}

// A document of one record of `words` words and a short one, made once.
CMarlogDoc* WideDocument(int words)
{
    static std::map<int, std::unique_ptr<CMarlogDoc>> documents;
    auto& doc = documents[words];
    if (!doc) {
        doc = std::make_unique<CMarlogDoc>();
        doc->OnNewDocument();
        WordArray record(static_cast<std::size_t>(words));
        for (int w = 0; w < words; ++w)
            record[static_cast<std::size_t>(w)] = (w * 7) % 4096;
        doc->m_pRawdata->AddRecord(&record, nullptr);
        const WordArray shorter { 1, 2, 3 };
        doc->m_pRawdata->AddRecord(&shorter, nullptr);
    }
    return doc.get();
}

// Building the view of one record of N words: N + 2 columns.
void BM_BuildWideRecord(benchmark::State& state)
{
    CMarlogDoc* doc = WideDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto view = MakeView(doc);
        benchmark::DoNotOptimize(view->GetColumnCount());
    }
    state.SetComplexityN(state.range(0));
}

// One screen at the far end of such a record.
void BM_PaintWideRecordEnd(benchmark::State& state)
{
    auto view = MakeView(WideDocument(static_cast<int>(state.range(0))));
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        PaintScreen(view->viewport(), image);
}

// The process's resident set now, and at its highest since the last
// ResetResidentPeak, in KiB (from /proc/self/status).
long ResidentKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == field && status >> value)
            return value;
        status.ignore(4096, '\n');
    }
    return 0;
}

void ResetResidentPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The bytes malloc has given out and not had back (Qt's own arrays, the
// preview's pictures among them, do not go through operator new).
std::size_t MallocInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Runs `work` and shows the longest time it kept the program's events
// waiting, and its memory above what was in use before it, in MiB: the peak of the heap through operator new, what malloc still holds
// afterwards (a preview's pages), and the peak of the resident set (run
// one benchmark a process for it: memory a benchmark before gave back to
// malloc is not counted again).
void MeasurePeak(benchmark::State& state, const std::function<void()>& work)
{
    // How long the program leaves its events waiting: a timer due every
    // 5 ms notes the longest time between its turns.
    QElapsedTimer sinceTurn;
    qint64 longestWait = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, sinceTurn.restart());
    });
    turns.start(5);
    sinceTurn.start();
    ResetResidentPeak();
    const long residentBefore = ResidentKb("VmRSS:");
    const std::size_t mallocBefore = MallocInUse();
    const std::size_t heapBefore = heapcount::RestartPeak();
    work();
    constexpr double kMiB = 1024.0 * 1024.0;
    const double heap = double(heapcount::g_heapPeak.load() - heapBefore) / kMiB;
    const double held = (double(MallocInUse()) - double(mallocBefore)) / kMiB;
    const double resident = double(ResidentKb("VmHWM:") - residentBefore) / 1024.0;
    state.counters["heap_MiB"] = std::max(double(state.counters["heap_MiB"]), heap);
    state.counters["held_MiB"] = std::max(double(state.counters["held_MiB"]), held);
    state.counters["rss_MiB"] = std::max(double(state.counters["rss_MiB"]), resident);
    longestWait = std::max(longestWait, sinceTurn.elapsed());
    state.counters["wait_ms"] = std::max(double(state.counters["wait_ms"]), double(longestWait));
}

// How a printout is drawn: bare, or as the program's print job (its
// progress window shown and the events served after every page, a file
// drawn beside and copied over the chosen name).
enum class Drawn { Bare, AsJob };

int Print(Drawn how, CMarlogView* view, QPrinter& printer)
{
    if (how == Drawn::Bare)
        return PrintRecordPages(view, printer);
    int pages = 0;
    RunPrintJob(view, printer, QStringLiteral("bench"), QStringLiteral("bench"), [&](QPrinter& target, const PrintSteps& steps) {
        return pages = PrintRecordPages(view, target, steps);
    });
    return pages;
}

// Printing a document's list to a PDF file, its page count shown; the
// view's columns first arranged as `arrange` does, if given.
void PrintToPdf(benchmark::State& state, CMarlogDoc* doc, Drawn how = Drawn::Bare,
    const std::function<void(CMarlogView*)>& arrange = {})
{
    auto view = MakeView(doc);
    if (arrange)
        arrange(view.get());
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("list.pdf")));
    int pages = 0;
    for (auto _ : state)
        MeasurePeak(state, [&] { pages = Print(how, view.get(), printer); });
    state.counters["pages"] = pages;
}

// The print preview of a document's list: every page drawn into it.
void PreviewPages(benchmark::State& state, CMarlogDoc* doc, Drawn how = Drawn::Bare)
{
    auto view = MakeView(doc);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewWidget preview(&printer);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
        [&view, how](QPrinter* target) { Print(how, view.get(), *target); });
    for (auto _ : state)
        MeasurePeak(state, [&] { preview.updatePreview(); });
    state.counters["pages"] = preview.pageCount();
}

// Printing such a record: every word, over as many pages as it takes.
void BM_PrintWideRecord(benchmark::State& state)
{
    PrintToPdf(state, WideDocument(static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0));
}

void BM_PreviewWideRecord(benchmark::State& state)
{
    PreviewPages(state, WideDocument(static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0));
}

// `records` records of kWords words, then one of 20,000 words, made once.
CMarlogDoc* MixedDocument(int records)
{
    static std::map<int, std::unique_ptr<CMarlogDoc>> documents;
    auto& doc = documents[records];
    if (!doc) {
        doc = std::make_unique<CMarlogDoc>();
        doc->OnNewDocument();
        AddRecords(doc.get(), records, false);
        WordArray wide(20000);
        for (std::size_t w = 0; w < wide.size(); ++w)
            wide[w] = static_cast<std::int32_t>((w * 7) % 4096);
        doc->m_pRawdata->AddRecord(&wide, nullptr);
    }
    return doc.get();
}

void BM_PrintMixedDocument(benchmark::State& state)
{
    PrintToPdf(state, MixedDocument(static_cast<int>(state.range(0))));
}

// The same with the time column dragged behind the last word: the short
// records print their times after their first band, the wide one's piece
// in the last band.
void BM_PrintMixedDocumentTimeLast(benchmark::State& state)
{
    PrintToPdf(state, MixedDocument(static_cast<int>(state.range(0))), Drawn::Bare,
        [](CMarlogView* view) { view->MoveColumn(1, view->GetColumnCount()); });
}

void BM_PreviewMixedDocument(benchmark::State& state)
{
    PreviewPages(state, MixedDocument(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_BuildWideRecord)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWideRecordEnd)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrintWideRecord)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewWideRecord)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintMixedDocument)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintMixedDocumentTimeLast)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewMixedDocument)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
// A long printout: 100,000 ordinary records.
void BM_PrintRecords(benchmark::State& state)
{
    PrintToPdf(state, DocumentWith(static_cast<int>(state.range(0))));
}

void BM_PreviewRecords(benchmark::State& state)
{
    PreviewPages(state, DocumentWith(static_cast<int>(state.range(0))));
}

// The same long printouts, and the record of a million words, as the
// program prints them: what the progress window and the events served
// between pages add.
void BM_PrintJobRecords(benchmark::State& state)
{
    PrintToPdf(state, DocumentWith(static_cast<int>(state.range(0))), Drawn::AsJob);
}

void BM_PreviewJobRecords(benchmark::State& state)
{
    PreviewPages(state, DocumentWith(static_cast<int>(state.range(0))), Drawn::AsJob);
}

void BM_PrintJobWideRecord(benchmark::State& state)
{
    PrintToPdf(state, WideDocument(static_cast<int>(state.range(0))), Drawn::AsJob);
}

void BM_PreviewJobWideRecord(benchmark::State& state)
{
    PreviewPages(state, WideDocument(static_cast<int>(state.range(0))), Drawn::AsJob);
}

BENCHMARK(BM_PrintRecords)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewRecords)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintJobRecords)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewJobRecords)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintJobWideRecord)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewJobWideRecord)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildView)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintScreen)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPage)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareListPaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpandCategory)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the ratio of each benchmark's time at
// 1,000,000 rows to its time at 1,000 rows.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.rfind('/');
            if (slash == std::string::npos)
                continue;
            m_times[name.substr(0, slash)][std::stol(name.substr(slash + 1))] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nratio of the time at each larger size to the time at the smallest:\n");
        for (const auto& [name, times] : m_times) {
            const auto small = times.begin();
            if (times.size() < 2 || small->second <= 0)
                continue;
            for (auto it = std::next(small); it != times.end(); ++it) {
                const auto& [size, time] = *it;
                const double ratio = time / small->second;
                const bool linear = name == "BM_BuildView" || name == "BM_ExpandCategory" || name == "BM_BuildWideRecord"
                    || name == "BM_PrintWideRecord" || name == "BM_PreviewWideRecord"
                    || name == "BM_PrintMixedDocument" || name == "BM_PreviewMixedDocument";
                char sizes[32];
                std::snprintf(sizes, sizeof sizes, "%.3gx", double(size) / double(small->first));
                const std::string goal = linear ? std::string("at most linear, ") + sizes : "within 1.5x";
                std::printf("  %-22s %8ld against %7ld %8.2fx  (goal: %s)\n", name.c_str(), size, small->first, ratio,
                    goal.c_str());
            }
        }
    }

private:
    std::map<std::string, std::map<long, double>> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterDataComponentClasses();
    RegisterStationClasses();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
