#pragma once
// Style bits of the report list, the owner's answer flags and the column
// flags. These values are part of the list's contract with its owners and
// never change.
#include <cstdint>

using ReportStyle = std::uint32_t;

inline constexpr ReportStyle RPTS_MINROWWIDTH = 0x1;      // rows at least the minimum row width
inline constexpr ReportStyle RPTS_VGRID = 0x2;            // vertical grid line after every cell
inline constexpr ReportStyle RPTS_HGRID = 0x4;            // horizontal grid line under every row
inline constexpr ReportStyle RPTS_SORTONCLICK = 0x8;      // header clicks and the header menu sort
inline constexpr ReportStyle RPTS_CELLREQUESTS = 0x10;    // a Format request per painted cell
inline constexpr ReportStyle RPTS_IMAGECELLS = 0x20;      // image columns show images
inline constexpr ReportStyle RPTS_MULTIEDIT = 0x40;       // an edit goes to every selected row
inline constexpr ReportStyle RPTS_ROWPAINTREQUEST = 0x80; // a RowPainted request after every row
inline constexpr ReportStyle RPTS_TIPS = 0x100;           // tip over clipped cell texts
inline constexpr ReportStyle RPTS_ROWREQUESTONLY = 0x200; // the first cell's answer covers the row
inline constexpr ReportStyle RPTS_ENTERNOTIFY = 0x800;    // Enter notifies a double click
inline constexpr ReportStyle RPTS_ENTEREDIT = 0x1000;     // Enter starts the focused cell's editor
inline constexpr ReportStyle RPTS_SCROLLBARS = 0x2000;    // the list enables its scroll bars itself
inline constexpr ReportStyle RPTS_CELLFOCUS = 0x4000;     // the focused cell is drawn apart

inline constexpr ReportStyle kDefaultReportStyle = 0x793F;

// The kinds of request the list sends to its owner.
enum class CellRequestKind : int {
    Format = 0,      // font and colour of a cell
    Choices = 1,     // the items of a drop-list or drop-down editor
    EditedText = 2,  // an editor ended with a changed text
    RowPainted = 3,  // a row has been painted
};

// Answer flags the owner sets in a request.
inline constexpr std::uint32_t CELL_BOLD = 0x1;
inline constexpr std::uint32_t CELL_ITALIC = 0x2;
inline constexpr std::uint32_t CELL_UNDERLINE = 0x4;
inline constexpr std::uint32_t CELL_OWNFONT = 0x8;
inline constexpr std::uint32_t CELL_OWNCOLOR = 0x10;
// Row lines the control form draws when the first cell's answer asks for
// them (not with RPTS_ROWPAINTREQUEST), whatever the grid style bits say.
inline constexpr std::uint32_t CELL_ROWLINE_BOTTOM = 0x100;
inline constexpr std::uint32_t CELL_ROWLINE_TOP = 0x200;
inline constexpr std::uint32_t CELL_ROWLINE_LEFT = 0x400;  // left edge of every further cell
inline constexpr std::uint32_t CELL_ROWLINE_RIGHT = 0x800; // right edge of every further cell

// Column flags of a column definition; the list keeps them per column id.
inline constexpr std::uint32_t RPTC_DROPLIST = 0x1;
inline constexpr std::uint32_t RPTC_DROPDOWN = 0x2;
inline constexpr std::uint32_t RPTC_EDIT = 0x4;
inline constexpr std::uint32_t RPTC_NUMERIC = 0x8;
inline constexpr std::uint32_t RPTC_CURRENCY = 0x10;
inline constexpr std::uint32_t RPTC_SORTABLE = 0x20;
inline constexpr std::uint32_t RPTC_IMAGE = 0x40;
inline constexpr std::uint32_t RPTC_NOSORTARROW = 0x80;
inline constexpr std::uint32_t RPTC_FIXEDWIDTH = 0x100;
inline constexpr std::uint32_t RPTC_HEADERIMAGE = 0x200;

// Column alignment, as the column formats number them.
enum class ColumnAlign : int { Left = 0, Right = 1, Center = 2 };
// A column definition's format number (0 left, 1 right, 2 centre; others
// left) as an alignment.
inline ColumnAlign ColumnAlignOfFormat(int format)
{
    return format == 1 ? ColumnAlign::Right : format == 2 ? ColumnAlign::Center : ColumnAlign::Left;
}
