// The current vector series: preconditions, components, averaging, time
// stamps and the setup helpers.
#include "tools/currentcommon/core/currentseries.h"

#include "current_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fakes;
using namespace current;

namespace {

// TimeTag dates count in days, so one second is 1/86400 of a day.
const double kStart = TimeTag::fromParts(2024, 3, 1, 12, 0, 0).date;
constexpr double kSecond = 1.0 / 86400.0;

// Requires the check to report Ready before computing; ComputeSeries is given the check result,
// which carries the whole-second interval.
Series Compute(CurrentDocument& d, const SeriesParams& p, const SeriesOptions& o = {})
{
    const SeriesCheck check = CheckSeries(d.eng.get(), p, o);
    EXPECT_EQ(check.status, SeriesStatus::Ready);
    return ComputeSeries(d.eng.get(), check, p, o);
}

} // namespace

// The interval is given in days and comes back in whole seconds with the fraction dropped: 0.9 s
// gives 0 and 1.9 s gives 1.
TEST(CurrentSeries, IntervalInWholeSeconds)
{
    const struct {
        double seconds;
        long long whole;
    } cases[] = { { 0.0, 0 }, { 0.9, 0 }, { 1.0, 1 }, { 1.9, 1 }, { 600.0, 600 }, { 3600.0, 3600 }, { -5.0, -4 } };
    for (const auto& c : cases)
        EXPECT_EQ(IntervalSeconds(c.seconds * kSecond), c.whole) << c.seconds;
}

// The pair is read as (speed, direction), so the presets depend on order: the swapped pairs are
// Custom.
TEST(CurrentSeries, PresetsOfChannelPairs)
{
    EXPECT_EQ(PresetOf(2, 3), MeterPreset::Vkm9);
    EXPECT_EQ(PresetOf(6, 5), MeterPreset::Vkm7);
    EXPECT_EQ(PresetOf(3, 2), MeterPreset::Custom);
    EXPECT_EQ(PresetOf(5, 6), MeterPreset::Custom);
}

// Each case starts from two records 600 seconds apart and changes one thing. Too few records gives
// Empty; the other refusals give Unchanged. "One record, no session" is still Empty, which shows
// that the record count is checked before the session.
TEST(CurrentSeries, PreconditionsInOrder)
{
    struct Case {
        const char* name;
        std::function<void(CurrentDocument&, SeriesParams&, SeriesOptions&)> setup;
        SeriesStatus status;
    };
    const Case cases[] = {
        { "two records", [](CurrentDocument&, SeriesParams&, SeriesOptions&) {}, SeriesStatus::Ready },
        { "no records", [](CurrentDocument& d, SeriesParams&, SeriesOptions&) { d.eng->records.clear(); },
            SeriesStatus::Empty },
        { "one record", [](CurrentDocument& d, SeriesParams&, SeriesOptions&) { d.eng->records.resize(1); },
            SeriesStatus::Empty },
        { "one record, no session", [](CurrentDocument& d, SeriesParams&, SeriesOptions&) {
             d.eng->records.resize(1);
             d.raw->session = nullptr;
         },
            SeriesStatus::Empty },
        { "speed channel beyond the channels", [](CurrentDocument& d, SeriesParams& p, SeriesOptions&) {
             d.eng->channelCount = 5;
             p.speedChannel = 6;
             p.directionChannel = 5;
         },
            SeriesStatus::Unchanged },
        { "direction channel beyond the channels", [](CurrentDocument&, SeriesParams& p, SeriesOptions&) {
             p.directionChannel = 4;
         },
            SeriesStatus::Unchanged },
        { "no raw store", [](CurrentDocument& d, SeriesParams&, SeriesOptions&) { d.eng->rawdata = nullptr; },
            SeriesStatus::Unchanged },
        { "no work session", [](CurrentDocument& d, SeriesParams&, SeriesOptions&) { d.raw->session = nullptr; },
            SeriesStatus::Unchanged },
        { "interval call fails", [](CurrentDocument& d, SeriesParams&, SeriesOptions&) {
             d.session->intervalResult = E_FAIL;
         },
            SeriesStatus::Unchanged },
        { "interval under a second", [](CurrentDocument& d, SeriesParams&, SeriesOptions&) {
             // 0.9 seconds comes to 0 whole seconds, which the check refuses.
             d.session->interval = DateSpan::fromSeconds(0.9);
         },
            SeriesStatus::Unchanged },
        { "extra check refuses", [](CurrentDocument&, SeriesParams&, SeriesOptions& o) {
             o.extraCheck = [] { return false; };
         },
            SeriesStatus::Unchanged },
    };
    for (const Case& c : cases) {
        CurrentDocument d;
        d.fill(2, kStart, 600, [](int) { return std::pair { 10.0, 45.0 }; });
        SeriesParams p;
        SeriesOptions o;
        c.setup(d, p, o);
        const SeriesCheck check = CheckSeries(d.eng.get(), p, o);
        EXPECT_EQ(check.status, c.status) << c.name;
        if (c.status == SeriesStatus::Ready)
            EXPECT_EQ(check.intervalSeconds, 600) << c.name;
    }
    // A null engineering store is refused as Unchanged.
    EXPECT_EQ(CheckSeries(nullptr, SeriesParams {}).status, SeriesStatus::Unchanged);
}

// With the interval call failing, the check stops before the extra check, so the extra check is
// never asked.
TEST(CurrentSeries, ExtraCheckRunsAfterTheInterval)
{
    CurrentDocument d;
    d.fill(3, kStart, 600, [](int) { return std::pair { 10.0, 45.0 }; });
    d.session->intervalResult = E_FAIL;
    bool asked = false;
    SeriesOptions o;
    o.extraCheck = [&] { asked = true; return true; };
    CheckSeries(d.eng.get(), SeriesParams {}, o);
    EXPECT_FALSE(asked);
}

// North is speed times the cosine of the direction and east is speed times its sine, with the
// direction in degrees: 0 points north and 90 points east.
TEST(CurrentSeries, ComponentsOfSpeedAndBearing)
{
    const struct {
        double speed, direction, north, east;
    } cases[] = {
        { 10.0, 0.0, 10.0, 0.0 },
        { 10.0, 90.0, 10.0 * std::cos(90 * kDegToRad), 10.0 * std::sin(90 * kDegToRad) },
        { 10.0, 180.0, 10.0 * std::cos(180 * kDegToRad), 10.0 * std::sin(180 * kDegToRad) },
        { 20.0, 225.0, 20.0 * std::cos(225 * kDegToRad), 20.0 * std::sin(225 * kDegToRad) },
        { -1.0, 0.0, -1.0, 0.0 }, // no value enters as the number -1
    };
    CurrentDocument d;
    for (int i = 0; i < int(std::size(cases)); ++i)
        d.add(kStart + i * 600 * kSecond, cases[i].speed, cases[i].direction);
    const Series s = Compute(d, SeriesParams {});
    ASSERT_EQ(s.north.size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_DOUBLE_EQ(s.north[i], cases[i].north) << i;
        EXPECT_DOUBLE_EQ(s.east[i], cases[i].east) << i;
    }
    // the conversion constant is 3.1415926 / 180, so due east keeps a trace
    // of north
    EXPECT_NE(s.north[1], 0.0);
    // The constant falls short of a right angle by about 2.68e-8 rad, and ten times the cosine of
    // that angle comes to 2.68e-7.
    EXPECT_NEAR(s.north[1], 2.68e-7, 1e-9);
    // largest is the greatest raw speed among the records, here 20.
    EXPECT_DOUBLE_EQ(s.largest, 20.0);
}

TEST(CurrentSeries, PresetChannelsAreRead)
{
    CurrentDocument d;
    // channel 5 = direction 90, channel 6 = speed 7
    d.add(kStart, 1.0, 0.0, { 0.0, 90.0, 7.0 });
    d.add(kStart + 600 * kSecond, 1.0, 0.0, { 0.0, 90.0, 7.0 });
    SeriesParams p;
    p.speedChannel = 6;
    p.directionChannel = 5;
    const Series s = Compute(d, p);
    ASSERT_EQ(s.east.size(), 2);
    // Speed 7 at 90 degrees gives east 7; north stays within 1e-5 of zero because of the shortened
    // constant.
    EXPECT_NEAR(s.east[0], 7.0, 1e-9);
    EXPECT_NEAR(s.north[0], 0.0, 1e-5);
}

// With averaging 3, vector i averages records from i-2 (no earlier than 0) up to i: speeds 1,2
// give 1.5, speeds 1,2,3 give 2, and speeds 2,3,4 give 3.
TEST(CurrentSeries, RunningAverageAndItsTimeStamps)
{
    CurrentDocument d;
    d.fill(6, kStart, 600, [](int i) { return std::pair { double(i + 1), 0.0 }; });
    SeriesParams p;
    p.averaging = 3;
    d.eng->timeRequests.clear();
    const Series s = Compute(d, p);
    // partial means at first, then the window of three
    const QVector<double> means { 1.0, 1.5, 2.0, 3.0, 4.0, 5.0 };
    EXPECT_EQ(s.north, means);
    // centre offsets 0, 1, 2, 2, 2, 2: the fifth vector carries the time of
    // the record two places before it
    EXPECT_EQ(d.eng->timeRequests, (std::vector<int> { 0, 0, 0, 1, 2, 3 }));
    ASSERT_EQ(s.times.size(), 6);
    EXPECT_EQ(s.times[4], d.eng->records[2].time);
    // the largest raw speed, before averaging
    EXPECT_DOUBLE_EQ(s.largest, 6.0);
}

// Blocks of three do not overlap: (1+2+3)/3 = 2 and (4+5+6)/3 = 5. largest is 5 rather than 7, so
// the leftover record does not count. Each block takes the time of its last index minus (3+1)/2:
// 2-2 = 0 and 5-2 = 3.
TEST(CurrentSeries, BlockAveraging)
{
    CurrentDocument d;
    d.fill(7, kStart, 600, [](int i) { return std::pair { double(i + 1), 0.0 }; });
    SeriesParams p;
    p.averaging = 3;
    SeriesOptions o;
    o.blockAveraging = true;
    d.eng->timeRequests.clear();
    const Series s = Compute(d, p, o);
    // blocks 1..3 and 4..6; record 7 is left over
    EXPECT_EQ(s.north, (QVector<double> { 2.0, 5.0 }));
    EXPECT_EQ(d.eng->timeRequests, (std::vector<int> { 0, 3 })); // t - (N+1)/2
    EXPECT_DOUBLE_EQ(s.largest, 5.0);

    // With blocks of 8 over 7 records no block fills, so nothing is kept; running averaging still
    // gives one vector per record, using partial means.
    p.averaging = 8; // more than the records
    const Series none = Compute(d, p, o);
    EXPECT_TRUE(none.north.isEmpty());
    EXPECT_TRUE(none.times.isEmpty());
    p.averaging = 8;
    const Series running = Compute(d, p);
    EXPECT_EQ(running.north.size(), 7);
}

// Blocks of one take the time of the record before them, (1+1)/2 = 1 place back. The first record
// has none before it, so it takes its own time, giving times 0, 0, 1.
TEST(CurrentSeries, BlockOfOneAtTheFirstRecordTakesItsOwnTime)
{
    CurrentDocument d;
    d.fill(3, kStart, 600, [](int) { return std::pair { 1.0, 0.0 }; });
    SeriesOptions o;
    o.blockAveraging = true;
    const Series s = Compute(d, SeriesParams {}, o);
    ASSERT_EQ(s.times.size(), 3);
    EXPECT_EQ(s.times[0], d.eng->records[0].time);
    EXPECT_EQ(s.times[1], d.eng->records[0].time);
    EXPECT_EQ(s.times[2], d.eng->records[1].time);
}

// A block is formed by record count, not by time, so two records a day apart still average to
// (2+4)/2 = 3.
TEST(CurrentSeries, GapsInTimeDoNotBreakABlock)
{
    CurrentDocument d;
    d.add(kStart, 2.0, 0.0);
    d.add(kStart + 1.0, 4.0, 0.0); // a day later
    SeriesParams p;
    p.averaging = 2;
    SeriesOptions o;
    o.blockAveraging = true;
    const Series s = Compute(d, p, o);
    EXPECT_EQ(s.north, QVector<double> { 3.0 });
}

// Both window ends are included: records 1 to 3 give speeds 1, 2 and 3.
TEST(CurrentSeries, FixedWindowKeepsBothEnds)
{
    CurrentDocument d;
    d.fill(6, kStart, 600, [](int i) { return std::pair { double(i), 0.0 }; });
    SeriesParams p;
    p.fixedTime = true;
    p.timeStart = d.eng->records[1].time;
    p.timeEnd = d.eng->records[3].time;
    const Series s = Compute(d, p);
    EXPECT_EQ(s.north, (QVector<double> { 1.0, 2.0, 3.0 }));

    // a window whose start lies after its end keeps nothing; the start point
    // stays
    std::swap(p.timeStart, p.timeEnd);
    EXPECT_TRUE(Compute(d, p).north.isEmpty());
    SeriesOptions o;
    o.startAtOrigin = true;
    const Series origin = Compute(d, p, o);
    EXPECT_EQ(origin.north, QVector<double> { 0.0 });
    EXPECT_EQ(origin.east, QVector<double> { 0.0 });
    EXPECT_TRUE(origin.times.isEmpty());
}

TEST(CurrentSeries, StartingPointOneIntervalBeforeTheFirstKeptRecord)
{
    CurrentDocument d;
    d.fill(5, kStart, 600, [](int) { return std::pair { 3.0, 0.0 }; });
    d.session->interval = DateSpan::fromSeconds(600.4); // not rounded here
    SeriesParams p;
    p.fixedTime = true;
    p.timeStart = d.eng->records[2].time;
    p.timeEnd = d.eng->records[4].time;
    SeriesOptions o;
    o.startAtOrigin = true;
    const Series s = Compute(d, p, o);
    ASSERT_EQ(s.north.size(), 4);
    ASSERT_EQ(s.times.size(), 4);
    EXPECT_EQ(s.north[0], 0.0);
    EXPECT_DOUBLE_EQ(s.times[0].date, d.eng->records[2].time.date - 600.4 * kSecond);
}

// Each vector is a displacement over one interval: speed 10 for 600 seconds gives 6000, which is
// 60 in metres and 0.06 in kilometres. 144 steps sum to 8.64 km east, plus the origin point,
// making 145 entries; north collects 144 × 0.06 × 2.68e-8 ≈ 2.3e-7 from the shortened constant.
TEST(CurrentSeries, DisplacementsPerInterval)
{
    CurrentDocument d;
    d.fill(144, kStart, 600, [](int) { return std::pair { 10.0, 90.0 }; });
    SeriesOptions o;
    o.startAtOrigin = true;
    o.displacement = true;
    o.kilometres = true;
    const Series km = Compute(d, SeriesParams {}, o);
    ASSERT_EQ(km.east.size(), 145);
    EXPECT_NEAR(km.east[1], 0.06, 1e-12);
    double east = 0, north = 0;
    for (int i = 0; i < km.east.size(); ++i) {
        east += km.east[i];
        north += km.north[i];
    }
    EXPECT_NEAR(east, 8.64, 1e-9);
    EXPECT_NEAR(north, 2.3e-7, 0.1e-7);

    o.kilometres = false;
    const Series m = Compute(d, SeriesParams {}, o);
    EXPECT_NEAR(m.east[1], 60.0, 1e-9);
}

// Record 1 has no direction value and record 2 fails to read; both are dropped, so only speeds 1
// and 4 remain and the series gets shorter.
TEST(CurrentSeries, RecordsThatCannotBeReadArePassedOver)
{
    CurrentDocument d;
    d.fill(4, kStart, 600, [](int i) { return std::pair { double(i + 1), 0.0 }; });
    d.eng->records[1].values.resize(2); // no direction
    d.eng->failingRecords = { 2 };
    const Series s = Compute(d, SeriesParams {});
    EXPECT_EQ(s.north, (QVector<double> { 1.0, 4.0 }));
}

// Invalid time tags at either end are skipped when finding the first and last record times. An
// empty store, a null store or a store whose times are all invalid gives an invalid time.
TEST(CurrentSeries, FirstAndLastValidRecordTime)
{
    CurrentRawdata raw;
    EXPECT_FALSE(FirstRecordTime(&raw).valid);
    EXPECT_FALSE(FirstRecordTime(nullptr).valid);
    raw.times = { TimeTag {}, TimeTag::fromDate(100.5), TimeTag::fromDate(101.5), TimeTag {} };
    EXPECT_EQ(FirstRecordTime(&raw), TimeTag::fromDate(100.5));
    EXPECT_EQ(LastRecordTime(&raw), TimeTag::fromDate(101.5));
    raw.times = { TimeTag {}, TimeTag {} };
    EXPECT_FALSE(FirstRecordTime(&raw).valid);
    EXPECT_FALSE(LastRecordTime(&raw).valid);
}

// The number of choices grows with the number of records: 10 records give one choice and 28 give
// four. The last choice stops at 99, even for 100000 records.
TEST(CurrentSeries, AveragingChoicesFollowTheRecordCount)
{
    EXPECT_EQ(AveragingChoices(0), QVector<int> { 1 });
    EXPECT_EQ(AveragingChoices(10), QVector<int> { 1 });
    EXPECT_EQ(AveragingChoices(12), (QVector<int> { 1, 3 }));
    EXPECT_EQ(AveragingChoices(28), (QVector<int> { 1, 3, 5, 7 }));
    const QVector<int> many = AveragingChoices(400);
    ASSERT_EQ(many.size(), 50);
    EXPECT_EQ(many.front(), 1);
    EXPECT_EQ(many.back(), 99);
    EXPECT_EQ(AveragingChoices(100000).back(), 99);
}

// The result takes the date from the first argument and the time of day from the second; an
// invalid date makes the result invalid.
TEST(CurrentSeries, WindowEndFromDateAndTimePickers)
{
    const TimeTag date = TimeTag::fromParts(2024, 5, 3, 8, 15, 0);
    const TimeTag time = TimeTag::fromParts(1999, 1, 1, 14, 30, 0);
    EXPECT_EQ(CombineDateTime(date, time), TimeTag::fromParts(2024, 5, 3, 14, 30, 0));
    EXPECT_FALSE(CombineDateTime(TimeTag {}, time).valid);
}

// The components are shown rounded to whole numbers: -3.4 shows as -3 and 12.6 as 13. Index 1 is
// outside the one-element time list, so no time line is added; index 0 adds the formatted time.
TEST(CurrentSeries, DataTip)
{
    const QVector<TimeTag> times { TimeTag::fromDate(10.0) };
    const auto fmt = [](const TimeTag& t) { return t.displayText(false); };
    EXPECT_EQ(DataTipText(-3.4, 12.6, 1, times, fmt), QStringLiteral("North: -3\nEast:   13"));
    EXPECT_EQ(DataTipText(0.0, 0.0, 0, times, fmt),
        QStringLiteral("North: 0\nEast:   0\nTime: ") + TimeTag::fromDate(10.0).displayText(false));
}
