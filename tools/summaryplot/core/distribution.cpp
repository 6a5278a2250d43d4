/*
 * Turns one channel's values into the figures of the statistics graph. ComputeDistribution finds
 * max, min, mean and the population standard deviation. It lays out equal cells either around the
 * mean or from a fixed start and step, then counts each cell's share by binary search in a sorted
 * copy. ComputeNoiseStd fills only noiseStd, so both are needed before KeyFiguresText formats the
 * panel. ChannelSelection keeps the per-index selection flags that CollectDistributionSeries uses
 * to pick values record by record; its Update must run first so the flags match the channel count.
 */
#include "distribution.h"

#include "platform/cnumbers.h"
#include "tools/common/recordvalues.h"

#include <algorithm>
#include <cmath>
#include <iterator>

bool ComputeDistribution(const std::vector<double>& series, const SummarySettings& s, DistributionResult* result)
{
    const std::size_t m = series.size();
    if (m == 0)
        return false;
    DistributionResult& r = *result;
    // Seeding max and min from the first value, not from 0, keeps them right for an all-negative
    // or all-positive series.
    r.max = series[0];
    r.min = series[0];
    double sum = 0.0;
    for (double x : series) {
        if (x > r.max)
            r.max = x;
        if (x < r.min)
            r.min = x;
        sum += x;
    }
    r.mean = sum / double(m);
    double squares = 0.0;
    for (double x : series)
        squares += (x - r.mean) * (x - r.mean);
    const double v = squares / double(m);
    // The guard also turns a NaN variance into 0, since NaN > 0 is false.
    r.stdev = v > 0.0 ? std::sqrt(v) : 0.0;

    // For equal values the span falls back to 1% of the mean, e.g. mean 50 gives 0.5; a mean of 0
    // gives width 0 and every cell then counts 0.
    const double spread = r.stdev > 0.0 ? r.stdev : r.mean * 0.01;
    double first = 0.0;
    double cells = 0.0;
    if (!s.histogram) {
        // Example: mean 10, stdev 2, spanFactor 3, cellsEachSide 12 gives w = 6, first = 4, 25
        // cells, each 12 / 25 = 0.48 wide.
        const double w = spread * s.spanFactor;
        first = r.mean - w;
        cells = 2.0 * double(s.cellsEachSide) + 1.0;
        r.cellWidth = (r.mean + w - first) / cells;
    } else {
        first = s.startValue;
        r.cellWidth = s.stepValue;
        // A partial last step is dropped, e.g. start 0, end 20.5, step 1 gives 20 cells covering
        // [0, 20).
        cells = std::trunc((s.endValue - s.startValue) / s.stepValue);
    }
    // Cell counts below 0 or beyond the bound (and a step of 0) give no
    // cells rather than arrays of impossible size.
    const int count = std::isfinite(cells) && cells >= 0.0 && cells <= double(kMaxDistributionCells) ? int(cells) : 0;
    // assign replaces the previous result's arrays, so no cells of an earlier layout remain.
    r.cellStart.assign(std::size_t(count), 0.0);
    r.cellPercent.assign(std::size_t(count), 0.0);
    // Counting in the sorted values keeps many cells over long series fast.
    // A NaN lies in no cell; it is left out of the sorting.
    std::vector<double> sorted;
    sorted.reserve(m);
    std::copy_if(series.begin(), series.end(), std::back_inserter(sorted), [](double x) { return !std::isnan(x); });
    std::sort(sorted.begin(), sorted.end());
    double edge = first;
    // Each edge is the previous one plus cellWidth, so rounding can accumulate across many cells.
    for (int j = 0; j < count; ++j) {
        r.cellStart[std::size_t(j)] = edge;
        const double upper = edge + r.cellWidth;
        // Values x with edge <= x < upper.
        const auto from = std::lower_bound(sorted.begin(), sorted.end(), edge);
        const auto to = std::lower_bound(from, sorted.end(), upper);
        const std::size_t inside = upper > edge ? std::size_t(to - from) : 0;
        // Shares are taken of all m values, including NaNs and values outside every cell, so they
        // can add up to less than 100.
        r.cellPercent[std::size_t(j)] = double(inside) / double(m) * 100.0;
        edge += r.cellWidth;
    }
    return true;
}

// Example with N = 3 and series 1, 2, 6, 4: residuals 2 − 3 = −1 and 6 − 4 = 2, mean 0.5, variance
// 2.25, noiseStd 1.5.
void ComputeNoiseStd(const std::vector<double>& series, int N, DistributionResult* result)
{
    // Cleared first, so every early return leaves 0 rather than an earlier figure.
    result->noiseStd = 0.0;
    const std::size_t m = series.size();
    if (N < 1 || m < std::size_t(N))
        return;
    const std::size_t n = std::size_t(N);
    const std::size_t k = m - n + 1;
    // k is 1 when m equals N; a single residual has no spread.
    if (k <= 1)
        return;
    std::vector<double> residuals(k);
    for (std::size_t i = 0; i < k; ++i) {
        double sum = 0.0;
        for (std::size_t j = i; j < i + n; ++j)
            sum += series[j];
        // The value at offset n/2 is the window's middle for odd N; for even N it is the one just
        // after the middle.
        residuals[i] = series[i + n / 2] - sum / double(n);
    }
    double sum = 0.0;
    for (double r : residuals)
        sum += r;
    const double mean = sum / double(k);
    double squares = 0.0;
    for (double r : residuals)
        squares += (r - mean) * (r - mean);
    const double v = squares / double(k);
    result->noiseStd = v > 0.0 ? std::sqrt(v) : 0.0;
}

QString KeyFiguresText(const DistributionResult& r)
{
    return marlog::CFormat(" Max=      %.2f\r\n Min=      %.2f\r\n Mean=     %.2f\r\n Stdev=    %.2f\r\n Barwidth= %.2f\r\n"
                   " NoiseStd= %.2f\r\n",
        r.max, r.min, r.mean, r.stdev, r.cellWidth, r.noiseStd);
}

// The last flagged index in map order is remembered before the early return; when the count is
// unchanged, both maps stay as they are.
void ChannelSelection::Update(int channelCount, const ChannelTextMap& names)
{
    int selected = 1;
    for (const auto& [index, flag] : flags)
        if (flag != 0)
            selected = index;
    if (channelCount == int(flags.size()))
        return;
    flags.clear();
    headings.clear();
    for (int k = 0; k < channelCount; ++k) {
        headings[k] = ChannelHeading(k + 1, names);
        flags[k] = 0;
    }
    // A remembered index that no longer exists falls back to index 1, e.g. index 5 with 3
    // channels.
    flags[selected < channelCount ? selected : 1] = 1;
}

int ChannelSelection::SelectedChannel() const
{
    for (const auto& [index, flag] : flags)
        if (flag == 1)
            return index + 1;
    return 0;
}

bool ChannelSelection::IsSelected(int index) const
{
    const auto it = flags.find(index);
    return it != flags.end() && it->second == 1;
}

// Ticks pair with flags by position in index order. Example: flags {0:1, 1:0, 2:0} and ticks {T,
// F, T} deselect 0, select 2, and return {F, F, T}.
std::vector<bool> ChannelSelection::ApplyTicks(const std::vector<bool>& ticked)
{
    std::vector<bool> marks = ticked;
    if (ticked.size() != flags.size())
        return marks;
    int lastSelected = -1;
    int k = 0;
    for (auto& [index, flag] : flags) {
        const bool was = flag == 1;
        if (was)
            lastSelected = index;
        // A channel that is still ticked and was selected is the old choice beside a new tick, so
        // it is dropped and its mark cleared.
        if (ticked[std::size_t(k)] && was) {
            flag = 0;
            marks[std::size_t(k)] = false;
        } else if (ticked[std::size_t(k)]) {
            flag = 1;
        } else if (was) {
            flag = 0;
        }
        ++k;
    }
    // No selection remains only when the user unticked the selected channel; it is restored and
    // its mark set again.
    if (SelectedChannel() == 0 && lastSelected >= 0) {
        flags[lastSelected] = 1;
        int position = 0;
        for (const auto& entry : flags) {
            if (entry.first == lastSelected)
                marks[std::size_t(position)] = true;
            ++position;
        }
    }
    return marks;
}

std::vector<double> CollectDistributionSeries(IKVBRawdata* rawdata, ITLVEngdata* engdata, const SummarySettings& s,
    const ChannelSelection& selection, int* timeStampsLeftOut)
{
    std::vector<double> series;
    const RecordSelection records { s.engineering, s.fixedTime, s.timeStart, s.timeEnd };
    // With several indices selected, their values interleave record by record.
    const int leftOut = ForEachRecord(rawdata, engdata, records, [&](const std::vector<double>& values) {
        for (std::size_t j = 0; j < values.size(); ++j)
            if (selection.IsSelected(int(j)))
                series.push_back(values[j]);
    });
    if (timeStampsLeftOut)
        *timeStampsLeftOut = leftOut;
    return series;
}

// Example: channel 3, empty caption, raw data gives "Distribution Channel 3 - Raw data".
QString DistributionTitle(int channel, const QString& sensorCaption, bool engineering)
{
    QString title = sensorCaption.isEmpty() ? QStringLiteral("Distribution Channel %1").arg(channel)
                                            : QStringLiteral("Distribution Ch.%1 - ").arg(channel) + sensorCaption;
    if (!engineering)
        title += QStringLiteral(" - Raw data");
    return title;
}
