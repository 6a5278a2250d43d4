#pragma once
// The station hand-over: stations cross the clipboard and drag and drop as
// the text "Dump ISiteModel\n<token>". The token names an entry of one
// process-wide table of live stations; it is never an address, and token
// numbers are never reused. The table holds no references: a station leaves
// it when it is destroyed, and its token then finds nothing.
//
// Stations and receivers live on the user-interface thread; the table
// itself is safe to call from any thread.
#include "comptr.h"

#include <QString>

#include <cstdint>

#include "platform_export.h"

namespace marlog {

// The token of a live station, given on first request and kept for the
// station's life. 0 for a null station (and once the numbers run out).
MARLOG_PLATFORM_EXPORT std::int32_t StationToken(IUnknown* station);

// Called by a station as it is destroyed, with its identity (the IUnknown
// its QueryInterface gives): its token expires for good.
MARLOG_PLATFORM_EXPORT void ForgetStation(IUnknown* station);

// The station of a token, with a reference for the caller; null for a
// token that was never given or whose station is gone.
MARLOG_PLATFORM_EXPORT ComPtr<IUnknown> LookupStation(std::int32_t token);

// "Dump ISiteModel\n<token>".
MARLOG_PLATFORM_EXPORT QString StationTransferText(std::int32_t token);

// Reads a hand-over text: the prefix "Dump ISiteModel", one line feed, then
// a decimal number without sign or spaces that fits 32 bits, optionally
// followed by the zero terminator the clipboard block carries. False for
// anything else.
MARLOG_PLATFORM_EXPORT bool ParseStationTransferText(const QString& text, std::int32_t* token);

// Parse and look up in one: the live station a text names, or null.
MARLOG_PLATFORM_EXPORT ComPtr<IUnknown> StationFromTransferText(const QString& text);

} // namespace marlog
