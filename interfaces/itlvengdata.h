#pragma once
// The engineering-values store of one record document: one EngdataRecord
// per raw record, computed from the raw-record store through the station.
//
// Created by ProgID "TLVEngdata.CLSID_CCOMTLVEngdata.1.0" (class id
// TLVEngdataClsid). Methods return 0 (S_OK) on success and a non-zero
// status for a bad index or argument. Pointers handed out are borrowed.
//
// The store is dirty while its values may no longer match the records or
// the station: after SetDirty(TRUE), SetRawdata or SetStation, and, with
// the program's own raw-record store, after any change of the records'
// words, number or time tags, whoever made it. Recalculate converts the
// raw records again (ISiteModel::CalculateEngValues) and clears the flag;
// one that fails keeps the values of the last recalculation and leaves
// the store dirty. Counts, values and times read from a dirty store are
// those of the last recalculation (or load). Values are -1.0 where not
// valid; a record whose station gives no value has an empty value list.
//
// When the program's raw-record store has only had records appended since
// the store's own last successful recalculation, Recalculate converts only
// those (the result is the same as converting every record); after
// anything else (SetDirty, SetRawdata, SetStation, RemoveAllRecords, a
// load, a failed recalculation, any other change of the records) it
// converts every record. The store does not see a station changed in place
// (CopyTo, its dialog): whoever changes it calls SetDirty(TRUE) first.
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <cstdint>
#include <vector>

struct IKVBRawdata;
struct ISiteModel;

struct ITLVEngdata : IUnknown {
    static constexpr IID iid = MakeGuid("{0FE879C6-A4CB-11D2-B0E5-9CC063000000}");

    // 1.
    virtual HRESULT IsDirty(BOOL* dirty) = 0;
    // 2. Number of entries.
    virtual HRESULT GetRecordCount(std::int32_t* count) = 0;
    // 3. The raw-record store given by SetRawdata, or null.
    virtual HRESULT GetRawdata(IKVBRawdata** rawdata) = 0;
    // 4. One double per channel and the record's time tag; null pointers
    //    are skipped.
    virtual HRESULT GetRecordValues(std::int32_t index, std::vector<double>* values, TimeTag* time) = 0;
    // 5. Number of value columns: the longest value list.
    virtual HRESULT GetChannelCount(std::int32_t* count) = 0;
    // 6. The station given by SetStation, or null.
    virtual HRESULT GetStation(ISiteModel** station) = 0;
    // 7.
    virtual HRESULT GetRecordTime(std::int32_t index, TimeTag* time) = 0;
    // 8. Channel counted from 0. A channel past the record's value list
    //    gives -1.0 with S_OK; a bad record index gives E_INVALIDARG.
    virtual HRESULT GetRecordValue(std::int32_t index, std::int32_t channel, double* value) = 0;
    // 9. One entry per raw record, times taken from the records. Without
    //    records every entry is removed; without a station every entry has
    //    no values. Clears the dirty flag. Past 2^32-1 values in all it
    //    fails with E_OUTOFMEMORY.
    virtual HRESULT Recalculate() = 0;
    // 10. The whole entry of one record.
    virtual HRESULT GetRecord(std::int32_t index, EngdataRecord* record) = 0;
    // 11. Removes every entry and marks the store dirty.
    virtual HRESULT RemoveAllRecords() = 0;
    // 12. Stores or loads the store's own record at the archive's position.
    //     A load that fails leaves the store as it was and returns
    //     STG_E_READFAULT.
    virtual HRESULT Serialize(Archive* archive) = 0;
    // 13. TRUE: every value is to be converted anew (the station may have
    //     changed in place). FALSE: the values are those of the records as
    //     they stand now.
    virtual HRESULT SetDirty(BOOL dirty) = 0;
    // 14. Kept, borrowed; marks the store dirty.
    virtual HRESULT SetRawdata(IKVBRawdata* rawdata) = 0;
    // 15. Kept, borrowed; marks the store dirty.
    virtual HRESULT SetStation(ISiteModel* station) = 0;
};

// What the user is told when the values could not be recalculated.
inline constexpr const char* EngdataNotRecalculatedText =
    "The engineering values could not be recalculated from the records.";

inline constexpr CLSID TLVEngdataClsid = MakeGuid("{0CDBEDB7-5F54-4B25-9F72-7149237C7044}");
inline constexpr const char* TLVEngdataProgId = "TLVEngdata.CLSID_CCOMTLVEngdata.1.0";
