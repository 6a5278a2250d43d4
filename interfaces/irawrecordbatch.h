#pragma once
// Many record removals and insertions in one pass over the raw-record
// store, for edits that touch thousands of records of a large document
// (deleting a selection, removing every time stamp). The result is the same
// as the single removals and insertions would give, one after the other.
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <cstdint>
#include <vector>

// A record to insert before the record that had index `before` when the
// edit began (the record count to append).
struct RecordInsertion {
    std::int32_t before = 0;
    WordArray words;
    TimeTag time;
};

struct IRawRecordBatch : IUnknown {
    static constexpr IID iid = MakeGuid("{5D89E071-2236-455F-9EFC-B6BEFD2E025C}");
    // Removes the records whose indices `remove` lists (ascending, each
    // once) and inserts `inserts` (ascending `before`; several before one
    // record stand in their order), every index counted before the edit.
    // E_INVALIDARG or E_OUTOFMEMORY leave the records as they were.
    virtual HRESULT EditRecords(const std::vector<std::int32_t>& remove,
                                const std::vector<RecordInsertion>& inserts) = 0;
};
