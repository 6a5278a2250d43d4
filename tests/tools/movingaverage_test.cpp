/*
 * Drives CMovingAverage, a set of per-channel sliding windows. Init sets the channel count and
 * window length and empties every window, Push appends to one channel, and Count, Mean and
 * CentreOffset read that channel back. Channels outside the Init range are ignored by Push and
 * read back as zero.
 */
#include "tools/common/movingaverage.h"

#include <gtest/gtest.h>

namespace {

TEST(MovingAverage, WindowOfThreeSlides)
{
    CMovingAverage avg;
    avg.Init(1, 3);
    struct Step {
        double push;
        int count;
        double mean;
        int offset;
    };
    // Once three values are held the oldest drops: after 7 the window is 2, 3, 7 with mean 4, and
    // after 8 it is 3, 7, 8 with mean 6; in each step the offset equals the count minus one.
    const Step steps[] = {
        { 1, 1, 1.0, 0 },
        { 2, 2, 1.5, 1 },
        { 3, 3, 2.0, 2 },
        { 7, 3, 4.0, 2 }, // 1 drops out: 2, 3, 7
        { 8, 3, 6.0, 2 },
    };
    for (const Step& s : steps) {
        avg.Push(0, s.push);
        EXPECT_EQ(avg.Count(0), s.count) << "after " << s.push;
        EXPECT_DOUBLE_EQ(avg.Mean(0), s.mean) << "after " << s.push;
        EXPECT_EQ(avg.CentreOffset(0), s.offset) << "after " << s.push;
    }
}

TEST(MovingAverage, WindowLengthsOneAndTwo)
{
    CMovingAverage avg;
    avg.Init(2, 1);
    for (double v : { 4.0, -2.5, 9.0 }) {
        avg.Push(1, v);
        EXPECT_DOUBLE_EQ(avg.Mean(1), v);
        EXPECT_EQ(avg.CentreOffset(1), 0);
        EXPECT_EQ(avg.Count(1), 1);
    }
    EXPECT_EQ(avg.Count(0), 0);

    avg.Init(1, 2);
    avg.Push(0, 1);
    EXPECT_EQ(avg.CentreOffset(0), 0);
    avg.Push(0, 3);
    EXPECT_EQ(avg.CentreOffset(0), 1);
    // With a window of two, after 1, 3 and 5 only 3 and 5 remain, hence the mean of 4.
    avg.Push(0, 5);
    EXPECT_EQ(avg.CentreOffset(0), 1);
    EXPECT_DOUBLE_EQ(avg.Mean(0), 4.0);
}

TEST(MovingAverage, ChannelsAreIndependentAndBoundsChecked)
{
    CMovingAverage avg;
    avg.Init(2, 2);
    avg.Push(0, 10);
    avg.Push(1, 20);
    avg.Push(2, 99);  // no such channel
    avg.Push(-1, 99); // no such channel
    EXPECT_DOUBLE_EQ(avg.Mean(0), 10);
    EXPECT_DOUBLE_EQ(avg.Mean(1), 20);
    EXPECT_DOUBLE_EQ(avg.Mean(2), 0.0);
    EXPECT_EQ(avg.CentreOffset(-1), 0);
    EXPECT_EQ(avg.Count(5), 0);
}

TEST(MovingAverage, InitEmptiesAndResizes)
{
    CMovingAverage avg;
    avg.Init(3, 2);
    for (int c = 0; c < 3; ++c)
        avg.Push(c, c + 1.0);
    avg.Init(3, 2);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(avg.Count(c), 0);
    avg.Push(2, 5);
    // Shrinking to one channel puts channel 2 out of range, so the next push to it is dropped.
    avg.Init(1, 2);
    EXPECT_EQ(avg.Channels(), 1);
    avg.Push(2, 5);
    EXPECT_EQ(avg.Count(2), 0);
    // a window length below 1 behaves as 1
    avg.Init(1, 0);
    avg.Push(0, 3);
    avg.Push(0, 4);
    EXPECT_DOUBLE_EQ(avg.Mean(0), 4.0);
}

} // namespace
