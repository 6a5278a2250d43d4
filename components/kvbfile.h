#pragma once
// The content of a record document file (".kvb"): a 32-bit version, then
// the records of the work session, the raw-record store, the station and
// the engineering-values store (see docs/FORMATS.md).
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvworksession.h"

namespace marlog::components {

inline constexpr std::int32_t KvbFileVersion = 1;

struct KvbContent {
    ComPtr<ITLVWorkSession> session;
    ComPtr<IKVBRawdata> rawdata;
    ComPtr<ISiteModel> station;
    ComPtr<ITLVEngdata> engdata;

    // True when all four objects exist.
    bool complete() const { return session && rawdata && station && engdata; }
    // Creates the four objects by their ProgIDs and binds them (records to
    // the session, engineering values to the records and the station).
    // False when one cannot be created.
    bool create();
};

// Writes the version and the four records. False (archive failed) when a
// component could not store its record.
bool WriteKvbContent(Archive& ar, const KvbContent& content);

// Reads a whole file into newly created objects; *content is replaced only
// when every record was read. Any version number is read the same way.
// False with the archive failed otherwise; *why (when given) then says to
// the user why: the file is empty, is not a record document, is cut short,
// has an unknown version, or is damaged.
bool ReadKvbContent(Archive& ar, KvbContent* content, std::int32_t* version = nullptr, QString* why = nullptr);

} // namespace marlog::components
