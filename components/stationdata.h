#pragma once
// TLVStationData: the raw-record store of one record document.
#include "interfaces/ikvbrawdata.h"
#include "rawrecordtable.h"

namespace marlog::components {

class CTLVStationData final : public ComObject<IKVBRawdata, IRawRecordBatch, IRawRecordIntake> {
public:
    HRESULT AddRecord(const WordArray* words, const TimeTag* time) override;
    HRESULT IsTimeStampRecord(std::int32_t index, BOOL* isStamp) override;
    HRESULT DetectRecordInterval() override;
    HRESULT RecalculateTimeTags(DateSpan interval) override;
    HRESULT RemoveAllRecords() override;
    HRESULT MarkRecord(std::int32_t index, BOOL marked) override;
    HRESULT CopyFrom(IKVBRawdata* source) override;
    HRESULT GetMaxRecordLength(std::int32_t* words) override;
    HRESULT GetMinRecordLength(std::int32_t* words) override;
    HRESULT GetRecordCount(std::int32_t* count) override;
    HRESULT GetRecordLength(std::int32_t index, std::int32_t* words) override;
    HRESULT GetRecord(std::int32_t index, WordArray* words, TimeTag* time) override;
    HRESULT GetWorkSession(ITLVWorkSession** session) override;
    HRESULT GetRecordTime(std::int32_t index, TimeTag* time) override;
    HRESULT GetRecordWord(std::int32_t index, std::int32_t word, std::int32_t* value) override;
    HRESULT InsertRecord(std::int32_t index, const WordArray* words, TimeTag time) override;
    HRESULT IsRecordMarked(std::int32_t index, BOOL* marked) override;
    HRESULT RemoveRecord(std::int32_t index) override;
    HRESULT RemoveRecords(std::int32_t first, std::int32_t last) override;
    HRESULT SetRecord(const WordArray* words, TimeTag time, std::int32_t index) override;
    HRESULT Serialize(Archive* archive) override;
    HRESULT SetWorkSession(ITLVWorkSession* session) override;
    HRESULT SetRecordTime(std::int32_t index, TimeTag time) override;
    HRESULT SplitRecord(std::int32_t index, std::int32_t word) override;

    // IRawRecordBatch
    HRESULT EditRecords(const std::vector<std::int32_t>& remove,
                        const std::vector<RecordInsertion>& inserts) override;
    // IRawRecordIntake
    HRESULT ReserveRecords(std::int64_t records, std::int64_t words) override;
    HRESULT AppendRecordWords(std::int32_t length, const RecordWordFiller& fill) override;

    // The records themselves, for components of this library.
    const RawRecordTable& table() const { return m_table; }
    // Counts every call that may have changed the words, the number or the
    // time tags of the records (marks aside): values computed from the
    // records at one revision lag them at any other.
    std::uint64_t revision() const { return m_revision; }
    // The revision of the last call that may have changed the records
    // otherwise than by appending new ones at the end (set, remove, insert
    // inside, split, time tags, copy, load, clear). Values computed from
    // the records at a revision at or after it still hold for the records
    // they cover; the records appended since come after them.
    std::uint64_t rewrittenAt() const { return m_rewrittenAt; }

private:
    void appended() { ++m_revision; }
    void rewritten() { m_rewrittenAt = ++m_revision; }

    RawRecordTable m_table;
    std::uint64_t m_revision = 0;
    std::uint64_t m_rewrittenAt = 0;
    ITLVWorkSession* m_session = nullptr; // borrowed
};

} // namespace marlog::components
