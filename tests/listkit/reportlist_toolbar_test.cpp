// Toolbar resources and the bitmap menu's item measurement.
#include "listkit/reportlist/core/toolbarresource.h"

#include <gtest/gtest.h>

// The serialized form here is 16 bytes: eight 16-bit words, four of them the ids. Byte 2 is the
// low byte of the second word, which holds the button width of 16 when words are little-endian.
// The image map skips separator ids (0), so 57634 gets image 1 and 40000 image 2. An id that is a
// separator or absent maps to -1.
TEST(ToolbarResource, ReadsWordsAndMapsImagesPastSeparators)
{
    ToolbarResource t;
    t.version = 1;
    t.buttonWidth = 16;
    t.buttonHeight = 15;
    t.ids = { 57635, 0, 57634, 40000 };
    const QByteArray data = SerializeToolbarResource(t);
    ASSERT_EQ(data.size(), 16);
    EXPECT_EQ(static_cast<unsigned char>(data[2]), 16); // little-endian words
    ToolbarResource back;
    ASSERT_TRUE(ParseToolbarResource(data, back));
    EXPECT_EQ(back.buttonHeight, 15);
    EXPECT_EQ(back.ids, t.ids);
    const auto map = ToolbarImageMap(back);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(ToolbarImageOf(map, 57634), 1);
    EXPECT_EQ(ToolbarImageOf(map, 40000), 2);
    EXPECT_EQ(ToolbarImageOf(map, 0), -1);
    EXPECT_EQ(ToolbarImageOf(map, 32797), -1);

    ToolbarResource bad;
    // Seven bytes cannot hold the leading words. Fourteen bytes hold all but the last id, so the
    // count in the header promises one id more than is there.
    EXPECT_FALSE(ParseToolbarResource(data.left(7), bad));
    EXPECT_FALSE(ParseToolbarResource(data.left(14), bad)); // fewer ids than counted
}

TEST(BitmapMenuItems, MeasurementFollowsTextAndImage)
{
    // In every non-separator, non-empty case, the height is at least 20 and grows with a taller
    // text, as in 30. The width adds 17 to the text width and then the larger of that height and
    // the image width. So 80, 14, 16 gives 80 + 17 + 20, and an image 40 wide gives 80 + 17 + 40.
    struct Case {
        bool separator, empty;
        int textW, textH, imgW, imgH;
        MenuItemSize size;
    } cases[] = {
        { true, false, 80, 14, 16, 15, { 10, 6 } },
        { false, true, 0, 0, 16, 15, { 100, 20 } },
        { false, false, 80, 14, 16, 15, { 80 + 17 + 20, 20 } }, // image taller than text
        { false, false, 80, 30, 16, 15, { 80 + 17 + 30, 30 } },
        { false, false, 80, 14, 40, 15, { 80 + 17 + 40, 20 } },
    };
    for (const Case& c : cases) {
        const MenuItemSize s = MeasureMenuItem(c.separator, c.empty, c.textW, c.textH, c.imgW, c.imgH);
        EXPECT_EQ(s.width, c.size.width) << c.textW << "x" << c.textH;
        EXPECT_EQ(s.height, c.size.height) << c.textW << "x" << c.textH;
    }
    // A 200-character text comes back cut to kMenuItemTextMax characters. A tab and the shortcut
    // after it are kept as given.
    EXPECT_EQ(MenuItemText(QString(200, 'a')).size(), kMenuItemTextMax);
    EXPECT_EQ(MenuItemText("Copy\tCtrl+C"), "Copy\tCtrl+C");
}
