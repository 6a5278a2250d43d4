#pragma once
// Row and column arithmetic of the report list. Every row has the same
// height, so finding the row under a point, the rows on screen and the
// scroll position that shows a row are constant-time; only the columns are
// walked, and a list has few of them.
#include <QRect>

#include <optional>
#include <vector>

namespace reportgeometry {

// Cells narrower than this have no rectangle and no editor.
inline constexpr int kMinCellWidth = 5;

// The widest row a list holds: pixel positions stay well inside an int.
inline constexpr long long kMaxRowWidth = 1LL << 30;

// A new column's width when columns that want `wanted` pixels together get
// only `room`: scaled down evenly (at least 1 pixel for a column that wants
// any), or as it is when they fit.
int ScaledColumnWidth(int width, long long room, long long wanted);

// Rows shown from topRow on in a viewport of the given height: first is
// topRow, count includes a partly visible last row; both capped by rowCount.
struct RowRange {
    int first = 0;
    int count = 0;
    int end() const { return first + count; }
};
RowRange VisibleRows(int topRow, int rowCount, int rowHeight, int viewportHeight);

// Rows that fit wholly in the viewport; at least 1.
int PageRows(int rowHeight, int viewportHeight);

// The largest top row: the last page shows the last row at its bottom.
int MaxTopRow(int rowCount, int pageRows);

// Top row that shows `row` with as little scrolling as possible.
int TopRowToShow(int row, int topRow, int pageRows);

// Row whose band contains y (viewport coordinates, 0 = top of the first
// visible row), among the visible rows; -1 when none.
int RowAtY(int y, int topRow, int rowCount, int rowHeight, int viewportHeight);

// Column position whose span contains x, given the widths in position
// order and the x of the left edge of the first column. A point on a
// column's right edge (left + width) belongs to that column; -1 when none.
int ColumnAtX(int x, int originX, const std::vector<int>& widthsByPosition);

// Left edge of the column at `position`, relative to originX.
int ColumnLeft(int position, int originX, const std::vector<int>& widthsByPosition);

// The cell rectangle of a column: left = origin + widths before it, right =
// left + width, top = rowTop, bottom = rowBottom - 1 (QRect coordinates are
// inclusive). Refused for a position outside the columns and for a column
// narrower than kMinCellWidth.
std::optional<QRect> SubItemRect(int position, int originX, const std::vector<int>& widthsByPosition,
    int rowTop, int rowHeight);

// The cell rectangle of a column `width` wide whose left edge is at `left`,
// as SubItemRect gives it; none for a column narrower than kMinCellWidth.
std::optional<QRect> CellRect(int left, int width, int rowTop, int rowHeight);

// The cell rectangle shrunk by `inset` on the left and right; empty (never
// inverted) when the cell is narrower than both insets.
QRect InsetCellText(const QRect& cell, int inset);

// Horizontal scroll (pixels, negative = to the left) that brings a column
// spanning [left, right) into a client area [0, clientWidth).
int ScrollToShowColumn(int left, int right, int clientWidth);

// Whether a text needs the tip: it does not fit between the two margins of
// a cell spanning [left, right).
bool TextNeedsTip(int left, int right, int margin, int textWidth);

} // namespace reportgeometry
