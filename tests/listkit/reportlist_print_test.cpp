// Page layout of a printed report list.
#include "listkit/reportlist/core/printlayout.h"
#include "listkit/reportlist/core/screenpagemap.h"

#include <gtest/gtest.h>

TEST(ReportPrintLayout, LinesPerPageLeaveRoomForHeaderAndFooter)
{
    struct Case {
        int height, row, header, flags, lines;
    } cases[] = {
        { 1000, 10, 20, kDefaultPrintFlags, 96 }, // (1000 - 2 * 20) / 10
        { 1000, 10, 20, RPTP_OWNCOLORS | RPTP_OWNFONTS, 98 }, // no footer: one header only
        { 1000, 10, 20, RPTP_DATE, 96 },
        { 30, 10, 20, kDefaultPrintFlags, 1 }, // a page too small still holds one line
        { 1000, 0, 20, kDefaultPrintFlags, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintLinesPerPage(c.height, c.row, c.header, c.flags), c.lines) << c.height << " " << c.flags;
}

TEST(ReportPrintLayout, PagesAndTheirRows)
{
    EXPECT_EQ(PrintPageCount(0, 10), 1);
    EXPECT_EQ(PrintPageCount(9, 10), 1);
    EXPECT_EQ(PrintPageCount(20, 10), 3); // an exact multiple adds a page
    EXPECT_EQ(PrintPageCount(5, 0), 6);

    struct Case {
        int page, lines, rows, first, end;
    } cases[] = {
        { 1, 10, 25, 0, 10 },
        { 3, 10, 25, 20, 25 },
        { 3, 10, 20, 20, 20 }, // the extra page has no rows
        { 1, 10, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        const PrintRowRange r = PrintPageRows(c.page, c.lines, c.rows);
        EXPECT_EQ(r.first, c.first) << c.page;
        EXPECT_EQ(r.end, c.end) << c.page;
    }
}

TEST(ReportPrintLayout, ColumnsFillThePrintableWidth)
{
    EXPECT_EQ(ScalePrintColumns({ 50, 100, 50 }, 1000, 200), (std::vector<int> { 250, 500, 250 }));
    // A row wider than its columns (minimum row width) leaves room.
    EXPECT_EQ(ScalePrintColumns({ 50, 50 }, 1000, 400), (std::vector<int> { 125, 125 }));
    // No row to measure: the columns' sum scales.
    EXPECT_EQ(ScalePrintColumns({ 30, 10 }, 400, 0), (std::vector<int> { 300, 100 }));
    EXPECT_EQ(ScalePrintColumns({ 0, 0 }, 400, 0), (std::vector<int> { 0, 0 }));
}

TEST(ReportPrintLayout, FooterCarriesTitlePageAndDate)
{
    const QDate date(2026, 3, 7);
    const PrintFooter all = MakePrintFooter(kDefaultPrintFlags, "here's the data name", 4, date);
    EXPECT_EQ(all.left, "here's the data name");
    EXPECT_EQ(all.centre, "4");
    EXPECT_EQ(all.right, "07/03/2026");
    const PrintFooter none = MakePrintFooter(RPTP_OWNCOLORS, "t", 4, date);
    EXPECT_TRUE(none.left.isEmpty() && none.centre.isEmpty() && none.right.isEmpty());
}

// A screen layout on a page: positions scale across and down by their own
// factors; texts keep their true size unless the layout is squeezed, and
// then shrink evenly.
TEST(ScreenPageMap, PlacesTheLayoutAndKeepsTextsAtTrueSize)
{
    struct Case {
        const char* what;
        double sx, sy;
        int printerDpi, screenDpi;
        double textScale;
    } cases[] = {
        { "true size both ways", 12.5, 12.5, 1200, 96, 1.0 },
        { "row stretched across the page", 20.0, 12.5, 1200, 96, 1.0 },
        { "wide list squeezed across", 6.25, 12.5, 1200, 96, 0.5 },
        { "the same at screen resolution", 0.5, 1.0, 96, 96, 0.5 },
        { "a 300 dpi printer", 3.125, 3.125, 300, 96, 1.0 },
    };
    for (const Case& c : cases) {
        const ScreenPageMap map(c.sx, c.sy, c.printerDpi, c.screenDpi);
        EXPECT_DOUBLE_EQ(map.TextScale(), c.textScale) << c.what;
        EXPECT_DOUBLE_EQ(map.PointSize(8), 8 * c.textScale) << c.what;
    }

    const ScreenPageMap map(2.5, 4.0, 384, 96, QPoint(10, 20));
    EXPECT_EQ(map.Map(QRect(4, 5, 10, 3)), QRect(20, 40, 25, 12));
    // Cells side by side stay side by side: no gap, no overlap from rounding.
    const ScreenPageMap odd(1.3, 1.7, 163, 96);
    for (int x = 0; x < 50; ++x) {
        const QRect left = odd.Map(QRect(x, 0, 7, 5));
        const QRect right = odd.Map(QRect(x + 7, 0, 7, 5));
        EXPECT_EQ(left.left() + left.width(), right.left()) << x;
    }
}
