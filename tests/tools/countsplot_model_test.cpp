// The raw-data graph's build, without a window.
#include "tools/countsplot/core/rawgraphmodel.h"

#include "countsplot_rawstore.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fakes;

namespace {

// One minute as a fraction of a day, so record times are day numbers placed a minute apart.
constexpr double kMinute = 1.0 / 1440.0;
// Day number of the first record, at midnight; fill places record r at kStart plus r minutes.
const double kStart = TimeTag::fromParts(2024, 5, 1, 0, 0, 0).date;

// The fixture wires the model to fake raw and engineering stores; the station hangs off the
// engineering store and supplies the channel names.
struct RawGraphTest : ::testing::Test {
    ComPtr<FakeWordRawdata> raw { new FakeWordRawdata };
    ComPtr<FakeEngdata> eng { new FakeEngdata };
    ComPtr<fakes::FakeStation> station { new fakes::FakeStation };
    RawGraphModel model;
    // Every factor that the build reports through its callback lands here, so a test can see
    // whether a decimation notice would be raised.
    QList<int> decimations;

    void SetUp() override
    {
        eng->station = station.get();
        model.rawdata = raw.get();
        model.engdata = eng.get();
    }
    // n records of `width` words: word c of record r is 100 c + r, word 0
    // is 1000 + r.
    void fill(int n, int width)
    {
        // For example, fill(2, 3) adds {1000, 100, 200} at kStart and {1001, 101, 201} one minute
        // later.
        for (int r = 0; r < n; ++r) {
            WordArray w;
            for (int c = 0; c < width; ++c)
                w.push_back(c == 0 ? 1000 + r : 100 * c + r); // word 0 never looks like a time stamp
            raw->add(w, kStart + r * kMinute);
        }
    }
    RawBuildResult build()
    {
        return model.Build([this](int k) { decimations.append(k); });
    }
    // Gaps are stored as NaN, so this counts only the points that are really drawn.
    static int points(const RawSeries& s)
    {
        int n = 0;
        for (double x : s.x)
            n += std::isnan(x) ? 0 : 1;
        return n;
    }
};

TEST_F(RawGraphTest, NothingWithoutStoreAndEmptyBelowTwoRecords)
{
    // A null store is reported as NoStore. An empty store and a single record are both TooFew.
    model.rawdata = nullptr;
    EXPECT_EQ(build().status, RawBuildStatus::NoStore);
    model.rawdata = raw.get();
    EXPECT_EQ(build().status, RawBuildStatus::TooFew);
    fill(1, 3);
    EXPECT_EQ(build().status, RawBuildStatus::TooFew);
    EXPECT_TRUE(model.selected.isEmpty()); // the maps wait for a real build
}

TEST_F(RawGraphTest, DecimatesFromTwoThousandRecordsOnly)
{
    struct Case {
        int records;
        int factor;
        int plotted;
    };
    // With 1999 records every record is plotted. With 2000 the factor is 2, giving 1000 points.
    // With 4001 the factor is 3, giving 1334 points, which is 4001/3 rounded up. The factors fit
    // records / 2000 + 1 in integer division, and the callback fires only when the factor exceeds
    // 1.
    for (const Case c : { Case { 1999, 1, 1999 }, Case { 2000, 2, 1000 }, Case { 4001, 3, 1334 } }) {
        raw->words.clear();
        raw->times.clear();
        decimations.clear();
        fill(c.records, 2);
        const RawBuildResult r = build();
        ASSERT_EQ(r.status, RawBuildStatus::Built) << c.records;
        EXPECT_EQ(r.decimation, c.factor) << c.records;
        EXPECT_EQ(decimations, c.factor > 1 ? QList<int> { c.factor } : QList<int> {}) << c.records;
        ASSERT_EQ(r.series.size(), 1);
        EXPECT_EQ(points(r.series[0]), c.plotted) << c.records;
        // Every K-th record: the second point is record K.
        EXPECT_EQ(r.series[0].y[1], 100.0 + c.factor) << c.records;
    }
}

TEST_F(RawGraphTest, FixedWindowReadsEveryRecordWithoutMessage)
{
    // 3000 records would be decimated, but the fixed window from minute 10 to minute 19 holds just
    // 10 records, whose word 1 is 100 + r.
    fill(3000, 2);
    model.settings.fixedTime = true;
    model.settings.timeStart = TimeTag::fromDate(kStart + 10 * kMinute);
    model.settings.timeEnd = TimeTag::fromDate(kStart + 19 * kMinute);
    const RawBuildResult r = build();
    EXPECT_TRUE(decimations.isEmpty());
    EXPECT_EQ(r.decimation, 1);
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].y, (QVector<double> { 110, 111, 112, 113, 114, 115, 116, 117, 118, 119 }));
}

TEST_F(RawGraphTest, TimeStampRecordStopsTheBuildOnlyInsideTheWindow)
{
    fill(10, 3);
    // Record 5 becomes a time-stamp record. With no window to exclude it, the whole build stops
    // and the series map stays empty.
    raw->words[5] = { TimeStampMarker, 24, 5, 1, 0 };
    EXPECT_EQ(build().status, RawBuildStatus::TimeStamp);
    EXPECT_TRUE(model.seriesOf.isEmpty());

    // A window from minute 6 to minute 9 leaves record 5 out, so the build succeeds and draws
    // records 6 to 9 as 4 points.
    model.settings.fixedTime = true;
    model.settings.timeStart = TimeTag::fromDate(kStart + 6 * kMinute);
    model.settings.timeEnd = TimeTag::fromDate(kStart + 9 * kMinute);
    const RawBuildResult r = build();
    EXPECT_EQ(r.status, RawBuildStatus::Built);
    ASSERT_EQ(r.series.size(), 2);
    EXPECT_EQ(points(r.series[0]), 4);
}

TEST_F(RawGraphTest, ChannelMapsFollowTheLongestRecord)
{
    // Station key 2 names the channel at index 1, shown as "2. Temp". Unnamed channels show
    // "Channel n" with n equal to index + 1. With one word, index 0 is selected; with three words,
    // index 0 is off and indexes 1 and 2 are on.
    station->names = { { 2, QStringLiteral("Temp") } };
    fill(4, 1);
    build();
    EXPECT_EQ(model.selected, (QMap<int, int> { { 0, 1 } }));
    EXPECT_EQ(model.channelNames.value(0), QStringLiteral("Channel 1"));

    raw->words.clear();
    raw->times.clear();
    fill(4, 3);
    const RawBuildResult r = build();
    EXPECT_EQ(model.selected, (QMap<int, int> { { 0, 0 }, { 1, 1 }, { 2, 1 } }));
    EXPECT_EQ(model.channelNames.value(1), QStringLiteral("2. Temp"));
    EXPECT_EQ(model.channelNames.value(2), QStringLiteral("Channel 3"));
    ASSERT_EQ(r.series.size(), 2);
    EXPECT_EQ(r.series[0].legend, QStringLiteral("2. Temp"));

    // The user's choice survives while the length stays.
    model.selected[0] = 1;
    model.selected[2] = 0;
    build();
    EXPECT_EQ(model.selected, (QMap<int, int> { { 0, 1 }, { 1, 1 }, { 2, 0 } }));
    EXPECT_EQ(model.seriesOf, (QMap<int, int> { { 0, 0 }, { 1, 1 } }));
}

TEST_F(RawGraphTest, ShortRecordsAndFailedReadsLeaveGaps)
{
    // Record 2 has only two words, record 3 fails to read, and word 1 of record 4 is missing.
    // Channels 2 to 4 are plotted as series 0 to 2.
    fill(5, 4);
    raw->words[2].resize(2);  // lacks channels 3 and 4
    raw->failing = { 3 };     // unreadable
    raw->words[4][1] = MissingWord;
    const RawBuildResult r = build();
    ASSERT_EQ(r.series.size(), 3);
    EXPECT_EQ(model.seriesOf, (QMap<int, int> { { 1, 0 }, { 2, 1 }, { 3, 2 } }));
    // Channel 2 (index 1) has records 0, 1, 2, a gap, then record 4 as -1.
    const RawSeries& second = r.series[0];
    ASSERT_EQ(second.y.size(), 5);
    EXPECT_EQ(second.y[2], 102.0);
    EXPECT_TRUE(std::isnan(second.y[3]));
    EXPECT_EQ(second.y[4], -1.0);
    // Channel 4 has records 0 and 1, one gap for records 2 and 3, record 4.
    const RawSeries& fourth = r.series[2];
    EXPECT_EQ(points(fourth), 3);
    EXPECT_TRUE(std::isnan(fourth.y[2]));
    EXPECT_EQ(fourth.y[3], 304.0);
}

TEST_F(RawGraphTest, ProposedWindowSkipsInvalidTimes)
{
    // Records with invalid times at either end are skipped, so the proposal runs from the first
    // valid time to the last.
    raw->add({ 1, 2 }, 0, false);
    raw->add({ 1, 2 }, kStart);
    raw->add({ 1, 2 }, kStart + kMinute);
    raw->add({ 1, 2 }, 0, false);
    model.ProposeTimeWindow();
    EXPECT_EQ(model.settings.timeStart, TimeTag::fromDate(kStart));
    EXPECT_EQ(model.settings.timeEnd, TimeTag::fromDate(kStart + kMinute));
    // A window already set stays.
    model.settings.timeStart = TimeTag::fromDate(kStart - 1);
    model.ProposeTimeWindow();
    EXPECT_EQ(model.settings.timeStart, TimeTag::fromDate(kStart - 1));
}

} // namespace
