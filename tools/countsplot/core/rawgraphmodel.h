#pragma once
// What the raw-data graph reads from its document, without any window: the
// channel names and selection, and the series of one build (raw words
// against record time, decimated or cut to a fixed window).
#include "platform/timetag.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <functional>

struct IKVBRawdata;
struct ITLVEngdata;

struct RawGraphSettings {
    bool showLegend = true;
    bool showTitle = false;
    bool noShadows = false;
    int lineWidth = 2;
    QString title = QStringLiteral("Raw Data Graph");
    bool fixedTime = false;
    TimeTag timeStart;
    TimeTag timeEnd;
};

// One plotted channel. Points are time (platform date value) and word;
// a gap is a point whose both values are NaN.
struct RawSeries {
    int channel = 0; // from 0
    int series = 0;  // its number among the plotted channels
    QString legend;
    QVector<double> x;
    QVector<double> y;
};

enum class RawBuildStatus {
    NoStore,    // nothing happened
    TooFew,     // fewer than 2 records: empty chart
    TimeStamp,  // a time-stamp record stopped the build: empty chart
    Built,
};

struct RawBuildResult {
    RawBuildStatus status = RawBuildStatus::NoStore;
    QVector<RawSeries> series; // in channel order
    int decimation = 1;
};

// "%d. name" for a channel the station names (number from 1), else
// "Channel %d".
QString RawChannelName(int channel, const QMap<int, QString>& parameters);

class RawGraphModel {
public:
    RawGraphSettings settings;
    QMap<int, int> selected;         // channel from 0 -> 1 plotted
    QMap<int, QString> channelNames; // channel from 0 -> name
    QMap<int, int> seriesOf;         // channel -> series, from the last build

    // Borrowed from the document.
    IKVBRawdata* rawdata = nullptr;
    ITLVEngdata* engdata = nullptr;

    // The station's parameter names by channel number from 1; empty without
    // a station.
    QMap<int, QString> ParameterNames() const;

    // One build. `onDecimate` is told K before a decimated read (K > 1).
    RawBuildResult Build(const std::function<void(int)>& onDecimate = {});

    // Sets an unset fixed window to the first and last valid record times.
    void ProposeTimeWindow();
};
