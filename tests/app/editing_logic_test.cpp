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
        { "-1 +5", { 1, 5 } },
        { "", {} },
        { "abc ,;", {} },
        { "99999999999", { 2147483647 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRecordNumbers(QString::fromLatin1(c.text)), c.numbers) << c.text;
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
