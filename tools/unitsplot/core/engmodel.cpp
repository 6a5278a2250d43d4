/*
 * Reads the open documents through the registry and turns them into what the engineering-values
 * graph draws. BuildChannelNames keeps three maps per document id (channel selection, channel
 * labels, lead text) in step with the registry, and DropClosedDocuments prunes ids the registry no
 * longer finds. BuildSeries then reads those maps to decide which channels become series.
 * BuildSeries and ShiftDate write back into settings: the automatic Y limits and the fixed
 * window's bounds. FindOwnServerEntry sets ownDocument, which BuildChannelNames uses to preselect
 * channels, so the own document gets its default selection only if FindOwnServerEntry ran first.
 */
#include "engmodel.h"

#include "interfaces/ikvbdatainterface.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "platform/cnumbers.h"
#include "tools/common/axislimits.h"
#include "tools/common/formulacheck.h"
#include "tools/common/graphtext.h"
#include "tools/common/measurementrecords.h"
#include "tools/common/movingaverage.h"
#include "tools/common/plotsubject.h"
#include "tools/common/recordtimes.h"

#include <vector>

namespace {

// Copies the channel-to-text pairs into a QMap; QMap::insert replaces, so a repeated channel keeps
// its last text.
QMap<int, QString> ToQMap(const ChannelTextMap& map)
{
    QMap<int, QString> out;
    for (const auto& [channel, text] : map)
        out.insert(channel, text);
    return out;
}

} // namespace

// titleOf starts as a function that returns an empty string for every document; it is a public
// member, so a caller may replace it before lead texts and page titles are made.
EngGraphModel::EngGraphModel()
    : titleOf([](CDocument*) { return QString(); })
{
}

int EngGraphModel::DocumentCount() const
{
    // A missing registry, a failed call and a negative count all read as no documents, so callers'
    // loops simply do not run.
    if (!registry)
        return 0;
    std::int32_t count = 0;
    if (registry->GetDocumentCount(&count) != S_OK || count < 0)
        return 0;
    return count;
}

bool EngGraphModel::Document(int index, DocumentEntry* entry) const
{
    *entry = DocumentEntry();
    // The entry was reset just before, so a failing GetDocument leaves null pointers and id 0
    // behind rather than stale values.
    if (!registry || registry->GetDocument(index, &entry->rawdata, &entry->engdata, &entry->document) != S_OK)
        return false;
    // A failed id lookup still counts as success but leaves id 0, which BuildChannelNames rejects
    // and the setup dialog skips.
    if (entry->document && registry->GetDocumentId(entry->document, &entry->id) != S_OK)
        entry->id = 0;
    return true;
}

// Matching is by pointer identity of the engineering-values store. With no documents or a failing
// registry call, ownDocument keeps its previous value; only a complete scan without a match resets
// it to 0.
void EngGraphModel::FindOwnServerEntry()
{
    if (!engdata)
        return;
    const int count = DocumentCount();
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        DocumentEntry entry;
        if (!Document(i, &entry))
            return;
        if (entry.engdata == engdata) {
            ownDocument = entry.id;
            return;
        }
    }
    ownDocument = 0;
}

bool EngGraphModel::HasGraphData() const
{
    const int count = DocumentCount();
    for (int i = 0; i < count; ++i) {
        DocumentEntry entry;
        // A failing registry call ends the scan with false, even if a later document would have
        // had data.
        if (!Document(i, &entry))
            return false;
        if (!entry.engdata)
            continue; // a document without engineering values
        std::int32_t records = 0;
        if (entry.engdata->GetRecordCount(&records) != S_OK)
            return false;
        if (records > 1)
            return true;
    }
    return false;
}

// Labels come from the station's parameter and unit texts, or from empty maps when there is no
// station or the call fails. A document lacking a raw store, document pointer or id makes the
// method return false before DropClosedDocuments runs, with earlier documents already updated.
bool EngGraphModel::BuildChannelNames()
{
    const int count = DocumentCount();
    if (count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        DocumentEntry entry;
        if (!Document(i, &entry))
            return false;
        if (!entry.engdata)
            continue; // a document without engineering values
        if (!entry.rawdata || !entry.document || entry.id == 0)
            return false;
        ISiteModel* station = nullptr;
        if (entry.engdata->GetStation(&station) != S_OK)
            return false;

        QMap<int, QString> parameters, units;
        if (station) {
            ChannelTextMap p, u;
            if (station->GetParametersAndUnits(&p, &u) == S_OK) {
                parameters = ToQMap(p);
                units = ToQMap(u);
            }
        }

        const DocumentId id = entry.id;
        ChannelSelection selection;
        // With no remembered selection, any labels left for this id are dropped; a fresh selection
        // and label map are built below unless the document has no channels.
        if (maps.selections.contains(id))
            selection = maps.selections.value(id);
        else
            maps.labels.remove(id);

        // The lead text is made only for a new id and never refreshed here, so a later title
        // change or a change in the document count leaves it as it was.
        if (!maps.leadTexts.contains(id))
            maps.leadTexts.insert(id, graphtext::LeadText(titleOf(entry.document), count));

        std::int32_t channels = 0;
        // A failed or negative channel count skips this document but the scan goes on.
        if (entry.engdata->GetChannelCount(&channels) != S_OK || channels < 0)
            continue;
        // An unchanged channel count keeps the user's selection and labels; any other count
        // discards them. Example: a remembered 4-channel selection with 5 channels now is rebuilt
        // with defaults.
        if (channels == selection.size())
            continue;
        ChannelSelection newSelection;
        ChannelLabels newLabels;
        for (int c = 0; c < channels; ++c) {
            // Label numbers are 1-based: channel index 0 is passed as 1.
            newLabels.insert(c, graphtext::ChannelLabel(c + 1, parameters, units));
            int selected = 0;
            // Default selection: in the own document every channel except the first, unless it is
            // the only one; in other documents none. Example: 3 channels give {0:0, 1:1, 2:1}; 1
            // channel gives {0:1}.
            if (id == ownDocument)
                selected = (c != 0 || channels == 1) ? 1 : 0;
            newSelection.insert(c, selected);
        }
        maps.selections.insert(id, newSelection);
        maps.labels.insert(id, newLabels);
    }
    DropClosedDocuments();
    return true;
}

void EngGraphModel::DropClosedDocuments()
{
    if (!registry)
        return;
    // A document counts as closed when the registry cannot find its id; each of the three maps is
    // pruned with that same test.
    auto gone = [this](DocumentId id) { return registry->FindDocumentId(id) != S_OK; };
    maps.selections.removeIf([&](auto it) { return gone(it.key()); });
    maps.labels.removeIf([&](auto it) { return gone(it.key()); });
    maps.leadTexts.removeIf([&](auto it) { return gone(it.key()); });
}

// Records are walked with step K, every channel's value goes into a per-channel moving average,
// and a point is added once a window holds `averaging` values, timed by the record at the window's
// centre. In automatic mode both Y limits are tracked over the points of all documents.
EngBuildResult EngGraphModel::BuildSeries(const std::function<void(int)>& onDecimate)
{
    EngBuildResult result;
    EngGraphSettings& s = settings;
    // An averaging of 0 or less is treated as 1, that is no smoothing.
    const int averaging = s.averaging < 1 ? 1 : s.averaging;
    const int count = DocumentCount();
    if (count > 0 && !s.manualScale) {
        // Reset only when there are documents to scan: yMin starts at DBL_MAX so any mean lowers
        // it, yMax at DBL_MIN, the smallest positive double, so any larger mean raises it.
        s.yMax = DBL_MIN;
        s.yMin = DBL_MAX;
    }

    for (int d = 0; d < count; ++d) {
        DocumentEntry entry;
        if (!Document(d, &entry) || !entry.engdata)
            continue;
        std::int32_t records = 0;
        if (entry.engdata->GetRecordCount(&records) != S_OK)
            continue;
        // Time stamps are no measurements: the series runs over the
        // measurement records alone, decimated and averaged as if the
        // time stamps had been removed.
        const MeasurementRecords measurements(entry.rawdata ? entry.rawdata : RawdataOf(entry.engdata), records);
        const std::int32_t n = measurements.count();
        // Documents with fewer than two measurement records, or with no selection or labels for
        // their id, contribute no series.
        if (n < 2)
            continue;
        if (!maps.selections.contains(entry.id) || !maps.labels.contains(entry.id))
            continue;
        // Counted for every document that gets this far, whether or not any of its channels is
        // selected.
        result.timeStampsLeftOut
            += TimeStampsWithin(entry.engdata, measurements, s.fixedTime, s.timeStart.date, s.timeEnd.date);
        const ChannelSelection selection = maps.selections.value(entry.id);
        const ChannelLabels labels = maps.labels.value(entry.id);
        const bool hasLead = maps.leadTexts.contains(entry.id);
        const QString lead = maps.leadTexts.value(entry.id);

        // A fixed time window is read without decimation; otherwise DecimationFactor picks K from
        // the measurement count and the averaging, and onDecimate is told each K > 1 before that
        // document is read.
        const int K = s.fixedTime ? 1 : graphtext::DecimationFactor(n, averaging);
        if (K > 1 && onDecimate)
            onDecimate(K);

        std::int32_t channels = 0;
        if (entry.engdata->GetChannelCount(&channels) != S_OK)
            channels = 0;
        // One moving-average window per channel, started afresh for each document, holding
        // `averaging` values.
        CMovingAverage avg;
        avg.Init(channels, averaging);
        const std::vector<bool> invalidFormula = InvalidFormulaChannels(entry.engdata);
        // Each selected channel with an invalid formula is reported by lead text plus label; the
        // lead part is empty when the document has none.
        for (int i = 0; i < channels; ++i)
            if (selection.value(i) == 1 && IsInvalidFormulaChannel(invalidFormula, i))
                result.invalidFormulas << lead + labels.value(i);

        // Each selected channel of the document keeps one series, made when
        // its first point is plotted.
        QMap<int, int> seriesOf;
        // t is kept across channels and records: when the centre record's time cannot be read, the
        // point reuses the last time found.
        TimeTag t;
        std::vector<double> values;
        // M counts measurement records and steps by K; measurements.record maps it to the record
        // index in the store. Example: K = 3 visits measurement records 0, 3, 6 and so on.
        for (std::int64_t M = 0; M < n; M += K) {
            const std::int32_t N = measurements.record(std::int32_t(M));
            TimeTag recordTime;
            values.clear();
            // A record that cannot be read is skipped without touching any average.
            if (entry.engdata->GetRecordValues(N, &values, &recordTime) != S_OK)
                continue;
            // In fixed-time mode records without a valid time, or outside the window, are skipped
            // before averaging, so the averages hold only records inside the window.
            if (s.fixedTime
                && (!recordTime.valid || !IsInTimeWindow(recordTime.date, s.timeStart.date, s.timeEnd.date)))
                continue;
            for (int i = 0; i < int(values.size()); ++i) {
                // Every channel is pushed, selected or not, so all windows advance together with
                // the records.
                avg.Push(i, values[size_t(i)]);
                const double mean = avg.Mean(i);
                const int off = avg.CentreOffset(i);
                TimeTag pointTime;
                // The point is timed at the window's centre, counted back in steps of K. Example:
                // M = 20, K = 4 and centre offset 2 give centre 12, the time of measurement record
                // 12.
                const std::int64_t centre = M - std::int64_t(off) * K;
                if (centre >= 0 && entry.engdata->GetRecordTime(measurements.record(std::int32_t(centre)), &pointTime) == S_OK)
                    t = pointTime;
                // Points appear only once the window is full: with averaging 5, the first four
                // visited records of a document give no point.
                if (selection.value(i) != 1 || avg.Count(i) != averaging || IsInvalidFormulaChannel(invalidFormula, i))
                    continue;
                if (!t.valid)
                    continue; // a record without time tag has no place on the axis
                // A series is created on the channel's first point, so a selected channel without
                // any point gets no series; seriesOf maps the channel to its index in
                // result.series.
                auto found = seriesOf.constFind(i);
                int index;
                if (found == seriesOf.constEnd()) {
                    EngSeries series;
                    series.document = entry.id;
                    series.channel = i;
                    // Without a lead text for the document the legend stays empty.
                    if (hasLead)
                        series.legend = lead + labels.value(i);
                    index = int(result.series.size());
                    result.series.append(series);
                    seriesOf.insert(i, index);
                } else {
                    index = *found;
                }
                result.series[index].x.append(t.date);
                result.series[index].y.append(mean);
                result.anyPoint = true;
                if (!s.manualScale) {
                    if (mean > s.yMax)
                        s.yMax = mean;
                    if (mean < s.yMin)
                        s.yMin = mean;
                }
            }
        }
    }

    if (!s.manualScale) {
        if (result.anyPoint) {
            // With a point in any document the tracked limits go through RoundAxisLimits; with
            // none the empty range 0 to 1 is used. Manual limits are left untouched.
            RoundAxisLimits(s.yMax, s.yMin);
        } else {
            s.yMax = kEmptyYMax;
            s.yMin = kEmptyYMin;
        }
    }
    // The limits returned are the ones now held in settings, so result and settings agree.
    result.yMax = s.yMax;
    result.yMin = s.yMin;
    return result;
}

TimeTag EngGraphModel::FirstRecordTime() const
{
    // Reads the own raw store, not the registry's documents.
    return ::FirstRecordTime(rawdata);
}

TimeTag EngGraphModel::LastRecordTime() const
{
    return ::LastRecordTime(rawdata);
}

bool EngGraphModel::ShiftDate(bool forward)
{
    EngGraphSettings& s = settings;
    // Only a fixed window moves, and only when the own engineering store is known.
    if (!s.fixedTime || !engdata)
        return false;
    std::int32_t count = 0;
    if (engdata->GetRecordCount(&count) != S_OK || count < 1)
        return false;
    TimeTag first, last;
    // The bounds are the times of the first and last record of the own engineering store.
    if (engdata->GetRecordTime(0, &first) != S_OK || engdata->GetRecordTime(count - 1, &last) != S_OK)
        return false;
    // A window may end exactly on the first or last record.
    const double length = s.timeEnd.date - s.timeStart.date;
    // Both ends move by the window's length, so the length is kept; a move that would end after
    // the last record or start before the first is refused and nothing changes. Example: window 10
    // to 12 with the last record at 15 moves to 12 to 14, then 14 to 16 is refused.
    if (forward) {
        if (IsLaterTime(s.timeEnd.date + length, last.date))
            return false;
        s.timeStart.date += length;
        s.timeEnd.date += length;
    } else {
        if (IsEarlierTime(s.timeStart.date - length, first.date))
            return false;
        s.timeStart.date -= length;
        s.timeEnd.date -= length;
    }
    return true;
}

QString EngGraphModel::PlotSubject() const
{
    const EngGraphSettings& s = settings;
    // Parts are joined with ';': the time window key, the Y scale, then one part per remembered
    // document in ascending id order.
    QStringList parts { TimeWindowKey(s.fixedTime, s.timeStart, s.timeEnd) };
    // Manual limits use 17 significant digits, so two different doubles never give the same text;
    // automatic mode leaves out the current limits, which BuildSeries rewrites.
    parts << (s.manualScale ? QStringLiteral("Y %1..%2").arg(s.yMin, 0, 'g', 17).arg(s.yMax, 0, 'g', 17)
                            : QStringLiteral("Y automatic"));
    // Every document with a selection map is listed, including one where no channel is selected.
    for (auto doc = maps.selections.constBegin(); doc != maps.selections.constEnd(); ++doc)
        parts << QStringLiteral("%1: %2").arg(doc.key()).arg(SelectedChannelsKey(doc.value()));
    return parts.join(QLatin1Char(';'));
}

// Example: record counts 0, 120 and 80 give 80. A failed or negative document count yields 0, as
// does any call failing part-way.
int EngGraphModel::SmallestRecordCount() const
{
    if (!registry)
        return 0;
    std::int32_t count = 0;
    if (registry->GetDocumentCount(&count) != S_OK)
        return 0;
    int smallest = 0;
    for (int i = 0; i < count; ++i) {
        DocumentEntry entry;
        if (!Document(i, &entry))
            return 0;
        if (!entry.engdata)
            continue;
        std::int32_t records = 0;
        if (entry.engdata->GetRecordCount(&records) != S_OK)
            return 0;
        if (records > 0 && (smallest == 0 || records < smallest))
            smallest = records;
    }
    return smallest;
}

QString DataTipText(const QVector<double>& alternating, int index, const std::function<QString(double)>& formatTime)
{
    if (index < 0 || index >= alternating.size())
        return QString();
    // The time is the even index of each pair. Example: index 3 in [t0, v0, t1, v1] gives
    // timeIndex 2 and valueIndex 3.
    const int timeIndex = index % 2 == 0 ? index : index - 1;
    const int valueIndex = timeIndex + 1;
    // A trailing time without a value shows the value 0.
    const double value = valueIndex < alternating.size() ? alternating[valueIndex] : 0.0;
    const double time = alternating[timeIndex];
    // Without formatTime the platform date value is shown as its locale text.
    return QStringLiteral("Time: ") + (formatTime ? formatTime(time) : TimeTag::fromDate(time).localeText()) + QStringLiteral("\nValue: ")
        + marlog::CFormat("%g", value);
}
