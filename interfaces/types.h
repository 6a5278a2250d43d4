#pragma once
// Value types that cross component interfaces.
//
// Texts cross as QString, word arrays as WordArray, channel values as
// std::vector<double>, dates as TimeTag / DateSpan, icons as QIcon, windows
// as QWidget*. Archives are the platform Archive.
#include "platform/archive.h"
#include "platform/comptr.h"
#include "platform/timetag.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The words of one record; word i holds channel i+1.
using WordArray = std::vector<std::int32_t>;

// A channel value the device did not deliver, as the record store keeps it.
inline constexpr std::int32_t MissingWord = -1;
// The same value as the serial-port server hands it over.
inline constexpr std::int32_t MissingWordFromServer = 65535;

// Engineering values of one record: -1.0 where not valid.
struct EngdataRecord {
    TimeTag time;
    std::vector<double> values;
};
inline constexpr double InvalidEngValue = -1.0;
