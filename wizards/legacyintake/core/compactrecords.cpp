#include "compactrecords.h"

#include <climits>

namespace marlog::legacyintake {

void CompactRecords::Word(std::int32_t word)
{
    // A record holds at most what a word array of the store can.
    if (m_open == std::uint32_t(INT32_MAX))
        return;
    if (word == MissingWord || word == kEscape) {
        m_words.push_back(kEscape);
        m_words.push_back(word == MissingWord ? EscapedMissing : EscapedTop);
    } else {
        m_words.push_back(std::uint16_t(word));
    }
    ++m_open;
}

void CompactRecords::EndRecord()
{
    if (m_open == 0)
        return;
    m_lengths.push_back(m_open);
    m_totalWords += m_open;
    m_open = 0;
}

void CompactRecords::Drain(const std::function<bool(const WordArray&)>& fn)
{
    WordArray words;
    while (!m_lengths.empty()) {
        words.resize(m_lengths.front());
        m_lengths.pop_front();
        for (std::int32_t& w : words) {
            w = m_words.front();
            m_words.pop_front();
            if (w == kEscape) {
                w = m_words.front() == EscapedMissing ? MissingWord : kEscape;
                m_words.pop_front();
            }
        }
        m_totalWords -= std::int64_t(words.size());
        if (!fn(words))
            break;
    }
    if (m_lengths.empty()) {
        m_words.clear();
        m_words.shrink_to_fit();
        m_open = 0;
    }
}

} // namespace marlog::legacyintake
