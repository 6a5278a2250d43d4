// The half-range of the current scatter plot's axes.
#include "tools/velocitycloud/core/scatteraxis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

current::Series Points(QVector<double> north, QVector<double> east)
{
    current::Series s;
    s.north = std::move(north);
    s.east = std::move(east);
    return s;
}

} // namespace

// Each case's expected value is the largest magnitude among the widened extremes of both axes, so
// one half-range serves north and east alike; in the first case the east minimum of -80 widens to
// -90 and gives 90.
TEST(ScatterAxis, OneHalfRangeForBothAxes)
{
    const struct {
        const char* name;
        QVector<double> north, east;
        double range;
    } cases[] = {
        // each pair is widened first: (12.5, -3.2) to (20, -10), (-37, -80)
        // to (-30, -90), (37, 12) to (40, 10), (250, 180) to (260, 170)
        { "west reaches furthest", { 12.5, -3.2 }, { -37, -80 }, 90 },
        { "north reaches furthest", { 37, 12 }, { 12.5, -3.2 }, 40 },
        { "east reaches furthest", { -37, -80 }, { 250, 180 }, 260 },
    };
    // Manual scaling is off, so the third argument plays no part; the case name is streamed into
    // any failure message.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScatterHalfRange(Points(c.north, c.east), false, 0.0), c.range) << c.name;
}

TEST(ScatterAxis, ManualRangeWhateverTheData)
{
    // With the manual flag set, the given value comes back unchanged, even with data reaching 900
    // and even when that value is 0.
    EXPECT_EQ(ScatterHalfRange(Points({ 0, 900 }, { 0, -700 }), true, 50.0), 50.0);
    EXPECT_EQ(ScatterHalfRange(Points({ 0 }, { 0 }), true, 0.0), 0.0);
}

TEST(ScatterAxis, OriginAloneGivesAFiniteRange)
{
    // With zero spread on both axes the result must still be finite and not negative; no exact
    // value is required.
    const double r = ScatterHalfRange(Points({ 0 }, { 0 }), false, 0.0);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_GE(r, 0.0);
}
