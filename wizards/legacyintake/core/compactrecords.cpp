/*
 * Buffers records as 16-bit words plus a queue of record lengths; 0xFFFF stands for both 65535 and
 * the missing word, and a packed bit stream tells them apart. Word appends to the open record and
 * EndRecord closes it; Drain then takes whole records from the front, decoding each word through
 * TakeWord.
 */
#include "compactrecords.h"

#include <climits>

namespace marlog::legacyintake {

void CompactRecords::Word(std::int32_t word)
{
    // A record holds at most what a word array of the store can.
    if (m_open == std::uint32_t(INT32_MAX))
        return;
    // Each 0xFFFF word uses the next bit. Because m_bitsInLast starts at 8, the first such word
    // opens a byte and the ninth opens a second.
    if (word == MissingWord || word == kTop) {
        if (m_bitsInLast == 8) {
            m_topBits.push_back(0);
            m_bitsInLast = 0;
        }
        if (word == MissingWord)
            m_topBits.back() |= std::uint8_t(1u << m_bitsInLast);
        ++m_bitsInLast;
        m_words.push_back(kTop);
    } else {
        m_words.push_back(std::uint16_t(word));
    }
    ++m_open;
}

void CompactRecords::EndRecord()
{
    // Without words since the last record, no empty record is stored.
    if (m_open == 0)
        return;
    m_lengths.push_back(m_open);
    m_totalWords += m_open;
    m_open = 0;
}

std::int32_t CompactRecords::TakeWord()
{
    const std::uint16_t w = m_words.front();
    m_words.pop_front();
    if (w != kTop)
        return w;
    const bool missing = (m_topBits.front() >> m_nextBit) & 1u;
    // A byte leaves once its eight bits are read, or once it is the only byte and its written bits
    // are used. Three stored 0xFFFF words fill one byte, which is popped after the third read.
    if (++m_nextBit == 8 || (m_topBits.size() == 1 && m_nextBit == m_bitsInLast)) {
        m_topBits.pop_front();
        m_nextBit = 0;
        if (m_topBits.empty())
            m_bitsInLast = 8;
    }
    return missing ? MissingWord : kTop;
}

void CompactRecords::Drain(const RecordTaker& take)
{
    while (!m_lengths.empty()) {
        const std::uint32_t length = m_lengths.front();
        m_lengths.pop_front();
        std::uint32_t left = length;
        const RecordWordFiller fill = [&](std::int32_t* words, std::int32_t n) {
            for (std::int32_t i = 0; i < n && left > 0; ++i, --left)
                words[i] = TakeWord();
        };
        const bool more = take(std::int32_t(length), fill);
        // Words the taker left are dropped with their record.
        for (; left > 0; --left)
            TakeWord();
        m_totalWords -= length;
        if (!more)
            break;
    }
    // Once every record has gone, the blocks are freed and the bit state reset. Words not yet
    // ended as a record are discarded with them.
    if (m_lengths.empty()) {
        m_words.clear();
        m_words.shrink_to_fit();
        m_topBits.clear();
        m_topBits.shrink_to_fit();
        m_bitsInLast = 8;
        m_nextBit = 0;
        m_open = 0;
    }
}

} // namespace marlog::legacyintake
