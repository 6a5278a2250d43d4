// The reader's byte protocol on explicit byte chunks.
#include "serial/kvbprotocol.h"

#include "platform/timetag.h"

#include <gtest/gtest.h>

namespace {

// Each int is cut to one char, so raw values such as 0xFF and 0x00 can sit among characters.
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(char(v));
    return b;
}

// Parses chunks one after the other; gives the finished records and the
// values still under assembly.
struct StreamRun {
    // records holds the values of each finished record in order, open holds those of the record
    // still being built, and left holds the bytes not yet consumed.
    std::vector<QStringList> records;
    QStringList open;
    QByteArray left;
};

// Every chunk is appended to left before parsing, so a group split between chunks joins up, and
// one CRawRecord lives across all the chunks. The callback copies each finished record, clears it
// and returns true to go on.
StreamRun Parse(const std::vector<QByteArray>& chunks)
{
    StreamRun run;
    CRawRecord record;
    for (const QByteArray& chunk : chunks) {
        run.left += chunk;
        kvb::ParseStream(run.left, record, [&](CRawRecord& r) {
            run.records.push_back(r.Values());
            r.Clear();
            return true;
        });
    }
    run.open = record.Values();
    return run;
}

constexpr int x = 'x';

TEST(KvbStream, ValueGroups)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* value;
        bool ends;
    };
    // Each group is seven bytes: four value characters, a fifth byte, then 0x20 0x00 to go on, or
    // 0x0A 0x00 or 0x0D 0x0A to end the record. A non-digit among the four, or a star in the fifth
    // byte of a continuing group, gives ****, while the ending group keeps 0099 despite its star.
    const Case cases[] = {
        { "digits", Bytes({ '1', '2', '3', '4', x, 0x20, 0x00 }), "1234", false },
        { "letter", Bytes({ '1', '2', 'a', '4', x, 0x20, 0x00 }), "****", false },
        { "star", Bytes({ '1', '2', '3', '4', '*', 0x20, 0x00 }), "****", false },
        { "last", Bytes({ '0', '0', '9', '9', '*', 0x0A, 0x00 }), "0099", true },
        { "last bad", Bytes({ '0', ' ', '9', '9', x, 0x0A, 0x00 }), "****", true },
        { "crlf", Bytes({ x, x, x, x, x, 0x0D, 0x0A }), "****", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StreamRun run = Parse({ c.bytes });
        EXPECT_TRUE(run.left.isEmpty());
        if (c.ends) {
            ASSERT_EQ(run.records.size(), 1u);
            EXPECT_EQ(run.records[0], QStringList { c.value });
        } else {
            EXPECT_TRUE(run.records.empty());
            EXPECT_EQ(run.open, QStringList { c.value });
        }
    }
}

TEST(KvbStream, StrayBytesAreDroppedAndSplitGroupsJoin)
{
    const QByteArray group = Bytes({ '1', '2', '3', '4', x, 0x20, 0x00 });
    const QByteArray last = Bytes({ '0', '0', '0', '7', ' ', 0x0A, 0x00 });
    // The 0xFF before the first group and the 0x00 0x20 between the groups belong to neither
    // group, so these 17 bytes give exactly two values.
    StreamRun run = Parse({ Bytes({ 0xFF }) + group + Bytes({ 0x00, 0x20 }) + last });
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0], (QStringList { "1234", "0007" }));

    // The first six bytes wait in left until the seventh arrives.
    run = Parse({ group.left(6), group.right(1) });
    EXPECT_EQ(run.open, QStringList { "1234" });
    run = Parse({ group.left(3) });
    EXPECT_TRUE(run.open.isEmpty());
    EXPECT_EQ(run.left, group.left(3)); // fewer than 7 bytes wait
}

TEST(KvbStream, RecordEndCanStopTheParse)
{
    const QByteArray last = Bytes({ '0', '0', '0', '1', ' ', 0x0A, 0x00 });
    QByteArray buffer = last + last + last;
    CRawRecord record;
    int ends = 0;
    // The callback returns false at the second end (++ends gives 2, and 2 < 2 fails), so the third
    // group's seven bytes stay in the buffer.
    kvb::ParseStream(buffer, record, [&](CRawRecord& r) {
        r.Clear();
        return ++ends < 2;
    });
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(buffer, last);
}

TEST(KvbStream, EndlessRecordIsCapped)
{
    const QByteArray group = Bytes({ '1', '2', '3', '4', x, 0x20, 0x00 });
    // kMaxRecordValues + 10 continuing groups with no end would go past the cap if every value
    // were kept.
    QByteArray buffer = group.repeated(kvb::kMaxRecordValues + 10);
    CRawRecord record;
    kvb::ParseStream(buffer, record, [](CRawRecord&) { return true; });
    EXPECT_LE(record.GetValueCount(), kvb::kMaxRecordValues);
}

TEST(KvbTimeStamp, SixValuesGiveTheDate)
{
    struct Case {
        QStringList values;
        int year, month, day, hour, minute; // year 0: date value 0
    };
    // The five values after 0007 are year, month, day, hour and minute. 0070 and 0099 give 1970
    // and 1999, 0069 gives 2069, and 0124 gives 1900 + 124 = 2024. Five values alone, month 13, 30
    // Feb and hour 24 each give date 0, with the status still Valid.
    const Case cases[] = {
        { { "0007", "0099", "0012", "0031", "0023", "0059" }, 1999, 12, 31, 23, 59 },
        { { "0007", "0069", "0001", "0002", "0003", "0004" }, 2069, 1, 2, 3, 4 },
        { { "0007", "0070", "0001", "0002", "0003", "0004" }, 1970, 1, 2, 3, 4 },
        { { "0007", "0124", "0003", "0005", "0007", "0008" }, 2024, 3, 5, 7, 8 },
        { { "0007", "0099", "0012", "0031", "0023" }, 0, 0, 0, 0, 0 },
        { { "0007", "0099", "0013", "0031", "0023", "0059" }, 0, 0, 0, 0, 0 },
        { { "0007", "0099", "0002", "0030", "0023", "0059" }, 0, 0, 0, 0, 0 },
        { { "0007", "0099", "0012", "0031", "0024", "0000" }, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.join(' ').toStdString());
        CRawRecord r;
        // Setting time 123.0 and status Null beforehand shows that ApplyTimeStamp rewrites both,
        // even where it writes 0.
        r.SetTime(123.0, CRawRecord::TimeStatus::Null);
        for (const QString& v : c.values)
            r.AddValue(v);
        kvb::ApplyTimeStamp(r);
        EXPECT_EQ(r.GetTimeStatus(), CRawRecord::TimeStatus::Valid);
        // Seconds are always 0, since the record carries no seconds value.
        const double expected = c.year ? TimeTag::fromParts(c.year, c.month, c.day, c.hour, c.minute, 0).date : 0.0;
        EXPECT_EQ(r.GetTime(), expected);
    }
}

TEST(KvbClock, SetClockCommandBytes)
{
    const double date = TimeTag::fromParts(2024, 3, 5, 7, 8, 9).date;
    EXPECT_EQ(kvb::BuildSetClockCommand(date),
        Bytes({ 0x53, 0x32, 0x34, 0x2D, 0x30, 0x33, 0x2D, 0x30, 0x35, 0x2D, 0x30, 0x37, 0x2D, 0x30, 0x38, 0x2D, 0x30,
            0x39, 0x0D, 0x0A }));
    // 1970 and 2069 are the first and last years that give a command, each written with only its
    // last two year digits.
    EXPECT_EQ(kvb::BuildSetClockCommand(TimeTag::fromParts(1970, 1, 1).date), QByteArray("S70-01-01-00-00-00\r\n"));
    EXPECT_EQ(kvb::BuildSetClockCommand(TimeTag::fromParts(2069, 12, 31, 23, 59, 59).date),
        QByteArray("S69-12-31-23-59-59\r\n"));
    // The reply carries two year digits: 1969 and 2070 could not be read back.
    EXPECT_TRUE(kvb::BuildSetClockCommand(TimeTag::fromParts(1969, 12, 31, 23, 59, 59).date).isEmpty());
    EXPECT_TRUE(kvb::BuildSetClockCommand(TimeTag::fromParts(2070, 1, 1).date).isEmpty());
}

// One clock reply fed in chunks, with the state expected after the last chunk, whether
// ParseClockReply succeeds, and the date it should give.
struct ReplyCase {
    const char* name;
    std::vector<QByteArray> chunks;
    kvb::ClockReplyCollector::State state;
    bool parsed;
    TimeTag expected; // not valid: date value 0
};

TEST(KvbClock, Replies)
{
    using S = kvb::ClockReplyCollector::State;
    // A reply is complete after three lines, may carry text before the date and the time, and may
    // end its lines with LF alone. 31.02.01 parses to date 0, a one-digit day fails, an error line
    // refuses the reply whatever follows it, and 2000 bytes without a line end are too long.
    const ReplyCase cases[] = {
        { "whole", { "D\r\n31.12.99\r\n23:59:58\r\n" }, S::Complete, true, TimeTag::fromParts(1999, 12, 31, 23, 59, 58) },
        { "chunks", { "D\r", "\n31.1", "2.99\r\n23:5", "9:58\r\n" }, S::Complete, true,
            TimeTag::fromParts(1999, 12, 31, 23, 59, 58) },
        { "prefix", { "echo\r\nDATE 05.03.24\r\nTIME 07:08:09\r\n" }, S::Complete, true,
            TimeTag::fromParts(2024, 3, 5, 7, 8, 9) },
        { "no CR", { "D\n05.03.24\n07:08:09\n" }, S::Complete, true, TimeTag::fromParts(2024, 3, 5, 7, 8, 9) },
        { "impossible", { "D\r\n31.02.01\r\n12:00:00\r\n" }, S::Complete, true, TimeTag {} },
        { "short", { "D\r\n1.12.99\r\n23:59:58\r\n" }, S::Complete, false, TimeTag {} },
        { "syntax", { "D\r\nSYNTAX ERROR\r\n", "23:59:58\r\n" }, S::Refused, false, TimeTag {} },
        { "illegal", { "S\r\nILLEGAL VALUE\r\n" }, S::Refused, false, TimeTag {} },
        { "two lines", { "D\r\n31.12.99\r\n" }, S::Collecting, false, TimeTag {} },
        { "chatter", { QByteArray(2000, 'z') }, S::TooLong, false, TimeTag {} },
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        kvb::ClockReplyCollector collector;
        for (const QByteArray& chunk : c.chunks)
            collector.feed(chunk);
        EXPECT_EQ(collector.state(), c.state);
        if (c.state != S::Complete)
            continue;
        // Starting at -1 tells a parse that writes 0 apart from one that writes nothing.
        double date = -1.0;
        EXPECT_EQ(kvb::ParseClockReply(collector.text(), &date), c.parsed);
        if (c.parsed)
            EXPECT_EQ(date, c.expected.valid ? c.expected.date : 0.0);
    }
}

} // namespace
