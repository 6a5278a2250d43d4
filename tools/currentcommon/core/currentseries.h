#pragma once
// The current vectors the current tools draw: speed and direction channels
// of a document's engineering values turned into north and east components,
// averaged over N records and time-stamped, without any window.
#include "platform/timetag.h"
#include "tools/common/recordtimes.h"

#include <QString>
#include <QVector>

#include <functional>

struct IKVBRawdata;
struct ITLVEngdata;

namespace current {

// 3.1415926 / 180 and its inverse, as the current tools have always used.
inline constexpr double kDegToRad = 0.017453292222222222;
inline constexpr double kRadToDeg = 57.295780490442965;

using ::IntervalSeconds;

// The meter presets of the setup dialog.
enum class MeterPreset { Vkm9, Vkm7, Custom };
MeterPreset PresetOf(int speedChannel, int directionChannel);

// The series parameters a current tool keeps.
struct SeriesParams {
    int speedChannel = 2;     // from 1
    int directionChannel = 3; // from 1
    int averaging = 1;        // N
    bool decimate = false;    // block averaging (stick graph only)
    bool fixedTime = false;
    TimeTag timeStart;        // both ends included
    TimeTag timeEnd;
};

// How one tool turns the records into vectors.
struct SeriesOptions {
    bool blockAveraging = false;
    // The lists begin with (0, 0), stamped one interval before the first
    // kept record.
    bool startAtOrigin = false;
    // Displacements per interval (speed in cm/s) in place of velocities.
    bool displacement = false;
    bool kilometres = false;
    // A further check run once the record interval is known (the scatter
    // plot's station and sensor look-up); false ends the build unchanged.
    std::function<bool()> extraCheck;
};

enum class SeriesStatus {
    Unchanged, // a precondition failed: the previous chart stays
    Empty,     // fewer than two records: the chart is emptied
    Ready,     // the series can be computed
};

// What the preconditions found.
struct SeriesCheck {
    SeriesStatus status = SeriesStatus::Unchanged;
    DateSpan interval;
    long long intervalSeconds = 0;
};

struct Series {
    QVector<double> north;
    QVector<double> east;
    QVector<TimeTag> times;
    // Block averaging: the largest block magnitude; running averaging: the
    // largest raw speed of the kept records. 0 when nothing was kept.
    double largest = 0.0;
    // Time stamps left out (within the fixed window): they are no
    // measurements and take no interval of their own.
    int timeStampsLeftOut = 0;
};

// The preconditions, in order: a store; more than one measurement record
// (time stamps do not count); enough
// channels for both parameters; raw store, work session and interval; the
// extra check; an interval of at least one whole second.
SeriesCheck CheckSeries(ITLVEngdata* engdata, const SeriesParams& params, const SeriesOptions& options = {});

// The record loop over a store that passed CheckSeries, over its
// measurement records: time stamps are left out, and a vector's time is
// that of the measurement its averaging centres on. A record whose values
// cannot be read or do not reach both channels is passed over.
Series ComputeSeries(ITLVEngdata* engdata, const SeriesCheck& check, const SeriesParams& params,
    const SeriesOptions& options);

// FirstRecordTime and LastRecordTime of tools/common serve here too.
using ::FirstRecordTime;
using ::LastRecordTime;

// The averaging choices for a record count: 1, 3, 5 ... up to the largest
// odd number not above max(1, count / 4) and not above 99.
QVector<int> AveragingChoices(int recordCount);

// A window end from a date picker and a time picker: the date's year, month
// and day with the time's hour, minute and second.
TimeTag CombineDateTime(const TimeTag& date, const TimeTag& time);

// "North: %.0f\nEast:   %.0f", followed by "\nTime: " and the time when
// point k has one.
QString DataTipText(double north, double east, int k, const QVector<TimeTag>& times,
    const std::function<QString(const TimeTag&)>& formatTime = {});

} // namespace current
