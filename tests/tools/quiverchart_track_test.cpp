// The track of the progressive vector diagram and its shared axis range.
#include "tools/quiverchart/core/track.h"

#include <gtest/gtest.h>

namespace {

current::Series Steps(QVector<double> north, QVector<double> east)
{
    current::Series s;
    s.north = std::move(north);
    s.east = std::move(east);
    return s;
}

} // namespace

TEST(Track, PointsAreRunningSums)
{
    const Track t = MakeTrack(Steps({ 0, 1, 2, -4 }, { 0, 0.5, 0.5, 1 }));
    EXPECT_EQ(t.north, (QVector<double> { 0, 1, 3, -1 }));
    EXPECT_EQ(t.east, (QVector<double> { 0, 0.5, 1, 2 }));
}

TEST(Track, BothAxesShareOneRange)
{
    const struct {
        const char* name;
        QVector<double> north, east;
        double low, high;
    } cases[] = {
        // north steps to 12.5 and -3.2 (rounded 20, -10); east to 37 and 12
        // (rounded 40, 10)
        { "north below, east above", { 12.5, -15.7 }, { 37, -25 }, -10, 40 },
        // due north only: east stays 0, and the horizontal axis takes the
        // vertical axis's range
        { "due north", { 0, 40 }, { 0, 0 }, 0, 50 },
    };
    for (const auto& c : cases) {
        const Track t = MakeTrack(Steps(c.north, c.east));
        EXPECT_DOUBLE_EQ(t.low, c.low) << c.name;
        EXPECT_DOUBLE_EQ(t.high, c.high) << c.name;
    }
}

TEST(Track, EmptySeriesGivesEmptyTrack)
{
    const Track t = MakeTrack(current::Series {});
    EXPECT_TRUE(t.east.isEmpty());
    EXPECT_TRUE(t.north.isEmpty());
}
