#pragma once
// A console reporter that also keeps the time per iteration of every run by
// benchmark name, so that a benchmark program can print the ratios its
// goals are stated in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class TimeKeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of a run, or 0 when it did not run.
    double Time(const std::string& name) const
    {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> times;
};

// Runs the benchmarks the command line selects with `reporter`; false when
// the command line has arguments the library does not know.
inline bool RunKeepingTimes(int* argc, char** argv, TimeKeepingReporter* reporter)
{
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return true;
}

// Prints "<what>: <ratio>x (goal: within <goal>x) met" for the time of run
// `a` over that of run `b`, when both ran.
inline void PrintRatio(const TimeKeepingReporter& reporter, const char* what, const std::string& a,
                       const std::string& b, double goal)
{
    const double ta = reporter.Time(a);
    const double tb = reporter.Time(b);
    if (ta <= 0 || tb <= 0)
        return;
    std::printf("%s: %.2fx (goal: within %gx) %s\n", what, ta / tb, goal, ta / tb <= goal ? "met" : "NOT met");
}

