// Glyphs, outlines and layout of the LED-style digit display.
#include "listkit/digitdisplay/core/digitglyphs.h"

#include <gtest/gtest.h>

using namespace digitdisplay;

namespace {
// Drops each point's move flag, so outlines compare as plain coordinate lists.
std::vector<std::pair<int, int>> Points(const SegmentOutline& o)
{
    std::vector<std::pair<int, int>> points;
    for (const SegmentPoint& p : o)
        points.emplace_back(p.x, p.y);
    return points;
}
using P = std::vector<std::pair<int, int>>;
} // namespace

// Digits, space and '-' are seven-segment glyphs, '.' and ':' are dot glyphs, and '*', '+' and
// capitals are fourteen-segment glyphs; the masks are compared exactly as given.
TEST(DigitGlyphs, CharactersAndMasks)
{
    struct Case {
        char c;
        GlyphKind kind;
        int mask;
    };
    const Case cases[] = {
        { ' ', GlyphKind::SevenSegment, 0 }, { '0', GlyphKind::SevenSegment, 119 },
        { '1', GlyphKind::SevenSegment, 36 }, { '8', GlyphKind::SevenSegment, 127 },
        { '9', GlyphKind::SevenSegment, 111 }, { '-', GlyphKind::SevenSegment, 8 }, { '.', GlyphKind::Dot, 4 },
        { ':', GlyphKind::Dot, 3 }, { '*', GlyphKind::FourteenSegment, 255 },
        { '+', GlyphKind::FourteenSegment, 225 }, { 'A', GlyphKind::FourteenSegment, 15296 },
        { 'M', GlyphKind::FourteenSegment, 6918 }, { 'Q', GlyphKind::FourteenSegment, 16144 },
        { 'Z', GlyphKind::FourteenSegment, 9228 },
    };
    for (const Case& c : cases) {
        Glyph g;
        ASSERT_TRUE(GlyphOf(QChar::fromLatin1(c.c), &g)) << c.c;
        EXPECT_EQ(g.kind, c.kind) << c.c;
        EXPECT_EQ(g.mask, c.mask) << c.c;
    }
    // A character without a glyph makes GlyphOf return false, and these calls pass a null output
    // pointer.
    for (char c : { '/', '#', '_', 'a' })
        EXPECT_FALSE(GlyphOf(QChar::fromLatin1(c), nullptr)) << c;
}

TEST(DigitGlyphs, TextsBecomeGlyphRows)
{
    // Lower case is shown as capitals; characters without a glyph take no room.
    const auto glyphs = GlyphsOf(QStringLiteral("e-3/#"));
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].kind, GlyphKind::FourteenSegment);
    EXPECT_EQ(glyphs[0].mask, 10176);
    EXPECT_EQ(glyphs[1].kind, GlyphKind::SevenSegment);
    EXPECT_EQ(glyphs[2].mask, 109);
    const auto clock = GlyphsOf(QStringLiteral("12:34"));
    ASSERT_EQ(clock.size(), 5u);
    // Widths add up in grid units: four digits at 49 each (294 / 6 in the layout test) plus the
    // colon's 18 give 196 + 18 = 214.
    int units = 0;
    for (const Glyph& g : clock)
        units += g.GridWidth();
    EXPECT_EQ(units, 214);
    // The colon lights the two upper squares.
    EXPECT_TRUE(clock[2].IsLit(0));
    EXPECT_TRUE(clock[2].IsLit(1));
    EXPECT_FALSE(clock[2].IsLit(2));
    // A text with no known character gives no glyphs at all.
    EXPECT_TRUE(GlyphsOf(QStringLiteral("/#?")).empty());
}

TEST(DigitGlyphs, OutlinesFollowTheirMirrors)
{
    // In the seven-segment outlines, 1 and 2 mirror each other about x = 24 (4 + 44 = 11 + 37 =
    // 48), and 4 and 5 mirror 1 and 2 about y = 41 (6 + 76 = 40 + 42 = 13 + 69 = 82).
    const auto& seven = Outlines(GlyphKind::SevenSegment);
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(Points(seven[1]), (P { { 4, 6 }, { 4, 40 }, { 11, 36 }, { 11, 13 } }));
    EXPECT_EQ(Points(seven[2]), (P { { 44, 6 }, { 44, 40 }, { 37, 36 }, { 37, 13 } }));
    EXPECT_EQ(Points(seven[4]), (P { { 4, 76 }, { 4, 42 }, { 11, 46 }, { 11, 69 } }));
    EXPECT_EQ(Points(seven[5]), (P { { 44, 76 }, { 44, 42 }, { 37, 46 }, { 37, 69 } }));
    EXPECT_EQ(Points(seven[6]), (P { { 5, 78 }, { 12, 71 }, { 36, 71 }, { 43, 78 } }));
    const auto& fourteen = Outlines(GlyphKind::FourteenSegment);
    ASSERT_EQ(fourteen.size(), 14u);
    // The diagonal ends with a move that draws nothing.
    ASSERT_EQ(fourteen[1].size(), 5u);
    EXPECT_TRUE(fourteen[1].front().move);
    EXPECT_TRUE(fourteen[1].back().move);
    EXPECT_FALSE(fourteen[1][1].move);
    // Outline 7 is a six-point middle bar that spans x 26 to 42 around y 41.
    EXPECT_EQ(Points(fourteen[10]), (P { { 6, 78 }, { 11, 71 }, { 37, 71 }, { 42, 78 } }));
    EXPECT_EQ(Points(fourteen[11]), (P { { 44, 75 }, { 44, 42 }, { 37, 46 }, { 37, 56 } }));
    EXPECT_EQ(Points(fourteen[7]), (P { { 42, 41 }, { 34, 45 }, { 30, 45 }, { 26, 41 }, { 30, 37 }, { 34, 37 } }));
    const auto& dot = Outlines(GlyphKind::Dot);
    ASSERT_EQ(dot.size(), 3u);
    // The dot's third square sits at the bottom, x 4 to 13 by y 68 to 77.
    EXPECT_EQ(Points(dot[2]), (P { { 4, 68 }, { 4, 77 }, { 13, 77 }, { 13, 68 } }));
    EXPECT_EQ(GridWidth(GlyphKind::Dot), 18);
}

TEST(DigitGlyphs, LayoutFillsTheHeightAndCentres)
{
    // "000000" in 200 x 50: s = 50/83, about 11.5 pixels each side.
    const GlyphLayout l = LayoutGlyphs(294, 200, 50);
    EXPECT_DOUBLE_EQ(l.scale, 50.0 / 83.0);
    EXPECT_NEAR(l.xOffset, 11.5, 0.1);
    EXPECT_NEAR(l.yOffset, 0.0, 1e-9);
    // A wide control: the width decides, the row is centred vertically.
    const GlyphLayout w = LayoutGlyphs(98, 98, 200);
    EXPECT_DOUBLE_EQ(w.scale, 1.0);
    EXPECT_DOUBLE_EQ(w.yOffset, (200.0 - 83.0) / 2.0);
    // MapPoint gives (10 + 43 · 0.5, 5 + 4 · 0.5) = (31.5, 7), which rounds to (32, 7).
    EXPECT_EQ(MapPoint(10.0, 5.0, 0.5, SegmentPoint { 43, 4, false }), QPoint(32, 7));
    // A row of width 0 gives scale 0 whatever the control's size.
    EXPECT_DOUBLE_EQ(LayoutGlyphs(0, 100, 100).scale, 0.0);
}

TEST(DigitGlyphs, OutlineColours)
{
    // Each expected value fits three quarters of the segment colour plus a quarter of the
    // background per channel, rounded down: 255 · 0.75 = 191.25 gives 191, 52 · 0.75 = 39, and a
    // black segment on white gives 255 / 4 = 63.75, which becomes 63 (0x3F).
    EXPECT_EQ(OutlineColor(0x00FF00, 0x000000), 0x00BF00u); // green 191
    EXPECT_EQ(OutlineColor(0x003400, 0x000000), 0x002700u); // green 39
    EXPECT_EQ(OutlineColor(0x000000, 0xFFFFFF), 0x3F3F3Fu);
}
