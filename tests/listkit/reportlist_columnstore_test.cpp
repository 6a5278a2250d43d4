// The report list's column store and the header model over it: ids implied
// while they follow the positions and kept once they do not, titles of the
// list's own beside the owner's, and runs of columns inserted at once.
#include "listkit/reportlist/core/columnmodel.h"
#include "listkit/reportlist/core/columnstore.h"
#include "listkit/reportlist/core/rowgeometry.h"

#include <QSize>

#include <gtest/gtest.h>

namespace {

// Walks positions 0 to Count()-1 and asks Id for each, so the ids come back in position order; for
// the million-column case this builds a million-entry vector.
std::vector<int> Ids(const ReportColumnStore& store)
{
    std::vector<int> ids;
    for (int p = 0; p < store.Count(); ++p)
        ids.push_back(store.Id(p));
    return ids;
}

} // namespace

// Every way of changing the columns, each checked against the ids it must
// leave, Find and NextId with them.
TEST(ReportColumnStore, IdsFollowEveryInsertAndRemoval)
{
    // Each case runs its change on a fresh store, then checks the ids it leaves and the NextId it
    // reports; an empty ids list with columns present means the ids themselves are not compared.
    struct Case {
        const char* what;
        std::function<void(ReportColumnStore&)> change;
        std::vector<int> ids;
        int nextId;
    };
    // Traced for "a moved column": ids 0,1,2,3, removing position 1 leaves 0,2,3, and inserting id
    // 1 at position 3 gives 0,2,3,1 with NextId 4, one past the highest id; "next unused ids"
    // passes -1 as the first id and the second run continues from 2.
    const std::vector<Case> cases {
        { "a run at the end", [](ReportColumnStore& s) { s.Insert(0, 1000000, 0, ColumnAlign::Left); }, {}, 1000000 },
        { "next unused ids", [](ReportColumnStore& s) { s.Insert(0, 2, -1, ColumnAlign::Left); s.Insert(2, 2, -1, ColumnAlign::Left); },
            { 0, 1, 2, 3 }, 4 },
        { "a run in the middle", [](ReportColumnStore& s) { s.Insert(0, 3, 0, ColumnAlign::Left); s.Insert(1, 2, 7, ColumnAlign::Left); },
            { 0, 7, 8, 1, 2 }, 9 },
        { "the last removed", [](ReportColumnStore& s) { s.Insert(0, 3, 0, ColumnAlign::Left); s.Remove(2); }, { 0, 1 }, 2 },
        { "the first removed", [](ReportColumnStore& s) { s.Insert(0, 3, 0, ColumnAlign::Left); s.Remove(0); }, { 1, 2 }, 3 },
        { "a moved column", [](ReportColumnStore& s) { s.Insert(0, 4, 0, ColumnAlign::Left); s.Remove(1); s.Insert(3, 1, 1, ColumnAlign::Left); },
            { 0, 2, 3, 1 }, 4 },
        { "ids past a gap", [](ReportColumnStore& s) { s.Insert(0, 2, 5, ColumnAlign::Left); }, { 5, 6 }, 7 },
        { "cleared", [](ReportColumnStore& s) { s.Insert(0, 2, 5, ColumnAlign::Left); s.Clear(); }, {}, 0 },
    };
    for (const Case& c : cases) {
        ReportColumnStore store;
        c.change(store);
        const std::vector<int> ids = Ids(store);
        // Skips the id comparison only for the million-column run, whose expected list is left
        // empty; "cleared" still compares because its count is 0.
        if (!c.ids.empty() || store.Count() == 0)
            EXPECT_EQ(ids, c.ids) << c.what;
        EXPECT_EQ(store.NextId(), c.nextId) << c.what;
        // Steps by Count()/7, at least 1, so a million columns are checked at eight positions (0,
        // 142857, ..., 999999) instead of every one.
        for (int p = 0; p < store.Count(); p += std::max(1, store.Count() / 7))
            EXPECT_EQ(store.Find(store.Id(p)), p) << c.what << " position " << p;
        // Each case's NextId is unused by construction, so Find must miss it; Id one past the end
        // must also give -1.
        EXPECT_EQ(store.Find(c.nextId), -1) << c.what;
        EXPECT_EQ(store.Id(store.Count()), -1) << c.what;
    }
}

TEST(ReportColumnStore, AlignmentsAndOwnTitlesTravelWithTheirColumns)
{
    ReportColumnStore store;
    // Ids 0,1,2 at positions 0,1,2; the own title goes on position 1, which holds id 1.
    store.Insert(0, 3, 0, ColumnAlign::Left);
    EXPECT_FALSE(store.OwnTitle(1));
    store.SetOwnTitle(1, QStringLiteral("one"));
    store.Insert(1, 2, 10, ColumnAlign::Right);
    // After both inserts the order is ids 20,0,10,11,1,2, so the titled id 1 sits at position 4
    // with its Left alignment and position 2 holds id 10, Right.
    store.Insert(0, 1, 20, ColumnAlign::Center);
    EXPECT_EQ(store.Align(0), ColumnAlign::Center);
    EXPECT_EQ(store.Align(2), ColumnAlign::Right);
    EXPECT_EQ(store.Align(4), ColumnAlign::Left);
    EXPECT_EQ(store.OwnTitle(4), QStringLiteral("one"));
    EXPECT_FALSE(store.OwnTitle(2));
    // Removing position 2 (id 10) shifts id 1 back to position 3, title and all.
    store.Remove(2);
    EXPECT_EQ(store.OwnTitle(3), QStringLiteral("one"));
    EXPECT_EQ(store.Id(3), 1);
    // Position 9 is past the six columns and still reads as Left.
    EXPECT_EQ(store.Align(9), ColumnAlign::Left);
}

// The header reads titles, alignment and, while a run is sized, widths.
TEST(ReportColumnModel, AnswersTheHeaderFromTheStoreAndTheOwner)
{
    ReportColumnModel model;
    int asked = 0;
    model.SetTitleSource([&](int id) {
        ++asked;
        return QStringLiteral("Ch. %1").arg(id);
    });
    // Ids start at 0, so position 999999 carries id 999999 and its title comes from the source as
    // "Ch. 999999".
    model.InsertColumns(0, 1000000, 0, ColumnAlign::Left);
    EXPECT_EQ(model.columnCount(), 1000000);
    EXPECT_EQ(asked, 0); // no title is made before it is asked for
    EXPECT_EQ(model.headerData(999999, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Ch. 999999"));
    model.SetTitle(3, QStringLiteral("own"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("own"));
    // ColumnAlign::Left is answered as left and vertically centred.
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    // No size hint while no sizing widths are set.
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal, Qt::SizeHintRole).isValid());
    model.SetSizingWidths([](int position) { return position % 50; });
    // Position 77 gives 77 % 50 = 27 pixels.
    EXPECT_EQ(model.headerData(77, Qt::Horizontal, Qt::SizeHintRole).toSize().width(), 27);
    // An empty function switches the size hints off again.
    model.SetSizingWidths({});
    EXPECT_FALSE(model.headerData(77, Qt::Horizontal, Qt::SizeHintRole).isValid());
    // Position 1000000 is one past the last column, so no data.
    EXPECT_FALSE(model.headerData(1000000, Qt::Horizontal, Qt::DisplayRole).isValid());
    model.RemoveAllColumns();
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(ReportGeometry, ColumnWidthsScaleDownOnlyPastTheWidestRow)
{
    using reportgeometry::ScaledColumnWidth;
    // Scaling leaves the width alone when the total is within the limit; at twice the limit 80
    // becomes 40.
    EXPECT_EQ(ScaledColumnWidth(80, 1000, 1000), 80);
    EXPECT_EQ(ScaledColumnWidth(80, 1000, 2000), 40);
    // 3 * 1 / 100000 rounds to 0, which is raised to 1 so a column never vanishes; a width of 0
    // stays 0.
    EXPECT_EQ(ScaledColumnWidth(3, 1, 100000), 1); // never to nothing
    EXPECT_EQ(ScaledColumnWidth(0, 1, 100000), 0);
    // A negative width comes out as 0.
    EXPECT_EQ(ScaledColumnWidth(-5, 10, 5), 0);
    // Forty million columns of 60 pixels fit the widest row once scaled.
    const long long columns = 40000000;
    // 40 million columns of 60 pixels total 2.4 billion, past a 32-bit int, so the product is done
    // in long long.
    EXPECT_LE(ScaledColumnWidth(60, reportgeometry::kMaxRowWidth, columns * 60) * columns, reportgeometry::kMaxRowWidth);
}
