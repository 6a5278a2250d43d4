#pragma once
// Records read from a file, held until the file has been read to its end
// and then handed to the store. A raw word takes two bytes (65535 and the
// missing word take two more), a record four, so the buffer stays well
// below the records' size in the store; it lives in small blocks that are
// freed as the records leave, so no block is ever copied to grow.
#include "interfaces/types.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace marlog::legacyintake {

class CompactRecords {
public:
    // `word` is a raw word (0 to 65535) or MissingWord.
    void Word(std::int32_t word);
    // The words since the last record are one record.
    void EndRecord();

    std::int64_t Records() const { return std::int64_t(m_lengths.size()); }
    std::int64_t TotalWords() const { return m_totalWords; }

    // Calls fn(words) for every record in order, emptying the buffer as it
    // goes; stops early when fn returns false.
    void Drain(const std::function<bool(const WordArray&)>& fn);

private:
    // Marks a stored 65535 or missing word; the next entry tells which.
    static constexpr std::uint16_t kEscape = 0xFFFF;
    enum : std::uint16_t { EscapedTop = 0, EscapedMissing = 1 };

    std::deque<std::uint16_t> m_words;
    std::deque<std::uint32_t> m_lengths;
    std::uint32_t m_open = 0; // words of the record being read
    std::int64_t m_totalWords = 0;
};

} // namespace marlog::legacyintake
