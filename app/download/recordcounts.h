#pragma once
// What a download should have brought and what it brought: the number of
// records expected between deployment and recovery at the recording
// interval, the number of measurement records obtained, and the texts of
// the post-download check.
#include "interfaces/types.h"
#include "platform/timetag.h"

#include <QString>

#include <cstdint>

struct IKVBRawdata;

// The words of a record as the serial-port server hands them over, as the
// record store keeps them: 65535 (a value the device did not deliver)
// becomes -1, every other value stays.
WordArray ServerWordsToRecord(WordArray words);

// Whole seconds of a span: the integer part of days x 86400 plus a tiny
// allowance for the binary fraction of whole seconds.
std::int64_t SpanSeconds(const DateSpan& span);

// A span split into days, hours, minutes and seconds (rounded to the
// nearest second).
struct SpanParts {
    long long days = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};
SpanParts SplitSpan(const DateSpan& span);

// (recovery - deployment) / interval + 1, in whole seconds; 0 when the two
// times are equal; -1 when it cannot be computed (a time or the interval
// not valid, recovery before deployment, an interval under one second).
int ExpectedRecordCount(TimeTag deployment, TimeTag recovery, DateSpan interval);

// The records of the store that are not time stamps; -1 without a store or
// when a record cannot be read.
int ObtainedRecordCount(IKVBRawdata* rawdata);

namespace qualitytext {
inline constexpr const char* Caption = "KVB Reader Quality Control";
inline constexpr const char* Equal = "The obtained number of records equals the expected figure!";
inline constexpr const char* NoInterval = "The program was not able to detect the recording interval.\n"
                                          "You will have to enter the record interval yourselves.";
inline constexpr const char* EmptyKvb = "No data read. The KVB is possibly empty.";
// The difference message with both counts.
QString Difference(int obtained, int expected);
// The detected-interval question: "... %H hours %M minutes and %S seconds".
QString DetectedInterval(const DateSpan& interval);
} // namespace qualitytext
