#pragma once
// Which records of a document hold measurements. A time-stamp record (first
// raw word 7) only says when the measurement after it was taken: it takes
// no sample time of its own in the recording and has no engineering values,
// whatever a station computes from its words. Every tool leaves it out of
// its series, statistics and spectra; what remains is the recording's own
// evenly spaced series, as if the time stamps had been removed. The stores
// keep their one entry per raw record, so a tool walks the measurements by
// their record indexes.
#include <QString>

#include <cstdint>
#include <vector>

struct IKVBRawdata;
struct ITLVEngdata;

// True when record `index` of the raw store is a time stamp; false when it
// is not, or there is no store, or the record cannot be read.
bool IsTimeStampAt(IKVBRawdata* rawdata, std::int32_t index);

// The raw store behind an engineering store; null when there is none.
IKVBRawdata* RawdataOf(ITLVEngdata* engdata);

class MeasurementRecords {
public:
    MeasurementRecords() = default;
    // The first `count` records of a document (the record count of the
    // store a tool reads), sorted by the raw store: without a raw store
    // every record is a measurement.
    MeasurementRecords(IKVBRawdata* rawdata, std::int32_t count);

    // Measurements among the records.
    std::int32_t count() const { return std::int32_t(m_records.size()); }
    // Record index of measurement `m` (0 .. count() - 1).
    std::int32_t record(std::int32_t m) const { return m_records[std::size_t(m)]; }
    // Time stamps among the records.
    int timeStamps() const { return int(m_stamp.size() - m_records.size()); }
    bool isTimeStamp(std::int32_t index) const
    {
        return index >= 0 && std::size_t(index) < m_stamp.size() && m_stamp[std::size_t(index)];
    }

private:
    std::vector<std::int32_t> m_records;
    std::vector<bool> m_stamp;
};

// The time stamps among `records` whose time tag in `engdata` lies in the
// window [start, end] (see IsInTimeWindow); all of them without `window`.
int TimeStampsWithin(ITLVEngdata* engdata, const MeasurementRecords& records, bool window, double start, double end);

// What a tool says once about the time stamps it left out: "1 time stamp
// left out", "14 time stamps left out"; empty for none.
QString TimeStampsLeftOutText(int count);

// The object name of that caption on a chart.
inline constexpr const char* kTimeStampsCaptionName = "timeStampsLeftOut";
