#pragma once
// Stations read from station information files (".sti"). The file text and
// its value list come from the station component (station/stifile.h); the
// library's import takes the values by position and fills what the file
// lacks with empty texts and zero coefficients.
#include "interfaces/isitemodel.h"
#include "platform/comptr.h"

#include <QStringList>

namespace marlog::library {

// Most channels a file may ask for; a larger count is taken as damage.
inline constexpr int kMaxStationInfoChannels = 1024;

// A new station from the values: identity from values 0 to 2, the channel
// count from value 4, then 11 values per channel; missing values count as
// empty texts and zero coefficients. Null (after the message) when no
// station object can be created.
ComPtr<ISiteModel> StationFromInfoValues(const QStringList& values);

} // namespace marlog::library
