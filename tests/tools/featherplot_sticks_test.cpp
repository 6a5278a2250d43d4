// The sticks of the stick graph: which are left out, their bearing and
// magnitude.
#include "tools/featherplot/core/sticks.h"

#include <gtest/gtest.h>

#include <cmath>

using current::Series;

namespace {

Series SeriesOf(std::initializer_list<std::pair<double, double>> northEast, double largest)
{
    Series s;
    int i = 0;
    for (const auto& [n, e] : northEast) {
        s.north.append(n);
        s.east.append(e);
        s.times.append(TimeTag::fromDate(100.0 + i++));
    }
    s.largest = largest;
    return s;
}

} // namespace

TEST(Sticks, LeftOutBelowAFiftiethOfTheLargest)
{
    const struct {
        double largest, magnitude;
        bool leftOut;
    } cases[] = {
        { 100.0, 2.0, false },  // exactly a fiftieth stays
        { 100.0, 1.99, true },
        { 100.0, 0.0, true },   // zero is left out while the largest is not
        { 0.0, 0.0, false },    // 0 / 0 is not a number: kept
        { 0.0, 3.0, false },
        { -1.0, 0.5, false },   // a largest of -1 (no value) keeps everything
    };
    for (const auto& c : cases)
        EXPECT_EQ(StickLeftOut(c.largest, c.magnitude), c.leftOut) << c.largest << " / " << c.magnitude;
}

TEST(Sticks, BearingMagnitudeAndIndex)
{
    const Series s = SeriesOf({ { 10.0, 0.0 }, { 0.0, 10.0 }, { -10.0, 0.0 }, { 0.1, 0.0 }, { 0.0, -20.0 }, { 3.0, 4.0 } }, 20.0);
    const QVector<Stick> sticks = MakeSticks(s);
    ASSERT_EQ(sticks.size(), 5); // 0.1 is below 20 / 50
    const struct {
        int index;
        double bearing, magnitude;
    } expected[] = { { 0, 0.0, 10.0 }, { 1, 90.0, 10.0 }, { 2, 180.0, 10.0 }, { 4, -90.0, 20.0 }, { 5, 53.13, 5.0 } };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sticks[i].index, expected[i].index);
        EXPECT_NEAR(sticks[i].bearing, expected[i].bearing, 0.01) << i;
        EXPECT_DOUBLE_EQ(sticks[i].magnitude, expected[i].magnitude) << i;
        EXPECT_EQ(sticks[i].time, s.times[expected[i].index].date);
    }
    // back to north and east within the precision of the two constants
    EXPECT_NEAR(StickNorth(sticks[4]), 3.0, 1e-6);
    EXPECT_NEAR(StickEast(sticks[4]), 4.0, 1e-6);
}

TEST(Sticks, AllZeroKeepsEveryStick)
{
    const QVector<Stick> sticks = MakeSticks(SeriesOf({ { 0.0, 0.0 }, { 0.0, 0.0 }, { 0.0, 0.0 } }, 0.0));
    EXPECT_EQ(sticks.size(), 3);
}
