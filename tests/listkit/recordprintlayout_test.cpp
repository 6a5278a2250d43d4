// Where the rows and columns of a list of records lie on its printed
// pages: the line a row fills, the bands of columns a wide row continues
// in, and the pages their blocks take.
#include "listkit/reportlist/core/recordprintlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace {

// Row lengths: every row filling every column, or rows of `shortLength`
// columns but for the rows `longer` names.
std::function<int(int)> Full(int columns)
{
    return [columns](int) { return columns; };
}
std::function<int(int)> ShortBut(int shortLength, std::map<int, int> longer)
{
    return [shortLength, longer](int row) {
        const auto it = longer.find(row);
        return it == longer.end() ? shortLength : it->second;
    };
}
// Rows of those lengths, none with a time.
std::function<RecordPrintLayout::Row(int)> Untimed(std::function<int(int)> lengthOf)
{
    return [lengthOf](int row) { return RecordPrintLayout::Row { lengthOf(row), false }; };
}

// A row that fits the printed line at a legible scale fills it as one band
// (spread no further than the list's largest scale) and keeps the pages of
// its rows (rows / rows per page + 1, or rounded up); a wider one
// prints at the legible scale in bands of columns, each band beginning
// with the first column again and none wider than the line. A row prints
// in the first band and in every band it has a word in; in the time
// column's band also where it has a time, unless no row of its page's
// piece has a word there: its time then follows its first band's columns.
// No other band takes a row, no band beyond the first holds times alone;
// the blocks of the bands fill the pages one after another.
TEST(RecordPrintLayout, BandsAndPages)
{
    // The screen widths: 50 for the first column, 40 for the others. With
    // a line of 600, a band holds 800: the first band 50 + 18 x 40, the
    // others as much, 56 bands for 1001 columns.
    const auto widthOf = [](int p) { return p == 0 ? 50 : 40; };
    const auto same = [](int p) { return p; };
    // Column 5 (word 4 of the list) moved to the end.
    const auto fifthLast = [](int p) { return p < 5 ? p : p == 1000 ? 5 : p + 1; };
    // The time (id 1) moved after the 29th word, into the second band; or
    // to the end of 40 columns, the third band.
    const auto timeAt30 = [](int p) { return p == 0 ? 0 : p < 30 ? p + 1 : p == 30 ? 1 : p; };
    const auto timeLast = [](int p) { return p == 0 ? 0 : p < 39 ? p + 1 : 1; };
    const auto always = [](int) { return true; };
    struct Case {
        const char* what;
        int columns;
        double lineWidth;
        int rows, rowsPerPage;
        std::function<int(int)> lengthOf;
        int bands, pages;
        double scale;
        std::function<int(int)> idOf;
        std::function<int(int)> width;
        int timeAt = -1; // the time column's position
        std::function<bool(int)> timedOf = [](int) { return false; };
        RecordPrintLayout::Fit fit = {};
    };
    const double legible = RecordPrintLayout::kLegibleScale;
    // A list that keeps its screen size (the engineering list).
    const RecordPrintLayout::Fit atSize { 1.0, false };
    const auto never = [](int) { return false; };
    const Case cases[] = {
        { "narrow row spread over the line", 6, 700, 100, 40, Full(6), 1, 3, 700.0 / 250, same, widthOf },
        { "full pages and a page of titles", 6, 700, 80, 40, Full(6), 1, 3, 700.0 / 250, same, widthOf },
        { "short rows in a narrow list", 6, 700, 100, 40, Full(2), 1, 3, 700.0 / 250, same, widthOf },
        { "squeezed, still legible", 20, 700, 10, 40, Full(20), 1, 1, 700.0 / 810, same, widthOf },
        { "one wide record", 1001, 600, 1, 40, Full(1001), 56, 4, legible, same, widthOf },
        { "a few wide records", 1001, 600, 3, 40, Full(1001), 56, 7, legible, same, widthOf },
        { "many wide records", 1001, 600, 100, 40, Full(1001), 56, 3 * 56, legible, same, widthOf },
        { "wide records filling pages exactly", 1001, 600, 80, 40, Full(1001), 56, 2 * 56, legible, same, widthOf },
        // Seven pages of 40 short rows; the last 20 rows on the eighth,
        // with the wide record's next 6 bands below them; 49 bands more,
        // 14 a page.
        { "short rows, the wide one last", 1001, 600, 300, 40, ShortBut(12, { { 299, 1001 } }), 56, 12, legible, same,
            widthOf },
        // Its first 40 rows, then its bands, 14 a page, then 7 pages.
        { "short rows, the wide one first", 1001, 600, 300, 40, ShortBut(12, { { 0, 1001 } }), 56, 12, legible, same,
            widthOf },
        { "short rows, the wide one in the middle", 1001, 600, 300, 40, ShortBut(12, { { 150, 1001 } }), 56, 12,
            legible, same, widthOf },
        // Rows 10, 20 and 30 in bands 1 to 5 (5 blocks of 3 rows, 4 of 2
        // on page 2); rows 10 and 20 to band 22 (10 blocks on page 3, 3 on
        // page 4); row 10 alone in the last 33 bands (10 + 14 + 9); the
        // last 20 rows on page 7.
        { "wide rows of different widths", 1001, 600, 60, 40, ShortBut(12, { { 10, 1001 }, { 20, 400 }, { 30, 100 } }),
            56, 7, legible, same, widthOf },
        // Every short row has a word in the last band: band 0 and the
        // last band of 40, 40 and 20 rows, one block a page.
        { "a short row's word moved to the end", 1001, 600, 100, 40, Full(12), 56, 6, legible, fifthLast, widthOf },
        { "rows without words", 1001, 600, 50, 40, ShortBut(0, { { 3, 1001 } }), 56, 6, legible, same, widthOf },
        { "a column wider than the line", 4, 600, 1, 40, Full(4), 3, 1, legible, same,
            [](int p) { return p == 0 ? 50 : 2000; } },
        { "no width", 5, 600, 10, 40, Full(5), 1, 1, 1.0, same, [](int) { return 0; } },
        { "no line", 5, 0, 10, 40, Full(5), 1, 1, 1.0, same, widthOf },
        // The time in the second band: 6 bands for 101 columns. Without
        // times only row 150 of 60 words reaches past the first band
        // (bands 1 to 3, below its piece of 70 rows): 6 pages.
        { "the time moved on, no times", 101, 600, 301, 70, ShortBut(12, { { 150, 62 } }), 6, 6, legible, timeAt30,
            widthOf, 30 },
        // With times the first band keeps room for them, one column short
        // (50 + 17 x 40 + 40). The piece of row 150 prints them in the
        // time's band, every other piece after its first band: one page
        // more.
        { "the time moved on, with times", 101, 600, 301, 70, ShortBut(12, { { 150, 62 } }), 6, 7, legible, timeAt30,
            widthOf, 30, always },
        { "the time moved on, a few times", 101, 600, 301, 70, ShortBut(12, { { 150, 62 } }), 6, 6, legible,
            timeAt30, widthOf, 30, [](int row) { return row % 100 == 3; } },
        // Full rows reach the time's band with their words. Of short rows
        // only the piece of row 50 prints its times there, with row 50's
        // words: 40 rows on a page of their own.
        { "the time last, full rows", 40, 600, 100, 40, Full(40), 3, 9, legible, timeLast, widthOf, 39, always },
        { "the time last, short rows", 40, 600, 100, 40, ShortBut(12, { { 50, 40 } }), 3, 5, legible, timeLast,
            widthOf, 39, always },
        { "the time in a narrow list", 6, 700, 100, 40, Full(6), 1, 3, 700.0 / 250, timeLast, widthOf, 5, always },
        // Kept at its size: 3 pages of 40, 40 and 20 rows; rows filling
        // two pages exactly take two; a row a little too wide is squeezed,
        // a wider one goes in the bands it would go in spread: 6 bands of
        // every row, a page each, for each of 3 pieces.
        { "a narrow list at its size", 6, 700, 100, 40, Full(6), 1, 3, 1.0, same, widthOf, 1, always, atSize },
        { "at its size, rows filling the pages", 6, 700, 80, 40, Full(6), 1, 2, 1.0, same, widthOf, 1, always, atSize },
        { "at its size, squeezed", 20, 700, 10, 40, Full(20), 1, 1, 700.0 / 810, same, widthOf, -1, never, atSize },
        { "at its size, in bands", 101, 600, 100, 40, Full(101), 6, 18, legible, same, widthOf, 1, always, atSize },
    };
    for (const Case& c : cases) {
        int askedColumns = 0;
        int askedRows = 0;
        const RecordPrintLayout layout(
            c.columns,
            [&](int p) {
                EXPECT_EQ(p, askedColumns++) << c.what;
                return RecordPrintLayout::Column { c.width(p), c.idOf(p), p == c.timeAt };
            },
            c.lineWidth, c.rows,
            [&](int row) {
                EXPECT_EQ(row, askedRows++) << c.what;
                return RecordPrintLayout::Row { c.lengthOf(row), c.timedOf(row) };
            },
            c.rowsPerPage, c.fit);
        EXPECT_EQ(askedColumns, c.columns) << c.what;
        EXPECT_EQ(askedRows, c.rows) << c.what;
        EXPECT_EQ(layout.Bands(), c.bands) << c.what;
        EXPECT_EQ(layout.Pages(), c.pages) << c.what;
        EXPECT_DOUBLE_EQ(layout.Scale(), c.scale) << c.what;

        // Every column in exactly one band, in order; every band but the
        // first begins with the first column again; none is wider than the
        // line unless it holds a single column of its own, the first not
        // with the time after it either where rows have times.
        bool timed = false;
        for (int row = 0; row < c.rows; ++row)
            timed = timed || c.timedOf(row);
        int next = 0;
        int timeBand = -1;
        for (int b = 0; b < layout.Bands(); ++b) {
            EXPECT_EQ(layout.BandFirst(b), next) << c.what << ", band " << b;
            EXPECT_GT(layout.BandEnd(b), layout.BandFirst(b)) << c.what << ", band " << b;
            double bandWidth = b > 0 ? c.width(0) : 0;
            for (int p = layout.BandFirst(b); p < layout.BandEnd(b); ++p)
                bandWidth += c.width(p);
            if (c.timeAt >= layout.BandFirst(b) && c.timeAt < layout.BandEnd(b))
                timeBand = b;
            const int own = layout.BandEnd(b) - layout.BandFirst(b) - (b == 0 ? 1 : 0);
            if (layout.Bands() > 1 && own > 1) {
                EXPECT_LE(bandWidth * layout.Scale(), c.lineWidth) << c.what << ", band " << b;
                if (b == 0 && timed && c.timeAt >= layout.BandEnd(0)) {
                    EXPECT_LE((bandWidth + c.width(c.timeAt)) * layout.Scale(), c.lineWidth) << c.what;
                }
            }
            next = layout.BandEnd(b);
        }
        EXPECT_EQ(next, c.columns) << c.what;

        // The bands a row has a word in: the first, and those holding a
        // column (not the time) of an id below its length; the band it
        // may print in: those, and the time's where it has a time.
        const auto hasWord = [&](int row, int band) {
            if (band == 0)
                return true;
            for (int p = layout.BandFirst(band); p < layout.BandEnd(band); ++p)
                if (p != c.timeAt && c.idOf(p) < c.lengthOf(row))
                    return true;
            return false;
        };
        const auto mayPrint = [&](int row, int band) {
            return hasWord(row, band) || (band == timeBand && c.timedOf(row));
        };
        std::set<std::pair<int, int>> words;
        for (int row = 0; row < c.rows; ++row)
            for (int b = 0; b < layout.Bands(); ++b)
                if (hasWord(row, b))
                    words.insert({ row, b });

        // Each row in each band it has a word in, once, its bands in order,
        // and in no band it has nothing in; each time once, with its row's
        // first band or in its own; a band beyond the first with a word in
        // each block. The blocks on the lines a page holds (its column
        // titles and rows per page rows); a row on every page, but for the
        // page of titles that ends a list of one band whose rows fill its
        // pages; a page begun only when the next block does not fit the
        // page before.
        std::set<std::pair<int, int>> printed;
        std::map<int, int> lastBand;
        std::map<int, int> timesPrinted;
        int freeBefore = -1; // lines left on the page before
        for (int page = 1; page <= layout.Pages(); ++page) {
            const std::vector<RecordPrintLayout::Block> blocks = layout.PageBlocks(page);
            ASSERT_FALSE(blocks.empty()) << c.what << ", page " << page;
            int freeLine = 0;
            int rowsOnPage = 0;
            for (const RecordPrintLayout::Block& block : blocks) {
                EXPECT_GE(block.line, freeLine) << c.what << ", page " << page;
                freeLine = block.line + 1 + int(block.rows.size()) + 1;
                EXPECT_LE(freeLine - 1, c.rowsPerPage + 1) << c.what << ", page " << page;
                EXPECT_TRUE(std::is_sorted(block.rows.begin(), block.rows.end())) << c.what << ", page " << page;
                EXPECT_TRUE(block.trailing == -1 || (block.band == 0 && block.trailing == c.timeAt && timeBand > 0))
                    << c.what << ", page " << page << ", band " << block.band;
                bool word = block.band == 0;
                for (const int row : block.rows) {
                    EXPECT_TRUE(mayPrint(row, block.band)) << c.what << ", row " << row << ", band " << block.band;
                    word = word || hasWord(row, block.band);
                    EXPECT_TRUE(printed.insert({ row, block.band }).second) << c.what << ", page " << page;
                    const auto last = lastBand.find(row);
                    EXPECT_TRUE(last == lastBand.end() ? block.band == 0 : last->second < block.band)
                        << c.what << ", row " << row << ", band " << block.band;
                    lastBand[row] = block.band;
                    if (c.timedOf(row) && (block.band == timeBand || block.trailing >= 0))
                        ++timesPrinted[row];
                }
                EXPECT_TRUE(word) << c.what << ", page " << page << ", band " << block.band;
                rowsOnPage += int(block.rows.size());
            }
            const bool titlesAlone = c.fit.titlesPageAfterFullPages && layout.Bands() == 1 && page == layout.Pages()
                && c.rows % c.rowsPerPage == 0;
            EXPECT_TRUE(rowsOnPage > 0 || titlesAlone) << c.what << ", page " << page;
            if (freeBefore >= 0 && !titlesAlone) {
                EXPECT_GT(int(blocks.front().rows.size()) + 2, freeBefore) << c.what << ", page " << page;
            }
            freeBefore = c.rowsPerPage + 1 - (freeLine - 1);
        }
        for (const std::pair<int, int>& rowBand : words)
            EXPECT_TRUE(printed.count(rowBand)) << c.what << ", row " << rowBand.first << ", band " << rowBand.second;
        for (int row = 0; c.timeAt >= 0 && row < c.rows; ++row)
            EXPECT_EQ(timesPrinted[row], c.timedOf(row) ? 1 : 0) << c.what << ", row " << row;
        EXPECT_TRUE(layout.PageBlocks(0).empty()) << c.what;
        EXPECT_TRUE(layout.PageBlocks(layout.Pages() + 1).empty()) << c.what;
    }
}

// The pages of a record of a million words follow from one pass over its
// columns, among a thousand short rows as alone; looking up a page does
// not walk the pages before it.
TEST(RecordPrintLayout, MillionWordsInOnePass)
{
    constexpr int kColumns = 1000002;
    const auto widthOf = [](int p) { return RecordPrintLayout::Column { p == 1 ? 130 : 60, p }; };
    const RecordPrintLayout alone(kColumns, widthOf, 700, 1, Untimed(Full(kColumns)), 60);
    // 700 / 0.75 = 933 pixels a band: the first 14 columns, then 14 more
    // after the first column each.
    EXPECT_EQ(alone.BandEnd(0), 14);
    EXPECT_EQ(alone.BandEnd(1), 28);
    const int bands = 1 + (kColumns - 14 + 13) / 14;
    EXPECT_EQ(alone.Bands(), bands);
    // 20 blocks of a title line, the record and a blank line a page.
    EXPECT_EQ(alone.Pages(), (bands + 19) / 20);
    const std::vector<RecordPrintLayout::Block> last = alone.PageBlocks(alone.Pages());
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().band, bands - 1);

    // The record last of a thousand rows of 12 columns: 16 pages of 60
    // short rows; the last 40 rows with the record's next 6 bands; its
    // other bands 20 a page.
    const RecordPrintLayout among(kColumns, widthOf, 700, 1000, Untimed(ShortBut(12, { { 999, kColumns } })), 60);
    EXPECT_EQ(among.Pages(), 17 + (bands - 7 + 19) / 20);
    const std::vector<RecordPrintLayout::Block> first = among.PageBlocks(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front().rows.size(), 60u);
    const std::vector<RecordPrintLayout::Block> end = among.PageBlocks(among.Pages());
    ASSERT_FALSE(end.empty());
    EXPECT_EQ(end.back().band, bands - 1);
    EXPECT_EQ(end.back().rows, std::vector<int> { 999 });
}

} // namespace
