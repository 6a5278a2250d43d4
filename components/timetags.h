#pragma once
// Time tags of raw records from their time stamps.
//
// A time stamp record (first word 7) keeps its own time: the date and time
// its words give (7, year-2000 or year-1900 before 2000, month, day, hour,
// minute), or, when the words give no valid date, the record's own time tag
// if that is valid. It is the time of the first measurement record after
// it; each further measurement record adds one interval, and measurement
// records before the first time stamp count backwards from it. A time
// stamp whose time is not known is no reference and keeps its tag.
#include "rawrecordtable.h"

#include <optional>

namespace marlog::components {

// The time a time stamp's words give. Years: word 1 from 70 to 99 is 19xx,
// below 70 is 20xx, 100 and more is 1900 + the word. Empty when the record
// is no time stamp or the words name no valid date.
std::optional<TimeTag> TimeStampTime(const std::int32_t* words, std::int32_t n);

// The reference time of record i when it is a time stamp; empty otherwise.
std::optional<TimeTag> StampReferenceTime(const RawRecordTable& table, std::int32_t i);

// Gives every record its tag from the stamps and the interval. A not-valid
// interval, or no stamp with a known time, changes nothing. True when any
// tag was set.
bool RecalculateTimeTags(RawRecordTable& table, DateSpan interval);

// The recording interval in whole seconds: for each pair of consecutive
// stamps (with known times) that have measurement records between them,
// the time difference in whole seconds divided by the number of those
// records, counted only when that division leaves no remainder and gives
// a positive number. The interval is the value most pairs give (among
// equals, the one first seen). Not valid when no pair counts.
DateSpan DetectRecordInterval(const RawRecordTable& table);

} // namespace marlog::components
