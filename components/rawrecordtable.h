#pragma once
// Flat storage of raw records: one array of words for all records, and per
// record an offset into it, a time and a flag byte. No heap object per
// record, so a store of a million records opens, saves and scrolls lightly.
#include "interfaces/irawrecordbatch.h"
#include "interfaces/irawrecordintake.h"
#include "interfaces/types.h"

#include <cstdint>
#include <vector>

namespace marlog::components {

class RawRecordTable {
public:
    // Flag bits of a record.
    enum : std::uint8_t { TimeValid = 0x01, Marked = 0x02, KnownFlags = TimeValid | Marked };

    std::int32_t count() const { return std::int32_t(m_times.size()); }
    bool isIndex(std::int64_t i) const { return i >= 0 && i < std::int64_t(m_times.size()); }

    std::int32_t length(std::int32_t i) const { return std::int32_t(m_offsets[i + 1] - m_offsets[i]); }
    const std::int32_t* words(std::int32_t i) const { return m_words.data() + m_offsets[i]; }
    WordArray record(std::int32_t i) const { return WordArray(words(i), words(i) + length(i)); }
    TimeTag time(std::int32_t i) const { return TimeTag { m_times[i], (m_flags[i] & TimeValid) != 0 }; }
    bool marked(std::int32_t i) const { return (m_flags[i] & Marked) != 0; }
    std::uint8_t flags(std::int32_t i) const { return m_flags[i]; }
    std::int64_t totalWords() const { return std::int64_t(m_words.size()); }
    // The flat arrays: record i is wordData()[offsetData()[i]] up to
    // wordData()[offsetData()[i + 1]].
    const std::int32_t* wordData() const { return m_words.data(); }
    const std::uint32_t* offsetData() const { return m_offsets.data(); }

    // Insert before `index` (count() appends). False when the total word
    // count would pass what the offsets can address.
    bool insert(std::int32_t index, const std::int32_t* words, std::int32_t n, TimeTag time,
                std::uint8_t extraFlags = 0);
    bool append(const WordArray& words, TimeTag time) { return insert(count(), words.data(), std::int32_t(words.size()), time); }
    // Replaces the words and time of a record; the mark stays.
    bool replace(std::int32_t index, const std::int32_t* words, std::int32_t n, TimeTag time);
    void setTime(std::int32_t index, TimeTag time);
    void setMarked(std::int32_t index, bool marked);
    // Removes records first..last, both inclusive.
    void remove(std::int32_t first, std::int32_t last);
    // Removes the records at `remove` and inserts `inserts`, in one pass
    // (see IRawRecordBatch::EditRecords). False, with nothing changed, when
    // an index is out of order or range or the words would not fit.
    bool edit(const std::vector<std::int32_t>& remove, const std::vector<RecordInsertion>& inserts);
    // Room for `records` more records of `words` words in all, allocated
    // once at the size they need. False when they would not fit.
    bool reserve(std::int64_t records, std::int64_t words);
    // Appends a record of `n` words (time not valid) that `fill` writes in
    // place. False, with nothing added, when it would not fit.
    bool appendFilled(std::int32_t n, const RecordWordFiller& fill);
    // Words from `word` on become a new record after `index`.
    bool split(std::int32_t index, std::int32_t word);
    void clear();

    std::int32_t minLength() const;
    std::int32_t maxLength() const;

    // Bytes held by the arrays (their capacity).
    std::size_t memoryBytes() const;

    // The archive record (see docs/FORMATS.md). load() parses into a fresh
    // table and replaces this one only when the whole record was read.
    void store(Archive& ar) const;
    bool load(Archive& ar);

    void swap(RawRecordTable& other) noexcept;

    // Largest total of words the offsets can address.
    static constexpr std::int64_t kMaxTotalWords = 0xFFFFFFFFll;
    static constexpr std::int32_t kVersion = 1;

private:
    std::vector<std::int32_t> m_words;
    std::vector<std::uint32_t> m_offsets { 0 }; // count() + 1 entries
    std::vector<double> m_times;
    std::vector<std::uint8_t> m_flags;
};

} // namespace marlog::components
