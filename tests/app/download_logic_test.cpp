// The counting and text rules behind a download: expected and obtained
// record counts, the check's texts, the recording interval as text, the
// words of a server record, the characters of a typed record, and whether
// a document's last record is the last record the reader sent.
#include "deployment/intervaltext.h"
#include "dialogs/recordtext.h"
#include "download/recordcounts.h"
#include "download/resumecheck.h"

#include "components/registerdatacomponents.h"
#include "interfaces/ikvbrawdata.h"
#include "platform/comruntime.h"

#include <gtest/gtest.h>

namespace {

// Builds a time tag on a fixed year and month, so each case only states the time of day and, when
// it crosses midnight, the day.
TimeTag At(int h, int m, int s, int day = 1)
{
    return TimeTag::fromParts(2024, 6, day, h, m, s);
}

// Takes fractional seconds as well, which the half-second interval case and the 599.6 s truncation
// check rely on.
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
    // Worked counts: 12:00 to 13:00 at 600 s is 3600/600 = 6 steps plus the first record, 7. A
    // second short gives 3599/600 = 5 whole steps plus one, 6. Day 1 to day 30 at 30 s is 29 days
    // of 2880 steps plus one. Equal times give 0 even with no interval, so equality is settled
    // before the interval is checked. A recovery before the deployment, either time not valid, or
    // an interval under one second gives -1.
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
    // The case name is streamed into the failure message, so a failing row is identified without a
    // line number.
    for (const Case& c : cases)
        EXPECT_EQ(ExpectedRecordCount(c.deployment, c.recovery, c.interval), c.expected) << c.name;
}

TEST(SpanSeconds, WholeSecondsOfBinaryFractions)
{
    // Every whole number of seconds up to a day survives the trip through
    // a fraction of a day.
    for (int s = 0; s <= 86400; s += 7)
        ASSERT_EQ(SpanSeconds(Seconds(s)), s) << s;
    // 599.6 s gives 599, not 600: SpanSeconds drops the fraction instead of rounding it.
    EXPECT_EQ(SpanSeconds(Seconds(599.6)), 599);
}

TEST(QualityTexts, DifferenceAndInterval)
{
    // The obtained count comes first and the expected count second: 8 obtained and 7 expected fill
    // the two lines in that order.
    EXPECT_EQ(qualitytext::Difference(8, 7),
        QStringLiteral("The program encounterd a difference between expected and obtained records!\n\n"
                       "Obtained records are: 8\nExpected records were: 7\n"));
    // Hours, minutes and seconds are each shown as two digits, with a CR LF pair after the
    // heading.
    EXPECT_EQ(qualitytext::DetectedInterval(Seconds(600)),
        QStringLiteral("The program has detected a recording interval of:\r\n00 hours 10 minutes and 00 seconds"));
    // The hours within a day: a day shows as nothing at all.
    EXPECT_EQ(qualitytext::DetectedInterval(Seconds(86400)),
        QStringLiteral("The program has detected a recording interval of:\r\n00 hours 00 minutes and 00 seconds"));
    // 3*3600 + 25*60 + 9 = 12309 s shows as 03, 25 and 09.
    EXPECT_EQ(qualitytext::DetectedInterval(Seconds(3 * 3600 + 25 * 60 + 9)),
        QStringLiteral("The program has detected a recording interval of:\r\n03 hours 25 minutes and 09 seconds"));
}

TEST(ServerWords, MissingValueBecomesMinusOne)
{
    // Only 65535 is turned into -1. The neighbouring 65534 and a -1 already present pass through
    // unchanged.
    EXPECT_EQ(ServerWordsToRecord({ 4490, 65535, 0, 65534, -1 }), (WordArray { 4490, -1, 0, 65534, -1 }));
    // An empty word list gives an empty record rather than a record of one missing word.
    EXPECT_TRUE(ServerWordsToRecord({}).empty());
}

TEST(ObtainedRecordCount, TimeStampsDoNotCount)
{
    // The component classes must be registered before CreateComObject can make the store.
    RegisterDataComponentClasses();
    ComPtr<IKVBRawdata> raw;
    ASSERT_TRUE(CreateComObject(QString::fromLatin1(TLVStationDataProgId), raw));
    // A null store gives -1, which keeps it apart from an empty store's 0.
    EXPECT_EQ(ObtainedRecordCount(nullptr), -1);
    EXPECT_EQ(ObtainedRecordCount(raw.get()), 0);
    // A record whose first word is 7 is a time stamp here.
    const WordArray stamp { 7, 24, 6, 1, 12, 0 };
    raw->AddRecord(&stamp, nullptr);
    for (int i = 0; i < 10; ++i) {
        const WordArray words { 4490, i };
        raw->AddRecord(&words, nullptr);
        if (i == 4)
            raw->AddRecord(&stamp, nullptr);
    }
    // A record whose later word is 7 is a measurement, and so is one of
    // missing words only: its slot was recorded.
    const WordArray seven { 4490, 7 };
    raw->AddRecord(&seven, nullptr);
    const WordArray blank { MissingWord, MissingWord, MissingWord, MissingWord };
    raw->AddRecord(&blank, nullptr);
    // 14 records are added: 2 stamps, 10 measurements, the one whose later word is 7, and the
    // blank. Leaving out the 2 stamps gives 12.
    EXPECT_EQ(ObtainedRecordCount(raw.get()), 12);
}

namespace {

// A reader's stream where only the place tells records apart: a time stamp
// a day, then three measurements of the same words (a sensor that reads
// the same all along). Days 1 to 3: records 0, 4 and 8 are the stamps.
WordArray DayStamp(int day, int hour = 0)
{
    // Year 24, month 6, the given day and hour, minute 0, with the marker as the first word.
    return { TimeStampMarker, 24, 6, day, hour, 0 };
}
const WordArray kAlike { 4490, 512, 512, 512 };
// Twelve records. Only the stamps at indices 0, 4 and 8 differ, so a measurement's place can be
// told only by counting from the stamp before it.
const std::vector<WordArray> kStream { DayStamp(1), kAlike, kAlike, kAlike, DayStamp(2), kAlike, kAlike, kAlike,
    DayStamp(3), kAlike, kAlike, kAlike };

// What the line tells of the first `n` records of a stream.
ReaderRecordsSent SentOf(const std::vector<WordArray>& stream, int n)
{
    // For n = 7 the walk ends with last at index 6 (a measurement), lastStamp as DayStamp(2) and
    // sinceStamp at 2. For n = 0, last and lastStamp stay default-constructed and sinceStamp keeps
    // its initial value.
    ReaderRecordsSent sent;
    sent.records = n;
    for (int i = 0; i < n; ++i) {
        sent.last = stream[size_t(i)];
        if (stream[size_t(i)].front() == TimeStampMarker) {
            sent.lastStamp = stream[size_t(i)];
            sent.sinceStamp = 0;
        } else {
            ++sent.sinceStamp;
        }
    }
    return sent;
}

// Takes the stream by value, so truncating the copy leaves kStream and noStamps untouched.
std::vector<WordArray> First(int n, std::vector<WordArray> stream = kStream)
{
    stream.resize(size_t(n));
    return stream;
}

std::vector<WordArray> Without(std::vector<WordArray> records, int from, int to)
{
    // `to` is inclusive: the end iterator is `to + 1` because erase stops before its second
    // argument. Without(First(7), 1, 2) removes indices 1 and 2.
    records.erase(records.begin() + from, records.begin() + to + 1);
    return records;
}

} // namespace

TEST(ResumeFollows, TheLastRecordMustBeTheReadersLastAtItsPlace)
{
    RegisterDataComponentClasses();
    // Follows stands for an empty text from NotFollowing. The other three select which resumetext
    // message is expected.
    enum class Verdict { Follows, ResetSince, OtherRecords, NotShown };
    struct Case {
        const char* name;
        std::vector<WordArray> held;
        ReaderRecordsSent sent;
        Verdict verdict;
    };
    std::vector<WordArray> stampInserted = First(7);
    // Inserting at position 6 puts a new stamp after the last sent stamp and before the last
    // measurement, giving 8 held records.
    stampInserted.insert(stampInserted.begin() + 6, DayStamp(2, 1));
    // Five equal measurements with no stamp, so the sent state has no stamp to place records from
    // and sinceStamp reaches 5.
    const std::vector<WordArray> noStamps(5, kAlike);
    const Case cases[] = {
        { "nothing sent, nothing held", {}, SentOf(kStream, 0), Verdict::Follows },
        { "reset since, records held", First(5), SentOf(kStream, 0), Verdict::ResetSince },
        { "every record sent held", First(7), SentOf(kStream, 7), Verdict::Follows },
        { "the last held is a stamp sent last", First(9), SentOf(kStream, 9), Verdict::Follows },
        { "records of another unit", std::vector<WordArray>(7, WordArray { 4490, 1, 2, 3 }), SentOf(kStream, 7),
            Verdict::OtherRecords },
        { "held records end before the last sent, a stamp", First(7), SentOf(kStream, 9), Verdict::OtherRecords },
        { "nothing held, records sent", {}, SentOf(kStream, 3), Verdict::OtherRecords },
        // Undo of a resumed part: an earlier record of the same words.
        { "one record short, the same stamp before it", First(6), SentOf(kStream, 7), Verdict::NotShown },
        { "a day short", First(3), SentOf(kStream, 11), Verdict::NotShown },
        { "no time stamp sent, fewer held", First(3, noStamps), SentOf(noStamps, 5), Verdict::NotShown },
        // Records edited before the last stamp keep its place.
        { "records deleted before the last stamp", Without(First(7), 1, 2), SentOf(kStream, 7), Verdict::Follows },
        { "a record deleted before the last sent, a stamp", Without(First(9), 2, 2), SentOf(kStream, 9),
            Verdict::Follows },
        // Edited after it, nothing shows the place.
        { "a record deleted after the last stamp", Without(First(7), 5, 5), SentOf(kStream, 7), Verdict::NotShown },
        { "a stamp inserted after the last sent stamp", stampInserted, SentOf(kStream, 7), Verdict::NotShown },
    };
    for (const Case& c : cases) {
        // Each case gets a new store, so records held by one case cannot leak into the next.
        ComPtr<IKVBRawdata> store;
        ASSERT_TRUE(CreateComObject(QString::fromLatin1(TLVStationDataProgId), store));
        for (const WordArray& words : c.held)
            store->AddRecord(&words, nullptr);
        const int held = int(c.held.size());
        const QString port = QStringLiteral("COM3");
        QString expected;
        switch (c.verdict) {
        case Verdict::Follows: break;
        case Verdict::ResetSince: expected = QString::fromLatin1(resumetext::ResetSince).arg(port); break;
        case Verdict::OtherRecords:
            // The message arguments are, in order: the port, the number of records the reader
            // sent, and the number held.
            expected = QString::fromLatin1(resumetext::OtherRecords).arg(port).arg(c.sent.records).arg(held);
            break;
        case Verdict::NotShown:
            expected = QString::fromLatin1(resumetext::LastNotShown).arg(port).arg(c.sent.records).arg(held);
            break;
        }
        // Both sides are compared as std::string so that gtest prints the texts when they differ.
        EXPECT_EQ(NotFollowing(c.sent, store.get(), port).toStdString(), expected.toStdString()) << c.name;
    }
}

TEST(IntervalText, Parsing)
{
    struct Case {
        const char* text;
        bool valid;
        int seconds;
    };
    // Surrounding spaces are trimmed and single digits are accepted. 24:00:00 is the largest
    // accepted value, while 60 minutes or 60 seconds, a zero span and anything but three numeric
    // fields are rejected. In "1:2:345" only 34 of the seconds field counts: 3600 + 120 + 34 =
    // 3754.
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
        // The seconds are only checked for valid spans, since an invalid span carries none.
        if (c.valid) {
            EXPECT_EQ(SpanSeconds(span), c.seconds) << c.text;
        }
    }
}

TEST(IntervalText, FormattingShowsTotalHours)
{
    EXPECT_EQ(deployment::FormatIntervalText(Seconds(600)), QStringLiteral("00:10:00"));
    EXPECT_EQ(deployment::FormatIntervalText(Seconds(86400)), QStringLiteral("24:00:00"));
    // Formatting shows total hours, unlike DetectedInterval, which shows the hours within a day.
    // 2*86400 + 3723 s is 48 + 1 = 49 hours, 2 minutes and 3 seconds.
    EXPECT_EQ(deployment::FormatIntervalText(Seconds(2 * 86400 + 3723)), QStringLiteral("49:02:03"));
    // Every entry of the list reads back as itself.
    for (const QString& entry : deployment::IntervalChoices().mid(1))
        EXPECT_EQ(deployment::FormatIntervalText(deployment::ParseIntervalText(entry)), entry);
    // The first entry, "Not available", does not parse as an interval, which is why the round trip
    // above skips it with mid(1).
    EXPECT_EQ(deployment::IntervalChoices().size(), 14);
    EXPECT_EQ(deployment::IntervalChoices().front(), QStringLiteral("Not available"));
}

TEST(RecordText, IllegalCharacters)
{
    struct Case {
        const char* text;
        qsizetype at;
    };
    // The result is the index of the first illegal character, or -1 when there is none. Digits,
    // spaces, CR and LF are accepted. In these cases a minus passes only where it starts a word
    // spelled as -1 with optional leading zeros and not followed by another digit; otherwise the
    // index of that minus is returned, as in "12-1" at 2 or "--1" at 0.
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
    // The message quotes the offending character between single quotes.
    EXPECT_EQ(IllegalCharacterMessage(QLatin1Char('-')), QStringLiteral("Illegal character: '-'"));
}
