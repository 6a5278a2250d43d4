/*
 * Editing rules without a window: building time-stamp records, reading an edit text back into
 * words, finding the commonest record length, and planning and applying record removals and
 * insertions. ReadLine feeds RecordNumberReader either whole untouched words or raw text pieces.
 * The planners read records through a RecordReader callback and produce ascending index lists,
 * which ApplyRecordEdits hands to the store's batch edit or else to ApplyRecordEditsOneByOne.
 */
#include "editing/editlogic.h"

#include "platform/comptr.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

bool BuildTimeStampRecord(WordArray& words, const TimeTag& time)
{
    const int year = time.year();
    if (!time.valid || year < 0)
        return false;
    // Years before 2000 count from 1900 and later ones from 2000, so the year fits in a small
    // word; seconds are not kept.
    words = { TimeStampMarkerWord, year - (year < 2000 ? 1900 : 2000), time.month(), time.day(), time.hour(), time.minute() };
    return true;
}

void RecordNumberReader::endRun()
{
    // A minus run that read only the missing word's digits becomes MissingWord; a lone minus
    // pushes nothing, and any other signed run keeps its digits unsigned, so -12 reads as 12.
    if (m_minus && m_missing == 1)
        m_numbers.push_back(MissingWord);
    else if (m_inRun)
        m_numbers.push_back(std::int32_t(m_value));
    m_inRun = false;
    m_value = 0;
    m_minus = false;
    m_missing = 0;
}

void RecordNumberReader::feed(QStringView piece)
{
    for (const QChar c : piece) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (m_minus)
                m_missing = m_missing == 0 && c == QLatin1Char('1') ? 1 : m_missing == 0 && c == QLatin1Char('0') ? 0 : 2;
            // Capped at INT32_MAX at each step in 64 bits, so the multiply by 10 never overflows,
            // however long the run.
            m_value = std::min<std::int64_t>(m_value * 10 + (c.unicode() - '0'), INT32_MAX);
            m_inRun = true;
            m_afterDigit = true;
            continue;
        }
        endRun();
        // A minus directly after a digit is a separator, not a sign: 5-1 reads as 5 and 1.
        m_minus = c == QLatin1Char('-') && !m_afterDigit;
        m_afterDigit = false;
    }
}

WordArray RecordNumberReader::finish()
{
    endRun();
    return std::move(m_numbers);
}

namespace {
WordArray ReadLine(const RecordTextLines& text, qsizetype line)
{
    if (const WordArray* words = text.untouchedRecord(line))
        return *words;
    RecordNumberReader reader;
    text.forEachWordOrText(
        line,
        [&reader](std::int32_t word, qsizetype) {
            // A whole word is refused while a number or a sign is open, since the digits before it
            // belong to that run.
            if (!reader.atWordStart())
                return false;
            reader.addWord(word);
            return true;
        },
        [&reader](QStringView piece) { reader.feed(piece); });
    return reader.finish();
}
} // namespace

const WordArray& ReadEditedRecord(const RecordTextLines& text, WordArray& read)
{
    // A single untouched line returns the record's own array, so the reference stays valid only
    // while text lives; otherwise read is filled and returned.
    if (text.lineCount() == 1) {
        if (const WordArray* words = text.untouchedRecord(0))
            return *words;
    }
    read.clear();
    for (qsizetype line = 0; line < text.lineCount(); ++line) {
        const WordArray more = ReadLine(text, line);
        read.insert(read.end(), more.begin(), more.end());
    }
    return read;
}

void ForEachEditedRecord(const RecordTextLines& text, const std::function<void(const WordArray&)>& record)
{
    for (qsizetype line = 0; line < text.lineCount(); ++line) {
        if (line + 1 == text.lineCount() && text.lineLength(line) < 4)
            break;
        if (const WordArray* words = text.untouchedRecord(line))
            record(*words);
        else
            record(ReadLine(text, line));
    }
}

int ModeRecordLength(const std::vector<int>& lengths)
{
    constexpr int Buckets = 17;
    // Each chain holds (length, count) with the newest length at the front.
    std::array<std::vector<std::pair<int, int>>, Buckets> chains;
    for (int length : lengths) {
        // Lengths 32 to 47 share bucket 2 (40 >> 4 is 2); 300 gives 18 % 17 = 1. The order of
        // buckets and chains decides ties.
        auto& chain = chains[std::size_t((unsigned(length) >> 4) % Buckets)];
        bool found = false;
        for (auto& entry : chain) {
            if (entry.first == length) {
                ++entry.second;
                found = true;
                break;
            }
        }
        if (!found)
            chain.insert(chain.begin(), { length, 1 });
    }
    int mode = 0;
    int best = 0;
    for (const auto& chain : chains) {
        for (const auto& [length, count] : chain) {
            // Strictly greater, so among equal counts the first one met is kept: bucket order
            // first, then newest first within a chain.
            if (count > best) {
                best = count;
                mode = length;
            }
        }
    }
    return mode;
}

RecordEditPlan PlanSelectionRemoval(std::vector<int> rows, const RecordReader& read)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    RecordEditPlan plan;
    plan.remove.assign(rows.begin(), rows.end());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (k + 1 < rows.size() && rows[k + 1] == rows[k] + 1)
            continue; // not the end of a run
        const int next = rows[k] + 1;
        WordArray words;
        TimeTag time;
        WordArray stamp;
        // Rows {3, 4, 7} end runs at 4 and 7, so records 5 and 8 are checked; a following stamp,
        // or a run reaching the store's end, gets no new stamp.
        if (read(next, words, time) && !words.empty() && words[0] != TimeStampMarkerWord && time.valid
            && BuildTimeStampRecord(stamp, time))
            plan.inserts.push_back(RecordInsertion { next, std::move(stamp), time });
    }
    return plan;
}

RecordEditPlan PlanTimeStampRemoval(int count, const RecordReader& read)
{
    RecordEditPlan plan;
    for (int i = 0; i < count; ++i) {
        WordArray words;
        TimeTag time;
        if (read(i, words, time) && !words.empty() && words[0] == TimeStampMarkerWord)
            plan.remove.push_back(i);
    }
    return plan;
}

HRESULT ApplyRecordEdits(IKVBRawdata* store, const RecordEditPlan& plan)
{
    if (!store)
        return E_POINTER;
    if (plan.remove.empty() && plan.inserts.empty())
        return S_OK;
    ComPtr<IRawRecordBatch> batch;
    if (SUCCEEDED(store->QueryInterface(IRawRecordBatch::iid, batch.putVoid())) && batch)
        return batch->EditRecords(plan.remove, plan.inserts);
    return ApplyRecordEditsOneByOne(store, plan);
}

HRESULT ApplyRecordEditsOneByOne(IKVBRawdata* store, const RecordEditPlan& plan)
{
    if (!store)
        return E_POINTER;
    // From the last index down, so every index still names its record:
    // first the removal at an index, then what goes before it.
    std::int32_t count = 0;
    store->GetRecordCount(&count);
    auto remove = plan.remove.rbegin();
    auto insert = plan.inserts.rbegin();
    // Starts at count so that insertions at the end are reached. At each index the removal comes
    // first, then the insertions there, walked in reverse so they end up in plan order; both lists
    // must be ascending.
    for (std::int32_t i = count; i >= 0; --i) {
        if (remove != plan.remove.rend() && *remove == i) {
            if (FAILED(store->RemoveRecord(i)))
                return E_FAIL;
            ++remove;
        }
        for (; insert != plan.inserts.rend() && insert->before == i; ++insert)
            if (FAILED(store->InsertRecord(i, &insert->words, insert->time)))
                return E_FAIL;
    }
    return S_OK;
}
