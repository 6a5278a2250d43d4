// The font and colour rules of one painted row, without a painter: which
// cells are asked, and what each cell keeps of earlier answers.
#include "listkit/reportlist/core/cellformatstate.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {
// One scripted owner answer: its CELL_ flags and a colour, used only when CELL_OWNCOLOR is set.
struct Answer {
    std::uint32_t flags;
    ColorRef color = 0;
};

// Whether the cell was asked, and the look the state gave it afterwards.
struct CellResult {
    bool asked;
    CellLook look;
};

// Walks a row as the painter does: a scripted answer per cell (nullopt =
// the owner does not answer).
std::vector<CellResult> Walk(ReportStyle style, bool selected, const std::vector<std::optional<Answer>>& answers,
    int focusedColumn = -1)
{
    // One state object lasts the whole row, which is how a font carries from one cell to the next.
    RowFormatState state(style, selected);
    std::vector<CellResult> out;
    for (int position = 0; position < static_cast<int>(answers.size()); ++position) {
        const bool focused = position == focusedColumn;
        // Only a focused cell after the first is marked at BeginCell. The first cell's focus is
        // applied after its answer, and a focused first cell that the owner colours still keeps
        // the owner's colour.
        state.BeginCell(position, position > 0 && focused);
        const bool asked = state.ShouldRequest(position);
        if (asked) {
            const auto& a = answers[static_cast<std::size_t>(position)];
            // An unanswered cell passes answered = false with flags and colour 0.
            state.ApplyAnswer(a.has_value(), a ? a->flags : 0, a ? a->color : 0);
        }
        if (position == 0 && focused)
            state.FocusFirstCell();
        out.push_back({ asked, state.Look() });
    }
    return out;
}

// Cell requests on, row-only requests off.
constexpr ReportStyle kPlain = RPTS_CELLREQUESTS;
// Look of a cell with no formatting: normal font, row colour, colour value 0.
const CellLook kRowNormal { CellFont::Normal, CellColor::Row, 0 };
}

// Priority among font flags: OWNFONT, then BOLD, ITALIC and UNDERLINE; OWNCOLOR alone leaves the
// font normal.
TEST(CellFormat, FontFlagsPriority)
{
    struct Case {
        std::uint32_t flags;
        CellFont font;
    };
    const Case cases[] = {
        { 0, CellFont::Normal },
        { CELL_OWNFONT | CELL_BOLD, CellFont::Owner },
        { CELL_BOLD | CELL_ITALIC, CellFont::Bold },
        { CELL_ITALIC | CELL_UNDERLINE, CellFont::Italic },
        { CELL_UNDERLINE, CellFont::Underline },
        { CELL_OWNCOLOR, CellFont::Normal },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontForAnswer(c.flags), c.font) << c.flags;
}

TEST(CellFormat, UnansweredCellKeepsLastAnsweredFontButNotItsColour)
{
    // Trace: cell 0 is bold and owner-red; cell 1 has no answer, so it keeps bold in the row
    // colour. Cell 2 is answered italic and cell 3 keeps italic. Cell 4's answer of 0 resets the
    // cell to normal.
    const auto cells = Walk(kPlain, false,
        { Answer { CELL_BOLD | CELL_OWNCOLOR, 0x0000FF }, std::nullopt, Answer { CELL_ITALIC }, std::nullopt,
            Answer { 0 } });
    ASSERT_EQ(cells.size(), 5u);
    for (const auto& c : cells)
        EXPECT_TRUE(c.asked);
    EXPECT_EQ(cells[0].look, (CellLook { CellFont::Bold, CellColor::Owner, 0x0000FF }));
    EXPECT_EQ(cells[1].look.font, CellFont::Bold); // carried
    EXPECT_EQ(cells[1].look.color, CellColor::Row); // colour back to the row's
    EXPECT_EQ(cells[2].look.font, CellFont::Italic);
    EXPECT_EQ(cells[3].look.font, CellFont::Italic);
    EXPECT_EQ(cells[4].look, kRowNormal); // an answer without font flags: normal
}

TEST(CellFormat, RowStartsNormalWhenFirstCellIsNotAnswered)
{
    // There is no earlier answer to carry, so unanswered leading cells stay normal.
    const auto cells = Walk(kPlain, false, { std::nullopt, std::nullopt, Answer { CELL_OWNCOLOR, 0x808000 } });
    EXPECT_EQ(cells[0].look, kRowNormal);
    EXPECT_EQ(cells[1].look, kRowNormal);
    EXPECT_EQ(cells[2].look, (CellLook { CellFont::Normal, CellColor::Owner, 0x808000 }));
}

TEST(CellFormat, SelectedRowAsksOnlyTheFirstCell)
{
    // In a selected row only position 0 is asked. Later cells keep its underline font but not its
    // owner colour.
    const auto cells = Walk(kPlain, true,
        { Answer { CELL_UNDERLINE | CELL_OWNCOLOR, 0xFF0000 }, Answer { CELL_BOLD, 0x0000FF },
            Answer { CELL_OWNCOLOR, 0x0000FF } });
    EXPECT_TRUE(cells[0].asked);
    EXPECT_FALSE(cells[1].asked);
    EXPECT_FALSE(cells[2].asked);
    EXPECT_EQ(cells[0].look.color, CellColor::Owner);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(cells[static_cast<std::size_t>(i)].look.font, CellFont::Underline);
        EXPECT_EQ(cells[static_cast<std::size_t>(i)].look.color, CellColor::Row);
    }
}

TEST(CellFormat, RowRequestOnlyFirstAnswerCoversTheRow)
{
    // The first answer, colour included, covers every cell, even one that would go unanswered.
    const auto cells = Walk(kPlain | RPTS_ROWREQUESTONLY, false,
        { Answer { CELL_ITALIC | CELL_OWNCOLOR, 0xFF0000 }, Answer { CELL_BOLD }, std::nullopt });
    EXPECT_TRUE(cells[0].asked);
    EXPECT_FALSE(cells[1].asked);
    EXPECT_FALSE(cells[2].asked);
    for (const auto& c : cells)
        EXPECT_EQ(c.look, (CellLook { CellFont::Italic, CellColor::Owner, 0xFF0000 }));
}

TEST(CellFormat, NoRequestsWithoutCellRequestStyle)
{
    // Without RPTS_CELLREQUESTS nothing is asked, even with the row-only flag set.
    const auto cells = Walk(RPTS_ROWREQUESTONLY, false, { Answer { CELL_BOLD }, Answer { CELL_BOLD } });
    for (const auto& c : cells) {
        EXPECT_FALSE(c.asked);
        EXPECT_EQ(c.look, kRowNormal);
    }
}

TEST(CellFormat, FocusedCellShowsFocusColourUnlessOwnerColoured)
{
    // A focused first cell in a selected row shows the focus colour unless the owner colours it. A
    // focused later cell (position 1) shows focus while the owner-coloured cell after it keeps the
    // owner's colour.
    auto cells = Walk(kPlain, true, { std::nullopt, std::nullopt }, 0);
    EXPECT_EQ(cells[0].look.color, CellColor::Focus);
    cells = Walk(kPlain, true, { Answer { CELL_OWNCOLOR, 0x808080 }, std::nullopt }, 0);
    EXPECT_EQ(cells[0].look.color, CellColor::Owner);
    cells = Walk(kPlain, false, { std::nullopt, std::nullopt, Answer { CELL_OWNCOLOR, 0x808080 } }, 1);
    EXPECT_EQ(cells[1].look.color, CellColor::Focus);
    EXPECT_EQ(cells[2].look.color, CellColor::Owner);
    // A later focused cell the owner colours takes the owner's colour.
    cells = Walk(kPlain, false, { std::nullopt, Answer { CELL_OWNCOLOR, 0x808080 } }, 1);
    EXPECT_EQ(cells[1].look.color, CellColor::Owner);
}
