#pragma once
// A large intake of records at the end of the raw-record store (the ASCII
// import): room made once for all of them, and each record's words
// written straight into the store, so that no record, however long, is
// ever held a second time as a whole array on its way in.
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <cstdint>
#include <functional>

// Writes `count` words at `words`: the next words of the record being
// appended, in order. Called once or more per record, the counts adding up
// to the record's length.
using RecordWordFiller = std::function<void(std::int32_t* words, std::int32_t count)>;

struct IRawRecordIntake : IUnknown {
    static constexpr IID iid = MakeGuid("{6FF8CB70-42F8-4AFF-9E9B-02D1BE5DC79B}");
    // Makes room for `records` more records of `words` words in all, so
    // that appending them moves no record and the store's arrays end up no
    // larger than they need. E_INVALIDARG when the store could not hold
    // them, E_OUTOFMEMORY; the records are unchanged.
    virtual HRESULT ReserveRecords(std::int64_t records, std::int64_t words) = 0;
    // Appends a record of `length` words with a time that is not valid;
    // `fill` writes its words into the store. E_INVALIDARG (nothing added)
    // for a negative length or one the store cannot hold, E_OUTOFMEMORY.
    virtual HRESULT AppendRecordWords(std::int32_t length, const RecordWordFiller& fill) = 0;
};
