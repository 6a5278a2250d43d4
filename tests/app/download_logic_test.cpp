// The counting and text rules behind a download: expected and obtained
// record counts, the check's texts, the recording interval as text, the
// words of a server record and the characters of a typed record.
#include "deployment/intervaltext.h"
#include "dialogs/recordtext.h"
#include "download/recordcounts.h"

#include "components/registerdatacomponents.h"
#include "interfaces/ikvbrawdata.h"
#include "platform/comruntime.h"

#include <gtest/gtest.h>

namespace {

TimeTag At(int h, int m, int s, int day = 1)
{
    return TimeTag::fromParts(2024, 6, day, h, m, s);
}

DateSpan Seconds(double s)
{
    return DateSpan::fromSeconds(s);
}

} // namespace

TEST(ExpectedRecordCount, Cases)
{
    struct Case {
        const char* name;
        TimeTag deployment;
        TimeTag recovery;
        DateSpan interval;
        int expected;
    };
    const Case cases[] = {
        { "one hour at ten minutes", At(12, 0, 0), At(13, 0, 0), Seconds(600), 7 },
        { "a second short of the hour", At(12, 0, 0), At(12, 59, 59), Seconds(600), 6 },
        { "equal times", At(12, 0, 0), At(12, 0, 0), Seconds(600), 0 },
        { "equal times, no interval", At(12, 0, 0), At(12, 0, 0), DateSpan {}, 0 },
        { "recovery first", At(13, 0, 0), At(12, 0, 0), Seconds(600), -1 },
        { "deployment not valid", TimeTag {}, At(12, 0, 0), Seconds(600), -1 },
        { "recovery not valid", At(12, 0, 0), TimeTag {}, Seconds(600), -1 },
        { "interval not valid", At(12, 0, 0), At(13, 0, 0), DateSpan {}, -1 },
        { "zero interval", At(12, 0, 0), At(13, 0, 0), Seconds(0), -1 },
        { "half-second interval", At(12, 0, 0), At(13, 0, 0), Seconds(0.5), -1 },
        { "a day at a day", At(12, 0, 0, 1), At(12, 0, 0, 2), Seconds(86400), 2 },
        { "thirty days at thirty seconds", At(0, 0, 0, 1), At(0, 0, 0, 30), Seconds(30), 29 * 2880 + 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpectedRecordCount(c.deployment, c.recovery, c.interval), c.expected) << c.name;
}

TEST(SpanSeconds, WholeSecondsOfBinaryFractions)
{
    // Every whole number of seconds up to a day survives the trip through
    // a fraction of a day.
    for (int s = 0; s <= 86400; s += 7)
        ASSERT_EQ(SpanSeconds(Seconds(s)), s) << s;
    EXPECT_EQ(SpanSeconds(Seconds(599.6)), 599);
}

TEST(QualityTexts, DifferenceAndInterval)
{
    EXPECT_EQ(qualitytext::Difference(8, 7),
        QStringLiteral("The program encounterd a difference between expected and obtained records!\n\n"
                       "Obtained records are: 8\nExpected records were: 7\n"));
    EXPECT_EQ(qualitytext::DetectedInterval(Seconds(600)),
        QStringLiteral("The program has detected a recording interval of:\r\n00 hours 10 minutes and 00 seconds"));
    // The hours within a day: a day shows as nothing at all.
    EXPECT_EQ(qualitytext::DetectedInterval(Seconds(86400)),
        QStringLiteral("The program has detected a recording interval of:\r\n00 hours 00 minutes and 00 seconds"));
    EXPECT_EQ(qualitytext::DetectedInterval(Seconds(3 * 3600 + 25 * 60 + 9)),
        QStringLiteral("The program has detected a recording interval of:\r\n03 hours 25 minutes and 09 seconds"));
}

TEST(ServerWords, MissingValueBecomesMinusOne)
{
    EXPECT_EQ(ServerWordsToRecord({ 4490, 65535, 0, 65534, -1 }), (WordArray { 4490, -1, 0, 65534, -1 }));
    EXPECT_TRUE(ServerWordsToRecord({}).empty());
}

TEST(ObtainedRecordCount, TimeStampsDoNotCount)
{
    RegisterDataComponentClasses();
    ComPtr<IKVBRawdata> raw;
    ASSERT_TRUE(CreateComObject(QString::fromLatin1(TLVStationDataProgId), raw));
    EXPECT_EQ(ObtainedRecordCount(nullptr), -1);
    EXPECT_EQ(ObtainedRecordCount(raw.get()), 0);
    const WordArray stamp { 7, 24, 6, 1, 12, 0 };
    raw->AddRecord(&stamp, nullptr);
    for (int i = 0; i < 10; ++i) {
        const WordArray words { 4490, i };
        raw->AddRecord(&words, nullptr);
        if (i == 4)
            raw->AddRecord(&stamp, nullptr);
    }
    // A record whose later word is 7 is a measurement.
    const WordArray seven { 4490, 7 };
    raw->AddRecord(&seven, nullptr);
    EXPECT_EQ(ObtainedRecordCount(raw.get()), 11);
}

TEST(IntervalText, Parsing)
{
    struct Case {
        const char* text;
        bool valid;
        int seconds;
    };
    const Case cases[] = {
        { "00:10:00", true, 600 },
        { "0:10:0", true, 600 },
        { "  00:10:00  ", true, 600 },
        { "24:00:00", true, 86400 },
        { "1:2:345", true, 3600 + 120 + 34 },
        { "00:00:30", true, 30 },
        { "00:00:00", false, 0 },
        { "10", false, 0 },
        { "25:00:00", false, 0 },
        { "01:60:00", false, 0 },
        { "01:00:60", false, 0 },
        { "-1:00:00", false, 0 },
        { "01:00", false, 0 },
        { "Not available", false, 0 },
        { "", false, 0 },
        { "x:y:z", false, 0 },
    };
    for (const Case& c : cases) {
        const DateSpan span = deployment::ParseIntervalText(QString::fromLatin1(c.text));
        EXPECT_EQ(span.valid, c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(SpanSeconds(span), c.seconds) << c.text;
        }
    }
}

TEST(IntervalText, FormattingShowsTotalHours)
{
    EXPECT_EQ(deployment::FormatIntervalText(Seconds(600)), QStringLiteral("00:10:00"));
    EXPECT_EQ(deployment::FormatIntervalText(Seconds(86400)), QStringLiteral("24:00:00"));
    EXPECT_EQ(deployment::FormatIntervalText(Seconds(2 * 86400 + 3723)), QStringLiteral("49:02:03"));
    // Every entry of the list reads back as itself.
    for (const QString& entry : deployment::IntervalChoices().mid(1))
        EXPECT_EQ(deployment::FormatIntervalText(deployment::ParseIntervalText(entry)), entry);
    EXPECT_EQ(deployment::IntervalChoices().size(), 14);
    EXPECT_EQ(deployment::IntervalChoices().front(), QStringLiteral("Not available"));
}

TEST(RecordText, IllegalCharacters)
{
    struct Case {
        const char* text;
        qsizetype at;
    };
    const Case cases[] = {
        { "", -1 },
        { "4490 0012 0013", -1 },
        { "4490 12\r\n4490 13\n", -1 },
        { "4490 -12", 5 },
        { "4490,12", 4 },
        { "4490\t12", 4 },
        { "12a", 2 },
        { "-001 4490 -1\r\n-01 -0001", -1 },
        { "4490 -0012", 5 },
        { "4490 -10", 5 },
        { "12-1", 2 },
        { "--1", 0 },
        { "-", 0 },
        { "-1-1", 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindIllegalRecordCharacter(QString::fromLatin1(c.text)), c.at) << c.text;
    EXPECT_EQ(IllegalCharacterMessage(QLatin1Char('-')), QStringLiteral("Illegal character: '-'"));
}
