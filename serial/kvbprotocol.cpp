/*
 * Implements the reader's record stream and clock protocol over plain byte buffers, without
 * touching the port. ParseStream cuts 7-byte groups into record values and hands each finished
 * record to a caller callback. The time-stamp helpers turn the values of a "0007" record into a
 * date. BuildSetClockCommand builds the set-clock command, and ClockReplyCollector and
 * ParseClockReply together read the three-line clock reply.
 */
#include "kvbprotocol.h"

#include "platform/cnumbers.h"
#include "platform/timetag.h"

#include <algorithm>

namespace kvb {

namespace {

QString GroupValue(const char* g)
{
    // Only the first four bytes are the value; anything that is not all digits becomes the
    // missing-value word.
    const QString text = QString::fromLatin1(g, 4);
    return IsAllDigits(text) ? text : kMissingValue;
}

int TwoDigits(const QString& value)
{
    // For example, "0024" gives "24", which is 24.
    return marlog::CAtoi(value.right(2));
}

// The text of one line without its LF, and without the CR in front of it
// when there is one.
QByteArray LineBody(const QByteArray& line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

int TwoCharField(const QByteArray& text, int at)
{
    return marlog::CAtoi(QByteArrayView(text.constData() + at, 2));
}

} // namespace

void ParseStream(QByteArray& buffer, CRawRecord& record, const std::function<bool(CRawRecord&)>& recordEnd)
{
    qsizetype pos = 0;
    const qsizetype size = buffer.size();
    const char* data = buffer.constData();
    // Groups are exactly 7 bytes long; a shorter tail stays in the buffer for the next call.
    while (size - pos >= 7) {
        const char* g = data + pos;
        bool end = false;
        // Bytes 5 and 6 pick the case. LF then NUL ends the record with a value. Space then NUL
        // adds a value inside a record, with '*' at byte 4 marking it missing. CR then LF ends the
        // record with a missing value.
        if (g[5] == '\n' && g[6] == '\0') {
            record.AddValue(GroupValue(g));
            end = true;
        } else if (g[5] == ' ' && g[6] == '\0') {
            record.AddValue(g[4] == '*' ? kMissingValue : GroupValue(g));
        } else if (g[5] == '\r' && g[6] == '\n') {
            record.AddValue(kMissingValue);
            end = true;
        } else {
            // An unknown shape moves on by one byte, so the parser finds the group boundaries
            // again after noise.
            ++pos;
            continue;
        }
        pos += 7;
        if (end) {
            // On false, pos already points past this group, so the group is consumed and the rest
            // stays buffered.
            if (!recordEnd(record))
                break;
        } else if (record.GetValueCount() > kMaxRecordValues) {
            // A record reaching 4097 values without an end is cleared, and assembly starts again
            // from empty.
            record.Clear();
        }
    }
    // The consumed prefix is removed once, after the loop, rather than per group.
    buffer.remove(0, pos);
}

bool IsTimeStampRecord(const CRawRecord& record)
{
    return record.GetValueCount() > 0 && record.GetValue(0) == QLatin1String("0007");
}

bool IsBlankRecord(const CRawRecord& record)
{
    const QStringList& values = record.Values();
    // Needs at least two values, so a lone "****" is not blank.
    return values.size() >= 2
        && std::all_of(values.begin(), values.end(), [](const QString& value) { return value == kMissingValue; });
}

int FullYear(int twoDigitYear)
{
    // For example, 69 gives 2069 and 70 gives 1970.
    return twoDigitYear < 70 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

void ApplyTimeStamp(CRawRecord& record)
{
    double date = 0.0;
    // Any other value count leaves the date at 0.
    if (record.GetValueCount() == 6 && IsTimeStampRecord(record)) {
        const TimeTag tag = TimeTag::fromParts(FullYear(TwoDigits(record.GetValue(1))), TwoDigits(record.GetValue(2)),
            TwoDigits(record.GetValue(3)), TwoDigits(record.GetValue(4)), TwoDigits(record.GetValue(5)), 0);
        if (tag.valid)
            date = tag.date;
    }
    // The status is set to valid even when the date is 0.
    record.SetTime(date, CRawRecord::TimeStatus::Valid);
}

QByteArray BuildSetClockCommand(double date)
{
    const TimeTag tag = TimeTag::fromDate(date);
    const int year = tag.year();
    // The accepted range matches FullYear's window, so the reader reports the year back unchanged.
    if (year < 1970 || year > 2069)
        return {};
    const QByteArray yyyy = marlog::CFormatBytes("%04d", year);
    // For example, 2024-03-05 14:07:09 gives 'S' then "24-03-05-14-07-09\r\n", which is 20 bytes.
    return QByteArray(1, kSetClock) + yyyy.right(2)
        + marlog::CFormatBytes("-%02d-%02d-%02d-%02d-%02d\r\n", tag.month(), tag.day(), tag.hour(), tag.minute(),
            tag.second());
}

ClockReplyCollector::State ClockReplyCollector::feed(const QByteArray& bytes)
{
    // Refused and TooLong are final; further bytes are ignored.
    if (m_state == State::Refused || m_state == State::TooLong)
        return m_state;
    for (const char c : bytes) {
        m_text.append(c);
        if (c != '\n')
            continue;
        ++m_lineEnds;
        // The refusal texts are looked for only at the second LF.
        if (m_lineEnds == 2 && (m_text.contains("SYNTAX ERROR") || m_text.contains("ILLEGAL VALUE"))) {
            m_state = State::Refused;
            return m_state;
        }
        // Bytes after the third LF in the same chunk are still appended.
        if (m_lineEnds >= 3)
            m_state = State::Complete;
    }
    // The size limit is checked once per chunk, and only while still collecting.
    if (m_state == State::Collecting && m_text.size() > kMaxReplyBytes)
        m_state = State::TooLong;
    return m_state;
}

bool ParseClockReply(const QByteArray& text, double* date)
{
    // Splitting "a\nb\nc\n" gives four parts, the last one empty, so four parts mean three LFs
    // were received.
    const QList<QByteArray> lines = text.split('\n');
    // The first line is dropped; the date and time lines must have ended.
    if (lines.size() < 4)
        return false;
    const QByteArray dateText = LineBody(lines[1]).right(8);
    const QByteArray timeText = LineBody(lines[2]).right(8);
    // A date or time line shorter than 8 characters makes the reply malformed.
    if (dateText.size() != 8 || timeText.size() != 8)
        return false;
    // For dd.mm.yy the day sits at offset 0, the month at 3 and the year at 6; the time's hh, mm
    // and ss sit at 0, 3 and 6.
    const TimeTag tag = TimeTag::fromParts(FullYear(TwoCharField(dateText, 6)), TwoCharField(dateText, 3),
        TwoCharField(dateText, 0), TwoCharField(timeText, 0), TwoCharField(timeText, 3), TwoCharField(timeText, 6));
    *date = tag.valid ? tag.date : 0.0;
    return true;
}

} // namespace kvb
