#pragma once
// Which font and text colour each cell of a painted row gets from the
// owner's Format answers. The row painter (screen and printer) drives one
// state per row; the rules live here so that they hold for both:
//  - a row starts in the normal font and the row colour;
//  - an answered request selects the owner's font, else bold, italic or
//    underline by the flags, else the normal font; an unanswered request
//    leaves the font the last answer chose;
//  - an owner colour holds for its own cell only: the next cell starts in
//    the row colour again;
//  - a selected row asks only its first cell; the others keep its font;
//  - with RPTS_ROWREQUESTONLY only the first cell is asked and its font and
//    colour hold for the whole row.
#include "listkit/reportlist/core/colorref.h"
#include "listkit/reportlist/core/reportstyle.h"

enum class CellFont { Normal, Bold, Italic, Underline, Owner };
enum class CellColor { Row, Owner, Focus };

struct CellLook {
    CellFont font = CellFont::Normal;
    CellColor color = CellColor::Row;
    ColorRef ownerColor = 0; // meaningful when color == Owner
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The font an answered Format request selects.
CellFont FontForAnswer(std::uint32_t answerFlags);

class RowFormatState {
public:
    RowFormatState(ReportStyle style, bool rowSelected);

    // Whether the cell at this position (0 = first) is asked for its format.
    bool ShouldRequest(int position) const;
    // Starts a cell: the colour goes back to the row colour (the focus colour
    // for the focused cell of a later column); the font stays.
    void BeginCell(int position, bool focusedCell);
    // The owner's answer for the current cell (answered = nonzero result).
    void ApplyAnswer(bool answered, std::uint32_t answerFlags, ColorRef color);
    // The focused first cell shows the focus colour unless the owner gave one.
    void FocusFirstCell();
    const CellLook& Look() const { return m_look; }
    // Whether the owner coloured the current cell.
    bool OwnerColoredCell() const { return m_cellOwnerColor; }

private:
    ReportStyle m_style;
    bool m_selected;
    CellLook m_look;
    bool m_cellOwnerColor = false;
    // With RPTS_ROWREQUESTONLY: the first answer's colour for the whole row.
    bool m_rowOwnerColor = false;
    ColorRef m_rowColor = 0;
};
