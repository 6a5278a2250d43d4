// The channel map's walk order decides the order of stored channels and of
// copies, so it is pinned down here for the cases that matter.
#include "interfaces/isitemodel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Channels = std::vector<std::int32_t>;

ChannelMap<int> MapOf(const Channels& inserted)
{
    ChannelMap<int> map;
    for (std::int32_t c : inserted)
        map.setAt(c, c * 10);
    return map;
}

Channels Range(int from, int to)
{
    Channels out;
    for (int c = from; c <= to; ++c)
        out.push_back(c);
    return out;
}

Channels Concat(Channels a, const Channels& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ChannelMap, WalkOrderFollowsBucketsAndChainHeads)
{
    struct Case {
        const char* name;
        Channels inserted;
        Channels walked;
    };
    Channels down15 = Range(1, 15);
    std::reverse(down15.begin(), down15.end());
    const Case cases[] = {
        {"one bucket walks newest first", {1, 2, 3}, {3, 2, 1}},
        {"insertion order, not number order", {3, 1, 2}, {2, 1, 3}},
        {"buckets ascend", {16, 1}, {1, 16}},
        {"1..20: bucket 0 then bucket 1", Range(1, 20), Concat(down15, {20, 19, 18, 17, 16})},
        // 272 >> 4 = 17, which wraps to bucket 0 and joins channels 1..15.
        {"bucket index wraps modulo 17", {1, 272, 16}, {272, 1, 16}},
        // -1 taken as unsigned: 0x0FFFFFFF % 17 = 15, after bucket 1.
        {"negative channels hash unsigned", {-1, 16, 1}, {1, 16, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelMap<int> map = MapOf(c.inserted);
        EXPECT_EQ(map.channels(), c.walked);
        EXPECT_EQ(map.count(), int(c.inserted.size()));
        for (std::int32_t ch : c.inserted)
            EXPECT_EQ(*map.find(ch), ch * 10);
    }
}

TEST(ChannelMap, ReplacingKeepsThePlaceRemovingAndAddingMovesToHead)
{
    ChannelMap<int> map = MapOf({1, 2, 3});
    map.setAt(2, 99);
    EXPECT_EQ(map.channels(), (Channels {3, 2, 1}));
    EXPECT_EQ(*map.find(2), 99);

    EXPECT_TRUE(map.remove(1));
    EXPECT_FALSE(map.remove(1));
    map.setAt(1, 5);
    EXPECT_EQ(map.channels(), (Channels {1, 3, 2}));

    map[7] += 4; // absent: entered with a default value at the head
    EXPECT_EQ(*map.find(7), 4);
    EXPECT_EQ(map.channels(), (Channels {7, 1, 3, 2}));
    EXPECT_FALSE(map.contains(8));
    int v = -3;
    EXPECT_FALSE(map.lookup(8, &v));
    EXPECT_EQ(v, -3);

    map.clear();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(map.begin(), map.end());
}

} // namespace
