// Time tags from time stamps and the detection of the recording interval.
#include "components/stationdata.h"
#include "components/timetags.h"
#include "components/worksession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace marlog::components;

namespace {

WordArray Stamp(int year, int month, int day, int hour, int minute)
{
    // Builds a six-word time-stamp record: the leading 7 is what TimeStampTime accepts (a leading
    // 8 is refused below), followed by a year word, month, day, hour and minute. Years before 2000
    // are stored as years past 1900 and later ones as years past 2000, so 1999 gives 99 and 2003
    // gives 3.
    return { 7, year < 2000 ? year - 1900 : year - 2000, month, day, hour, minute };
}
WordArray Measurement(int n = 0)
{
    // The first word varies with n so the records differ; the last word is MissingWord, so a
    // measurement with some missing words still counts as one record for the interval.
    return { 1200 + n, 5, MissingWord };
}

// Each record is appended with a default, not-valid TimeTag, so any valid time found later was set
// by RecalculateTimeTags.
RawRecordTable Table(const std::vector<WordArray>& records)
{
    RawRecordTable t;
    for (const WordArray& w : records)
        t.append(w, TimeTag {});
    return t;
}

// Seconds between a tag and a reference date, rounded.
long long SecondsFrom(const TimeTag& t, const TimeTag& ref)
{
    // The date is taken as a count of days, so multiplying by 86400 gives seconds; llround absorbs
    // the floating-point error, for example ten minutes is 600/86400 of a day.
    return std::llround((t.date - ref.date) * 86400.0);
}

} // namespace

TEST(TimeStampWords, YearsMonthsAndInvalidDates)
{
    struct Case {
        WordArray words;
        bool valid;
        int year, month, day, hour, minute;
    };
    const std::vector<Case> cases = {
        { { 7, 99, 12, 31, 23, 45 }, true, 1999, 12, 31, 23, 45 },
        { { 7, 3, 1, 5, 8, 0 }, true, 2003, 1, 5, 8, 0 },
        { { 7, 0, 2, 29, 0, 0 }, true, 2000, 2, 29, 0, 0 },
        { { 7, 105, 6, 1, 12, 30 }, true, 2005, 6, 1, 12, 30 },
        { { 7, 3, 2, 30, 0, 0 }, false },  // no 30 February
        { { 7, 3, 13, 1, 0, 0 }, false },  // month 13
        { { 7, 3, 1, 1, 24, 0 }, false },  // hour 24
        { { 7, 3, 1, 1, 0, 60 }, false },  // minute 60
        { { 7, 3, 1, 1, 0 }, false },      // too short
        { { 8, 3, 1, 1, 0, 0 }, false },   // no time stamp
        { { 7, -1, 1, 1, 0, 0 }, false },
    };
    for (const Case& c : cases) {
        // The length is passed along with the pointer, so the five-word case checks that a short
        // record is refused.
        const auto t = TimeStampTime(c.words.data(), std::int32_t(c.words.size()));
        // The message prints the year, month and day words so that a failing case can be found.
        ASSERT_EQ(t.has_value(), c.valid) << c.words[1] << "-" << c.words[2] << "-" << c.words[3];
        if (c.valid) {
            // The year words 99, 3, 0 and 105 must give 1999, 2003, 2000 and 2005. 29 February is
            // accepted in 2000, while 30 February 2003 is refused.
            EXPECT_EQ(*t, TimeTag::fromParts(c.year, c.month, c.day, c.hour, c.minute));
        }
    }
}

// Also with a record of missing words only among the measurements: it is
// the record of its slot, counts for the interval and takes its slot's
// time, and the records after it keep theirs.
TEST(TimeTags, TenMinuteIntervalFromTwoStampsAnHourApart)
{
    // The same layout is run three ways: -1 keeps all six measurements, while 0 and 3 put a
    // four-word record of MissingWord only into that slot.
    for (const int blank : { -1, 0, 3 }) {
        SCOPED_TRACE(blank < 0 ? std::string("measurements only") : "missing words only in slot " + std::to_string(blank));
        std::vector<WordArray> records { Stamp(2003, 1, 5, 8, 0) };
        for (int i = 0; i < 6; ++i)
            records.push_back(i == blank ? WordArray(4, MissingWord) : Measurement(i));
        records.push_back(Stamp(2003, 1, 5, 9, 0));
        records.push_back(Measurement(6));
        RawRecordTable table = Table(records);

        // The stamps at 08:00 and 09:00 have six records between them, the blank one included, so
        // 3600 s / 6 = 600 s. If the blank record were skipped, the result would be 720 s.
        const DateSpan interval = DetectRecordInterval(table);
        ASSERT_TRUE(interval.valid);
        EXPECT_EQ(std::llround(interval.totalSeconds()), 600);

        ASSERT_TRUE(RecalculateTimeTags(table, interval));
        const TimeTag start = TimeTag::fromParts(2003, 1, 5, 8, 0);
        EXPECT_EQ(table.time(0), start); // the stamp keeps its own time
        // Record 1+i is the i-th slot after the first stamp, so it lies 600*i seconds after 08:00:
        // 0, 600, up to 3000 for i = 5.
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(table.time(1 + i).valid);
            EXPECT_EQ(SecondsFrom(table.time(1 + i), start), 600 * i) << "record " << i;
        }
        // Record 7 is the second stamp itself, at 3600 s. Record 8 takes that stamp's time, just
        // as record 1 took the first stamp's.
        EXPECT_EQ(SecondsFrom(table.time(7), start), 3600);
        EXPECT_EQ(SecondsFrom(table.time(8), start), 3600); // first record after the second stamp
    }
}

TEST(TimeTags, RecordsBeforeTheFirstStampCountBackwards)
{
    // Two measurements come before the only stamp, and with a 60 s interval they count back from
    // it: record 1 is one slot earlier (-60) and record 0 two slots earlier (-120). The record
    // right after the stamp takes the stamp's time, 0.
    RawRecordTable table = Table({ Measurement(), Measurement(), Stamp(2010, 3, 1, 0, 0), Measurement(),
                                   Measurement() });
    ASSERT_TRUE(RecalculateTimeTags(table, DateSpan::fromSeconds(60)));
    const TimeTag stamp = TimeTag::fromParts(2010, 3, 1, 0, 0);
    EXPECT_EQ(SecondsFrom(table.time(0), stamp), -120);
    EXPECT_EQ(SecondsFrom(table.time(1), stamp), -60);
    EXPECT_EQ(SecondsFrom(table.time(3), stamp), 0);
    EXPECT_EQ(SecondsFrom(table.time(4), stamp), 60);
}

TEST(TimeTags, NothingChangesWithoutAValidIntervalOrAStamp)
{
    // A valid time that none of these records would compute, to show that a refused recalculation
    // leaves the tags as they were; record 0 is made not-valid below so that any write to it would
    // also show.
    const TimeTag kept = TimeTag::fromDate(40000.25);
    struct Case {
        const char* name;
        std::vector<WordArray> records;
        DateSpan interval;
    };
    const std::vector<Case> cases = {
        { "not-valid interval", { Stamp(2003, 1, 1, 0, 0), Measurement() }, DateSpan {} },
        { "no stamp", { Measurement(), Measurement() }, DateSpan::fromSeconds(60) },
        { "stamp without a date", { { 7, 3, 2, 30, 0, 0 }, Measurement() }, DateSpan::fromSeconds(60) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawRecordTable table;
        for (const WordArray& w : c.records)
            table.append(w, kept);
        table.setTime(0, TimeTag {});
        // In each case the call returns false and neither record's time changes.
        EXPECT_FALSE(RecalculateTimeTags(table, c.interval));
        EXPECT_FALSE(table.time(0).valid);
        EXPECT_EQ(table.time(1), kept);
    }
}

TEST(TimeTags, DetectionVotesAndIgnoresPairsThatGiveNoWholeSeconds)
{
    struct Case {
        const char* name;
        std::vector<WordArray> records;
        bool valid;
        long long seconds;
    };
    // One block is a stamp at 10:minute on 1 July 2004, followed by the given number of
    // measurements.
    auto block = [](int minute, int measurements) {
        std::vector<WordArray> r { Stamp(2004, 7, 1, 10, minute) };
        for (int i = 0; i < measurements; ++i)
            r.push_back(Measurement(i));
        return r;
    };
    auto concat = [](std::initializer_list<std::vector<WordArray>> parts) {
        std::vector<WordArray> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<Case> cases = {
        // 10 minutes over 5 records twice, over 4 once (a lost record): 120 s wins.
        { "majority", concat({ block(0, 5), block(10, 5), block(20, 4), block(30, 1) }), true, 120 },
        // 10 minutes over 7 records gives no whole number of seconds.
        { "no whole seconds", concat({ block(0, 7), block(10, 1) }), false, 0 },
        { "one stamp only", block(0, 5), false, 0 },
        { "stamps without records between", concat({ block(0, 0), block(10, 0) }), false, 0 },
        { "stamps going backwards", concat({ block(20, 2), block(10, 2) }), false, 0 },
        // A tie goes to the value seen first.
        { "tie", concat({ block(0, 2), block(10, 5), block(20, 1) }), true, 300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are built so that each pair of consecutive stamps votes its span divided by
        // the records between them. In "tie", 600/2 = 300 and 600/5 = 120 get one vote each, and
        // 300 came first. A pair gives no vote when the span is negative, has no records between,
        // or is not whole seconds (600/7).
        const DateSpan span = DetectRecordInterval(Table(c.records));
        EXPECT_EQ(span.valid, c.valid);
        if (c.valid)
            EXPECT_EQ(std::llround(span.totalSeconds()), c.seconds);
    }
}

TEST(TimeTags, StoreLeavesTheDetectedIntervalInItsWorkSession)
{
    // The session and the store are separate objects; the store can leave the interval only in a
    // session attached with SetWorkSession.
    auto session = MakeComObject<ITLVWorkSession, CTLVWorkSession>();
    auto store = MakeComObject<IKVBRawdata, CTLVStationData>();
    std::vector<WordArray> records { Stamp(2003, 1, 5, 8, 0) };
    for (int i = 0; i < 6; ++i)
        records.push_back(Measurement(i));
    records.push_back(Stamp(2003, 1, 5, 9, 0));
    // Same layout as above: a stamp, six measurements and a stamp an hour later, giving 600 s.
    for (const WordArray& w : records)
        store->AddRecord(&w, nullptr);

    // Without a work session there is nowhere to leave it.
    EXPECT_EQ(store->DetectRecordInterval(), S_FALSE);

    store->SetWorkSession(session.get());
    ITLVWorkSession* got = nullptr;
    store->GetWorkSession(&got);
    EXPECT_EQ(got, session.get());
    EXPECT_EQ(store->DetectRecordInterval(), S_OK);
    DateSpan interval;
    session->GetRecordInterval(&interval);
    ASSERT_TRUE(interval.valid);
    EXPECT_EQ(std::llround(interval.totalSeconds()), 600);

    // No pair at all: the session's interval becomes not valid.
    store->RemoveRecords(1, 7);
    store->DetectRecordInterval();
    session->GetRecordInterval(&interval);
    EXPECT_FALSE(interval.valid);
}
