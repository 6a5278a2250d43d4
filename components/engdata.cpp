/*
 * Stores engineering values flat in EngValueTable and keeps them in step with the raw records in
 * CTLVEngdata. Recalculate asks firstRecordToCompute where to start. appendComputed then fills a
 * table through the station's block path or record by record, and cuts it back on failure.
 * takeAsCurrent records the raw store's revision. m_dirty, m_computedFrom and m_extendable
 * together decide lags() and whether the next calculation may only append; the setters,
 * RemoveAllRecords and loading all clear m_extendable.
 */
#include "engdata.h"

#include "archivearrays.h"
#include "interfaces/iengvalueblock.h"
#include "interfaces/ikvbrawdata.h"
#include "stationdata.h"
#include "interfaces/isitemodel.h"

#include <algorithm>
#include <new>

namespace marlog::components {

namespace {

template <class Array>
void ReserveMore(Array& a, std::int64_t more)
{
    // Example: size 10, capacity 12 and 5 more need 15, so capacity becomes max(15, 24) = 24.
    const std::size_t need = a.size() + std::size_t(more);
    if (need > a.capacity())
        a.reserve(std::max(need, 2 * a.capacity()));
}

} // namespace

void EngValueTable::reserveMore(std::int64_t entries, std::int64_t values)
{
    ReserveMore(m_offsets, entries);
    ReserveMore(m_times, entries);
    ReserveMore(m_valid, entries);
    ReserveMore(m_values, values);
}

bool EngValueTable::append(const std::vector<double>& values, TimeTag time)
{
    // The checks run before anything is appended, so false leaves the table unchanged, and the
    // total stays within what the uint32 offsets can hold.
    if (std::int64_t(m_values.size()) + std::int64_t(values.size()) > kMaxTotalValues || count() == INT32_MAX)
        return false;
    m_values.insert(m_values.end(), values.begin(), values.end());
    // m_offsets always has count()+1 items, starting at 0, and the new last offset closes this
    // entry.
    m_offsets.push_back(std::uint32_t(m_values.size()));
    m_times.push_back(time.valid ? time.date : 0.0);
    m_valid.push_back(time.valid ? 1 : 0);
    m_maxLength = std::max(m_maxLength, std::int32_t(values.size()));
    return true;
}

void EngValueTable::cutBack(const Mark& m)
{
    // Entries are appended value first, offset last: the offsets up to
    // the mark's count are whole.
    m_values.resize(m_offsets[std::size_t(m.count)]);
    // For a mark with count 3, four offsets stay and the values end at offsets[3]; the mark must
    // not lie past the current count.
    m_offsets.resize(std::size_t(m.count) + 1);
    m_times.resize(std::size_t(m.count));
    m_valid.resize(std::size_t(m.count));
    // The maximum only grows as entries are appended, so the mark's value is restored rather than
    // kept.
    m_maxLength = m.maxLength;
}

void EngValueTable::clear()
{
    // Swapping with a fresh table frees the capacity as well and restores the single 0 offset.
    EngValueTable empty;
    swap(empty);
}

std::size_t EngValueTable::memoryBytes() const
{
    return m_values.capacity() * sizeof(double) + m_offsets.capacity() * sizeof(std::uint32_t)
        + m_times.capacity() * sizeof(double) + m_valid.capacity();
}

void EngValueTable::store(Archive& ar, bool dirty) const
{
    ar.writeInt32(kVersion);
    ar.writeUInt8(dirty ? 1 : 0);
    ar.writeInt32(count());
    ar.writeInt64(std::int64_t(m_values.size()));
    writeLengths(ar, m_offsets);
    writeArray(ar, m_times.data(), m_times.size());
    writeArray(ar, m_valid.data(), m_valid.size());
    writeArray(ar, m_values.data(), m_values.size());
}

bool EngValueTable::load(Archive& ar, bool* dirty)
{
    const std::int32_t version = ar.readInt32();
    if (!ar.ok())
        return false;
    if (version != kVersion) {
        ar.fail(QStringLiteral("Unknown engineering-values version %1").arg(version));
        return false;
    }
    const std::uint8_t dirtyByte = ar.readUInt8();
    const std::int32_t n = ar.readInt32();
    const std::int64_t total = ar.readInt64();
    if (!ar.ok())
        return false;
    // The header is checked before any array is read, so a bad count cannot size an allocation.
    if (dirtyByte > 1 || n < 0 || total < 0 || total > kMaxTotalValues) {
        ar.fail(QStringLiteral("Invalid engineering-values header"));
        return false;
    }
    EngValueTable t;
    if (!readLengths(ar, n, total, &t.m_offsets, "value counts"))
        return false;
    if (!readArray(ar, &t.m_times, n, "value times") || !readArray(ar, &t.m_valid, n, "value time flags"))
        return false;
    // store writes flags only as 0 or 1, so any other byte means a damaged record.
    if (std::any_of(t.m_valid.begin(), t.m_valid.end(), [](std::uint8_t v) { return v > 1; })) {
        ar.fail(QStringLiteral("Invalid time flag"));
        return false;
    }
    if (!readArray(ar, &t.m_values, total, "values"))
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        t.m_maxLength = std::max(t.m_maxLength, t.length(i));
    swap(t);
    *dirty = dirtyByte == 1;
    return true;
}

void EngValueTable::swap(EngValueTable& other) noexcept
{
    m_values.swap(other.m_values);
    m_offsets.swap(other.m_offsets);
    m_times.swap(other.m_times);
    m_valid.swap(other.m_valid);
    std::swap(m_maxLength, other.m_maxLength);
}

std::uint64_t CTLVEngdata::rawRevision() const
{
    // Only CTLVStationData counts revisions; any other raw-data object gives 0.
    const auto* store = dynamic_cast<const CTLVStationData*>(m_rawdata);
    return store ? store->revision() : 0;
}

bool CTLVEngdata::lagsRecords() const
{
    // Values computed at revision 7, with the store now at 9, lag.
    return rawRevision() != m_computedFrom;
}

bool CTLVEngdata::lags() const
{
    return m_dirty || lagsRecords();
}

void CTLVEngdata::takeAsCurrent()
{
    m_dirty = false;
    m_computedFrom = rawRevision();
}

bool CTLVEngdata::matchesRecords() const
{
    if (!m_rawdata)
        return true;
    std::int32_t n = 0;
    if (FAILED(m_rawdata->GetRecordCount(&n)) || n != m_table.count())
        return false;
    for (std::int32_t i = 0; i < n; ++i) {
        TimeTag time;
        const TimeTag own = m_table.time(i);
        if (FAILED(m_rawdata->GetRecordTime(i, &time)) || time.valid != own.valid
            || (time.valid && time.date != own.date))
            return false;
    }
    return true;
}

HRESULT CTLVEngdata::IsDirty(BOOL* dirty)
{
    if (!dirty)
        return E_POINTER;
    *dirty = lags() ? TRUE : FALSE;
    return S_OK;
}

HRESULT CTLVEngdata::GetRecordCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = m_table.count();
    return S_OK;
}

HRESULT CTLVEngdata::GetRawdata(IKVBRawdata** rawdata)
{
    if (!rawdata)
        return E_POINTER;
    *rawdata = m_rawdata;
    return S_OK;
}

HRESULT CTLVEngdata::GetRecordValues(std::int32_t index, std::vector<double>* values, TimeTag* time)
{
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    // Either output may be null, so a caller can ask for only the values or only the time.
    if (values)
        values->assign(m_table.values(index), m_table.values(index) + m_table.length(index));
    if (time)
        *time = m_table.time(index);
    return S_OK;
}

HRESULT CTLVEngdata::GetChannelCount(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = m_table.maxLength();
    return S_OK;
}

HRESULT CTLVEngdata::GetStation(ISiteModel** station)
{
    if (!station)
        return E_POINTER;
    *station = m_station;
    return S_OK;
}

HRESULT CTLVEngdata::GetRecordTime(std::int32_t index, TimeTag* time)
{
    if (!time)
        return E_POINTER;
    if (!m_table.isIndex(index))
        return E_INVALIDARG;
    *time = m_table.time(index);
    return S_OK;
}

HRESULT CTLVEngdata::GetRecordValue(std::int32_t index, std::int32_t channel, double* value)
{
    if (!value)
        return E_POINTER;
    if (!m_table.isIndex(index) || channel < 0)
        return E_INVALIDARG;
    *value = channel < m_table.length(index) ? m_table.values(index)[channel] : InvalidEngValue;
    return S_OK;
}

bool CTLVEngdata::appendInBlocks(EngValueTable* t, std::int32_t from, HRESULT* hr)
{
    const auto* store = dynamic_cast<const CTLVStationData*>(m_rawdata);
    ComPtr<IEngValueBlock> block;
    // False means the block path is not offered and *hr is untouched, so appendComputed then goes
    // record by record.
    if (!store || !m_station || FAILED(m_station->QueryInterface(IEngValueBlock::iid, block.putVoid())))
        return false;
    const RawRecordTable& raw = store->table();
    // from is either 0 or a count no larger than the raw table, as firstRecordToCompute checks, so
    // n is not negative.
    const std::int32_t n = raw.count() - from;
    *hr = S_OK;
    if (n == 0)
        return true;
    const std::int32_t perRecord = block->EngValueCount();
    std::int64_t filled = 0;
    for (std::int32_t i = from; i < raw.count(); ++i)
        filled += raw.length(i) > 0 ? 1 : 0;
    const std::size_t before = t->valueArray().size();
    // Checked before growing so that the offsets stay within uint32; returning true with a failed
    // *hr keeps appendComputed from falling back.
    if (std::int64_t(before) + filled * perRecord > EngValueTable::kMaxTotalValues) {
        *hr = E_OUTOFMEMORY;
        return true;
    }
    try {
        t->reserveMore(n, filled * perRecord);
        // The value array's allocator does not zero what resize adds, and the block call fills it
        // next.
        t->valueArray().resize(before + std::size_t(filled * perRecord));
    } catch (const std::bad_alloc&) {
        *hr = E_OUTOFMEMORY;
        return true;
    }
    // The offsets are positions in the whole word array: those of record
    // `from` on describe the tail as they stand.
    *hr = block->CalculateEngValueBlock(raw.wordData(), raw.offsetData() + from, n, t->valueArray().data() + before);
    // The value array has already grown here, so appendComputed's cutBack trims it back to the
    // last offset.
    if (FAILED(*hr))
        return true;
    const auto lengths = [&](std::int32_t k) { return raw.length(from + k) > 0 ? perRecord : 0; };
    const auto times = [&](std::int32_t k) { return raw.time(from + k); };
    *hr = t->appendFilled(n, lengths, times) ? S_OK : E_OUTOFMEMORY;
    return true;
}

HRESULT CTLVEngdata::appendRecordByRecord(EngValueTable* t, std::int32_t from)
{
    std::int32_t n = 0;
    if (!m_rawdata || FAILED(m_rawdata->GetRecordCount(&n)) || n <= from)
        return S_OK;
    try {
        t->reserveMore(n - from, 0);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    WordArray words;
    std::vector<double> values;
    for (std::int32_t i = from; i < n; ++i) {
        TimeTag time;
        // A record that cannot be read stops the whole append, and the caller drops the entries
        // added so far.
        if (FAILED(m_rawdata->GetRecord(i, &words, &time)))
            return E_FAIL;
        values.clear();
        // A station failure, S_FALSE or no station leaves the record with an empty entry instead
        // of stopping.
        if (m_station && m_station->CalculateEngValues(&words, &values) != S_OK)
            values.clear();
        try {
            if (!t->append(values, time))
                return E_OUTOFMEMORY;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT CTLVEngdata::appendComputed(EngValueTable* t, std::int32_t from)
{
    // Taken first so that a failure of either path restores *t as it was.
    const EngValueTable::Mark mark = t->mark();
    HRESULT hr = S_OK;
    if (!appendInBlocks(t, from, &hr))
        hr = appendRecordByRecord(t, from);
    if (FAILED(hr))
        t->cutBack(mark);
    return hr;
}

std::int32_t CTLVEngdata::firstRecordToCompute() const
{
    const auto* store = dynamic_cast<const CTLVStationData*>(m_rawdata);
    // Extending needs all of the following: the values were computed here, the store counts
    // revisions, it was not rewritten since, and it holds no fewer records.
    if (!m_extendable || !store || store->rewrittenAt() > m_computedFrom
        || store->table().count() < m_table.count())
        return 0;
    return m_table.count();
}

HRESULT CTLVEngdata::Recalculate()
{
    // Values that could not be computed anew stay those of the last
    // calculation, and the store says that they lag; the next
    // recalculation computes every record.
    const HRESULT hr = recalculate();
    m_failed = FAILED(hr);
    // Success clears m_failureTold so that a later failure is told again.
    if (m_failed) {
        m_dirty = true;
        m_extendable = false;
    } else {
        m_extendable = true;
        m_failureTold = false;
    }
    return hr;
}

HRESULT CTLVEngdata::recalculate()
{
    // Records evaluate one by one; the station's sensors carry the last
    // record's values from one to the next (a virtual sensor reading a
    // channel numbered after its own reads the record before). The tail
    // goes on from where the last calculation left them, as the walk over
    // every record would.
    const std::int32_t from = firstRecordToCompute();
    // Extending appends in place and relies on cutBack to undo a failure, while a full calculation
    // fills a fresh table so that the old values survive a failure.
    if (from > 0) {
        const HRESULT hr = appendComputed(&m_table, from);
        if (FAILED(hr))
            return hr;
    } else {
        EngValueTable t;
        const HRESULT hr = appendComputed(&t, 0);
        if (FAILED(hr))
            return hr;
        m_table.swap(t);
    }
    // Reached only on success, so a failed calculation keeps the old revision and lags.
    takeAsCurrent();
    return S_OK;
}

BOOL CTLVEngdata::TakeFailureToTell()
{
    // Answers TRUE once per failure, then FALSE until a success is followed by a new failure.
    if (!m_failed || m_failureTold)
        return FALSE;
    m_failureTold = true;
    return TRUE;
}

HRESULT CTLVEngdata::GetRecord(std::int32_t index, EngdataRecord* record)
{
    if (!record)
        return E_POINTER;
    return GetRecordValues(index, &record->values, &record->time);
}

HRESULT CTLVEngdata::RemoveAllRecords()
{
    m_table.clear();
    m_dirty = true;
    m_extendable = false;
    return S_OK;
}

HRESULT CTLVEngdata::Serialize(Archive* archive)
{
    if (!archive)
        return E_POINTER;
    if (archive->IsStoring()) {
        // The stored flag is lags(), so values that were stale when stored load as dirty.
        m_table.store(*archive, lags());
        return archive->ok() ? S_OK : STG_E_WRITEFAULT;
    }
    bool dirty = true;
    if (!m_table.load(*archive, &dirty))
        return STG_E_READFAULT;
    // The records are read before the values. A file whose values do not
    // follow its records (written by a program that left them unmarked)
    // has them recalculated.
    takeAsCurrent();
    m_dirty = dirty || !matchesRecords();
    // Loaded values were not computed here, so the next calculation covers every record.
    m_extendable = false;
    return S_OK;
}

HRESULT CTLVEngdata::SetDirty(BOOL dirty)
{
    // Either way the next recalculation computes every record: TRUE
    // stands for any change (a station changed in place too), and values
    // declared current were not computed here.
    m_extendable = false;
    if (dirty)
        m_dirty = true;
    else
        takeAsCurrent();
    return S_OK;
}

HRESULT CTLVEngdata::SetRawdata(IKVBRawdata* rawdata)
{
    // Binding other raw data or another station invalidates the values and ends their extension.
    m_rawdata = rawdata;
    m_dirty = true;
    m_extendable = false;
    return S_OK;
}

HRESULT CTLVEngdata::SetStation(ISiteModel* station)
{
    m_station = station;
    m_dirty = true;
    m_extendable = false;
    return S_OK;
}

} // namespace marlog::components
