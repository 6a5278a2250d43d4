#pragma once
// Channels whose values are no data: a virtual sensor computes its value
// through its formula, and one whose formula is empty or does not compile
// in the formula engine gives the invalid value -1 for every record. The
// tools name such a channel instead of listing or plotting that value.
#include <QString>

#include <vector>

struct ITLVEngdata;

// One flag per channel of the document's station (index i is channel
// i+1): true for a virtual sensor without a formula that compiles. Empty
// without a station. Without the formula engine no formula can compute,
// so every virtual sensor is flagged.
std::vector<bool> InvalidFormulaChannels(ITLVEngdata* engdata);

// True when `channel` (from 0) is flagged in `flags`.
inline bool IsInvalidFormulaChannel(const std::vector<bool>& flags, int channel)
{
    return channel >= 0 && std::size_t(channel) < flags.size() && flags[std::size_t(channel)];
}

// The words the tools show for such a channel.
inline constexpr const char* kInvalidFormulaText = "invalid formula";
