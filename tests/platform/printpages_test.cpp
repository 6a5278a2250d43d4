// The pages of a printout that the print dialog's page ranges choose, and
// the order its copies go to paper in.
#include "platform/ui/printpages.h"

#include <QPageRanges>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Builds a QPageRanges from pairs of inclusive page bounds, added in the order given.
QPageRanges Ranges(const std::vector<std::pair<int, int>>& ranges)
{
    QPageRanges result;
    for (const auto& [from, to] : ranges)
        result.addRange(from, to);
    return result;
}

// Lists the pages from one page to another, both included; the list is empty when from exceeds to.
std::vector<int> Span(int from, int to)
{
    std::vector<int> pages;
    for (int p = from; p <= to; ++p)
        pages.push_back(p);
    return pages;
}

// The int is the printout's page count: ranges are cut at that count, and with no ranges every
// page from 1 to the count is chosen.
TEST(ChosenPages, FollowTheRangesWithinThePrintout)
{
    const struct {
        const char* what;
        QPageRanges ranges;
        int pages;
        std::vector<int> chosen;
    } cases[] = {
        { "no ranges: every page", {}, 5, Span(1, 5) },
        { "pages 2 to 3", Ranges({ { 2, 3 } }), 62, { 2, 3 } },
        { "pages 50 to 60", Ranges({ { 50, 60 } }), 62, Span(50, 60) },
        { "one page", Ranges({ { 2, 2 } }), 5, { 2 } },
        { "past the end: cut at the last page", Ranges({ { 60, 70 } }), 62, { 60, 61, 62 } },
        { "wholly past the end: none", Ranges({ { 70, 80 } }), 62, {} },
        { "several, overlapping, out of order: ascending, each once", Ranges({ { 5, 5 }, { 1, 2 }, { 2, 3 } }), 9,
            { 1, 2, 3, 5 } },
        { "an empty printout", Ranges({ { 1, 3 } }), 0, {} },
        { "an empty printout without ranges", {}, 0, {} },
    };
    // Each case names itself in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(ChosenPages(c.ranges, c.pages), c.chosen) << c.what;
}

// copies below 1 count as one copy. Collated output repeats the whole run, uncollated output
// repeats each page in place, and lastFirst reverses the page order within each run.
TEST(PrintedSequence, CopiesAndOrder)
{
    const struct {
        const char* what;
        std::vector<int> chosen;
        int copies;
        bool collate, lastFirst;
        std::vector<int> sequence;
    } cases[] = {
        { "one copy", { 2, 3, 4 }, 1, true, false, { 2, 3, 4 } },
        { "no copies asked: one", { 2, 3 }, 0, true, false, { 2, 3 } },
        { "last page first", { 2, 3, 4 }, 1, true, true, { 4, 3, 2 } },
        { "two collated copies", { 2, 3 }, 2, true, false, { 2, 3, 2, 3 } },
        { "two copies, each page twice", { 2, 3 }, 2, false, false, { 2, 2, 3, 3 } },
        { "collated, last page first", { 2, 3 }, 2, true, true, { 3, 2, 3, 2 } },
        { "uncollated, last page first", { 1, 2, 3 }, 3, false, true, { 3, 3, 3, 2, 2, 2, 1, 1, 1 } },
        { "nothing chosen", {}, 4, true, true, {} },
    };
    // Example: pages {1,2,3}, 3 copies, uncollated, last page first gives each page three times,
    // from 3 down to 1.
    for (const auto& c : cases)
        EXPECT_EQ(PrintedSequence(c.chosen, c.copies, c.collate, c.lastFirst), c.sequence) << c.what;
}

} // namespace
