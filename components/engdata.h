#pragma once
// TLVEngdata: the engineering-values store of one record document. Values
// are kept flat like the raw records: one array of doubles, per entry an
// offset, a time and a valid flag.
#include "interfaces/itlvengdata.h"

#include <vector>

namespace marlog::components {

class EngValueTable {
public:
    std::int32_t count() const { return std::int32_t(m_times.size()); }
    bool isIndex(std::int64_t i) const { return i >= 0 && i < std::int64_t(m_times.size()); }
    std::int32_t length(std::int32_t i) const { return std::int32_t(m_offsets[i + 1] - m_offsets[i]); }
    const double* values(std::int32_t i) const { return m_values.data() + m_offsets[i]; }
    TimeTag time(std::int32_t i) const { return TimeTag { m_times[i], m_valid[i] != 0 }; }
    std::int32_t maxLength() const { return m_maxLength; }

    void reserve(std::int32_t entries);
    bool append(const std::vector<double>& values, TimeTag time);
    void clear();
    std::size_t memoryBytes() const;

    void store(Archive& ar, bool dirty) const;
    // Parses a whole record; replaces this table and sets *dirty only when
    // everything was read.
    bool load(Archive& ar, bool* dirty);
    void swap(EngValueTable& other) noexcept;

    static constexpr std::int32_t kVersion = 1;
    static constexpr std::int64_t kMaxTotalValues = 0xFFFFFFFFll;

private:
    std::vector<double> m_values;
    std::vector<std::uint32_t> m_offsets { 0 };
    std::vector<double> m_times;
    std::vector<std::uint8_t> m_valid;
    std::int32_t m_maxLength = 0;
};

class CTLVEngdata final : public ComObject<ITLVEngdata> {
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

    const EngValueTable& table() const { return m_table; }

private:
    EngValueTable m_table;
    bool m_dirty = true;
    IKVBRawdata* m_rawdata = nullptr; // borrowed
    ISiteModel* m_station = nullptr;  // borrowed
};

} // namespace marlog::components
