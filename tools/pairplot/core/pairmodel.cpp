/*
 * Reads from the open documents what the inter-dependency graph needs, without any window. Free
 * helpers name channels and compare two documents for the set-up's offer list. `PairGraphModel`
 * holds the settings, the dependent channel selection and the registry and own document pointers;
 * `engdata` must be set before `Build`. `Build` settles the dependent document and refreshes the
 * names, then walks the own document's measurement records with a decimation step. It pairs the
 * own independent channel value with each selected dependent channel, giving series with NaN gaps
 * and rounded axis ranges.
 */
#include "pairmodel.h"

#include "interfaces/ikvbdatainterface.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvworksession.h"
#include "tools/common/axislimits.h"
#include "tools/common/graphtext.h"
#include "tools/common/plotsubject.h"
#include "tools/common/measurementrecords.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

QString PairChannelName(int channel, const QMap<int, QString>& parameters, const QMap<int, QString>& units)
{
    const auto name = parameters.constFind(channel);
    const auto unit = units.constFind(channel);
    // For example, channel 4 with a name but no unit gives "Channel 4".
    if (name == parameters.constEnd() || unit == units.constEnd())
        return QStringLiteral("Channel %1").arg(channel);
    // For example, channel 4 named "Speed" with unit "m/s" gives "4. Speed [m/s]".
    return QStringLiteral("%1. ").arg(channel) + *name + QStringLiteral(" [") + *unit + QLatin1Char(']');
}

QMap<int, QString> PairChannelNames(ITLVEngdata* engdata)
{
    QMap<int, QString> names;
    std::int32_t count = 0;
    // A null store or a failing count gives an empty map.
    if (!engdata || engdata->GetChannelCount(&count) != S_OK)
        return names;
    QMap<int, QString> parameters, units;
    ISiteModel* station = nullptr;
    // Without a station, or when names and units cannot be read, every channel falls back to
    // "Channel n".
    if (engdata->GetStation(&station) == S_OK && station) {
        ChannelTextMap p, u;
        if (station->GetParametersAndUnits(&p, &u) == S_OK) {
            for (const auto& [channel, text] : p)
                parameters.insert(channel, text);
            for (const auto& [channel, text] : u)
                units.insert(channel, text);
        }
    }
    // Keys count from 0 while the shown numbers count from 1.
    for (int i = 0; i < count; ++i)
        names.insert(i, PairChannelName(i + 1, parameters, units));
    return names;
}

DocumentReference ReadDocumentReference(ITLVEngdata* engdata)
{
    DocumentReference ref;
    if (!engdata)
        return ref;
    // A failing read leaves a default time tag.
    if (engdata->GetRecordTime(0, &ref.firstTime) != S_OK)
        ref.firstTime = TimeTag();
    IKVBRawdata* raw = nullptr;
    ITLVWorkSession* session = nullptr;
    // The interval is read only when both the raw data and its work session come back; otherwise
    // it stays default.
    if (engdata->GetRawdata(&raw) == S_OK && raw && raw->GetWorkSession(&session) == S_OK && session)
        if (session->GetRecordInterval(&ref.interval) != S_OK)
            ref.interval = DateSpan();
    std::int32_t count = 0;
    if (engdata->GetRecordCount(&count) == S_OK)
        ref.records = count;
    return ref;
}

bool OfferDocument(const DocumentReference& own, const DocumentReference& other, bool checking)
{
    // Without checking, every document is offered.
    if (!checking)
        return true;
    const TimeTag& a = own.firstTime;
    const TimeTag& b = other.firstTime;
    // Validity must match; two invalid first times count as equal, and their fields are not
    // compared.
    if (a.valid != b.valid)
        return false;
    if (a.valid
        && (a.year() != b.year() || a.month() != b.month() || a.day() != b.day() || a.hour() != b.hour()
            || a.minute() != b.minute() || a.second() != b.second()))
        return false;
    if (own.interval.valid != other.interval.valid)
        return false;
    if (own.interval.valid && own.interval.days != other.interval.days)
        return false;
    // For example, own 100 records: a document with 120 is offered, one with 80 is not.
    return other.records >= own.records;
}

PairGraphModel::PairGraphModel()
    : titleOf([](CDocument*) { return QString(); })
{
}

int PairGraphModel::DocumentCount() const
{
    std::int32_t count = 0;
    // A missing registry, a failing call or a negative count all count as no documents.
    if (!registry || registry->GetDocumentCount(&count) != S_OK || count < 0)
        return 0;
    return count;
}

bool PairGraphModel::Document(int index, PairDocument* document) const
{
    *document = PairDocument();
    return registry && index >= 0
        && registry->GetDocument(index, &document->rawdata, &document->engdata, &document->document) == S_OK;
}

void PairGraphModel::FindOwnServerEntry()
{
    const int count = DocumentCount();
    for (int i = 0; i < count; ++i) {
        PairDocument d;
        // Matching is by store pointer; when nothing matches, `ownDocument` keeps its earlier
        // value.
        if (Document(i, &d) && d.engdata && d.engdata == engdata) {
            ownDocument = d.document;
            return;
        }
    }
}

void PairGraphModel::BuildChannelNameMap(ITLVEngdata* dependent, int defaultIndex)
{
    std::int32_t count = 0;
    if (!dependent || dependent->GetChannelCount(&count) != S_OK || count < 0)
        count = 0;
    // When the count is unchanged, the names and selections are kept; this is why callers clear
    // `selected` first to force a rebuild.
    if (count == selected.size())
        return;
    channelNames = PairChannelNames(dependent);
    selected.clear();
    for (int i = 0; i < count; ++i)
        selected.insert(i, (i == defaultIndex && i != 0) ? 1 : 0);
}

void PairGraphModel::ChooseDependentDocument(int index)
{
    PairDocument d;
    Document(index, &d);
    // Clearing forces the rebuild, and default index 0 leaves every channel unselected.
    selected.clear();
    channelNames.clear();
    BuildChannelNameMap(d.engdata, 0);
}

PairBuildResult PairGraphModel::Build(const std::function<void(int)>& onDecimate)
{
    PairBuildResult result;
    if (!engdata)
        return result;
    std::int32_t count = 0;
    if (engdata->GetRecordCount(&count) != S_OK) {
        result.status = PairBuildStatus::TooFew;
        return result;
    }
    // Time stamps are no measurements: the passes run over the own
    // document's measurement records.
    const MeasurementRecords measurements(rawdata ? rawdata : RawdataOf(engdata), count);
    if (measurements.count() < 2) {
        result.status = PairBuildStatus::TooFew;
        return result;
    }

    // The dependent document: the remembered one, else the own one.
    PairDocument dependent;
    // The remembered document is used only when it is a valid index that yields a store.
    if (!(dependentDocument >= 0 && Document(dependentDocument, &dependent) && dependent.engdata)) {
        dependent = PairDocument { rawdata, engdata, ownDocument };
        const int documents = DocumentCount();
        int found = -1;
        for (int i = 0; ownDocument && i < documents; ++i) {
            PairDocument d;
            if (Document(i, &d) && d.document == ownDocument) {
                found = i;
                if (d.engdata)
                    dependent = d;
                break;
            }
        }
        // An own document missing from the registry is its own dependent
        // document all the same.
        dependentDocument = found;
        ownDocumentIndex = found;
        selected.clear();
        channelNames.clear();
    }
    // After a reset, the third channel (index 2) starts out selected.
    BuildChannelNameMap(dependent.engdata, 2);

    ISiteModel* ownStation = nullptr;
    // The own names are refreshed only when a station is present; otherwise the earlier names
    // stay.
    if (engdata->GetStation(&ownStation) == S_OK && ownStation)
        ownChannelNames = PairChannelNames(engdata);

    // `k` is the record step; `onDecimate` hears about it only when records are skipped.
    const int k = graphtext::DecimationFactor(measurements.count(), 1);
    result.decimation = k;
    if (k > 1 && onDecimate)
        onDecimate(k);

    const bool foreign = dependentDocument != ownDocumentIndex;
    // A foreign dependent document's legends get its title stem and " - " in front.
    const QString lead = foreign ? graphtext::TitleStem(titleOf(dependent.document)) + QStringLiteral(" - ") : QString();

    seriesOf.clear();
    QMap<int, int> slot;
    // `QMap` iterates by key, so series numbers follow channel order.
    for (auto it = selected.constBegin(); it != selected.constEnd(); ++it) {
        if (it.value() != 1)
            continue;
        PairSeries series;
        series.channel = it.key();
        series.series = int(result.series.size());
        series.legend = lead + channelNames.value(it.key());
        slot.insert(it.key(), series.series);
        result.series.append(series);
    }
    // Marks the series that received at least one point.
    QVector<bool> used(result.series.size(), false);

    constexpr double gap = std::numeric_limits<double>::quiet_NaN();
    // Never adds two gaps in a row; an empty series gets a gap as its first entry.
    auto addGap = [&](PairSeries& s) {
        if (!s.x.isEmpty() && std::isnan(s.x.last()))
            return;
        s.x.append(gap);
        s.y.append(gap);
    };
    // These bounds are copied into the result only when at least one point was added.
    double xMax = DBL_MIN, xMin = DBL_MAX, yMax = DBL_MIN, yMin = DBL_MAX;
    bool any = false;
    const int independent = settings.independentChannel;

    // A record of another dependent document that is a time stamp is
    // left out of its pass as well.
    IKVBRawdata* dependentRaw = dependent.rawdata ? dependent.rawdata : RawdataOf(dependent.engdata);
    const bool otherDocument = dependent.engdata != engdata;
    result.timeStampsLeftOut = measurements.timeStamps();
    if (otherDocument)
        for (std::int32_t m = 0; m < measurements.count(); ++m)
            if (IsTimeStampAt(dependentRaw, measurements.record(m)))
                ++result.timeStampsLeftOut;

    // For example, with `k` = 4 the passes visit measurements 0, 4, 8, and so on.
    for (std::int64_t j = 0; j < measurements.count(); j += k) {
        const std::int32_t r = measurements.record(std::int32_t(j));
        if (otherDocument && IsTimeStampAt(dependentRaw, r))
            continue;
        std::vector<double> own, dep;
        // A record that cannot be read in either document puts a gap into every series.
        if (engdata->GetRecordValues(std::int32_t(r), &own, nullptr) != S_OK
            || dependent.engdata->GetRecordValues(std::int32_t(r), &dep, nullptr) != S_OK) {
            for (PairSeries& s : result.series)
                addGap(s);
            continue;
        }
        for (int i = 0; i < result.series.size(); ++i) {
            PairSeries& s = result.series[i];
            const int c = s.channel;
            // A channel the record lacks, on either side, leaves a gap.
            if (size_t(c) >= own.size() || size_t(c) >= dep.size() || independent < 0
                || size_t(independent) >= own.size()) {
                addGap(s);
                continue;
            }
            const double iv = own[size_t(independent)];
            const double dv = dep[size_t(c)];
            // `independentOnY` swaps the axes of every pair.
            const double x = settings.independentOnY ? dv : iv;
            const double y = settings.independentOnY ? iv : dv;
            s.x.append(x);
            s.y.append(y);
            used[i] = true;
            any = true;
            xMax = std::max(xMax, x);
            xMin = std::min(xMin, x);
            yMax = std::max(yMax, y);
            yMin = std::min(yMin, y);
        }
    }

    // Series that got no point are dropped. `seriesOf` keeps the numbers assigned before the drop:
    // with channels 2 and 5 selected and only 5 plotted, it holds {5:1}.
    QVector<PairSeries> plotted;
    for (int i = 0; i < result.series.size(); ++i) {
        if (!used[i])
            continue;
        seriesOf.insert(result.series[i].channel, result.series[i].series);
        plotted.append(result.series[i]);
    }
    result.series = plotted;

    if (any) {
        // Rounded only when points exist; otherwise the result keeps 0 to 1 on both axes.
        RoundAxisLimits(yMax, yMin);
        RoundAxisLimits(xMax, xMin);
        result.xMin = xMin;
        result.xMax = xMax;
        result.yMin = yMin;
        result.yMax = yMax;
    }

    // The own channel's name is looked up by the same index from 0.
    QString label = ownChannelNames.value(independent);
    // The own document's title is prefixed only when the independent axis is X and the dependent
    // document is foreign.
    if (!settings.independentOnY && foreign)
        label = graphtext::TitleStem(titleOf(ownDocument)) + QStringLiteral(" - ") + label;
    result.axisLabel = label;
    result.labelOnY = settings.independentOnY;
    // The values on the axes: the independent channel and its axis, the
    // dependent document (by its store) and its plotted channels.
    result.subject = QStringLiteral("independent %1 on %2; dependent %3: %4")
                         .arg(independent)
                         .arg(settings.independentOnY ? QLatin1Char('Y') : QLatin1Char('X'))
                         .arg(quintptr(dependent.engdata))
                         .arg(SelectedChannelsKey(selected));
    result.status = PairBuildStatus::Built;
    return result;
}
