/*
 * Gives the formula tests a bit-for-bit double comparison that prints both values in hex and
 * decimal on failure, and a helper that loads several channel values into an evaluator.
 */
#pragma once
// Helpers shared by the formula tests.
#include "formula/engine/functionevaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace formulatest {

using ChannelValues = std::initializer_list<std::pair<std::uint32_t, double>>;

// Exactly the same double (NaNs compare by being NaN).
inline ::testing::AssertionResult SameDouble(double expected, double actual)
{
    // NaNs are checked first so that two NaNs count as the same even when their bit patterns
    // differ.
    if (std::isnan(expected) && std::isnan(actual))
        return ::testing::AssertionSuccess();
    // Compares bytes, not with ==, so 0.0 and -0.0 count as different.
    if (std::memcmp(&expected, &actual, sizeof(double)) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << std::hexfloat << expected << " (" << std::defaultfloat
                                         << expected << "), got " << std::hexfloat << actual << " ("
                                         << std::defaultfloat << actual << ")";
}

inline void SetChannels(marlog::formula::FunctionEvaluator& f, ChannelValues channels)
{
    for (const auto& [channel, value] : channels)
        ASSERT_EQ(f.SetChannelValue(value, channel), 0) << "channel " << channel;
}

} // namespace formulatest
