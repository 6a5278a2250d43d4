#pragma once
// TLVEngdata: the engineering-values store of one record document. Values
// are kept flat like the raw records: one array of doubles, per entry an
// offset, a time and a valid flag.
#include "interfaces/iengdatafailurenotice.h"
#include "interfaces/itlvengdata.h"

#include <memory>
#include <utility>
#include <vector>

namespace marlog::components {

// An allocator whose vectors grow without zeroing what they add, for arrays
// that are filled right after they grow.
template <class T>
struct GrowUninitialized : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = GrowUninitialized<U>;
    };
    GrowUninitialized() = default;
    template <class U>
    GrowUninitialized(const GrowUninitialized<U>&) noexcept { }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using EngValueArray = std::vector<double, GrowUninitialized<double>>;

class EngValueTable {
public:
    std::int32_t count() const { return std::int32_t(m_times.size()); }
    bool isIndex(std::int64_t i) const { return i >= 0 && i < std::int64_t(m_times.size()); }
    std::int32_t length(std::int32_t i) const { return std::int32_t(m_offsets[i + 1] - m_offsets[i]); }
    const double* values(std::int32_t i) const { return m_values.data() + m_offsets[i]; }
    TimeTag time(std::int32_t i) const { return TimeTag { m_times[i], m_valid[i] != 0 }; }
    std::int32_t maxLength() const { return m_maxLength; }

    // Room for `entries` more entries and `values` more values; an array
    // that must grow at least doubles, so that a table extended again and
    // again copies (and touches fresh memory for) about twice its size in
    // all.
    void reserveMore(std::int64_t entries, std::int64_t values);
    bool append(const std::vector<double>& values, TimeTag time);
    // Appends `count` entries whose values already stand, one after the
    // other, in the value array past the last entry's: entry k has
    // lengths(k) of them and the time times(k). False when they do not
    // account for the whole array.
    template <class Length, class Time>
    bool appendFilled(std::int32_t count, Length lengths, Time times);
    // The flat value array, for filling before appendFilled.
    EngValueArray& valueArray() { return m_values; }
    void clear();
    std::size_t memoryBytes() const;

    // What a table is cut back to when entries appended after it could not
    // all be computed.
    struct Mark {
        std::int32_t count;
        std::int32_t maxLength;
    };
    Mark mark() const { return Mark { count(), m_maxLength }; }
    // Drops every entry appended since `m`, also when the last was left
    // half appended.
    void cutBack(const Mark& m);

    void store(Archive& ar, bool dirty) const;
    // Parses a whole record; replaces this table and sets *dirty only when
    // everything was read.
    bool load(Archive& ar, bool* dirty);
    void swap(EngValueTable& other) noexcept;

    static constexpr std::int32_t kVersion = 1;
    static constexpr std::int64_t kMaxTotalValues = 0xFFFFFFFFll;

private:
    EngValueArray m_values;
    std::vector<std::uint32_t> m_offsets { 0 };
    std::vector<double> m_times;
    std::vector<std::uint8_t> m_valid;
    std::int32_t m_maxLength = 0;
};

template <class Length, class Time>
bool EngValueTable::appendFilled(std::int32_t count, Length lengths, Time times)
{
    if (std::int64_t(m_values.size()) > kMaxTotalValues || std::int64_t(this->count()) + count > INT32_MAX)
        return false;
    std::uint32_t end = m_offsets.back();
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int32_t n = lengths(k);
        const TimeTag time = times(k);
        end += std::uint32_t(n);
        m_offsets.push_back(end);
        m_times.push_back(time.valid ? time.date : 0.0);
        m_valid.push_back(time.valid ? 1 : 0);
        if (n > m_maxLength)
            m_maxLength = n;
    }
    return end == m_values.size();
}

class CTLVEngdata final : public ComObject<ITLVEngdata, IEngdataFailureNotice> {
public:
    HRESULT IsDirty(BOOL* dirty) override;
    HRESULT GetRecordCount(std::int32_t* count) override;
    HRESULT GetRawdata(IKVBRawdata** rawdata) override;
    HRESULT GetRecordValues(std::int32_t index, std::vector<double>* values, TimeTag* time) override;
    HRESULT GetChannelCount(std::int32_t* count) override;
    HRESULT GetStation(ISiteModel** station) override;
    HRESULT GetRecordTime(std::int32_t index, TimeTag* time) override;
    HRESULT GetRecordValue(std::int32_t index, std::int32_t channel, double* value) override;
    HRESULT Recalculate() override;
    HRESULT GetRecord(std::int32_t index, EngdataRecord* record) override;
    HRESULT RemoveAllRecords() override;
    HRESULT Serialize(Archive* archive) override;
    HRESULT SetDirty(BOOL dirty) override;
    HRESULT SetRawdata(IKVBRawdata* rawdata) override;
    HRESULT SetStation(ISiteModel* station) override;

    // IEngdataFailureNotice
    BOOL TakeFailureToTell() override;

    const EngValueTable& table() const { return m_table; }

private:
    // Appends the values of raw records `from` on to *t: from the flat raw
    // table through the station's block path (false when either side does
    // not offer it), or record by record. appendComputed takes the one
    // that serves and leaves *t as it was when it fails.
    bool appendInBlocks(EngValueTable* t, std::int32_t from, HRESULT* hr);
    HRESULT appendRecordByRecord(EngValueTable* t, std::int32_t from);
    HRESULT appendComputed(EngValueTable* t, std::int32_t from);
    HRESULT recalculate();
    // The first raw record whose values the next recalculation computes:
    // the count of the values when the records changed only by appends
    // since this store computed them with the station as it is, else 0
    // (every record).
    std::int32_t firstRecordToCompute() const;
    // The revision of the raw-record store as it stands now; 0 for a store
    // that does not count its changes.
    std::uint64_t rawRevision() const;
    // The records changed since the values were computed from them,
    // whoever changed them.
    bool lagsRecords() const;
    // The values may no longer match the records or the station.
    bool lags() const;
    // The values were taken to be those of the records as they stand now.
    void takeAsCurrent();
    // The loaded values have one entry per record, with the record's time.
    bool matchesRecords() const;

    EngValueTable m_table;
    bool m_dirty = true;
    std::uint64_t m_computedFrom = 0;
    // The values are those this store computed at m_computedFrom, with the
    // station and the raw-record store as they are: records appended since
    // can be added to them. Any mark, rebinding, load or failure ends it.
    bool m_extendable = false;
    // The last recalculation failed, and whether the user was told of it
    // (IEngdataFailureNotice).
    bool m_failed = false;
    bool m_failureTold = false;
    IKVBRawdata* m_rawdata = nullptr; // borrowed
    ISiteModel* m_station = nullptr;  // borrowed
};

} // namespace marlog::components
