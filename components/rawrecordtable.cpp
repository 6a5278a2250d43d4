/*
 * Keeps every record in four parallel arrays: m_words holds all words back to back, m_offsets
 * holds count()+1 boundaries so record i spans m_offsets[i] up to m_offsets[i+1], and m_times and
 * m_flags hold one entry per record. Each single edit keeps the arrays in step by shifting the
 * later offsets by the words added or removed. edit, load and clear build a separate table and
 * swap it in, so a refused or throwing build leaves this one as it was. store and load use the
 * same field order.
 */
#include "rawrecordtable.h"

#include "archivearrays.h"

#include <algorithm>

namespace marlog::components {

// The word total is checked first because the offsets are 32-bit unsigned. Example: offsets
// {0,3,5} and 2 words inserted at index 1 put the words at word 3 and add boundary 5 at position
// 2, giving {0,3,5,5}. The last boundary then shifts to 7, so the new record spans 3..5 and the
// old record 1 spans 5..7.
bool RawRecordTable::insert(std::int32_t index, const std::int32_t* words, std::int32_t n, TimeTag time,
                            std::uint8_t extraFlags)
{
    if (index < 0 || index > count() || n < 0 || count() == INT32_MAX)
        return false;
    if (std::int64_t(m_words.size()) + n > kMaxTotalWords)
        return false;
    const std::uint32_t at = m_offsets[index];
    m_words.insert(m_words.begin() + at, words, words + n);
    m_offsets.insert(m_offsets.begin() + index + 1, at + std::uint32_t(n));
    for (std::size_t k = std::size_t(index) + 2; k < m_offsets.size(); ++k)
        m_offsets[k] += std::uint32_t(n);
    m_times.insert(m_times.begin() + index, time.valid ? time.date : 0.0);
    // Only the Marked bit of extraFlags is kept; TimeValid comes from the tag alone, and an
    // invalid tag stores time 0.0.
    const std::uint8_t f = std::uint8_t((time.valid ? TimeValid : 0) | (extraFlags & Marked));
    m_flags.insert(m_flags.begin() + index, f);
    return true;
}

// A record of the same length is overwritten in place. Otherwise its words are erased and
// reinserted, and every offset from its own end on moves by the difference. The mark survives
// because setTime touches only the TimeValid bit.
bool RawRecordTable::replace(std::int32_t index, const std::int32_t* words, std::int32_t n, TimeTag time)
{
    if (!isIndex(index) || n < 0)
        return false;
    const std::int64_t old = length(index);
    if (std::int64_t(m_words.size()) - old + n > kMaxTotalWords)
        return false;
    const std::uint32_t at = m_offsets[index];
    if (n == old) {
        std::copy(words, words + n, m_words.begin() + at);
    } else {
        m_words.erase(m_words.begin() + at, m_words.begin() + at + old);
        m_words.insert(m_words.begin() + at, words, words + n);
        const std::int64_t delta = n - old;
        for (std::size_t k = std::size_t(index) + 1; k < m_offsets.size(); ++k)
            m_offsets[k] = std::uint32_t(std::int64_t(m_offsets[k]) + delta);
    }
    setTime(index, time);
    return true;
}

void RawRecordTable::setTime(std::int32_t index, TimeTag time)
{
    m_times[index] = time.valid ? time.date : 0.0;
    m_flags[index] = std::uint8_t((m_flags[index] & ~TimeValid) | (time.valid ? TimeValid : 0));
}

void RawRecordTable::setMarked(std::int32_t index, bool marked)
{
    m_flags[index] = std::uint8_t((m_flags[index] & ~Marked) | (marked ? Marked : 0));
}

// Expects 0 <= first <= last < count(), which RemoveRecords checks. Example: offsets {0,3,5,9} and
// removing 1..1 takes words 3..5 (2 words). Boundary 5 is dropped, leaving {0,3,9}, and the last
// boundary shifts to 7.
void RawRecordTable::remove(std::int32_t first, std::int32_t last)
{
    const std::uint32_t from = m_offsets[first];
    const std::uint32_t to = m_offsets[last + 1];
    const std::uint32_t removed = to - from;
    m_words.erase(m_words.begin() + from, m_words.begin() + to);
    m_offsets.erase(m_offsets.begin() + first + 1, m_offsets.begin() + last + 2);
    for (std::size_t k = std::size_t(first) + 1; k < m_offsets.size(); ++k)
        m_offsets[k] -= removed;
    m_times.erase(m_times.begin() + first, m_times.begin() + last + 1);
    m_flags.erase(m_flags.begin() + first, m_flags.begin() + last + 1);
}

// Every argument is checked before anything changes: removal indices must be valid and strictly
// increasing, insertion points must lie in 0..count() and never decrease, and the resulting word
// and record totals must fit. The new table is then built in one forward pass and swapped in, so a
// false return or a bad_alloc leaves the records unchanged.
bool RawRecordTable::edit(const std::vector<std::int32_t>& remove, const std::vector<RecordInsertion>& inserts)
{
    const std::int32_t n = count();
    std::int64_t total = std::int64_t(m_words.size());
    for (std::size_t k = 0; k < remove.size(); ++k) {
        if (!isIndex(remove[k]) || (k > 0 && remove[k] <= remove[k - 1]))
            return false;
        total -= length(remove[k]);
    }
    for (std::size_t k = 0; k < inserts.size(); ++k) {
        const std::int32_t before = inserts[k].before;
        if (before < 0 || before > n || (k > 0 && before < inserts[k - 1].before))
            return false;
        total += std::int64_t(inserts[k].words.size());
    }
    const std::int64_t records = std::int64_t(n) - std::int64_t(remove.size()) + std::int64_t(inserts.size());
    if (total > kMaxTotalWords || records > INT32_MAX)
        return false;

    RawRecordTable t;
    t.m_words.reserve(std::size_t(total));
    t.m_offsets.reserve(std::size_t(records) + 1);
    t.m_times.reserve(std::size_t(records));
    t.m_flags.reserve(std::size_t(records));
    const auto put = [&t](const std::int32_t* w, std::size_t count, double time, std::uint8_t flags) {
        t.m_words.insert(t.m_words.end(), w, w + count);
        t.m_offsets.push_back(std::uint32_t(t.m_words.size()));
        t.m_times.push_back(time);
        t.m_flags.push_back(flags);
    };
    std::size_t nextRemove = 0;
    std::size_t nextInsert = 0;
    for (std::int32_t i = 0; i <= n; ++i) {
        // Insertions whose before equals i go ahead of old record i in their given order, whether
        // or not record i is removed. Those with before == n land at the end. Inserted records
        // never carry the mark.
        for (; nextInsert < inserts.size() && inserts[nextInsert].before == i; ++nextInsert) {
            const RecordInsertion& r = inserts[nextInsert];
            put(r.words.data(), r.words.size(), r.time.valid ? r.time.date : 0.0, r.time.valid ? TimeValid : 0);
        }
        if (i == n)
            break;
        if (nextRemove < remove.size() && remove[nextRemove] == i) {
            ++nextRemove;
            continue;
        }
        put(words(i), std::size_t(length(i)), m_times[std::size_t(i)], m_flags[std::size_t(i)]);
    }
    swap(t);
    return true;
}

bool RawRecordTable::reserve(std::int64_t records, std::int64_t words)
{
    const std::int64_t n = std::int64_t(count()) + records;
    const std::int64_t total = std::int64_t(m_words.size()) + words;
    if (records < 0 || words < 0 || n > INT32_MAX || total > kMaxTotalWords)
        return false;
    m_words.reserve(std::size_t(total));
    m_offsets.reserve(std::size_t(n) + 1);
    m_times.reserve(std::size_t(n));
    m_flags.reserve(std::size_t(n));
    return true;
}

// The record is committed with zeroed words, time 0.0 and no flags before fill runs. fill then
// writes its n words in place, starting at the record's first word.
bool RawRecordTable::appendFilled(std::int32_t n, const RecordWordFiller& fill)
{
    if (n < 0 || count() == INT32_MAX || std::int64_t(m_words.size()) + n > kMaxTotalWords)
        return false;
    const std::size_t at = m_words.size();
    const std::size_t records = m_times.size();
    try {
        m_words.resize(at + std::size_t(n));
        m_offsets.push_back(std::uint32_t(m_words.size()));
        m_times.push_back(0.0);
        m_flags.push_back(0);
    } catch (...) {
        // Out of memory half way: the table stays as it was.
        m_words.resize(at);
        // The rollback keeps records+1 offsets, the boundary count of the old table.
        m_offsets.resize(records + 1);
        m_times.resize(records);
        m_flags.resize(records);
        throw;
    }
    if (n > 0)
        fill(m_words.data() + at, n);
    return true;
}

// word must lie strictly inside the record, so neither part is empty. Example: a 5-word record
// starting at word 10, split at word 2, gets a new boundary at 12, leaving 2 words in record index
// and 3 in the new record after it.
bool RawRecordTable::split(std::int32_t index, std::int32_t word)
{
    if (!isIndex(index) || word <= 0 || word >= length(index) || count() == INT32_MAX)
        return false;
    // The words stay where they are; only a new boundary is added.
    m_offsets.insert(m_offsets.begin() + index + 1, m_offsets[index] + std::uint32_t(word));
    m_times.insert(m_times.begin() + index + 1, m_times[index]);
    // The new record copies the time and its TimeValid bit, but not the mark.
    m_flags.insert(m_flags.begin() + index + 1, std::uint8_t(m_flags[index] & TimeValid));
    return true;
}

void RawRecordTable::clear()
{
    RawRecordTable empty;
    swap(empty);
}

// An empty table yields 0 here and in maxLength.
std::int32_t RawRecordTable::minLength() const
{
    if (count() == 0)
        return 0;
    std::int32_t m = INT32_MAX;
    for (std::int32_t i = 0; i < count(); ++i)
        m = std::min(m, length(i));
    return m;
}

std::int32_t RawRecordTable::maxLength() const
{
    std::int32_t m = 0;
    for (std::int32_t i = 0; i < count(); ++i)
        m = std::max(m, length(i));
    return m;
}

std::size_t RawRecordTable::memoryBytes() const
{
    return m_words.capacity() * sizeof(std::int32_t) + m_offsets.capacity() * sizeof(std::uint32_t)
        + m_times.capacity() * sizeof(double) + m_flags.capacity();
}

// The field order is version, record count and total words, then the boundaries, times, flags and
// words; load reads them back in this order.
void RawRecordTable::store(Archive& ar) const
{
    ar.writeInt32(kVersion);
    ar.writeInt32(count());
    ar.writeInt64(totalWords());
    writeLengths(ar, m_offsets);
    writeArray(ar, m_times.data(), m_times.size());
    writeArray(ar, m_flags.data(), m_flags.size());
    writeArray(ar, m_words.data(), m_words.size());
}

bool RawRecordTable::load(Archive& ar)
{
    const std::int32_t version = ar.readInt32();
    if (!ar.ok())
        return false;
    if (version != kVersion) {
        ar.fail(QStringLiteral("Unknown raw-record store version %1").arg(version));
        return false;
    }
    const std::int32_t n = ar.readInt32();
    const std::int64_t total = ar.readInt64();
    if (!ar.ok())
        return false;
    if (n < 0 || total < 0 || total > kMaxTotalWords) {
        ar.fail(QStringLiteral("Invalid raw-record counts"));
        return false;
    }
    RawRecordTable t;
    if (!readLengths(ar, n, total, &t.m_offsets, "record lengths"))
        return false;
    if (!readArray(ar, &t.m_times, n, "record times") || !readArray(ar, &t.m_flags, n, "record flags"))
        return false;
    // A flag byte with any bit outside TimeValid and Marked rejects the whole record.
    for (std::uint8_t f : t.m_flags) {
        if (f & ~KnownFlags) {
            ar.fail(QStringLiteral("Invalid record flags"));
            return false;
        }
    }
    if (!readArray(ar, &t.m_words, total, "record words"))
        return false;
    swap(t);
    return true;
}

void RawRecordTable::swap(RawRecordTable& other) noexcept
{
    m_words.swap(other.m_words);
    m_offsets.swap(other.m_offsets);
    m_times.swap(other.m_times);
    m_flags.swap(other.m_flags);
}

} // namespace marlog::components
