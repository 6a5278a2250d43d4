#pragma once
// Records read from a file, held until the file has been read to its end
// and then handed to the store. A raw word takes two bytes; 65535 and the
// missing word share the value 0xFFFF and one bit more tells them apart, so
// the buffer stays near half the records' size in the store whatever the
// words are. A record's length takes four bytes. The buffer lives in small
// blocks that are freed as the records leave, so no block is ever copied to
// grow, and a record leaves it in pieces written straight to where it goes:
// even a record of millions of words is never held twice as a whole.
#include "interfaces/irawrecordintake.h"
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

    // Hands every record in order to take(length, fill): fill(words, n)
    // writes the record's next n words at `words` and frees them from the
    // buffer. Stops early when take returns false; the words of a record
    // that take did not fill whole are dropped with it.
    using RecordTaker = std::function<bool(std::int32_t length, const RecordWordFiller& fill)>;
    void Drain(const RecordTaker& take);

private:
    // 65535 and the missing word; the next bit of m_topBits tells which.
    static constexpr std::uint16_t kTop = 0xFFFF;

    std::int32_t TakeWord();

    std::deque<std::uint16_t> m_words;
    std::deque<std::uint8_t> m_topBits; // eight to a byte, in order: 1 = missing
    int m_bitsInLast = 8;               // bits used in m_topBits.back()
    int m_nextBit = 0;                  // next bit to read in m_topBits.front()
    std::deque<std::uint32_t> m_lengths;
    std::uint32_t m_open = 0; // words of the record being read
    std::int64_t m_totalWords = 0;
};

} // namespace marlog::legacyintake
