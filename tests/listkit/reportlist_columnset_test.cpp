// The column set (building and reading back a list's columns through a
// recording host, the "Customize columns" choices, width in characters)
// and the category set (header texts, classification, collapse spans).
#include "listkit/reportlist/core/columnset.h"
#include "listkit/reportlist/core/reportcategoryset.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct HostColumn {
    int id;
    QString label;
    int width;
    int format;
};

// Records every call the column set makes instead of driving a widget, so apply and capture can be
// checked call by call.
class FakeHost : public ReportColumnHost {
public:
    // Cleared to make HasColumnHeader false, which makes apply and capture refuse.
    bool header = true;
    std::vector<HostColumn> columns;
    // Keyed by column id, not by position.
    std::map<int, std::uint32_t> flags;
    // One entry per HostSetSortBit call, in call order.
    std::vector<int> sortBits;
    // Each entry is a (position, image index) pair.
    std::vector<std::pair<int, int>> imageTexts;
    bool refreshed = false;

    bool HasColumnHeader() const override { return header; }
    int HostColumnCount() const override { return static_cast<int>(columns.size()); }
    // No bounds check: the set must keep p below HostColumnCount.
    int HostColumnId(int p) const override { return columns[static_cast<std::size_t>(p)].id; }
    int HostColumnWidth(int p) const override { return columns[static_cast<std::size_t>(p)].width; }
    void HostInsertColumn(int p, const ReportColumnDef& d) override
    {
        // p equal to the column count appends.
        columns.insert(columns.begin() + p, HostColumn { d.id, d.label, d.width, d.format });
    }
    void HostDeleteColumn(int p) override { columns.erase(columns.begin() + p); }
    void HostClearListMasks() override
    {
        // Only the list masks are cleared; bits such as RPTC_FIXEDWIDTH, RPTC_SORTABLE and
        // RPTC_NOSORTARROW survive.
        for (auto& [id, f] : flags)
            f &= ~(RPTC_DROPLIST | RPTC_DROPDOWN | RPTC_EDIT | RPTC_NUMERIC | RPTC_CURRENCY | RPTC_IMAGE);
    }
    // ORs onto what is already there, so flags from before stay unless they were cleared.
    void HostAddColumnFlags(int id, std::uint32_t f) override { flags[id] |= f; }
    void HostSetSortBit(int bit) override { sortBits.push_back(bit); }
    void HostSetHeaderImageText(int p, int image) override { imageTexts.emplace_back(p, image); }
    void HostRefresh() override { refreshed = true; }

    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const auto& c : columns)
            ids.push_back(c.id);
        return ids;
    }
};

// Id 7 has no label, header image 3 and dialog name "Icon"; no column is shown until SetShownOrder
// is called.
CReportColumnSet ThreeColumns()
{
    CReportColumnSet set;
    set.AddColumn(0, "Name", QString(), 0, 100, RPTC_SORTABLE | RPTC_EDIT);
    set.AddColumn(4, "Size", "Bytes", 1, 60, RPTC_NUMERIC | RPTC_FIXEDWIDTH);
    set.AddColumn(7, QString(), QString(), 2, 20, RPTC_IMAGE | RPTC_HEADERIMAGE, 3, "Icon");
    return set;
}

} // namespace

TEST(ReportColumnSet, ApplyBuildsShownColumnsInOrderAndReplacesOldOnes)
{
    CReportColumnSet set = ThreeColumns();
    set.SetShownOrder({ 7, 0, 99, 4 }); // 99 has no definition
    FakeHost host;
    // Id 50 must be gone after the apply.
    host.columns = { { 50, "old", 10, 0 } };
    host.flags[4] = RPTC_DROPLIST | RPTC_NOSORTARROW; // left over from before
    ASSERT_TRUE(set.ApplyTo(host));
    // The shown order with the undefined 99 skipped.
    EXPECT_EQ(host.Ids(), (std::vector<int> { 7, 0, 4 }));
    EXPECT_EQ(host.columns[2].width, 60);
    EXPECT_EQ(host.columns[2].format, 1);
    // List masks are rebuilt, header protections are kept.
    EXPECT_EQ(host.flags[4], RPTC_NUMERIC | RPTC_FIXEDWIDTH | RPTC_NOSORTARROW);
    EXPECT_EQ(host.flags[0], RPTC_SORTABLE | RPTC_EDIT);
    // RPTC_HEADERIMAGE does not reach the host flags; it arrives as an image text instead.
    EXPECT_EQ(host.flags[7], RPTC_IMAGE);
    // The sort bit is numbered by the column id; the image text goes to the
    // new column's position (old column still in front when it is set).
    EXPECT_EQ(host.sortBits, (std::vector<int> { 0 }));
    ASSERT_EQ(host.imageTexts.size(), 1u);
    EXPECT_EQ(host.imageTexts[0], std::make_pair(1, 3));
    EXPECT_TRUE(host.refreshed);
}

TEST(ReportColumnSet, WithoutHeaderNothingIsAppliedOrCaptured)
{
    CReportColumnSet set = ThreeColumns();
    set.SetShownOrder({ 0, 4 });
    FakeHost host;
    host.header = false;
    // Both return false, the host gets no columns and the set keeps its order.
    EXPECT_FALSE(set.ApplyTo(host));
    EXPECT_FALSE(set.CaptureFrom(host));
    EXPECT_TRUE(host.columns.empty());
    EXPECT_EQ(set.ShownOrder(), (std::vector<int> { 0, 4 }));
}

TEST(ReportColumnSet, CaptureTakesOrderAndWidthsBack)
{
    CReportColumnSet set = ThreeColumns();
    set.SetShownOrder({ 0, 4, 7 });
    FakeHost host;
    // The host holds 0, 7, 4 with widths 80, 22, 45; capture reads ids and widths, not labels.
    host.columns = { { 0, "Name", 80, 0 }, { 7, "3_", 22, 2 }, { 4, "Size", 45, 1 } };
    ASSERT_TRUE(set.CaptureFrom(host));
    EXPECT_EQ(set.ShownOrder(), (std::vector<int> { 0, 7, 4 }));
    EXPECT_EQ(set.Column(set.FindColumn(4)).width, 45);
    EXPECT_EQ(set.Column(set.FindColumn(7)).width, 22);
    EXPECT_TRUE(set.IsShown(7));
    // Id 5 has no definition at all.
    EXPECT_FALSE(set.IsShown(5));
}

TEST(ReportColumnSet, CopyAndSwapKeepDefinitionsApart)
{
    CReportColumnSet set = ThreeColumns();
    set.SetShownOrder({ 0, 4 });
    // The copy's label change does not reach the original, so definitions are copied, not shared.
    CReportColumnSet copy(set);
    copy.Column(1).label = "Length";
    EXPECT_EQ(set.Column(1).label, "Size");
    EXPECT_EQ(copy.ShownOrder(), set.ShownOrder());
    copy.SetShownOrder({ 4 });
    // Definitions are swapped while each set keeps its own shown order.
    set.SwapDefinitions(copy);
    EXPECT_EQ(set.Column(1).label, "Length");
    EXPECT_EQ(set.ShownOrder(), (std::vector<int> { 0, 4 })); // order untouched
    EXPECT_EQ(copy.Column(1).label, "Size");
    // FindColumn looks up an id; 3 is only an image index.
    EXPECT_EQ(set.FindColumn(3), -1);
    // With an empty label the dialog name is used.
    EXPECT_EQ(CReportColumnSet::DialogName(set.Column(2)), "Icon");
}

TEST(ReportColumnsChoice, FreeListIsSortedAndAddedEntriesArriveReversed)
{
    CReportColumnSet set;
    set.AddColumn(0, "Key", {}, 0, 50, 0);
    set.AddColumn(1, "b", {}, 0, 50, 0);
    set.AddColumn(2, "C", {}, 0, 50, 0);
    set.AddColumn(3, "A", {}, 0, 50, 0);
    set.AddColumn(4, QString(), {}, 0, 50, 0); // no name: never listed
    set.SetShownOrder({ 0 });
    ReportColumnsChoice choice(set);
    ASSERT_EQ(choice.Free().size(), 3u);
    EXPECT_EQ(choice.Free()[0].name, "A");
    EXPECT_EQ(choice.Free()[1].name, "b");
    EXPECT_EQ(choice.Free()[2].name, "C");
    EXPECT_FALSE(choice.Modified());
    // Indices into Free: A, b and C arrive after Key in reverse, as C, b, A.
    choice.Add({ 0, 1, 2 });
    ASSERT_EQ(choice.Shown().size(), 4u);
    EXPECT_EQ(choice.Shown()[1].name, "C");
    EXPECT_EQ(choice.Shown()[2].name, "b");
    EXPECT_EQ(choice.Shown()[3].name, "A");
    EXPECT_TRUE(choice.Free().empty());
    EXPECT_TRUE(choice.Modified());

    // Indices into Shown: 1 is C and 3 is A.
    choice.Remove({ 1, 3 }); // C and A go back, sorted
    ASSERT_EQ(choice.Free().size(), 2u);
    EXPECT_EQ(choice.Free()[0].name, "A");
    EXPECT_EQ(choice.Free()[1].name, "C");
}

TEST(ReportColumnsChoice, MovesStopAtTheEdgesAndColumnZeroLeadsOnce)
{
    CReportColumnSet set;
    set.AddColumn(0, "Key", {}, 0, 50, 0);
    set.AddColumn(5, "Five", {}, 0, 50, 0);
    set.AddColumn(6, "Six", {}, 0, 50, 0);
    set.SetShownOrder({ 5, 0, 6 });
    ReportColumnsChoice choice(set);
    // Moves past either edge return false and leave Modified false.
    EXPECT_FALSE(choice.MoveUp(0));
    EXPECT_FALSE(choice.MoveDown(2));
    EXPECT_FALSE(choice.Modified());
    // Key and Five swap, giving Key, Five, Six.
    EXPECT_TRUE(choice.MoveDown(0));
    EXPECT_EQ(choice.ResultOrder(), (std::vector<int> { 0, 5, 6 }));
    // Without Key the list is Five, Six, and ResultOrder still puts 0 in front.
    choice.Remove({ 0 }); // the key column removed: it still leads
    EXPECT_EQ(choice.ResultOrder(), (std::vector<int> { 0, 5, 6 }));
    choice.Remove({ 0, 1 });
    EXPECT_TRUE(choice.Shown().empty());
}

TEST(ReportColumnWidth, CharactersFollowTheMeasuringText)
{
    struct Case {
        int measure, pixels, chars, back;
    } cases[] = {
        { 260, 100, 10, 12 }, // 10 pixels a character
        { 260, 0, 0, 0 },
        { 285, 100, 10, 12 }, // 285 / 26 = 10
        { 10, 7, 7, 5 },      // measure narrower than 26: one pixel a character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnWidthToChars(c.pixels, c.measure), c.chars) << c.measure;
        // 260 / 26 = 10 and 285 / 26 = 10; 10 / 26 = 0 is raised to 1.
        const int perChar = std::max(1, c.measure / 26);
        EXPECT_EQ(ColumnCharsToWidth(c.back, c.measure), perChar * c.back) << c.measure;
    }
    EXPECT_EQ(ColumnCharsToWidth(12, 260), 120);
    // 5000 characters are capped at kMaxColumnChars before the 10-pixel conversion.
    EXPECT_EQ(ColumnCharsToWidth(5000, 260), 10 * kMaxColumnChars);
}

TEST(ReportCategorySet, HeaderTextCountsElements)
{
    struct Case {
        int members;
        const char* text;
    } cases[] = {
        { 0, "Categoria: A (0 elementi)" },
        { 1, "Categoria: A (1 elemento)" },
        { 3, "Categoria: A (3 elementi)" },
    };
    for (const Case& c : cases) {
        ReportCategory cat;
        cat.name = "A";
        cat.members.assign(static_cast<std::size_t>(c.members), 1u);
        // Only the member count matters: 1 takes the singular, 0 and 3 the plural.
        EXPECT_EQ(CReportCategorySet::HeaderText(cat), QString::fromLatin1(c.text));
    }
}

TEST(ReportCategorySet, RowCallbackFilesRowsAndRebuildHonoursCollapse)
{
    // Even item data go to "even", odd to "odd"; 6 goes to both.
    int even = -1, odd = -1;
    CReportCategorySet set(
        [&](void*, CReportCategorySet& s, std::uint32_t* data) {
            s.AddMember(*data % 2 ? odd : even, *data);
            if (*data == 6)
                s.AddMember(odd, *data);
        },
        nullptr, nullptr);
    even = set.AddCategory("even");
    // The false argument makes "odd" start collapsed: its header shows, its members do not.
    odd = set.AddCategory("odd", false);
    const auto rows = set.Classify({ 5, 6, 7, 8 });
    // even header, 6, 8, odd header (collapsed)
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].category, even);
    EXPECT_EQ(rows[1].itemData, 6u);
    EXPECT_EQ(rows[2].itemData, 8u);
    EXPECT_EQ(rows[3].category, odd);
    // A collapsed category still records its members; 6 is filed under both categories.
    EXPECT_EQ(set.Category(odd).members, (std::vector<std::uint32_t> { 5, 6, 7 }));
    EXPECT_EQ(set.MemberRows(odd).size(), 3u);
    // An unknown category id gives no rows.
    EXPECT_TRUE(set.MemberRows(9).empty());

    // Classifying again does not double the members.
    set.Classify({ 5, 6, 7, 8 });
    // Classify clears the members before filing again: even stays at 6 and 8.
    EXPECT_EQ(set.Category(even).members.size(), 2u);

    const auto flat = set.Flatten();
    // Flatten gives one plain row per item, 6 only once, with category -1, and empties the
    // members.
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[3].itemData, 8u);
    EXPECT_EQ(flat[0].category, -1);
    EXPECT_TRUE(set.Category(odd).members.empty());
}

TEST(ReportCategorySet, ListCallbackSeesRowIndices)
{
    std::vector<std::uint32_t> seen;
    CReportCategorySet set(nullptr, [&](void* user, CReportCategorySet& s) {
        EXPECT_EQ(user, &seen);
        seen = s.Cache();
    }, &seen);
    set.Classify({ 40, 30, 20 });
    // The list callback sees row indices 0 to 2, and its user pointer is passed through.
    EXPECT_EQ(seen, (std::vector<std::uint32_t> { 0, 1, 2 }));
    // Flattening gives the rows their own item data back, not the indices.
    const auto flat = set.Flatten();
    ASSERT_EQ(flat.size(), 3u);
    EXPECT_EQ(flat[0].itemData, 40u);
    EXPECT_EQ(flat[2].itemData, 20u);
}

TEST(ReportCategorySet, CollapseStopsAtNextHeaderOrEnd)
{
    // Values of 0 or more are header category ids and -1 marks member rows.
    const std::vector<int> rows { 0, -1, -1, 1, 2, -1 };
    // From header 0, the -1 rows 1 and 2 count, and the header at row 3 stops the count at 2.
    EXPECT_EQ(CReportCategorySet::CollapseCount(rows, 0), 2);
    EXPECT_EQ(CReportCategorySet::CollapseCount(rows, 3), 0); // no members
    EXPECT_EQ(CReportCategorySet::CollapseCount(rows, 4), 1); // last category
}
