/*
 * Pure arithmetic with no state: callers pass the row height, viewport size, top row or column
 * widths, and get back a row index, row range, pixel offset or cell rectangle. SubItemRect builds
 * cell rectangles from ColumnLeft and CellRect.
 */
#include "listkit/reportlist/core/rowgeometry.h"

#include <algorithm>

namespace reportgeometry {

RowRange VisibleRows(int topRow, int rowCount, int rowHeight, int viewportHeight)
{
    RowRange r;
    if (rowCount <= 0 || rowHeight <= 0 || viewportHeight <= 0)
        return r;
    r.first = std::clamp(topRow, 0, rowCount - 1);
    // Rounds up, so a partly shown last row counts: a 100-pixel viewport with 30-pixel rows shows
    // 4 rows, while PageRows gives 3.
    const int shown = (viewportHeight + rowHeight - 1) / rowHeight;
    r.count = std::min(shown, rowCount - r.first);
    return r;
}

int PageRows(int rowHeight, int viewportHeight)
{
    if (rowHeight <= 0)
        return 1;
    return std::max(1, viewportHeight / rowHeight);
}

int MaxTopRow(int rowCount, int pageRows)
{
    return std::max(0, rowCount - std::max(1, pageRows));
}

int TopRowToShow(int row, int topRow, int pageRows)
{
    pageRows = std::max(1, pageRows);
    if (row < topRow)
        return row;
    // Scrolls just far enough that the row becomes the bottom one: row 12 with top 5 and 3 rows
    // per page gives top 10, which shows rows 10 to 12.
    if (row >= topRow + pageRows)
        return row - pageRows + 1;
    return topRow;
}

int RowAtY(int y, int topRow, int rowCount, int rowHeight, int viewportHeight)
{
    if (y < 0 || rowHeight <= 0 || y >= viewportHeight)
        return -1;
    const long long row = static_cast<long long>(topRow) + y / rowHeight;
    if (topRow < 0 || row >= rowCount)
        return -1;
    return static_cast<int>(row);
}

int ColumnAtX(int x, int originX, const std::vector<int>& widths)
{
    long long left = originX;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const long long right = left + std::max(0, widths[i]);
        // Columns are tried left to right, so a point on the edge that two columns share goes to
        // the left one; negative widths count as 0.
        if (x >= left && x <= right)
            return static_cast<int>(i);
        left = right;
    }
    return -1;
}

int ColumnLeft(int position, int originX, const std::vector<int>& widths)
{
    long long left = originX;
    for (int i = 0; i < position && i < static_cast<int>(widths.size()); ++i)
        left += std::max(0, widths[static_cast<std::size_t>(i)]);
    return static_cast<int>(left);
}

std::optional<QRect> SubItemRect(int position, int originX, const std::vector<int>& widths,
    int rowTop, int rowHeight)
{
    if (position < 0 || position >= static_cast<int>(widths.size()))
        return std::nullopt;
    return CellRect(ColumnLeft(position, originX, widths), widths[static_cast<std::size_t>(position)], rowTop,
        rowHeight);
}

std::optional<QRect> CellRect(int left, int width, int rowTop, int rowHeight)
{
    if (width < kMinCellWidth || rowHeight < 1)
        return std::nullopt;
    // Right edge at left + width exclusive, bottom at rowTop + rowHeight - 1
    // exclusive: the last pixel line of a row belongs to its grid line.
    return QRect(QPoint(left, rowTop), QPoint(left + width - 1, rowTop + rowHeight - 2));
}

int ScaledColumnWidth(int width, long long room, long long wanted)
{
    width = std::max(0, width);
    if (wanted <= room || width == 0)
        return width;
    // Proportional share of the room: width 200 with room 300 and wanted 600 gives 100; a column
    // whose share rounds down to 0 keeps 1 pixel.
    return static_cast<int>(std::max(1LL, static_cast<long long>(width) * room / wanted));
}

QRect InsetCellText(const QRect& cell, int inset)
{
    // A 10-pixel cell with inset 5 becomes a zero-width rectangle at its horizontal middle.
    if (cell.width() <= 2 * inset)
        return QRect(cell.left() + cell.width() / 2, cell.top(), 0, cell.height());
    return cell.adjusted(inset, 0, -inset, 0);
}

int ScrollToShowColumn(int left, int right, int clientWidth)
{
    // The left edge wins when both edges are outside, so a column wider than the client area is
    // shown from its left.
    if (left < 0)
        return left;
    if (right > clientWidth)
        return right - clientWidth;
    return 0;
}

bool TextNeedsTip(int left, int right, int margin, int textWidth)
{
    // The text needs 3 pixels beyond its own width: left 0, right 100, margin 4 and a 90-pixel
    // text give 96 < 97, so a tip is shown.
    return right - margin < left + margin + textWidth + 3;
}

} // namespace reportgeometry
