// Sensor formulas evaluated record by record: our engine (directly and
// through the component interface) against muparser on the same
// expressions and the same channel values. After the run a table gives,
// for every formula, muparser's time per record divided by ours.
#include "formula/component/functionparser.h"
#include "formula/engine/functionevaluator.h"
#include "platform/comruntime.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct SensorFormula {
    const char* name;
    const char* function;                // our function text
    const char* muparser;                // the same expression for muparser
    std::vector<std::uint32_t> channels; // declared channels, in order
    std::vector<const char*> variables;  // their names
};

const std::vector<SensorFormula>& Formulas()
{
    static const std::vector<SensorFormula> formulas = {
        {"linear", ":x = CHANNEL(1,0); y = 0.5 + 0.01 * x;", "0.5 + 0.01 * x", {1}, {"x"}},
        {"cubic",
         ":x = CHANNEL(1,0); y = 1.2 + 3.4E-2 * x + 5.6E-6 * x * x + 7.8E-10 * x * x * x;",
         "1.2 + 3.4e-2 * x + 5.6e-6 * x * x + 7.8e-10 * x * x * x", {1}, {"x"}},
        {"speed", ":u = CHANNEL(2,0); :v = CHANNEL(3,0); s = sqrt(u * u + v * v) * 0.1;",
         "sqrt(u * u + v * v) * 0.1", {2, 3}, {"u", "v"}},
        {"direction", ":u = CHANNEL(2,0); :v = CHANNEL(3,0); d = atan(v / u) * 57.29577951308232 + 180;",
         "atan(v / u) * 57.29577951308232 + 180", {2, 3}, {"u", "v"}},
        {"temperature",
         ":r = CHANNEL(4,0); lr = ln(r * 2.5 + 1000); t = 1 / (1.129E-3 + 2.341E-4 * lr + 8.775E-8 * lr * lr * lr) - 273.15;",
         "lr = ln(r * 2.5 + 1000), 1 / (1.129e-3 + 2.341e-4 * lr + 8.775e-8 * lr * lr * lr) - 273.15", {4}, {"r"}},
    };
    return formulas;
}

// Raw channel words of a set of records, the same for every contestant.
// Every iteration of a benchmark walks all of them, as a caller computing a
// column does; the loop's own counters then stay in registers, whatever
// the calls inside it leave free, and out of the measure.
constexpr std::size_t kRecords = 4096;
constexpr std::size_t kWords = 4; // words a record, of which a formula reads 1 or 2
const std::vector<double>& RecordValues()
{
    static const std::vector<double> values = [] {
        std::mt19937 rng(20261214);
        std::uniform_int_distribution<int> word(1, 4095);
        std::vector<double> v(kRecords * kWords);
        for (double& x : v)
            x = word(rng);
        return v;
    }();
    return values;
}
const double* FirstRecord() { return RecordValues().data(); }
const double* EndOfRecords() { return RecordValues().data() + kRecords * kWords; }

// Shows the time a record next to the time an iteration.
void CountRecords(benchmark::State& state)
{
    using benchmark::Counter;
    state.counters["record"] = Counter(double(kRecords), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

void BM_Marlog(benchmark::State& state, const SensorFormula& f)
{
    marlog::formula::FunctionEvaluator evaluator;
    if (!evaluator.SetFunction(f.function).ok()) {
        state.SkipWithError("formula does not parse");
        return;
    }
    const std::uint32_t* const channel = f.channels.data();
    const std::size_t channelCount = f.channels.size();
    const double* const first = FirstRecord();
    const double* const end = EndOfRecords();
    for (auto _ : state) {
        for (const double* words = first; words != end; words += kWords) {
            for (std::size_t i = 0; i < channelCount; ++i)
                evaluator.SetChannelValue(words[i], channel[i]);
            benchmark::DoNotOptimize(evaluator.Calculate());
        }
    }
    CountRecords(state);
}

void BM_MarlogComponent(benchmark::State& state, const SensorFormula& f)
{
    ComPtr<IFunctionParser> parser;
    RegisterFormulaEngineClasses();
    CreateComObject(QString::fromLatin1(FunctionParserProgId), parser);
    short error = 1;
    if (!parser || (parser->SetFunction(QString::fromLatin1(f.function), &error), error != 0)) {
        state.SkipWithError("formula does not parse");
        return;
    }
    // As a caller holds them across the calls: the interface pointer and
    // the channel numbers.
    IFunctionParser* const p = parser.get();
    const std::vector<std::int32_t> channels(f.channels.begin(), f.channels.end());
    const std::int32_t* const channel = channels.data();
    const std::size_t channelCount = channels.size();
    double result = 0;
    const double* const first = FirstRecord();
    const double* const end = EndOfRecords();
    for (auto _ : state) {
        for (const double* words = first; words != end; words += kWords) {
            for (std::size_t i = 0; i < channelCount; ++i)
                p->SetChannelValue(words[i], channel[i], &error);
            p->CalculateFunctionValue(&result);
            benchmark::DoNotOptimize(result);
        }
    }
    CountRecords(state);
}

void BM_MuParser(benchmark::State& state, const SensorFormula& f)
{
    mu::Parser parser;
    std::vector<double> vars(f.variables.size() + 1, 0.0);
    for (std::size_t i = 0; i < f.variables.size(); ++i)
        parser.DefineVar(f.variables[i], &vars[i]);
    parser.DefineVar("lr", &vars.back());
    parser.DefineFun("lg", static_cast<double (*)(double)>(&std::log10));
    parser.SetExpr(f.muparser);
    try {
        parser.Eval();
    } catch (const mu::Parser::exception_type& e) {
        state.SkipWithError(e.GetMsg().c_str());
        return;
    }
    double* const var = vars.data();
    const std::size_t varCount = f.variables.size();
    const double* const first = FirstRecord();
    const double* const end = EndOfRecords();
    for (auto _ : state) {
        for (const double* words = first; words != end; words += kWords) {
            for (std::size_t i = 0; i < varCount; ++i)
                var[i] = words[i];
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    CountRecords(state);
}

// Parsing a text whose groups nest `depth` levels around long contents:
// the time grows with the text's length, not with length times depth.
void BM_ParseNested(benchmark::State& state)
{
    const int depth = int(state.range(0));
    std::string text = ":x = CHANNEL(1,0); y = ";
    for (int level = 0; level < depth; ++level)
        text += "1 + sqrt(x + (";
    for (int i = 0; i < 2000; ++i)
        text += "x * 2 + ";
    text += "1";
    for (int level = 0; level < depth; ++level)
        text += "))";
    text += ";";
    marlog::formula::FunctionEvaluator evaluator;
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator.SetFunction(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseNested)->Arg(1)->Arg(16)->Arg(128);

// Collects the time per record of every run and prints the ratios at the
// end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // One time per benchmark: the median when repeated, else the run.
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_medians[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                m_times[name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-14s %16s %20s\n", "formula", "muparser/marlog", "muparser/component");
        for (const SensorFormula& f : Formulas()) {
            const std::string n = f.name;
            const double mu = Time("BM_MuParser/" + n);
            const double ours = Time("BM_Marlog/" + n);
            const double component = Time("BM_MarlogComponent/" + n);
            if (mu <= 0 && ours <= 0 && component <= 0)
                continue; // not run
            std::printf("%-14s %16.2f %20.2f\n", f.name, ours > 0 ? mu / ours : 0.0,
                        component > 0 ? mu / component : 0.0);
        }
        std::fflush(stdout);
    }

private:
    double Time(const std::string& name) const
    {
        if (const auto it = m_medians.find(name); it != m_medians.end())
            return it->second;
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> m_times;
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char** argv)
{
    for (const SensorFormula& f : Formulas()) {
        benchmark::RegisterBenchmark((std::string("BM_Marlog/") + f.name).c_str(), BM_Marlog, f);
        benchmark::RegisterBenchmark((std::string("BM_MarlogComponent/") + f.name).c_str(), BM_MarlogComponent, f);
        benchmark::RegisterBenchmark((std::string("BM_MuParser/") + f.name).c_str(), BM_MuParser, f);
    }
    // The contestants take a few nanoseconds a record, so one run of each
    // says little on a shared machine: by default every benchmark runs
    // repeatedly, interleaved with the others, and the ratios are taken
    // from the medians. Flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=8";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleaving, aggregates});
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
