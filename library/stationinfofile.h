#pragma once
// Station information files (".sti"), the station exchange with the maker's
// older reading program: 8-bit text with CRLF line ends, a [STATION] block
// and one [CHANNAL k] block per real sensor. The reader keeps only the
// values (what follows "= " up to the line end) and uses them by position.
#include "interfaces/isitemodel.h"
#include "platform/comptr.h"

#include <QByteArray>
#include <QStringList>

namespace marlog::library {

// Most channels a file may ask for; a larger count is taken as damage.
inline constexpr int kMaxStationInfoChannels = 1024;

// The file text of a station: its real sensors numbered 1, 2, ... without
// gaps; interval in minutes.
QByteArray StationInfoText(ISiteModel* station, int intervalMinutes);

// The values of a file, in order.
QStringList StationInfoValues(const QByteArray& bytes);

// A new station from the values: identity from values 0 to 2, the channel
// count from value 4, then 11 values per channel; missing values count as
// empty texts and zero coefficients. Null (after the message) when no
// station object can be created.
ComPtr<ISiteModel> StationFromInfoValues(const QStringList& values);

} // namespace marlog::library
