// Time stamp words, edit-text numbers and lines, and the mode of record
// lengths.
#include "editing/editlogic.h"

#include <gtest/gtest.h>

TEST(TimeStampRecord, WordsForTimesAroundTheCentury)
{
    struct Case {
        TimeTag time;
        WordArray words;
    };
    const Case cases[] = {
        { TimeTag::fromParts(1999, 12, 31, 23, 45), { 7, 99, 12, 31, 23, 45 } },
        { TimeTag::fromParts(2003, 1, 5, 8, 0), { 7, 3, 1, 5, 8, 0 } },
        { TimeTag::fromParts(2000, 2, 29, 0, 59), { 7, 0, 2, 29, 0, 59 } },
    };
    for (const Case& c : cases) {
        WordArray words { 1, 2 };
        ASSERT_TRUE(BuildTimeStampRecord(words, c.time));
        EXPECT_EQ(words, c.words);
    }
}

TEST(TimeStampRecord, InvalidTimeLeavesWordsAlone)
{
    WordArray words { 4490, 12 };
    EXPECT_FALSE(BuildTimeStampRecord(words, TimeTag {}));
    EXPECT_EQ(words, (WordArray { 4490, 12 }));
}

TEST(RecordText, WordsZeroPaddedWithTrailingBlank)
{
    EXPECT_EQ(RecordWordText({ 7, 4490, 12345, -1 }), QStringLiteral("0007 4490 12345 -001 "));
    EXPECT_EQ(RecordWordText({}), QString());
}

TEST(RecordText, NumbersAreDigitRuns)
{
    struct Case {
        const char* text;
        WordArray numbers;
    };
    const Case cases[] = {
        { "12 x34,56", { 12, 34, 56 } },
        { "0007 4490 \r\n", { 7, 4490 } },
        { "-1 +5", { -1, 5 } },
        { "-001 0012 -001 ", { -1, 12, -1 } },
        { "-01 -0001\r\n-1", { -1, -1, -1 } },
        { "-5 -10 -0 -11 -1x", { 5, 10, 0, 11, -1 } },
        { "12-1 2026-001", { 12, 1, 2026, 1 } },
        { "", {} },
        { "abc ,;", {} },
        { "99999999999", { 2147483647 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRecordNumbers(QString::fromLatin1(c.text)), c.numbers) << c.text;
}

// Whatever the dialogs show reads back as the same words.
TEST(RecordText, ShownWordsReadBackUnchanged)
{
    const WordArray records[] = {
        { 4490, MissingWord, 0, 7, MissingWord },
        { MissingWord },
        { 1, 65535, 123456, MissingWord, MissingWord, 10 },
    };
    for (const WordArray& words : records)
        EXPECT_EQ(ReadRecordNumbers(RecordWordText(words)), words) << RecordWordText(words).toStdString();
}

TEST(RecordText, LinesKeepLineFeedsAndShortRestsDrop)
{
    struct Case {
        const char* text;
        QStringList lines;
    };
    const Case cases[] = {
        { "1 2\r\n3 4\r\n12", { "1 2\r\n", "3 4\r\n" } },
        { "1 2\r\n3 4 5", { "1 2\r\n", "3 4 5" } },
        { "\n\nabcd", { "\n", "\n", "abcd" } },
        { "123", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitEditedLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(DoubtfulLengths, ModeByCountThenWalkOrder)
{
    struct Case {
        std::vector<int> lengths;
        int mode;
    };
    const Case cases[] = {
        // Same bucket, equal counts: the length met first in the records sits
        // last in the chain, so the later one wins.
        { { 8, 8, 8, 8, 8, 9, 9, 9, 9, 9 }, 9 },
        { { 9, 9, 9, 9, 9, 8, 8, 8, 8, 8 }, 8 },
        // A strictly greater count wins over walk order.
        { { 9, 8, 8 }, 8 },
        // Different buckets, equal counts: the lower bucket comes first.
        { { 40, 40, 8, 8 }, 8 },
        { { 8, 8, 40, 40 }, 8 },
        { {}, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModeRecordLength(c.lengths), c.mode);
}

// ------------------------------------------------- edits of many records

#include "components/stationdata.h"

#include <random>

namespace {

using marlog::components::CTLVStationData;

ComPtr<IKVBRawdata> NewStore()
{
    return MakeComObject<IKVBRawdata, CTLVStationData>();
}

// Measurements, time stamps, records without a valid time and empty
// records, mixed at random.
ComPtr<IKVBRawdata> RandomStore(std::mt19937& rng, int count)
{
    ComPtr<IKVBRawdata> store = NewStore();
    for (int i = 0; i < count; ++i) {
        const int kind = int(rng() % 8);
        WordArray words;
        TimeTag time = TimeTag::fromParts(2024, 5, 1, 0, 0);
        time.date += double(i) / 144.0;
        if (kind == 0)
            BuildTimeStampRecord(words, time);
        else if (kind != 1)
            for (int w = int(rng() % 6) + 1; w > 0; --w)
                words.push_back(std::int32_t(rng() % 1024));
        if (kind == 2)
            time = TimeTag {};
        store->AddRecord(&words, &time);
    }
    return store;
}

// The deletion as the raw data view used to do it: one record at a time
// from the end, a stamp before the next record where the gap needs one.
void RemoveOneAtATime(IKVBRawdata* store, const std::vector<int>& rows)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int s = *it;
        WordArray next;
        TimeTag nextTime;
        if (SUCCEEDED(store->GetRecord(s + 1, &next, &nextTime)) && !next.empty() && next[0] != TimeStampMarkerWord
            && nextTime.valid) {
            WordArray stamp;
            if (BuildTimeStampRecord(stamp, nextTime))
                store->InsertRecord(s + 1, &stamp, nextTime);
        }
        store->RemoveRecord(s);
    }
}

struct RecordCopy {
    WordArray words;
    TimeTag time;
    BOOL marked = FALSE;
    bool operator==(const RecordCopy& o) const
    {
        return words == o.words && time.valid == o.time.valid && time.date == o.time.date && marked == o.marked;
    }
};

std::vector<RecordCopy> Records(IKVBRawdata* store)
{
    std::int32_t n = 0;
    store->GetRecordCount(&n);
    std::vector<RecordCopy> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        store->GetRecord(i, &out[std::size_t(i)].words, &out[std::size_t(i)].time);
        store->IsRecordMarked(i, &out[std::size_t(i)].marked);
    }
    return out;
}

RecordReader ReaderOf(IKVBRawdata* store)
{
    return [store](int i, WordArray& w, TimeTag& t) { return SUCCEEDED(store->GetRecord(i, &w, &t)); };
}

} // namespace

TEST(ManyRecordEdits, SelectionRemovalGivesTheRecordsOfSingleRemovals)
{
    std::mt19937 rng(4490);
    for (int round = 0; round < 60; ++round) {
        const int count = int(rng() % 40) + 1;
        ComPtr<IKVBRawdata> expected = RandomStore(rng, count);
        ComPtr<IKVBRawdata> batch = NewStore();
        ComPtr<IKVBRawdata> single = NewStore();
        batch->CopyFrom(expected.get());
        single->CopyFrom(expected.get());
        for (int i = 0; i < count; i += 3)
            expected->MarkRecord(i, TRUE), batch->MarkRecord(i, TRUE), single->MarkRecord(i, TRUE);
        std::vector<int> rows;
        const unsigned density = rng() % 4;
        for (int i = 0; i < count; ++i)
            if (rng() % 4 <= density)
                rows.push_back(i);
        if (rows.empty())
            rows.push_back(count - 1);
        SCOPED_TRACE(round);

        RemoveOneAtATime(expected.get(), rows);
        const RecordEditPlan plan = PlanSelectionRemoval(rows, ReaderOf(batch.get()));
        ASSERT_EQ(ApplyRecordEdits(batch.get(), plan), S_OK);
        ASSERT_EQ(ApplyRecordEditsOneByOne(single.get(), plan), S_OK);
        EXPECT_TRUE(Records(batch.get()) == Records(expected.get()));
        EXPECT_TRUE(Records(single.get()) == Records(expected.get()));
    }
}

TEST(ManyRecordEdits, TimeStampRemovalKeepsEveryMeasurement)
{
    std::mt19937 rng(4495);
    ComPtr<IKVBRawdata> store = RandomStore(rng, 500);
    const std::vector<RecordCopy> before = Records(store.get());
    const RecordEditPlan plan = PlanTimeStampRemoval(int(before.size()), ReaderOf(store.get()));
    ASSERT_FALSE(plan.remove.empty());
    ASSERT_EQ(ApplyRecordEdits(store.get(), plan), S_OK);
    std::vector<RecordCopy> kept;
    for (const RecordCopy& r : before)
        if (r.words.empty() || r.words[0] != TimeStampMarkerWord)
            kept.push_back(r);
    EXPECT_TRUE(Records(store.get()) == kept);
}

TEST(ManyRecordEdits, BadPlansChangeNothing)
{
    std::mt19937 rng(1);
    ComPtr<IKVBRawdata> store = RandomStore(rng, 10);
    const std::vector<RecordCopy> before = Records(store.get());
    const RecordEditPlan plans[] = {
        {{3, 2}, {}},                       // not ascending
        {{4, 4}, {}},                       // twice
        {{10}, {}},                         // past the end
        {{}, {{11, {1}, TimeTag {}}}},      // insert past the end
        {{}, {{5, {1}, TimeTag {}}, {4, {2}, TimeTag {}}}}, // inserts out of order
    };
    for (const RecordEditPlan& plan : plans) {
        EXPECT_EQ(ApplyRecordEdits(store.get(), plan), E_INVALIDARG);
        EXPECT_TRUE(Records(store.get()) == before);
    }
}
