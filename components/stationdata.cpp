/*
 * Serves the raw-record store interfaces from one RawRecordTable. Each call that may change the
 * records bumps the revision through appended() or rewritten(), chosen by whether the change only
 * adds records at the end. Failures map to HRESULTs: a null out-pointer gives E_POINTER and a bad
 * index gives E_INVALIDARG. A refusal by the table gives E_OUTOFMEMORY or E_INVALIDARG, and the
 * batch and intake calls turn bad_alloc into E_OUTOFMEMORY. The work session pointer is only used
 * to pass a detected interval on.
 */
#include "stationdata.h"

#include "interfaces/itlvworksession.h"
#include "timetags.h"

#include <algorithm>
#include <new>

namespace marlog::components {

// A null time gives a default TimeTag. The table refuses when the word total or record count would
// overflow, which is reported as E_OUTOFMEMORY.
HRESULT CTLVStationData::AddRecord(const WordArray* words, const TimeTag* time)
{
    appended();
    if (!words)
        return E_POINTER;
    const TimeTag t = time ? *time : TimeTag {};
    return m_table.insert(m_table.count(), words->data(), std::int32_t(words->size()), t) ? S_OK
                                                                                           : E_OUTOFMEMORY;
}

// A record is a stamp when its first word is TimeStampMarker; an empty record is not a stamp.
HRESULT CTLVStationData::IsTimeStampRecord(std::int32_t index, BOOL* isStamp)
{
    if (!isStamp)
        return E_POINTER;
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    *isStamp = (m_table.length(index) > 0 && m_table.words(index)[0] == TimeStampMarker) ? TRUE : FALSE;
    return S_OK;
}

// The interval found by scanning the records goes to the work session, and its HRESULT is
// returned. With no session bound, nothing is detected and S_FALSE is returned.
HRESULT CTLVStationData::DetectRecordInterval()
{
    if (!m_session)
        return S_FALSE;
    return m_session->SetRecordInterval(components::DetectRecordInterval(m_table));
}

HRESULT CTLVStationData::RecalculateTimeTags(DateSpan interval)
{
    rewritten();
    components::RecalculateTimeTags(m_table, interval);
    return S_OK;
}

HRESULT CTLVStationData::RemoveAllRecords()
{
    rewritten();
    m_table.clear();
    return S_OK;
}

HRESULT CTLVStationData::MarkRecord(std::int32_t index, BOOL marked)
{
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    m_table.setMarked(index, marked != FALSE);
    return S_OK;
}

// Copying into itself does nothing. From another CTLVStationData the table is copied whole; from
// any other source each record is read through the interface along with its mark. The copy is
// built aside and swapped in only when complete, so after E_FAIL or E_OUTOFMEMORY the records are
// unchanged.
HRESULT CTLVStationData::CopyFrom(IKVBRawdata* source)
{
    if (!source)
        return E_POINTER;
    if (source == this)
        return S_OK;
    rewritten();
    RawRecordTable copy;
    if (auto* own = dynamic_cast<CTLVStationData*>(source)) {
        copy = own->m_table;
    } else {
        std::int32_t n = 0;
        if (FAILED(source->GetRecordCount(&n)))
            return E_FAIL;
        WordArray words;
        for (std::int32_t i = 0; i < n; ++i) {
            TimeTag t;
            BOOL marked = FALSE;
            if (FAILED(source->GetRecord(i, &words, &t)))
                return E_FAIL;
            // Its result is ignored; when it fails, the record is copied unmarked.
            source->IsRecordMarked(i, &marked);
            if (!copy.insert(i, words.data(), std::int32_t(words.size()), t,
                             marked ? RawRecordTable::Marked : 0))
                return E_OUTOFMEMORY;
        }
    }
    m_table.swap(copy);
    return S_OK;
}

HRESULT CTLVStationData::GetMaxRecordLength(std::int32_t* words)
{
    if (!words)
        return E_POINTER;
    *words = m_table.maxLength();
    return S_OK;
}

HRESULT CTLVStationData::GetMinRecordLength(std::int32_t* words)
{
    if (!words)
        return E_POINTER;
    *words = m_table.minLength();
    return S_OK;
}

HRESULT CTLVStationData::GetRecordCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = m_table.count();
    return S_OK;
}

HRESULT CTLVStationData::GetRecordLength(std::int32_t index, std::int32_t* words)
{
    if (!words)
        return E_POINTER;
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    *words = m_table.length(index);
    return S_OK;
}

// Either out-pointer may be null, to fetch only the other value.
HRESULT CTLVStationData::GetRecord(std::int32_t index, WordArray* words, TimeTag* time)
{
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    if (words)
        words->assign(m_table.words(index), m_table.words(index) + m_table.length(index));
    if (time)
        *time = m_table.time(index);
    return S_OK;
}

HRESULT CTLVStationData::GetWorkSession(ITLVWorkSession** session)
{
    if (!session)
        return E_POINTER;
    *session = m_session;
    return S_OK;
}

HRESULT CTLVStationData::GetRecordTime(std::int32_t index, TimeTag* time)
{
    if (!time)
        return E_POINTER;
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    *time = m_table.time(index);
    return S_OK;
}

HRESULT CTLVStationData::GetRecordWord(std::int32_t index, std::int32_t word, std::int32_t* value)
{
    if (!value)
        return E_POINTER;
    if (!m_table.isIndex(index) || word < 0 || word >= m_table.length(index))
        return E_INVALIDARG;
    *value = m_table.words(index)[word];
    return S_OK;
}

// Inserting at count() counts as an append; any other index counts as a rewrite.
HRESULT CTLVStationData::InsertRecord(std::int32_t index, const WordArray* words, TimeTag time)
{
    if (index == m_table.count())
        appended();
    else
        rewritten();
    if (!words)
        return E_POINTER;
    if (index < 0 || index > m_table.count())
        return E_INVALIDARG;
    return m_table.insert(index, words->data(), std::int32_t(words->size()), time) ? S_OK : E_OUTOFMEMORY;
}

HRESULT CTLVStationData::IsRecordMarked(std::int32_t index, BOOL* marked)
{
    if (!marked)
        return E_POINTER;
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    *marked = m_table.marked(index) ? TRUE : FALSE;
    return S_OK;
}

HRESULT CTLVStationData::RemoveRecord(std::int32_t index)
{
    return RemoveRecords(index, index);
}

// RemoveRecord passes one index as both ends, since the range is inclusive.
HRESULT CTLVStationData::RemoveRecords(std::int32_t first, std::int32_t last)
{
    rewritten();
    if (first < 0 || first > last || !m_table.isIndex(last))
        return E_INVALIDARG;
    m_table.remove(first, last);
    return S_OK;
}

HRESULT CTLVStationData::EditRecords(const std::vector<std::int32_t>& remove,
                                     const std::vector<RecordInsertion>& inserts)
{
    // Insertions after the last record alone only append.
    const std::int32_t n = m_table.count();
    // With no removals and every insertion at the current end, the edit counts as an append. This
    // includes the case with no insertions at all, because all_of is true on an empty range. A
    // false from the table (an index out of order or range, or too many words) becomes
    // E_INVALIDARG.
    const auto atTheEnd = [n](const RecordInsertion& r) { return r.before == n; };
    if (remove.empty() && std::all_of(inserts.begin(), inserts.end(), atTheEnd))
        appended();
    else
        rewritten();
    try {
        return m_table.edit(remove, inserts) ? S_OK : E_INVALIDARG;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CTLVStationData::ReserveRecords(std::int64_t records, std::int64_t words)
{
    try {
        return m_table.reserve(records, words) ? S_OK : E_INVALIDARG;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// A length of zero or less needs no filler. A negative length is refused by the table and reported
// as E_INVALIDARG.
HRESULT CTLVStationData::AppendRecordWords(std::int32_t length, const RecordWordFiller& fill)
{
    appended();
    if (length > 0 && !fill)
        return E_POINTER;
    try {
        return m_table.appendFilled(length, fill) ? S_OK : E_INVALIDARG;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CTLVStationData::SetRecord(const WordArray* words, TimeTag time, std::int32_t index)
{
    rewritten();
    if (!words)
        return E_POINTER;
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    return m_table.replace(index, words->data(), std::int32_t(words->size()), time) ? S_OK : E_OUTOFMEMORY;
}

// Storing leaves the revision alone. Loading counts as a rewrite, and a failed load keeps the old
// records.
HRESULT CTLVStationData::Serialize(Archive* archive)
{
    if (!archive)
        return E_POINTER;
    if (archive->IsStoring()) {
        m_table.store(*archive);
        return archive->ok() ? S_OK : STG_E_WRITEFAULT;
    }
    rewritten();
    return m_table.load(*archive) ? S_OK : STG_E_READFAULT;
}

HRESULT CTLVStationData::SetWorkSession(ITLVWorkSession* session)
{
    m_session = session;
    return S_OK;
}

HRESULT CTLVStationData::SetRecordTime(std::int32_t index, TimeTag time)
{
    rewritten();
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    m_table.setTime(index, time);
    return S_OK;
}

// These checks repeat the table's, so a false from split can only mean the record count is at
// INT32_MAX.
HRESULT CTLVStationData::SplitRecord(std::int32_t index, std::int32_t word)
{
    rewritten();
    if (!m_table.isIndex(index) || word <= 0 || word >= m_table.length(index))
        return E_INVALIDARG;
    return m_table.split(index, word) ? S_OK : E_OUTOFMEMORY;
}

} // namespace marlog::components
