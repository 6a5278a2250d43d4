#pragma once
// The distribution of one channel's values: key figures, the row of equal
// cells (around the mean or fixed), the share of the values in each cell,
// and the noise standard deviation; plus the channel selection and the
// series the statistics graph reads.
#include "summarysettings.h"

#include "interfaces/isitemodel.h"

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

struct IKVBRawdata;
struct ITLVEngdata;

// A bound on the number of cells, so that a tiny step cannot exhaust memory.
inline constexpr int kMaxDistributionCells = 100000;
inline constexpr const char* kArrayEmptyText = "Array is empty";

struct DistributionResult {
    double max = 0.0;
    double min = 0.0;
    double mean = 0.0;
    double stdev = 0.0;    // population form
    double noiseStd = 0.0;
    double cellWidth = 0.0;
    std::vector<double> cellStart;   // lower edge of each cell
    std::vector<double> cellPercent; // share of all values in each cell
};

// Key figures (except the noise), cells and percentages. False for an empty
// series; the result is then left as it was.
bool ComputeDistribution(const std::vector<double>& series, const SummarySettings& s, DistributionResult* result);
// The standard deviation of each value's distance from the moving mean of N
// values around it; 0 when there are too few values or N is below 1.
void ComputeNoiseStd(const std::vector<double>& series, int N, DistributionResult* result);

// The text of the key-figures panel.
QString KeyFiguresText(const DistributionResult& result);

// Which channels (index from 0) the graph analyses, and their headings.
class ChannelSelection {
public:
    std::map<int, std::uint8_t> flags; // index -> 1 selected, 0 not
    std::map<int, QString> headings;   // index -> heading

    // Rebuilds both maps when the channel count differs from the number
    // of flags, keeping the selected index when it still exists, else
    // selecting index 1.
    void Update(int channelCount, const ChannelTextMap& names);
    // Channel number (index + 1) of the first selected entry; 0 when none.
    int SelectedChannel() const;
    bool IsSelected(int index) const;
    // The dialog's list after a click: `ticked` holds the list's check
    // marks. A newly ticked channel becomes the only selected one; the
    // selected channel cannot be unticked. Returns the new check marks.
    std::vector<bool> ApplyTicks(const std::vector<bool>& ticked);
};

// The values of every selected channel, measurement record by measurement
// record; `timeStampsLeftOut` (when given) counts the time stamps left out.
std::vector<double> CollectDistributionSeries(IKVBRawdata* rawdata, ITLVEngdata* engdata, const SummarySettings& s,
    const ChannelSelection& selection, int* timeStampsLeftOut = nullptr);

// "Distribution Ch.%d - caption" or "Distribution Channel %d", with
// " - Raw data" for raw words.
QString DistributionTitle(int channel, const QString& sensorCaption, bool engineering);
