/*
 * Builds the raw-data graph's series from a document: channel names come from the station's
 * parameters, the selection is sized to the longest record, and each record read adds one point
 * per selected channel. Records are read every k-th one, or all of them inside a fixed window. The
 * first time-stamp record ends the build with no series. seriesOf is refilled by every build and
 * maps channel to series number.
 */
#include "rawgraphmodel.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "tools/common/graphtext.h"
#include "tools/common/recordtimes.h"

#include <cmath>
#include <limits>

QString RawChannelName(int channel, const QMap<int, QString>& parameters)
{
    const auto name = parameters.constFind(channel);
    // Callers pass the channel number from 1; for example channel 3 named "Flow" gives "3. Flow",
    // and an unnamed one gives "Channel 3".
    if (name == parameters.constEnd())
        return QStringLiteral("Channel %1").arg(channel);
    return QStringLiteral("%1. ").arg(channel) + *name;
}

QMap<int, QString> RawGraphModel::ParameterNames() const
{
    QMap<int, QString> names;
    ISiteModel* station = nullptr;
    // No engdata, no station or a failed call yields an empty map, so every channel then gets the
    // "Channel %1" name.
    if (!engdata || engdata->GetStation(&station) != S_OK || !station)
        return names;
    ChannelTextMap parameters, units;
    if (station->GetParametersAndUnits(&parameters, &units) != S_OK)
        return names;
    for (const auto& [channel, text] : parameters)
        names.insert(channel, text);
    return names;
}

void RawGraphModel::ProposeTimeWindow()
{
    if (!settings.timeStart.valid)
        settings.timeStart = FirstRecordTime(rawdata);
    if (!settings.timeEnd.valid)
        settings.timeEnd = LastRecordTime(rawdata);
}

RawBuildResult RawGraphModel::Build(const std::function<void(int)>& onDecimate)
{
    RawBuildResult result;
    if (!rawdata)
        return result;
    const QMap<int, QString> parameters = ParameterNames();

    std::int32_t count = 0;
    // An unreadable count counts as too few, and no channel map is touched.
    if (rawdata->GetRecordCount(&count) != S_OK || count < 2) {
        result.status = RawBuildStatus::TooFew;
        return result;
    }

    std::int32_t longest = 0;
    if (rawdata->GetMaxRecordLength(&longest) != S_OK || longest < 0)
        longest = 0;
    // Names and selection are rebuilt only when the longest record length changes, so a user's
    // selection survives rebuilds of the same document. For example, longest 4 gives channels 0..3
    // selected as 0,1,1,1, and longest 1 selects channel 0.
    if (longest != selected.size()) {
        selected.clear();
        channelNames.clear();
        for (int i = 0; i < longest; ++i) {
            channelNames.insert(i, RawChannelName(i + 1, parameters));
            // The reference channel (word 0) is plotted only when it is
            // the only one.
            selected.insert(i, (i >= 1 || longest == 1) ? 1 : 0);
        }
    }

    const RawGraphSettings& s = settings;
    const bool window = s.fixedTime;
    // A fixed window reads every record (k = 1), so no record inside the window is skipped.
    const int k = window ? 1 : graphtext::DecimationFactor(count, 1);
    result.decimation = k;

    // Series numbers follow the channel order among the selected ones.
    seriesOf.clear();
    QMap<int, int> slot; // channel -> index into result.series
    for (auto it = selected.constBegin(); it != selected.constEnd(); ++it) {
        if (it.value() != 1)
            continue;
        RawSeries series;
        series.channel = it.key();
        // Numbers are taken before unused series are dropped, so they can skip: with channels 1, 2
        // and 3 selected and channel 2 never filled, the plotted series are numbered 0 and 2.
        series.series = int(result.series.size());
        series.legend = RawChannelName(it.key() + 1, parameters);
        slot.insert(it.key(), int(result.series.size()));
        result.series.append(series);
    }
    QVector<bool> used(result.series.size(), false);

    constexpr double gap = std::numeric_limits<double>::quiet_NaN();
    auto addGap = [&](RawSeries& series) {
        // Consecutive gaps collapse into one NaN point, so a run of bad records breaks a line only
        // once.
        if (!series.x.isEmpty() && std::isnan(series.x.last()))
            return;
        series.x.append(gap);
        series.y.append(gap);
    };

    for (std::int64_t r = 0; r < count; r += k) {
        WordArray words;
        TimeTag time;
        // An unreadable or empty record breaks every line.
        if (rawdata->GetRecord(std::int32_t(r), &words, &time) != S_OK || words.empty()) {
            for (RawSeries& series : result.series)
                addGap(series);
            continue;
        }
        // Records outside the window are skipped without a gap, so lines join across them.
        if (window && !IsInTimeWindow(time.date, s.timeStart.date, s.timeEnd.date))
            continue;
        // Points already collected are dropped; the result has TimeStamp status and no series.
        if (words[0] == TimeStampMarker) {
            result.series.clear();
            seriesOf.clear();
            result.status = RawBuildStatus::TimeStamp;
            return result;
        }
        for (int i = 0; i < result.series.size(); ++i) {
            RawSeries& series = result.series[i];
            // A record too short for this channel breaks only its line.
            if (size_t(series.channel) >= words.size()) {
                addGap(series);
                continue;
            }
            used[i] = true;
            series.x.append(time.date);
            series.y.append(double(words[size_t(series.channel)]));
        }
    }
    // Only channels that received a point have a series.
    QVector<RawSeries> plotted;
    for (int i = 0; i < result.series.size(); ++i) {
        if (!used[i])
            continue;
        seriesOf.insert(result.series[i].channel, result.series[i].series);
        plotted.append(result.series[i]);
    }
    result.series = plotted;

    result.status = RawBuildStatus::Built;
    // Announced once the records are known to make a graph: a document
    // that still holds time stamps gets the one message that matters.
    if (k > 1 && onDecimate)
        onDecimate(k);
    return result;
}
