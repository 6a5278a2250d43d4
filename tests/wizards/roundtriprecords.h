#pragma once
// Records that an ASCII export and import must carry word for word: hourly
// time-stamp records between data records, missing words first, inside and
// last in a record, 0 and 65535 words, records of different lengths; 20
// minutes apart.
#include "interfaces/types.h"

#include <vector>

inline std::vector<WordArray> RoundTripRecords()
{
    return {
        { 7, 3, 6, 15, 10, 0 },
        { MissingWord, 0, 65535, 1234 },
        { 0, MissingWord, MissingWord, 65535 },
        { 65535, 0, 0, MissingWord },
        { 7, 3, 6, 15, 11, 0 },
        { 1, 2, 3, 4 },
    };
}

inline TimeTag RoundTripRecordTime(size_t index)
{
    return TimeTag::fromParts(2003, 6, 15, 10, 0, 0) + DateSpan::fromSeconds(1200.0 * double(index));
}
