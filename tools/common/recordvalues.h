#pragma once
// What the spectrum and statistics tools read from a document alike: the
// values of every record of the store in use, within a fixed period or
// not, and the channel headings and titles from the station.
#include "interfaces/isitemodel.h"
#include "platform/timetag.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct IKVBRawdata;
struct ITLVEngdata;

// Which records are read.
struct RecordSelection {
    bool engineering = false; // engineering values, else raw words
    bool fixedTime = false;   // only records within [start, end]
    TimeTag start, end;
};

// Calls `take` with the values of every measurement record in order (raw
// words as doubles, a missing word as -1.0). A record whose read fails is
// left out, and so is one outside the fixed period. Time stamps are no
// measurements: the result is the number of them left out (within the
// fixed period).
int ForEachRecord(IKVBRawdata* rawdata, ITLVEngdata* engdata, const RecordSelection& selection,
    const std::function<void(const std::vector<double>&)>& take);

// Record count of the store in use; 0 without the store or on failure.
int StoreRecordCount(IKVBRawdata* rawdata, ITLVEngdata* engdata, bool engineering);
// The measurement records among them (time stamps not counted).
int MeasurementCount(IKVBRawdata* rawdata, ITLVEngdata* engdata, bool engineering);
// Channels: the engineering store's count, or the words every raw
// measurement record has.
int StoreChannelCount(IKVBRawdata* rawdata, ITLVEngdata* engdata, bool engineering);

// Channel number -> parameter name from the engineering store's station;
// empty without a station.
ChannelTextMap StationParameterNames(ITLVEngdata* engdata);
// "%d. name" when the map names channel `channel` (from 1), else
// "Channel %d".
QString ChannelHeading(int channel, const ChannelTextMap& names);

// The sensor's parameter name, with engineering values followed by its
// short unit in square brackets; empty without a station or sensor.
QString SensorCaption(ITLVEngdata* engdata, int channel, bool engineering);


