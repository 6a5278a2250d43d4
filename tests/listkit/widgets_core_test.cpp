// The window kit's rules that need no window: anchoring, frame membership,
// credits lines and colours, the tip file and the registry key holder.
#include "listkit/widgets/core/anchors.h"
#include "listkit/widgets/core/toolbarwrap.h"
#include "listkit/widgets/core/creditstext.h"
#include "listkit/widgets/core/cregistrykey.h"
#include "listkit/widgets/core/tipofday.h"

#include <QBuffer>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(Anchors, MoveAndStretchOnEachAxis)
{
    const QRect r(10, 20, 30, 40);
    struct Case {
        std::uint32_t flags;
        QRect expected;
    };
    const Case cases[] = {
        { 0, r },
        { AnchorMoveRight, QRect(15, 20, 30, 40) },
        { AnchorMoveDown, QRect(10, 27, 30, 40) },
        { AnchorMoveRight | AnchorMoveDown, QRect(15, 27, 30, 40) },
        { AnchorStretchRight, QRect(10, 20, 35, 40) },
        { AnchorStretchDown, QRect(10, 20, 30, 47) },
        // Stretching wins over moving on the same axis.
        { AnchorMoveRight | AnchorStretchRight, QRect(10, 20, 35, 40) },
        { AnchorMoveDown | AnchorStretchDown | AnchorMoveRight, QRect(15, 20, 30, 47) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyAnchor(r, c.flags, 5, 7), c.expected) << c.flags;
    // Growing and shrinking back by the same amount restores the rectangle.
    for (std::uint32_t flags = 0; flags < 16; ++flags)
        EXPECT_EQ(ApplyAnchor(ApplyAnchor(r, flags, 23, -11), flags, -23, 11), r) << flags;
}

TEST(Anchors, WordKeepsFlagsHighAndIdLow)
{
    EXPECT_EQ(AnchorWord(1066, 12), (12u << 16) | 1066u);
    EXPECT_EQ(AnchorWordId(AnchorWord(0x12345, 3)), 0x2345u);
    EXPECT_EQ(AnchorWordFlags(AnchorWord(229, 12)), 12u);
}

TEST(FrameMembership, RightAndBottomEdgesAreOutside)
{
    const QRect frame(10, 10, 100, 50); // right edge 110, bottom edge 60
    struct Case {
        QRect control;
        bool inside;
    };
    const Case cases[] = {
        { QRect(20, 20, 30, 10), true },
        { QRect(10, 10, 99, 49), true },   // touches the left and top edges
        { QRect(20, 20, 90, 10), false },  // ends on the right edge
        { QRect(20, 20, 30, 40), false },  // ends on the bottom edge
        { QRect(5, 20, 30, 10), false },   // sticks out on the left
        { QRect(200, 20, 10, 10), false }, // elsewhere
        { QRect(10, 10, 100, 50), false }, // the frame's own rectangle
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiesInsideFrame(frame, c.control), c.inside) << c.control.x() << "," << c.control.width();
}

TEST(CreditsText, SplitKeepsEveryPiece)
{
    EXPECT_EQ(SplitCredits(QStringLiteral("a|b||c"), QLatin1Char('|')), QStringList({ "a", "b", "", "c" }));
    // A text ending with the separator has a final empty line.
    EXPECT_EQ(SplitCredits(QStringLiteral("a|"), QLatin1Char('|')), QStringList({ "a", "" }));
    EXPECT_EQ(SplitCredits(QString(), QLatin1Char('|')), QStringList({ "" }));
}

TEST(CreditsText, LastCharacterSelectsTheKind)
{
    struct Case {
        QString line;
        CreditsLineKind kind;
        QString text;
    };
    const Case cases[] = {
        { QStringLiteral("Marlog\t"), CreditsLineKind::Title, QStringLiteral("Marlog") },
        { QStringLiteral("Big\n"), CreditsLineKind::LineFeed, QStringLiteral("Big") },
        { QStringLiteral("Programming\r"), CreditsLineKind::Heading, QStringLiteral("Programming") },
        { QStringLiteral(":/pic.png^"), CreditsLineKind::Bitmap, QStringLiteral(":/pic.png") },
        // Plain lines keep their last character.
        { QStringLiteral("Anna"), CreditsLineKind::Plain, QStringLiteral("Anna") },
        { QStringLiteral("\t"), CreditsLineKind::Title, QString() },
        { QString(), CreditsLineKind::Plain, QString() },
    };
    for (const Case& c : cases) {
        const CreditsLine line = ClassifyCreditsLine(c.line);
        EXPECT_EQ(line.kind, c.kind) << c.line.toStdString();
        EXPECT_EQ(line.text, c.text) << c.line.toStdString();
    }
}

TEST(CreditsText, GradientModes)
{
    const CreditsRgb bg { 0, 100, 255 };
    struct Case {
        int mode;
        int k;
        CreditsRgb expected;
    };
    const Case cases[] = {
        { 0, 200, bg },
        { 1, 0, bg },
        { 1, 255, { 0, 0, 0 } },           // to black
        { 1, 51, { 0, 80, 204 } },
        { 2, 255, { 255, 255, 255 } },     // to white
        { 2, 51, { 51, 131, 255 } },
        { 3, 0, { 0, 0, 0 } },             // from black
        { 3, 255, bg },
        { 4, 0, { 255, 255, 255 } },       // from white
        { 4, 255, bg },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GradientStripColour(c.mode, bg, c.k), c.expected) << c.mode << " " << c.k;
}

TEST(CreditsText, StripsCoverTheWidthWithoutGaps)
{
    for (int width : { 1, 100, 256, 300, 1000 }) {
        int previousRight = 0;
        for (int k = 0; k < 256; ++k) {
            int left = 0;
            int right = 0;
            GradientStripSpan(width, k, &left, &right);
            EXPECT_EQ(left, previousRight) << width << " " << k;
            previousRight = right;
        }
        EXPECT_EQ(previousRight, width);
    }
}

TEST(TipFile, CommentsAndEmptyLinesAreSkipped)
{
    QByteArray text(": header\r\nfirst tip\r\n\r\n  indented stays\n:comment\nlast: with colon");
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(ParseTips(buffer), QStringList({ "first tip", "  indented stays", "last: with colon" }));
    QByteArray none(":only\n\n:comments\n");
    QBuffer empty(&none);
    ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ParseTips(empty).isEmpty());
    EXPECT_FALSE(LoadTipFile(QStringLiteral("/nonexistent-folder")).has_value());
}

class RegistryKeyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_widgets_core";
        static char* argv[] = { name, nullptr };
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }
};

TEST_F(RegistryKeyTest, StartUpSchemeSequence)
{
    const QString path = QStringLiteral("SOFTWARE\\Tolvane Instruments\\KVB Reader 7413\\Startup");
    CRegistryKey key(Hive::CurrentUser);
    // Missing at first: opening fails, creating works.
    EXPECT_FALSE(key.OpenSubKey(path));
    EXPECT_EQ(key.LastResult(), RegistryKeyNotFound);
    ASSERT_TRUE(key.Create(Hive::CurrentUser, path));
    ASSERT_TRUE(key.Open(Hive::CurrentUser, path));
    EXPECT_EQ(key.Path(), path);
    EXPECT_FALSE(key.ValueExists(QStringLiteral("EmptyDocument")));

    std::uint32_t value = 77;
    EXPECT_FALSE(key.ReadDWORD(QStringLiteral("EmptyDocument"), &value));
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(key.LastResult(), RegistryKeyNotFound);

    ASSERT_TRUE(key.WriteDWORD(QStringLiteral("EmptyDocument"), 0));
    EXPECT_EQ(key.LastType(), RegistryTypeDword);
    EXPECT_EQ(key.LastSize(), 4u);
    EXPECT_TRUE(key.ValueExists(QStringLiteral("EmptyDocument")));
    EXPECT_EQ(key.LastType(), 0u);
    EXPECT_TRUE(key.ReadDWORD(QStringLiteral("EmptyDocument"), &value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(key.LastResult(), RegistryKeySuccess);
    key.Close();
    EXPECT_FALSE(key.ReadDWORD(QStringLiteral("EmptyDocument"), &value));

    // A sub-key opens below the one held.
    CRegistryKey parent(Hive::CurrentUser);
    ASSERT_TRUE(parent.OpenSubKey(QStringLiteral("SOFTWARE\\Tolvane Instruments")));
    ASSERT_TRUE(parent.OpenSubKey(QStringLiteral("KVB Reader 7413\\Startup")));
    EXPECT_TRUE(parent.ReadDWORD(QStringLiteral("EmptyDocument"), &value));
}

} // namespace

namespace {
// "B" a 20-pixel button, "S" a 6-pixel separator, "C" a custom control,
// "h" a hidden button; all 22 high.
std::vector<ToolbarItem> Bar(const char* layout)
{
    std::vector<ToolbarItem> items;
    for (const char* c = layout; *c; ++c) {
        ToolbarItem item;
        item.separator = *c == 'S' || *c == 'C';
        item.custom = *c == 'C';
        item.hidden = *c == 'h';
        item.width = *c == 'S' ? 6 : 20;
        item.height = 22;
        items.push_back(item);
    }
    return items;
}

std::vector<int> Wraps(const std::vector<ToolbarItem>& items)
{
    std::vector<int> at;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].wrap)
            at.push_back(static_cast<int>(i));
    return at;
}
}

TEST(ToolbarWrap, BreaksAtTheLastSeparatorBeforeTheOverflow)
{
    struct Case {
        const char* layout;
        int width;
        int rows;
        std::vector<int> wraps;
    } cases[] = {
        { "BBSBBBSBB", 200, 1, {} },          // everything fits
        { "BBSBBBSBB", 100, 3, { 2, 6 } },    // groups stay together
        { "BBBBSB", 50, 3, { 1, 4 } },        // a group wider than the bar breaks inside
        { "BBCBBB", 70, 3, { 1, 4 } },        // never at a custom control
        { "BhhBSBB", 60, 2, { 4 } },          // hidden buttons take no room
        { "BBSBB", 0, 4, { 0, 2, 3 } },       // as narrow as it gets
    };
    for (const Case& c : cases) {
        std::vector<ToolbarItem> items = Bar(c.layout);
        EXPECT_EQ(WrapToolbar(items, c.width), c.rows) << c.layout << " at " << c.width;
        EXPECT_EQ(Wraps(items), c.wraps) << c.layout << " at " << c.width;
    }
    // Wrapping again starts from no breaks.
    std::vector<ToolbarItem> items = Bar("BBSBBBSBB");
    WrapToolbar(items, 100);
    EXPECT_EQ(WrapToolbar(items, 1000), 1);
    EXPECT_TRUE(Wraps(items).empty());
}

// A bar across a length keeps the row count that length gives and makes
// its rows as short as keeps that count: even rows, groups together.
TEST(ToolbarWrap, BarAcrossALengthTakesTheNarrowestWidthOfItsRowCount)
{
    struct Case {
        const char* layout;
        int length;
        int width; // of the rows, as returned
        std::vector<int> wraps;
    } cases[] = {
        { "BBBBBB", 100, 60, { 2 } },      // five and one become three and three
        { "BBBBBB", 200, 120, {} },        // one row stays one row
        { "BBBBBBB", 50, 40, { 1, 3, 5 } }, // four rows of two, two, two, one
        { "BBSBBBBB", 130, 100, { 2 } },   // the group of five stays together
        { "BBSBBSBB", 60, 40, { 2, 5 } },  // three groups, one a row
        { "B", 50, 20, {} },
        { "BBB", 0, 20, { 0, 1 } },        // as narrow as it gets already
    };
    for (const Case& c : cases) {
        std::vector<ToolbarItem> items = Bar(c.layout);
        const int plainRows = WrapToolbar(items, c.length);
        EXPECT_EQ(SizeToolbarToWidth(items, c.length, 6), c.width) << c.layout << " across " << c.length;
        EXPECT_EQ(Wraps(items), c.wraps) << c.layout << " across " << c.length;
        EXPECT_EQ(static_cast<int>(Wraps(items).size()) + 1, plainRows) << c.layout << " across " << c.length;
        EXPECT_EQ(ToolbarRowsSize(items, 6).width, c.width) << c.layout << " across " << c.length;
    }
}

// A bar on a side: one button a row while the length allows, then as few
// columns as make it fit, a group staying together where it can.
TEST(ToolbarWrap, SideBarTakesTheNarrowestWidthThatFitsItsLength)
{
    struct Case {
        const char* layout;
        int length;
        int width; // of the rows as wrapped
        int height;
    } cases[] = {
        { "BBSBB", 200, 20, 22 + 22 + 6 + 22 + 22 }, // one column fits
        { "BBSBB", 94, 20, 94 },                      // exactly the column's height
        { "BBSBB", 93, 40, 22 + 6 + 22 },             // two columns, broken at the separator
        { "BBBBBB", 70, 40, 66 },                     // six buttons in three rows of two
        { "BBBBBB", 44, 60, 44 },                     // two rows of three
        { "BBSBB", 10, 86, 22 },                      // not even one row fits: one row
    };
    for (const Case& c : cases) {
        std::vector<ToolbarItem> items = Bar(c.layout);
        SizeToolbarToLength(items, c.length, 6);
        const ToolbarSize size = ToolbarRowsSize(items, 6);
        EXPECT_EQ(size.width, c.width) << c.layout << " in " << c.length;
        EXPECT_EQ(size.height, c.height) << c.layout << " in " << c.length;
    }
}

TEST(ToolbarWrap, RowsSizeCountsWrappedSeparatorsAsGaps)
{
    std::vector<ToolbarItem> items = Bar("BBSBBBSBB");
    WrapToolbar(items, 100);
    const ToolbarSize size = ToolbarRowsSize(items, 6);
    EXPECT_EQ(size.width, 60);
    EXPECT_EQ(size.height, 22 + 6 + 22 + 6 + 22);
    WrapToolbar(items, 1000);
    const ToolbarSize one = ToolbarRowsSize(items, 6);
    EXPECT_EQ(one.width, 7 * 20 + 2 * 6);
    EXPECT_EQ(one.height, 22);
}
