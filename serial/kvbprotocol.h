#pragma once
// The KVB reader's byte protocol without the port: value groups of the
// record stream, time-stamp records, the set-clock command and the clock
// reply.
#include "rawrecord.h"

#include <QByteArray>

#include <functional>

namespace kvb {

// Command bytes.
inline constexpr char kErase = 'E';
inline constexpr char kConfirm = 'Y';
inline constexpr char kReset = 'R';
inline constexpr char kSelfCheck = 'C';
inline constexpr char kReadClock = 'D';
inline constexpr char kSetClock = 'S';
inline constexpr char kSpeed = 'H';
inline constexpr char kXon = 0x11;
inline constexpr char kXoff = 0x13;

// A record under assembly never holds more values than this; a longer run
// without a record end is dropped as noise.
inline constexpr int kMaxRecordValues = 4096;

// Cuts 7-byte value groups off the front of the buffer while it holds 7 or
// more bytes, appends their values to the record and calls recordEnd at
// each record end (which is expected to clear the record); parsing stops
// early when recordEnd gives false. Bytes that do
// not start a known group are dropped one at a time; fewer than 7 bytes
// stay for the next call.
void ParseStream(QByteArray& buffer, CRawRecord& record, const std::function<bool(CRawRecord&)>& recordEnd);

// Gives a "0007" record its date: six values give year, month, day, hour
// and minute from the last two characters of values 2 to 6 (years below 70
// are 20yy); any other count, or fields that form no date, give the date
// value 0. The status becomes valid.
void ApplyTimeStamp(CRawRecord& record);
bool IsTimeStampRecord(const CRawRecord& record);

// A record of missing words only, as the reader sends one for a slot of
// the unit that holds no reading: two values or more, each "****". A lone
// "****" is not one: any text line the reader answers with ("SYNTAX
// ERROR\r\n") ends in a group that reads so.
bool IsBlankRecord(const CRawRecord& record);

// Two-digit years: below 70 in the 2000s, else in the 1900s.
int FullYear(int twoDigitYear);

// The 20 bytes that set the reader's clock, or empty when the date is not
// one the reader can report back (years 1970 to 2069).
QByteArray BuildSetClockCommand(double date);

// Collects a clock reply byte by byte as it arrives.
class ClockReplyCollector {
public:
    enum class State { Collecting, Refused, Complete, TooLong };
    static constexpr int kMaxReplyBytes = 1024;

    State feed(const QByteArray& bytes);
    State state() const { return m_state; }
    const QByteArray& text() const { return m_text; }

private:
    QByteArray m_text;
    int m_lineEnds = 0;
    State m_state = State::Collecting;
};

// Reads a complete reply: the line after the first holds the date (its
// last 8 characters "dd.mm.yy"), the next the time ("hh:mm:ss"). False for
// a malformed reply; otherwise true, *date being 0 when the fields form no
// valid date and time.
bool ParseClockReply(const QByteArray& text, double* date);

} // namespace kvb
