// Report list logic without widgets: colours, column flags, row and column
// arithmetic, selection, keyboard steps, sort keys and the row store.
#include "listkit/reportlist/core/colorref.h"
#include "listkit/reportlist/core/columnflags.h"
#include "listkit/reportlist/core/reportstyle.h"
#include "listkit/reportlist/core/rowgeometry.h"
#include "listkit/reportlist/core/rowselection.h"
#include "listkit/reportlist/core/rowstore.h"
#include "listkit/reportlist/core/sortkeys.h"

#include <gtest/gtest.h>

using namespace reportgeometry;

TEST(ColorRef, ConvertsLowByteAsRed)
{
    struct Case {
        ColorRef value;
        RgbTriple rgb;
    };
    const Case cases[] = {
        { 0xFF0000, { 0, 0, 255 } },     // blue
        { 0x0000FF, { 255, 0, 0 } },     // red
        { 0x808000, { 0, 128, 128 } },   // teal
        { 0x808080, { 128, 128, 128 } }, // grey
        { 0xC0C0C0, { 192, 192, 192 } },
        { 0x00123456, { 0x56, 0x34, 0x12 } },
        { 0xFF00FF00, { 0, 255, 0 } }, // the high byte is not a colour
    };
    for (const auto& c : cases) {
        // Converting back drops the high byte: 0xFF00FF00 returns 0x00FF00, and 0x00123456 puts
        // its low byte 0x56 in red.
        EXPECT_EQ(ColorRefToRgb(c.value), c.rgb) << std::hex << c.value;
        EXPECT_EQ(RgbToColorRef(c.rgb), c.value & 0xFFFFFF) << std::hex << c.value;
    }
    // MakeColorRef takes red, green, blue, so blue 255 lands in the third byte.
    EXPECT_EQ(MakeColorRef(0, 0, 255), 0xFF0000u);
}

TEST(ReportStyle, DefaultSetsTheDocumentedBits)
{
    const ReportStyle on = RPTS_MINROWWIDTH | RPTS_VGRID | RPTS_HGRID | RPTS_SORTONCLICK | RPTS_CELLREQUESTS
        | RPTS_IMAGECELLS | RPTS_TIPS | RPTS_ENTERNOTIFY | RPTS_ENTEREDIT | RPTS_SCROLLBARS | RPTS_CELLFOCUS;
    EXPECT_EQ(kDefaultReportStyle, on);
    // Besides the bits it sets, the default must leave these three off.
    EXPECT_EQ(kDefaultReportStyle & (RPTS_MULTIEDIT | RPTS_ROWPAINTREQUEST | RPTS_ROWREQUESTONLY), 0u);
}

// The ids 3, 35 and 67 lie 32 apart, and each must keep its own flags rather than share them.
TEST(ColumnFlagTable, KeepsFlagsPerIdWithoutFolding)
{
    ColumnFlagTable t;
    t.Set(3, RPTC_EDIT);
    t.Set(35, RPTC_NUMERIC);
    t.Set(67, RPTC_IMAGE);
    EXPECT_EQ(t.Flags(3), RPTC_EDIT);
    EXPECT_EQ(t.Flags(35), RPTC_NUMERIC);
    EXPECT_EQ(t.Flags(67), RPTC_IMAGE);
    EXPECT_FALSE(t.Has(3, RPTC_NUMERIC));
    // Add ORs a bit into the existing flags, where Set replaces them.
    t.Add(3, RPTC_SORTABLE);
    EXPECT_EQ(t.Flags(3), RPTC_EDIT | RPTC_SORTABLE);
    // ClearFlags drops the given bits from every id: id 3 keeps only SORTABLE and id 67 ends with
    // none.
    t.ClearFlags(RPTC_EDIT | RPTC_IMAGE);
    EXPECT_EQ(t.Flags(3), RPTC_SORTABLE);
    EXPECT_EQ(t.Flags(67), 0u);
    // Ids outside any list are ignored, not allocated for.
    t.Set(-1, RPTC_EDIT);
    // 1 << 30 stands beyond any list, like -1, and reads back as 0 after Set.
    t.Set(1 << 30, RPTC_EDIT);
    EXPECT_EQ(t.Flags(-1), 0u);
    EXPECT_EQ(t.Flags(1 << 30), 0u);
}

TEST(RowGeometry, VisibleRowsIncludePartialRowAndStopAtCount)
{
    struct Case {
        int top, count, height, viewport;
        int first, shown;
    };
    const Case cases[] = {
        { 0, 100, 14, 140, 0, 10 },     // exact fit
        { 0, 100, 14, 141, 0, 11 },     // one pixel of the next row
        { 95, 100, 14, 140, 95, 5 },    // capped at the count
        { 0, 0, 14, 140, 0, 0 },        // empty list
        { 999990, 1000000, 14, 280, 999990, 10 },
        { 0, 5, 14, 0, 0, 0 },          // no viewport
    };
    // With row height 14, a 140-pixel viewport shows 10 rows and 141 shows 11, the partial row
    // counted; from top 999990 only 10 rows remain though 280 pixels would hold 20.
    for (const auto& c : cases) {
        const RowRange r = VisibleRows(c.top, c.count, c.height, c.viewport);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.count, c.shown) << c.top << " " << c.count << " " << c.viewport;
    }
}

TEST(RowGeometry, RowAtYIsConstantTimeDivision)
{
    // The row is top + y / height: y 139 gives 139 / 14 = 9, so row 19; y 100 from top 999990
    // gives row 999997.
    EXPECT_EQ(RowAtY(0, 10, 100, 14, 140), 10);
    EXPECT_EQ(RowAtY(13, 10, 100, 14, 140), 10);
    EXPECT_EQ(RowAtY(14, 10, 100, 14, 140), 11);
    EXPECT_EQ(RowAtY(139, 10, 100, 14, 140), 19);
    // y at or past the viewport height, or negative, hits no row.
    EXPECT_EQ(RowAtY(140, 10, 100, 14, 140), -1); // below the viewport
    EXPECT_EQ(RowAtY(-1, 10, 100, 14, 140), -1);
    // 30 / 14 = 2 is row 2, not below the count of 2, so -1.
    EXPECT_EQ(RowAtY(30, 0, 2, 14, 140), -1);     // below the last row
    EXPECT_EQ(RowAtY(100, 999990, 1000000, 14, 280), 999997);
}

TEST(RowGeometry, PointOnRightEdgeBelongsToThatColumn)
{
    const std::vector<int> widths { 50, 80, 30 };
    struct Case {
        int x, origin, column;
    };
    // Column 0 covers x 0 to 50 inclusive, column 1 51 to 130, column 2 131 to 160; with origin
    // -60, x 0 is content x 60 in column 1 and x -10 is content x 50 in column 0.
    const Case cases[] = {
        { 0, 0, 0 }, { 49, 0, 0 }, { 50, 0, 0 }, // right edge of column 0
        { 51, 0, 1 }, { 130, 0, 1 }, { 131, 0, 2 }, { 160, 0, 2 },
        { 161, 0, -1 }, { -1, 0, -1 },
        { 0, -60, 1 }, { -10, -60, 0 }, // scrolled 60 pixels
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnAtX(c.x, c.origin, widths), c.column) << "x=" << c.x << " origin=" << c.origin;
}

TEST(RowGeometry, SubItemRectRefusesNarrowColumns)
{
    const std::vector<int> widths { 40, 4, 5, 0, 20 };
    // Arguments are column, horizontal origin, widths, row top and row height.
    auto r = SubItemRect(0, 0, widths, 28, 14);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, QRect(0, 28, 40, 13)); // one pixel less than the row
    // A 4-pixel column is refused while the 5-pixel one at left 40 + 4 = 44 is kept, so the limit
    // lies between them; a 0-width column, index 5 past the end and -1 are refused too.
    EXPECT_FALSE(SubItemRect(1, 0, widths, 28, 14));
    r = SubItemRect(2, 0, widths, 28, 14);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->left(), 44);
    EXPECT_EQ(r->width(), 5);
    EXPECT_FALSE(SubItemRect(3, 0, widths, 28, 14));
    EXPECT_FALSE(SubItemRect(5, 0, widths, 28, 14));
    EXPECT_FALSE(SubItemRect(-1, 0, widths, 28, 14));
}

TEST(RowGeometry, TextRectOfNarrowCellIsEmptyNeverInverted)
{
    for (int width : { 0, 1, 5, 11, 12, 13, 40 }) {
        // A margin of 6 on each side takes 12 pixels, so width 13 leaves 1 and anything up to 12
        // leaves 0 with the left edge kept inside the cell.
        const QRect t = InsetCellText(QRect(100, 0, width, 14), 6);
        EXPECT_GE(t.width(), 0) << width;
        EXPECT_GE(t.left(), 100) << width;
        EXPECT_LE(t.left() + t.width(), 100 + width) << width;
        if (width > 12)
            EXPECT_EQ(t.width(), width - 12);
        else
            EXPECT_EQ(t.width(), 0) << width;
    }
}

TEST(RowGeometry, ScrollingRules)
{
    // 140 / 14 gives 10 rows a page, and even a 5-pixel viewport counts one.
    EXPECT_EQ(PageRows(14, 140), 10);
    EXPECT_EQ(PageRows(14, 5), 1);
    // The top row cannot go past count minus page, and never below 0.
    EXPECT_EQ(MaxTopRow(1000000, 20), 999980);
    EXPECT_EQ(MaxTopRow(5, 20), 0);
    EXPECT_EQ(TopRowToShow(5, 10, 10), 5);   // above: to the top
    // With top 10 and page 10, row 25 is shown as the bottom row: 25 - 10 + 1 = 16.
    EXPECT_EQ(TopRowToShow(25, 10, 10), 16); // below: to the bottom
    EXPECT_EQ(TopRowToShow(12, 10, 10), 10); // visible: no scroll
    // A column left of the view scrolls to its left edge (-30); one whose right edge 260 passes
    // the 200-pixel view scrolls by 60; one that fits does not scroll.
    EXPECT_EQ(ScrollToShowColumn(-30, 20, 200), -30);
    EXPECT_EQ(ScrollToShowColumn(150, 260, 200), 60);
    EXPECT_EQ(ScrollToShowColumn(10, 200, 200), 0);
}

TEST(RowGeometry, TipOnlyWhenTextDoesNotFitBetweenMargins)
{
    // Cell [0, 100), margin 5: fits while 95 >= 5 + w + 3.
    EXPECT_FALSE(TextNeedsTip(0, 100, 5, 87));
    // 5 + 88 + 3 = 96 passes 95, so a tip is needed.
    EXPECT_TRUE(TextNeedsTip(0, 100, 5, 88));
}

TEST(RowSelection, RangesMergeSplitAndCount)
{
    RowSelection s;
    // Ranges are inclusive: 10 to 20 and 22 to 30.
    s.SelectRange(10, 20);
    s.SelectRange(22, 30);
    EXPECT_EQ(s.Ranges().size(), 2u);
    s.Select(21); // touches both
    ASSERT_EQ(s.Ranges().size(), 1u);
    EXPECT_EQ(s.Ranges()[0], (RowSelection::Range { 10, 30 }));
    // Deselecting 15 splits 10 to 30 into two ranges, 21 rows less one gives 20.
    s.Deselect(15);
    EXPECT_FALSE(s.IsSelected(15));
    EXPECT_TRUE(s.IsSelected(14));
    EXPECT_TRUE(s.IsSelected(16));
    EXPECT_EQ(s.Count(), 20);
    EXPECT_EQ(s.First(), 10);
    EXPECT_EQ(s.Next(14), 16);
    EXPECT_EQ(s.Next(30), -1);
    // Toggling 15 back on rejoins the two ranges.
    s.Toggle(15);
    EXPECT_EQ(s.Ranges().size(), 1u);
    // A range covering the old ones merges into one: 1000000 rows.
    s.SelectRange(0, 999999);
    EXPECT_EQ(s.Count(), 1000000);
    EXPECT_EQ(s.Ranges().size(), 1u);
}

TEST(RowSelection, FollowsInsertedAndRemovedRows)
{
    RowSelection s;
    s.SelectRange(2, 10);
    s.Select(20);
    // Rows 2 and 3 stay, 7 to 10 move up three to 4 to 7, and 20 becomes 17.
    s.RowsRemoved(4, 3); // rows 4, 5, 6 go
    EXPECT_EQ(s.Rows(), (std::vector<int> { 2, 3, 4, 5, 6, 7, 17 }));
    // Rows from 3 on move down two: 3 becomes 5 and 17 becomes 19, while 2 stays.
    s.RowsInserted(3, 2);
    EXPECT_EQ(s.Rows(), (std::vector<int> { 2, 5, 6, 7, 8, 9, 19 }));
    s.RowsRemoved(0, 100);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(RowStep, MovesFocusWithinTheList)
{
    struct Case {
        RowStep step;
        int focus, top, page, count, expected;
    };
    // A page step moves page - 1 rows: from 9, PageDown goes to 9 + 9 = 18, and from 10, PageUp to
    // 1; Down at 99 and Up at 0 stay put.
    const Case cases[] = {
        { RowStep::Down, 5, 0, 10, 100, 6 },
        { RowStep::Up, 0, 0, 10, 100, 0 },
        { RowStep::Down, 99, 90, 10, 100, 99 },
        { RowStep::PageDown, 3, 0, 10, 100, 9 },   // to the page's bottom first
        { RowStep::PageDown, 9, 0, 10, 100, 18 },  // then a page on
        { RowStep::PageUp, 15, 10, 10, 100, 10 },  // to the page's top first
        { RowStep::PageUp, 10, 10, 10, 100, 1 },
        { RowStep::Home, 50, 40, 10, 100, 0 },
        { RowStep::End, 5, 0, 10, 100, 99 },
        { RowStep::Down, -1, 30, 10, 100, 30 },    // no focus yet: the top row
        { RowStep::Down, 0, 0, 10, 0, -1 },        // empty list
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepRow(c.step, c.focus, c.top, c.page, c.count), c.expected)
            << int(c.step) << " from " << c.focus;
}

TEST(SortKeys, ReadNumbersAsTheListDoes)
{
    struct Case {
        const char* text;
        int numeric;
        int currency;
    };
    // Leading spaces and a sign are read, reading stops at the first non-digit, no digits give 0,
    // and values past the int range clamp to its ends; the currency key skips the dot, so "1.200"
    // reads 1200 and "12.50" 1250 where the integer key stops at 1 and 12.
    const Case cases[] = {
        { "10", 10, 10 },
        { "  -42abc", -42, -42 },
        { "x", 0, 0 },
        { "1.200", 1, 1200 },
        { "12.50", 12, 1250 },
        { "+7", 7, 7 },
        { "99999999999", 2147483647, 2147483647 },
        { "-99999999999", -2147483647 - 1, -2147483647 - 1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadIntegerKey(QString::fromLatin1(c.text)), c.numeric) << c.text;
        EXPECT_EQ(ReadCurrencyKey(QString::fromLatin1(c.text)), c.currency) << c.text;
    }
}

TEST(SortKeys, OrdersTextNumbersAndCurrency)
{
    auto sorted = [](std::vector<QString> texts, SortKeyKind kind, bool ascending) {
        std::vector<QString> out;
        // SortedRowOrder yields row indexes, mapped back here to their texts.
        for (int i : SortedRowOrder(texts, kind, ascending))
            out.push_back(texts[static_cast<std::size_t>(i)]);
        return out;
    };
    using V = std::vector<QString>;
    // Text order ignores case, so "alpha" precedes "Beta".
    EXPECT_EQ(sorted({ "Beta", "alpha", "Gamma" }, SortKeyKind::Text, true), (V { "alpha", "Beta", "Gamma" }));
    EXPECT_EQ(sorted({ "Beta", "alpha", "Gamma" }, SortKeyKind::Text, false), (V { "Gamma", "Beta", "alpha" }));
    // "x" reads as 0 and sorts below 9.
    EXPECT_EQ(sorted({ "10", "9", "x" }, SortKeyKind::Numeric, true), (V { "x", "9", "10" }));
    // Read as currency "1.200" is 1200, above 950.
    EXPECT_EQ(sorted({ "950", "1.200" }, SortKeyKind::Currency, false), (V { "1.200", "950" }));
    // Equal keys keep their order.
    EXPECT_EQ(sorted({ "b", "A", "a", "B" }, SortKeyKind::Text, true), (V { "A", "a", "b", "B" }));
}

TEST(ReportRowStore, StoresNothingPerRowUntilAsked)
{
    ReportRowStore s;
    s.Reset(1000000);
    EXPECT_EQ(s.Count(), 1000000);
    // A row never given item data reads 0 and its text null.
    EXPECT_EQ(s.ItemData(999999), 0u);
    EXPECT_TRUE(s.Text(5, 0).isNull());
    EXPECT_TRUE(s.SetItemData(7, 0xFFFFFFFFu));
    EXPECT_EQ(s.ItemData(7), 0xFFFFFFFFu);
    // Row 1000000 is past the end, so setting it fails; reading row -1 gives 0.
    EXPECT_FALSE(s.SetItemData(1000000, 1));
    EXPECT_EQ(s.ItemData(-1), 0u);
}

TEST(ReportRowStore, BlockInsertAndRemoveKeepNeighboursAndTexts)
{
    ReportRowStore s;
    for (int i = 0; i < 4; ++i) {
        s.Insert(i, 10 + i);
        s.SetText(i, 1, QString::number(i));
    }
    // A block inside the rows: the rows after it keep their data and texts.
    EXPECT_EQ(s.InsertRows(2, { 7, 8, 9 }), 2);
    EXPECT_EQ(s.Count(), 7);
    const std::vector<std::uint32_t> data { 10, 11, 7, 8, 9, 12, 13 };
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(s.ItemData(r), data[static_cast<std::size_t>(r)]) << r;
    // Inserted rows have no text; old row 2's "2" is now at row 5.
    EXPECT_TRUE(s.Text(3, 1).isNull());
    EXPECT_EQ(s.Text(5, 1), "2");
    // Out-of-range spans are refused and change nothing.
    EXPECT_FALSE(s.RemoveRows(5, 3));
    EXPECT_FALSE(s.RemoveRows(-1, 2));
    EXPECT_EQ(s.Count(), 7);
    // Removing rows 2 to 4 takes out the inserted block and old row 2 is back at 2.
    EXPECT_TRUE(s.RemoveRows(2, 3));
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(s.ItemData(2), 12u);
    EXPECT_EQ(s.Text(2, 1), "2");
    // Images go with their rows.
    EXPECT_EQ(s.Image(0), -1);
    EXPECT_TRUE(s.SetImage(3, 5));
    EXPECT_TRUE(s.SetStateImage(3, 2));
    EXPECT_TRUE(s.SetCut(3, true));
    // One row in front moves row 3's image, state image and cut mark to row 4.
    s.InsertRows(0, { 1 });
    EXPECT_EQ(s.Image(4), 5);
    EXPECT_EQ(s.StateImage(4), 2);
    EXPECT_TRUE(s.Cut(4));
    EXPECT_EQ(s.Image(0), -1);
    EXPECT_FALSE(s.Cut(0));
    EXPECT_TRUE(s.RemoveRows(0, 2));
    EXPECT_EQ(s.Image(2), 5);
    EXPECT_TRUE(s.Cut(2));
    // Entry i names the old row that goes to position i, so old row 2 becomes row 0.
    EXPECT_TRUE(s.Permute({ 2, 0, 1 }));
    EXPECT_EQ(s.Image(0), 5);
    EXPECT_EQ(s.StateImage(0), 2);
    EXPECT_TRUE(s.Cut(0));
    EXPECT_FALSE(s.Cut(1));
    // Row 9 is past the three rows, so both setters fail.
    EXPECT_FALSE(s.SetImage(9, 1));
    EXPECT_FALSE(s.SetCut(9, true));
    s.RemoveRows(0, 3);
    // A store without item data stays without when the block is all 0.
    ReportRowStore bare;
    bare.Reset(3);
    // Position 9 is past the 3 rows, so the block is added at the end and 3 is returned.
    EXPECT_EQ(bare.InsertRows(9, { 0, 0 }), 3);
    EXPECT_EQ(bare.Count(), 5);
    // A nonzero value gives the store item data: row 0 reads 4 and the others 0.
    EXPECT_EQ(bare.InsertRows(0, { 4 }), 0);
    EXPECT_EQ(bare.ItemData(0), 4u);
    EXPECT_EQ(bare.ItemData(5), 0u);
}

TEST(ReportRowStore, InsertRemoveAndPermuteKeepRowsTogether)
{
    ReportRowStore s;
    for (int i = 0; i < 3; ++i) {
        s.Insert(i, 100 + i);
        s.SetText(i, 2, QString::number(i));
    }
    // Rows from 1 on shift down one, so row 1's text "1" moves to row 2.
    s.Insert(1, 500); // between 0 and 1, no text
    EXPECT_EQ(s.ItemData(1), 500u);
    EXPECT_TRUE(s.Text(1, 2).isNull());
    EXPECT_EQ(s.Text(2, 2), "1");
    // Removing row 0 leaves item data 500, 101, 102.
    EXPECT_TRUE(s.Remove(0));
    EXPECT_EQ(s.Count(), 3);
    // Old row 2 (102) goes first, then 500 and 101.
    EXPECT_TRUE(s.Permute({ 2, 0, 1 }));
    EXPECT_EQ(s.ItemData(0), 102u);
    EXPECT_EQ(s.Text(0, 2), "2");
    EXPECT_EQ(s.ItemData(1), 500u);
    // A repeated index or a wrong length is refused.
    EXPECT_FALSE(s.Permute({ 0, 0, 1 }));
    EXPECT_FALSE(s.Permute({ 0, 1 }));
    // A text set back to the callback marker is null again; "" is a text.
    s.SetText(0, 2, QString(""));
    EXPECT_FALSE(s.Text(0, 2).isNull());
    s.SetCallbackText(0, 2);
    EXPECT_TRUE(s.Text(0, 2).isNull());
}
