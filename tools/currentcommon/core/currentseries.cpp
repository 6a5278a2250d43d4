/*
 * Turns a store's speed and direction channels into north and east vector components for the
 * current tools. CheckSeries works through the preconditions and reports whether the previous
 * chart stays, is emptied or can be rebuilt; ComputeSeries runs only on a Ready check and reuses
 * its interval. Each measurement record inside the optional window gives a vector, averaged either
 * in separate blocks of N or as a running mean, and stamped with the time of a record N positions
 * back. The remaining helpers build averaging choices, window ends, tip texts and tool captions.
 */
#include "currentseries.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvworksession.h"
#include "platform/cnumbers.h"
#include "tools/common/measurementrecords.h"
#include "tools/common/movingaverage.h"

#include <algorithm>
#include <cmath>

namespace current {

MeterPreset PresetOf(int speedChannel, int directionChannel)
{
    // Channel pairs 2/3 and 6/5 give the two presets; every other pair is Custom.
    if (speedChannel == 2 && directionChannel == 3)
        return MeterPreset::Vkm9;
    if (speedChannel == 6 && directionChannel == 5)
        return MeterPreset::Vkm7;
    return MeterPreset::Custom;
}

SeriesCheck CheckSeries(ITLVEngdata* engdata, const SeriesParams& params, const SeriesOptions& options)
{
    SeriesCheck check;
    if (!engdata)
        return check;
    std::int32_t count = 0;
    if (engdata->GetRecordCount(&count) != S_OK)
        return check;
    // Fewer than two measurement records empties the chart, while the failures before this point
    // leave the status Unchanged.
    if (MeasurementRecords(RawdataOf(engdata), count).count() <= 1) {
        check.status = SeriesStatus::Empty;
        return check;
    }
    std::int32_t channels = 0;
    if (engdata->GetChannelCount(&channels) != S_OK)
        return check;
    // Channels count from 1, so both must be at least 1 and no higher than the store's channel
    // count.
    if (params.speedChannel < 1 || params.directionChannel < 1
        || channels < std::max(params.speedChannel, params.directionChannel))
        return check;
    IKVBRawdata* raw = nullptr;
    if (engdata->GetRawdata(&raw) != S_OK || !raw)
        return check;
    ITLVWorkSession* session = nullptr;
    if (raw->GetWorkSession(&session) != S_OK || !session)
        return check;
    if (session->GetRecordInterval(&check.interval) != S_OK)
        return check;
    // The extra check runs only once the interval is known; if it returns false the status stays
    // Unchanged.
    if (options.extraCheck && !options.extraCheck())
        return check;
    // An interval that gives no positive whole number of seconds fails, so dt below is never 0.
    check.intervalSeconds = IntervalSeconds(check.interval.days);
    if (check.intervalSeconds <= 0)
        return check;
    check.status = SeriesStatus::Ready;
    return check;
}

namespace {

bool InWindow(const SeriesParams& p, const TimeTag& time)
{
    if (!p.fixedTime)
        return true;
    // Without a fixed window every record counts; with one, both ends count as inside.
    return IsInTimeWindow(time.date, p.timeStart.date, p.timeEnd.date);
}

// The time of measurement `m`.
TimeTag RecordTime(ITLVEngdata* engdata, const MeasurementRecords& measurements, int m)
{
    TimeTag time;
    // A block of one record at the very start has no record before it; it
    // takes its own time.
    engdata->GetRecordTime(measurements.record(std::max(m, 0)), &time);
    return time;
}

} // namespace

Series ComputeSeries(ITLVEngdata* engdata, const SeriesCheck& check, const SeriesParams& params,
    const SeriesOptions& options)
{
    Series out;
    if (!engdata || check.status != SeriesStatus::Ready)
        return out;
    // An averaging below 1 is treated as 1, so the block division below never divides by 0.
    const int n = std::max(params.averaging, 1);
    const double dt = double(check.intervalSeconds);
    if (options.startAtOrigin) {
        out.north.append(0.0);
        out.east.append(0.0);
    }
    CMovingAverage average;
    // Two running averages over N values: index 0 holds north and index 1 holds east.
    average.Init(2, n);
    double sumNorth = 0.0, sumEast = 0.0;
    int inBlock = 0;
    bool first = true;

    std::int32_t count = 0;
    engdata->GetRecordCount(&count);
    const MeasurementRecords measurements(RawdataOf(engdata), count);
    // Counted for the caller only; time stamps never enter the measurement loop.
    out.timeStampsLeftOut
        = TimeStampsWithin(engdata, measurements, params.fixedTime, params.timeStart.date, params.timeEnd.date);
    const size_t speedIndex = size_t(params.speedChannel - 1);
    const size_t directionIndex = size_t(params.directionChannel - 1);
    std::vector<double> values;
    for (int t = 0; t < measurements.count(); ++t) {
        TimeTag time;
        values.clear();
        if (engdata->GetRecordValues(measurements.record(t), &values, &time) != S_OK)
            continue;
        if (!InWindow(params, time))
            continue;
        if (values.size() <= std::max(speedIndex, directionIndex))
            continue;
        const double s = values[speedIndex];
        // Degrees become radians; north is speed times cosine and east is speed times sine, e.g.
        // speed 10 at 90 degrees gives north about 0 and east 10.
        const double a = values[directionIndex] * kDegToRad;
        double north, east;
        if (options.displacement) {
            // Speed in cm/s times the interval in seconds times 0.01 gives metres, and kilometres
            // scales this by a further 0.001, e.g. 50 cm/s north over 600 s gives 300 m, or 0.3
            // km.
            north = s * std::cos(a) * dt * 0.01;
            east = dt * s * std::sin(a) * 0.01;
            if (options.kilometres) {
                north *= 0.001;
                east *= 0.001;
            }
        } else {
            north = s * std::cos(a);
            east = s * std::sin(a);
        }
        // With startAtOrigin the origin point gets a time one interval before the first kept
        // record, so times stays aligned with north and east.
        if (first && options.startAtOrigin)
            out.times.append(time - check.interval);
        first = false;

        if (options.blockAveraging) {
            sumNorth += north;
            sumEast += east;
            // Records add up until N are in the block; a partial block left at the end is not
            // appended.
            if (++inBlock < n)
                continue;
            const double bn = sumNorth / n, be = sumEast / n;
            out.north.append(bn);
            out.east.append(be);
            out.largest = std::max(out.largest, std::sqrt(bn * bn + be * be));
            // The time is that of the record (N+1)/2 positions back, e.g. N=3 ending at record 5
            // takes record 3's time; N=1 at record 0 gives -1, which RecordTime raises to 0.
            out.times.append(RecordTime(engdata, measurements, t - (n + 1) / 2));
            sumNorth = sumEast = 0.0;
            inBlock = 0;
        } else {
            // Running mode keeps the largest raw speed, not the largest averaged magnitude.
            out.largest = std::max(out.largest, s);
            average.Push(0, north);
            average.Push(1, east);
            out.north.append(average.Mean(0));
            out.east.append(average.Mean(1));
            // Every kept record gives one averaged point, stamped with the record CentreOffset
            // positions back.
            out.times.append(RecordTime(engdata, measurements, t - average.CentreOffset(0)));
        }
    }
    return out;
}

QVector<int> AveragingChoices(int recordCount)
{
    // k is a quarter of the record count, at least 1 and at most 99; e.g. 30 records give k=7 and
    // the choices 1, 3, 5, 7, while 1000 records give 1 to 99.
    const int k = std::min(std::max(recordCount / 4, 1), 99);
    QVector<int> choices;
    for (int n = 1; n <= k; n += 2)
        choices.append(n);
    return choices;
}

TimeTag CombineDateTime(const TimeTag& date, const TimeTag& time)
{
    // If either the date or the time is invalid, the result is an invalid TimeTag rather than a
    // partial one.
    if (!date.valid || !time.valid)
        return TimeTag();
    return TimeTag::fromParts(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

QString DataTipText(double north, double east, int k, const QVector<TimeTag>& times,
    const std::function<QString(const TimeTag&)>& formatTime)
{
    QString text = marlog::CFormat("North: %.0f\nEast:   %.0f", north, east);
    // An index outside times leaves out the time line; without a formatter the time's locale text
    // is used.
    if (k >= 0 && k < times.size())
        text += QStringLiteral("\nTime: ") + (formatTime ? formatTime(times[k]) : times[k].localeText());
    return text;
}

} // namespace current

#include "currentsettings.h"

namespace current {

QString ToolCaption(ToolKind kind)
{
    // A value outside the three kinds falls through to the empty string.
    switch (kind) {
    case ToolKind::Stick:
        return QStringLiteral("Stick Diagram");
    case ToolKind::Scatter:
        return QStringLiteral("Current Scatter Diagram");
    case ToolKind::Progressive:
        return QStringLiteral("Progressive Vector Diagram");
    }
    return QString();
}

} // namespace current
