// Throughput of the KVB record stream parser, reported beside the line rate
// it has to keep up with: 9600 baud with 8 data bits and 2 stop bits is
// 9600 / 11 bytes per second. Goal: at least 1000 times the line rate.
#include "serial/comdevice.h"
#include "serial/kvbprotocol.h"
#include "serial/kvbreaderdevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr double kLineBytesPerSecond = 9600.0 / 11.0;

// Records of `values` values each, with a time stamp every 100 records and
// a missing value now and then.
QByteArray Stream(int records, int values)
{
    QByteArray out;
    char group[8];
    for (int r = 0; r < records; ++r) {
        for (int v = 0; v < values; ++v) {
            const bool last = v + 1 == values;
            if (r % 37 == 0 && v == 1 && !last) {
                out.append("0000* \0", 7);
                continue;
            }
            std::snprintf(group, sizeof group, "%04d", r % 100 == 0 && v == 0 ? 7 : (r * 13 + v) % 10000);
            group[4] = ' ';
            group[5] = last ? '\n' : ' ';
            group[6] = '\0';
            out.append(group, 7);
        }
    }
    return out;
}

void Report(benchmark::State& state, qint64 bytes)
{
    state.SetBytesProcessed(bytes);
    state.counters["line_rate_Bps"] = kLineBytesPerSecond;
    state.counters["times_line_rate"]
        = benchmark::Counter(double(bytes) / kLineBytesPerSecond, benchmark::Counter::kIsRate);
}

// Feeds the stream in the 128-byte notifications of a reading; gives the
// number of records recordEnd accepted.
template <class RecordEnd>
int ParseInNotifications(const QByteArray& stream, RecordEnd recordEnd)
{
    QByteArray buffer;
    CRawRecord record;
    int accepted = 0;
    for (qsizetype at = 0; at < stream.size(); at += 128) {
        buffer += stream.mid(at, 128);
        kvb::ParseStream(buffer, record, [&](CRawRecord& r) {
            accepted += recordEnd(r) ? 1 : 0;
            r.Clear();
            return true;
        });
    }
    return accepted;
}

// The parser alone.
void BM_ParseStream(benchmark::State& state)
{
    const QByteArray stream = Stream(10000, int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseInNotifications(stream, [](CRawRecord&) { return true; }));
        bytes += stream.size();
    }
    Report(state, bytes);
}
BENCHMARK(BM_ParseStream)->Arg(4)->Arg(16);

// Parser with the reader's record end: matching and time stamps.
void BM_ParseAndMatch(benchmark::State& state)
{
    const QByteArray stream = Stream(10000, 8);
    CKVBReaderDevice device;
    qint64 bytes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseInNotifications(stream, [&](CRawRecord& r) {
            if (!device.MatchRecordDefinition(r, true))
                return false;
            if (kvb::IsTimeStampRecord(r))
                kvb::ApplyTimeStamp(r);
            return true;
        }));
        bytes += stream.size();
    }
    Report(state, bytes);
}
BENCHMARK(BM_ParseAndMatch);

} // namespace

BENCHMARK_MAIN();
