#pragma once
// The recording interval as the deployment information sheet shows and
// reads it: "hh:mm:ss" with the total number of whole hours.
#include "platform/timetag.h"

#include <QString>

namespace deployment {

// The entries of the interval list, in their order.
QStringList IntervalChoices();

// Parses a typed or chosen interval text (blanks around it are removed):
// hours 0..24, minutes and seconds 0..59, the seconds read from at most
// two characters; all three 0, a missing colon or a number out of range
// give a not-valid span.
DateSpan ParseIntervalText(const QString& text);

// "%02d:%02d:%02d" with days x 24 + hours, minutes and seconds.
QString FormatIntervalText(const DateSpan& interval);

// Two intervals that are both not valid are the same, whatever days they
// carry.
inline bool SameInterval(const DateSpan& a, const DateSpan& b)
{
    return a.valid == b.valid && (!a.valid || a.days == b.days);
}

} // namespace deployment
