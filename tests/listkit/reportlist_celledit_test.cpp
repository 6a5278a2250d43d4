// Decisions of the cell editors without windows: Tab order over editable
// cells, drop-list letters, drop-down completion.
#include "listkit/reportlist/core/celleditlogic.h"

#include <gtest/gtest.h>

TEST(CellEditNavigation, TabWalksEditableCellsInReadingOrder)
{
    // Columns 1 and 3 of 4 are editable; 3 rows.
    auto editable = [](int c) { return c == 1 || c == 3; };
    struct Case {
        CellPosition from;
        bool forward;
        CellPosition to;
    } cases[] = {
        { { 0, 1 }, true, { 0, 3 } },
        { { 0, 3 }, true, { 1, 1 } },  // wraps to the next row
        { { 2, 3 }, true, { -1, -1 } }, // last editable cell: nothing
        { { 1, 1 }, false, { 0, 3 } },  // back to the previous row's last
        { { 0, 1 }, false, { -1, -1 } },
        { { 0, 0 }, true, { 0, 1 } },
    };
    for (const Case& c : cases) {
        const CellPosition got = NextEditableCell(c.from, 3, 4, editable, c.forward);
        EXPECT_EQ(got.row, c.to.row) << c.from.row << "," << c.from.column;
        EXPECT_EQ(got.column, c.to.column) << c.from.row << "," << c.from.column;
    }
    EXPECT_FALSE(NextEditableCell({ 0, 0 }, 3, 4, [](int) { return false; }, true).Valid());
    EXPECT_FALSE(NextEditableCell({ 0, 0 }, 0, 4, editable, true).Valid());
}

TEST(CellEditChoices, LettersSearchFromTheCurrentChoiceAndWrap)
{
    const QStringList choices { "", "Apple", "Banana", "Berry", "7up", "blue" };
    EXPECT_EQ(FindChoiceByLetter(choices, 2, 'B'), 2); // current itself stays
    EXPECT_EQ(FindChoiceByLetter(choices, 3, 'B'), 3);
    EXPECT_EQ(FindChoiceByLetter(choices, 4, 'B'), 2); // wraps round
    EXPECT_EQ(FindChoiceByLetter(choices, 2, '7'), 4);
    EXPECT_EQ(FindChoiceByLetter(choices, -1, 'b'), 5); // case-sensitive
    EXPECT_EQ(FindChoiceByLetter(choices, 0, 'z'), -1);
    EXPECT_EQ(FindChoiceByLetter({}, 0, 'a'), -1);
}

TEST(CellEditChoices, CompletionIgnoresCaseAndExactMatchSkipsEmpties)
{
    const QStringList choices { "Apple", "apricot", "" };
    EXPECT_EQ(FindCompletion(choices, "ap"), 0);
    EXPECT_EQ(FindCompletion(choices, "apr"), 1);
    EXPECT_EQ(FindCompletion(choices, "x"), -1);
    EXPECT_EQ(FindCompletion(choices, ""), -1);
    EXPECT_EQ(FindExactChoice(choices, "apricot"), 1);
    EXPECT_EQ(FindExactChoice(choices, "APPLE"), -1);
    EXPECT_EQ(FindExactChoice(choices, ""), -1);
}
