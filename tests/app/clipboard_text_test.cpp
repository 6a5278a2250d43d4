// Clipboard text of raw records and the figures of a record printout.
#include "clipboard/recordclipboardtext.h"
#include "clipboard/recordprintlayout.h"

#include "components/registerdatacomponents.h"
#include "interfaces/types.h"
#include "platform/comptr.h"
#include "platform/comruntime.h"
#include "platform/timetag.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

class RecordStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDataComponentClasses();
        ASSERT_TRUE(CreateComObject(QStringLiteral("TLVStationData.CLSID_CTLVStationData.1.0"), store));
    }
    void Add(const WordArray& words, const TimeTag& time)
    {
        ASSERT_EQ(store->AddRecord(&words, &time), S_OK);
    }
    ComPtr<IKVBRawdata> store;
};

TEST_F(RecordStore, WordsOnlyEveryWordFourDigitsAndTab)
{
    Add({ 1, 23, 4095 }, TimeTag::fromParts(2024, 3, 5, 6, 7, 8));
    Add({ 0, 7, 12 }, TimeTag::fromParts(2024, 3, 5, 7, 7, 8));
    EXPECT_EQ(RecordClipboardText(store.get(), { 0, 1 }, false, false),
        QByteArray("0001\t0023\t4095\t\r\n0000\t0007\t0012\t\r\n"));
}

TEST_F(RecordStore, MissingWordIsMinusAndThreeDigits)
{
    Add({ 5, MissingWord, 6 }, TimeTag::fromParts(2024, 3, 5, 6, 7, 8));
    EXPECT_EQ(RecordClipboardText(store.get(), { 0 }, false, false), QByteArray("0005\t-001\t0006\t\r\n"));
}

TEST_F(RecordStore, NumberAndTimeFollowTheDateOrder)
{
    Add({ 1 }, TimeTag::fromParts(2024, 1, 1));
    Add({ 2 }, TimeTag::fromParts(2024, 11, 4, 13, 5, 9));
    Add({ 3 }, TimeTag {});
    const std::vector<int> lastTwo { 1, 2 };
    EXPECT_EQ(RecordClipboardText(store.get(), lastTwo, true, false),
        QByteArray("1\t04.11.2024 13:05:09\t0002\t\r\n2\tInvalid DateTime\t0003\t\r\n"));
    EXPECT_EQ(RecordClipboardText(store.get(), { 1 }, true, true), QByteArray("1\t11.04.2024 13:05:09\t0002\t\r\n"));
}

TEST(RecordPrint, PageCount)
{
    struct Case {
        int rows, perPage, pages;
    } const cases[] = { { 100, 40, 3 }, { 80, 40, 3 }, { 39, 40, 1 }, { 1, 1, 2 }, { 10, 0, 1 }, { 10, -3, 1 } };
    for (const Case& c : cases)
        EXPECT_EQ(RecordPrintPageCount(c.rows, c.perPage), c.pages) << c.rows << " rows, " << c.perPage;
    EXPECT_EQ(RecordPrintPageText(3, 3), QStringLiteral("Page 3 of 3"));
}

TEST(RecordPrint, HeaderLines)
{
    EXPECT_EQ(RecordPrintHeader(QStringLiteral("Buoy 4"), {}, {}, {}),
        (QStringList { QStringLiteral("Buoy 4"), QStringLiteral("Deployment time: Not available"),
            QStringLiteral("Retrieval time: Not available") }));
    const QStringList withComment = RecordPrintHeader(QStringLiteral("B"), QStringLiteral("1/2/2024 10:00"),
        QStringLiteral("3/2/2024 11:00"), QStringLiteral("first\r\nsecond\r\nthird"));
    ASSERT_EQ(withComment.size(), 4);
    EXPECT_EQ(withComment[1], QStringLiteral("Deployment time: 1/2/2024 10:00"));
    EXPECT_EQ(withComment[3], QStringLiteral("first second third"));
}

// A row that fits the printed line at a legible scale fills it as one band
// and keeps the pages of its rows (rows / rows per page + 1); a wider one
// prints at the legible scale in bands of columns, each band beginning
// with the first column again and none wider than the line.
TEST(RecordPrintLayout, BandsAndPages)
{
    const auto firstWide = [](int first, int others) {
        return [first, others](int p) { return p == 0 ? first : others; };
    };
    struct Case {
        const char* what;
        int columns;
        int first, others; // screen widths
        double lineWidth;
        int rows, rowsPerPage;
        int bands, pages;
        double scale;
    } const cases[] = {
        { "narrow row spread over the line", 6, 60, 48, 700, 100, 40, 1, 3, 700.0 / 300 },
        { "full pages and one more", 6, 60, 48, 700, 80, 40, 1, 3, 700.0 / 300 },
        { "squeezed, still legible", 20, 60, 42, 700, 10, 40, 1, 1, 700.0 / 858 },
        // Capacity 800: the first band 50 + 18 x 40, the others as much.
        { "one wide record", 1001, 50, 40, 600, 1, 40, 56, 4, RecordPrintLayout::kLegibleScale },
        { "a few wide records", 1001, 50, 40, 600, 3, 40, 56, 7, RecordPrintLayout::kLegibleScale },
        { "many wide records", 1001, 50, 40, 600, 100, 40, 56, 3 * 56, RecordPrintLayout::kLegibleScale },
        { "exact pages of wide records", 1001, 50, 40, 600, 80, 40, 56, 2 * 56 + 1, RecordPrintLayout::kLegibleScale },
        { "a column wider than the line", 4, 50, 2000, 600, 1, 40, 3, 1, RecordPrintLayout::kLegibleScale },
        { "no width", 5, 0, 0, 600, 10, 40, 1, 1, 1.0 },
        { "no line", 5, 50, 40, 0, 10, 40, 1, 1, 1.0 },
    };
    for (const Case& c : cases) {
        int asked = 0;
        const auto width = firstWide(c.first, c.others);
        const RecordPrintLayout layout(c.columns, [&](int p) { ++asked; return width(p); }, c.lineWidth, c.rows,
            c.rowsPerPage);
        EXPECT_EQ(asked, c.columns) << c.what;
        EXPECT_EQ(layout.Bands(), c.bands) << c.what;
        EXPECT_EQ(layout.Pages(), c.pages) << c.what;
        EXPECT_DOUBLE_EQ(layout.Scale(), c.scale) << c.what;

        // Every column in exactly one band, in order; every band but the
        // first begins with the first column again; none is wider than the
        // line unless it holds a single column of its own.
        int next = 0;
        for (int b = 0; b < layout.Bands(); ++b) {
            EXPECT_EQ(layout.BandFirst(b), next) << c.what << ", band " << b;
            EXPECT_GT(layout.BandEnd(b), layout.BandFirst(b)) << c.what << ", band " << b;
            double bandWidth = b > 0 ? width(0) : 0;
            for (int p = layout.BandFirst(b); p < layout.BandEnd(b); ++p)
                bandWidth += width(p);
            const int own = layout.BandEnd(b) - layout.BandFirst(b) - (b == 0 ? 1 : 0);
            if (layout.Bands() > 1 && own > 1) {
                EXPECT_LE(bandWidth * layout.Scale(), c.lineWidth) << c.what << ", band " << b;
            }
            next = layout.BandEnd(b);
        }
        EXPECT_EQ(next, c.columns) << c.what;

        // Every row in every band once, on the lines a page holds (its
        // column titles and rows per page rows), blocks apart.
        std::set<std::pair<int, int>> printed;
        for (int page = 1; page <= layout.Pages(); ++page) {
            const std::vector<RecordPrintLayout::Block> blocks = layout.PageBlocks(page);
            ASSERT_FALSE(blocks.empty()) << c.what << ", page " << page;
            int freeLine = 0;
            for (const RecordPrintLayout::Block& block : blocks) {
                EXPECT_GE(block.line, freeLine) << c.what << ", page " << page;
                freeLine = block.line + 1 + block.endRow - block.firstRow;
                EXPECT_LE(freeLine, c.rowsPerPage + 1) << c.what << ", page " << page;
                for (int row = block.firstRow; row < block.endRow; ++row)
                    EXPECT_TRUE(printed.insert({ row, block.band }).second) << c.what << ", page " << page;
            }
        }
        EXPECT_EQ(printed.size(), std::size_t(c.rows) * std::size_t(layout.Bands())) << c.what;
        EXPECT_TRUE(layout.PageBlocks(0).empty()) << c.what;
        EXPECT_TRUE(layout.PageBlocks(layout.Pages() + 1).empty()) << c.what;
    }
}

// The pages of a record of a million words follow from one pass over its
// columns; looking up a page does not walk the pages before it.
TEST(RecordPrintLayout, MillionWordsInOnePass)
{
    constexpr int kColumns = 1000002;
    const RecordPrintLayout layout(kColumns, [](int p) { return p == 1 ? 130 : 60; }, 700, 1, 60);
    // 700 / 0.75 = 933 pixels a band: the first 14 columns, then 14 more
    // after the first column each.
    EXPECT_EQ(layout.BandEnd(0), 14);
    EXPECT_EQ(layout.BandEnd(1), 28);
    EXPECT_EQ(layout.Bands(), 1 + (kColumns - 14 + 13) / 14);
    // 20 blocks of a title line, the record and a blank line a page.
    EXPECT_EQ(layout.Pages(), (layout.Bands() + 19) / 20);
    const std::vector<RecordPrintLayout::Block> last = layout.PageBlocks(layout.Pages());
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().band, layout.Bands() - 1);
}

} // namespace
