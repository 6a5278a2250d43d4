#pragma once
// Record times and the date-order setting that several tools read the same
// way.
#include "platform/timetag.h"

struct IKVBRawdata;

// The first record time that is valid, searching from the first record on;
// not valid when there is none (or no store).
TimeTag FirstRecordTime(IKVBRawdata* rawdata);
// The last valid record time, searching from the last record back.
TimeTag LastRecordTime(IKVBRawdata* rawdata);

// Reads the DWORD "USDateFormat" under HKEY_CURRENT_USER
// "Software\Tolvane Instruments\Marlog\Settings" into *usDate (non-zero:
// month first). A missing key or value leaves *usDate as it is.
void ReadUsDateFormat(bool* usDate);

// A record interval in whole seconds: trunc(days x 86400 + 5.787037037037037e-6),
// half a second's rounding slack of the day count.
long long IntervalSeconds(double intervalDays);

// A fixed time window short enough for a date caption: its length in whole
// hours (rounded up across a last fraction of a second) is at most 24.
bool IsShortTimeWindow(double startDate, double endDate);

// The date caption of a time chart showing `first` to `last`: empty unless
// that is a short window (above); the date of `first` ("%d %b, %Y", or
// "%b %d, %Y" with `usDate`); and when the window reaches past midnight,
// where the labels' times of day start again, the first and the last date
// joined by " - ".
QString DateCaptionText(double first, double last, bool usDate);

// Two times closer than about a millisecond (1e-8 days) are one time. The
// date and time pickers give some record times back a few ULPs off, and a
// shifted window edge is a sum: fixed window edges are compared with this
// slack, so that a window confirmed on a record's time keeps that record.
inline constexpr double kSameTimeTolerance = 1e-8;
// `time` lies after `edge` by more than the tolerance.
bool IsLaterTime(double time, double edge);
// `time` lies before `edge` by more than the tolerance.
bool IsEarlierTime(double time, double edge);
// `time` lies in the fixed window [start, end], both edges included within
// the tolerance.
bool IsInTimeWindow(double time, double start, double end);
