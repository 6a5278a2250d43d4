#pragma once
// The raw-record store of one record document: an ordered list of records
// (indexes from 0), each a list of 32-bit signed words (word i = channel
// i+1; MissingWord = -1), a time tag with its valid flag and a marked flag.
//
// Created by ProgID "TLVStationData.CLSID_CTLVStationData.1.0" (class id
// TLVStationDataClsid). Methods return 0 (S_OK) on success and a non-zero
// status (E_INVALIDARG, E_POINTER) for a bad index or argument; null
// out-pointers are skipped where the comment says so.
//
// Time tags: a TimeStampRecord (first word 7, then year-2000 or year-1900
// before 2000, month, day, hour, minute) keeps its own time. That time is
// the time of the first measurement record after it; each further
// measurement record adds one recording interval. Measurement records
// before the first time stamp count backwards from it.
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <cstdint>

struct ITLVWorkSession;

struct IKVBRawdata : IUnknown {
    static constexpr IID iid = MakeGuid("{9E075974-A3F3-11D2-B0E4-969D4B000000}");

    // 1. Appends a record; a null or not-valid time gives a not-valid tag.
    virtual HRESULT AddRecord(const WordArray* words, const TimeTag* time) = 0;
    // 2. *isStamp = TRUE when the record's first word is 7.
    virtual HRESULT IsTimeStampRecord(std::int32_t index, BOOL* isStamp) = 0;
    // 3. Derives the recording interval from the time stamps and leaves it
    //    in the work session (not valid when none is found). For each pair
    //    of consecutive time stamps with measurement records between them,
    //    the time difference divided by the number of those records, in
    //    whole seconds; the interval is the value most pairs agree on.
    //    S_FALSE when there is no work session.
    virtual HRESULT DetectRecordInterval() = 0;
    // 4. Gives every record a time tag from the time stamps and the
    //    interval. A not-valid interval, or no time stamp, changes nothing.
    virtual HRESULT RecalculateTimeTags(DateSpan interval) = 0;
    // 5.
    virtual HRESULT RemoveAllRecords() = 0;
    // 6. Sets or clears the marked flag of a record.
    virtual HRESULT MarkRecord(std::int32_t index, BOOL marked) = 0;
    // 7. All records replaced by copies of the source's (words, times,
    //    marks). The work session stays.
    virtual HRESULT CopyFrom(IKVBRawdata* source) = 0;
    // 8. Word count of the longest record (0 when empty).
    virtual HRESULT GetMaxRecordLength(std::int32_t* words) = 0;
    // 9. Word count of the shortest record (0 when empty).
    virtual HRESULT GetMinRecordLength(std::int32_t* words) = 0;
    // 10.
    virtual HRESULT GetRecordCount(std::int32_t* count) = 0;
    // 11. Word count of one record.
    virtual HRESULT GetRecordLength(std::int32_t index, std::int32_t* words) = 0;
    // 12. The array is resized to the record's word count. Null pointers
    //     are skipped.
    virtual HRESULT GetRecord(std::int32_t index, WordArray* words, TimeTag* time) = 0;
    // 13. The session set by SetWorkSession (borrowed), or null.
    virtual HRESULT GetWorkSession(ITLVWorkSession** session) = 0;
    // 14.
    virtual HRESULT GetRecordTime(std::int32_t index, TimeTag* time) = 0;
    // 15. Word `word` (from 0) of a record; non-zero status past its end.
    virtual HRESULT GetRecordWord(std::int32_t index, std::int32_t word, std::int32_t* value) = 0;
    // 16. Inserted before `index` (index = count appends).
    virtual HRESULT InsertRecord(std::int32_t index, const WordArray* words, TimeTag time) = 0;
    // 17.
    virtual HRESULT IsRecordMarked(std::int32_t index, BOOL* marked) = 0;
    // 18. Later records move up.
    virtual HRESULT RemoveRecord(std::int32_t index) = 0;
    // 19. Both inclusive; E_INVALIDARG unless 0 <= first <= last < count.
    virtual HRESULT RemoveRecords(std::int32_t first, std::int32_t last) = 0;
    // 20. Words and time of a record replaced; its mark is kept.
    virtual HRESULT SetRecord(const WordArray* words, TimeTag time, std::int32_t index) = 0;
    // 21. Stores or loads the store's own record at the archive's position.
    //     A load that fails leaves the store as it was and returns
    //     STG_E_READFAULT.
    virtual HRESULT Serialize(Archive* archive) = 0;
    // 22. Kept, borrowed.
    virtual HRESULT SetWorkSession(ITLVWorkSession* session) = 0;
    // 23. Replaces the time tag of one record.
    virtual HRESULT SetRecordTime(std::int32_t index, TimeTag time) = 0;
    // 24. Words from `word` on become a new record right after it, with the
    //     same time tag; E_INVALIDARG unless 0 < word < the record's length.
    virtual HRESULT SplitRecord(std::int32_t index, std::int32_t word) = 0;
};

inline constexpr CLSID TLVStationDataClsid = MakeGuid("{B88FEAA1-2A90-43EB-80D5-0DB59CA1102C}");
inline constexpr const char* TLVStationDataProgId = "TLVStationData.CLSID_CTLVStationData.1.0";

// First word of a TimeStampRecord.
inline constexpr std::int32_t TimeStampMarker = 7;
