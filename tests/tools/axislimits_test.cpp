#include "tools/common/axislimits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

struct LimitsCase {
    double max, min;
    double wantMax, wantMin;
};

class RoundAxisLimitsTable : public ::testing::TestWithParam<LimitsCase> { };

TEST_P(RoundAxisLimitsTable, RoundsBothEnds)
{
    const LimitsCase c = GetParam();
    double max = c.max, min = c.min;
    RoundAxisLimits(max, min);
    EXPECT_NEAR(max, c.wantMax, std::fabs(c.wantMax) * 1e-12 + 1e-15) << "max " << c.max << " min " << c.min;
    EXPECT_NEAR(min, c.wantMin, std::fabs(c.wantMin) * 1e-12 + 1e-15) << "max " << c.max << " min " << c.min;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundAxisLimitsTable,
    ::testing::Values(
        LimitsCase { 37, 12, 40, 10 },
        LimitsCase { 40, 0, 50, 0 },
        LimitsCase { 5, 0.5, 6, 0 },
        LimitsCase { 0.037, 0.001, 0.04, 0 },
        LimitsCase { 5000, 20, 5010, 100 },
        LimitsCase { -37, -80, -30, -90 },
        LimitsCase { 3, 3, 4, 0 },
        LimitsCase { 2e-11, 0, 0.0002, 0 },
        // a negative minimum moves away from zero, the positive maximum up
        LimitsCase { 12.5, -3.2, 20, -10 },
        // a maximum below the minimum is first lifted just above it
        LimitsCase { 1, 25, 30, 20 },
        // small values keep their own scale; a small positive minimum drops to 0
        LimitsCase { 0.5, 0.2, 0.6, 0 },
        LimitsCase { 250, 180, 260, 170 }));

TEST(RoundAxisLimits, LargeMagnitudesRoundWithoutOverflow)
{
    // Beyond the range of 32-bit integers the rounding still moves the
    // maximum up and the minimum down.
    double max = 3.7e9, min = 1.2e9;
    RoundAxisLimits(max, min);
    EXPECT_DOUBLE_EQ(max, 3700000010.0);
    EXPECT_DOUBLE_EQ(min, 1199999990.0);

    max = 7.3e20;
    min = -7.3e20;
    RoundAxisLimits(max, min);
    EXPECT_TRUE(std::isfinite(max));
    EXPECT_TRUE(std::isfinite(min));
    EXPECT_GT(max, 7.3e20);
    EXPECT_LT(min, -7.3e20);
    EXPECT_LT(max, 7.31e20);
}

TEST(RoundAxisLimits, NonFiniteValuesAreLeftAlone)
{
    double max = INFINITY, min = 0;
    RoundAxisLimits(max, min);
    EXPECT_TRUE(std::isinf(max));
    EXPECT_EQ(min, 0);
    max = 5;
    min = NAN;
    RoundAxisLimits(max, min);
    EXPECT_EQ(max, 5);
    EXPECT_TRUE(std::isnan(min));
}

} // namespace
