/*
 * Compares two record stores index by index, stopping at the first difference or failed call.
 */
#include "document/recordcompare.h"

bool SameRecords(IKVBRawdata* a, IKVBRawdata* b)
{
    // Two null stores are equal, and one null store never equals another store.
    if (!a || !b)
        return a == b;
    std::int32_t count = 0;
    std::int32_t other = 0;
    if (FAILED(a->GetRecordCount(&count)) || FAILED(b->GetRecordCount(&other)) || count != other)
        return false;
    WordArray wordsA;
    WordArray wordsB;
    for (std::int32_t i = 0; i < count; ++i) {
        TimeTag timeA;
        TimeTag timeB;
        BOOL markA = FALSE;
        BOOL markB = FALSE;
        if (FAILED(a->GetRecord(i, &wordsA, &timeA)) || FAILED(b->GetRecord(i, &wordsB, &timeB))
            || FAILED(a->IsRecordMarked(i, &markA)) || FAILED(b->IsRecordMarked(i, &markB)))
            return false;
        // Marks are compared as truth values, so any two nonzero BOOL values match.
        if (wordsA != wordsB || timeA != timeB || (markA != FALSE) != (markB != FALSE))
            return false;
    }
    return true;
}
