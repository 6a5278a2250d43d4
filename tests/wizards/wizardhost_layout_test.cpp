// The wizard host's geometry without widgets: caption text split, gradient
// colours and the colour bitmap button's placement.
#include "listkit/wizardhost/core/wizardhostlayout.h"

#include <gtest/gtest.h>

using namespace marlog::wizardhost;

namespace {

// The cases show the rule. A tab at index 0 does not split. Only the first tab after the first
// character splits. A trailing tab still splits, giving an empty right part. An empty caption
// stays unsplit.
TEST(WizardHostLayout, CaptionSplitsAtTheFirstTabAfterTheFirstCharacter)
{
    const struct {
        const char* text;
        const char* left;
        const char* right;
        bool split;
    } cases[] = {
        { "Steps\tThe wizard will guide you through the steps", "Steps", "The wizard will guide you through the steps",
          true },
        { "Plain", "Plain", "", false },
        { "\tLeading tab", "\tLeading tab", "", false },
        { "A\tB\tC", "A", "B\tC", true },
        { "A\t", "A", "", true },
        { "", "", "", false },
    };
    for (const auto& c : cases) {
        const CaptionParts p = SplitCaptionText(QString::fromLatin1(c.text));
        EXPECT_EQ(p.left, QString::fromLatin1(c.left)) << c.text;
        EXPECT_EQ(p.right, QString::fromLatin1(c.right)) << c.text;
        EXPECT_EQ(p.hasRight, c.split) << c.text;
    }
}

// When there is a right part, a 12-pixel gap is added. The scale is the available width over the
// total once the total is larger: 40 + 12 + 249 = 301 gives 300 / 301, and an available width of 0
// gives 0.
TEST(WizardHostLayout, CaptionTextShrinksOnlyWhenBothPartsDoNotFit)
{
    const struct {
        int left, right, available;
        double scale;
    } cases[] = {
        { 40, 200, 300, 1.0 },
        { 40, 248, 300, 1.0 },   // 40 + 12 + 248: exactly
        { 40, 249, 300, 300.0 / 301 },
        { 80, 0, 40, 0.5 },      // no right part: no gap
        { 0, 0, 10, 1.0 },
        { 50, 50, 0, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CaptionTextScale(c.left, c.right, c.available), c.scale)
            << c.left << " " << c.right << " " << c.available;
}

// Red is x * 128 / width and green is 128 minus that, each truncated separately; blue stays at
// 128. At 199 of 200, red is 127.36 -> 127 and green is 0.64 -> 0. A width of 0 gives the start
// colour.
TEST(WizardHostLayout, GradientRunsFromTealToPurpleTruncated)
{
    EXPECT_EQ(CaptionGradientColour(0, 200), 0x008080u);
    EXPECT_EQ(CaptionGradientColour(100, 200), 0x404080u);
    // 3 * 128 / 7 = 54.86 -> 54; 128 - 54.86 = 73.14 -> 73.
    EXPECT_EQ(CaptionGradientColour(3, 7), (54u << 16) | (73u << 8) | 128u);
    EXPECT_EQ(CaptionGradientColour(199, 200), (127u << 16) | (0u << 8) | 128u);
    EXPECT_EQ(CaptionGradientColour(5, 0), 0x008080u);
}

// With auto layout, a lone part is centred. An image alone sits at (100 - 16) / 2 = 42 and (24 -
// 16) / 2 = 4, and text alone at x (100 - 40) / 2 = 30. A -1 in a fixed position centres that
// axis; any other value is used as given.
TEST(WizardHostLayout, ColourButtonPlacement)
{
    const QSize client(100, 24);
    const QSize image(16, 16);
    const QSize text(40, 14);
    const struct {
        const char* name;
        QSize image, text;
        bool autoLayout;
        QPoint imagePos, textPos;
        QPoint wantImage, wantText;
    } cases[] = {
        // Image 4 from the left, text 4 + 16 + 8 = 12 + image width from the left.
        { "auto, both", image, text, true, {}, {}, { 4, 4 }, { 28, 4 } },
        { "auto, image only", image, QSize(), true, {}, {}, { 42, 4 }, {} },
        { "auto, text only", QSize(), text, true, {}, {}, {}, { 30, 4 } },
        // The start menu: image 5 from the left, centred vertically, text centred.
        { "start menu", image, text, false, { 5, -1 }, { -1, -1 }, { 5, 4 }, { 30, 4 } },
        { "fixed", image, text, false, { 2, 3 }, { 50, 6 }, { 2, 3 }, { 50, 6 } },
    };
    for (const auto& c : cases) {
        ColorButtonGeometry g;
        g.client = client;
        g.image = c.image;
        g.text = c.text;
        g.autoLayout = c.autoLayout;
        g.imagePos = c.imagePos;
        g.textPos = c.textPos;
        const ColorButtonPlacement p = PlaceColorButton(g);
        EXPECT_EQ(p.drawImage, !c.image.isEmpty()) << c.name;
        EXPECT_EQ(p.drawText, !c.text.isEmpty()) << c.name;
        // Positions are checked only for the parts that are drawn, so cases with an empty size
        // need no expected point.
        if (p.drawImage)
            EXPECT_EQ(p.image, c.wantImage) << c.name;
        if (p.drawText)
            EXPECT_EQ(p.text, c.wantText) << c.name;
    }
    // The inset drops from 3 to 2 for the narrow, 8-pixel-wide button.
    EXPECT_EQ(FocusInset(QSize(100, 24)), 3);
    EXPECT_EQ(FocusInset(QSize(8, 30)), 2);
}

} // namespace
