#pragma once
// Where the rows and columns of a record printout lie on its pages, in
// screen pixels at true size. A list row fills the width of a printed line;
// a row too wide to stay legible that way is printed at the smallest scale
// that keeps its type legible and continues in bands of columns, each band
// on lines of its own under its own column titles, the first column (the
// record number) leading every band. The bands of a few rows follow one
// another down a page; the bands of a page full of rows each take a page.
// The rows keep their pages as one band prints them: rows / rows per page
// + 1 row pages.
#include <cstdint>
#include <functional>
#include <vector>

class RecordPrintLayout {
public:
    // The smallest scale a list prints at: its 8 point type at 6 points.
    static constexpr double kLegibleScale = 0.75;

    // One band of rows on a page: rows [firstRow, endRow) of column band
    // `band`, starting `line` lines below the top of the list area (its
    // column titles on that line, the rows on the lines below).
    struct Block {
        int firstRow = 0;
        int endRow = 0;
        int band = 0;
        int line = 0;
    };

    // `columns` columns whose screen widths `widthOf` gives (asked once
    // each, in order); `lineWidth` the screen pixels a printed line holds at
    // true size; `rows` rows, `rowsPerPage` of them on a page (at least 1).
    RecordPrintLayout(int columns, const std::function<int(int position)>& widthOf, double lineWidth, int rows,
        int rowsPerPage);

    // The list's scale against true size: above 1 where a narrow row is
    // spread over the line, never below kLegibleScale.
    double Scale() const { return m_scale; }
    int Pages() const { return m_pages; }
    int Bands() const { return int(m_bandStarts.size()); }
    // The columns of a band by position: the first column, then the band's
    // own, from BandFirst to BandEnd (the first band starts at 0 and so
    // holds the first column once).
    int BandFirst(int band) const;
    int BandEnd(int band) const;
    // The blocks of page `page` (from 1), top to bottom.
    std::vector<Block> PageBlocks(int page) const;

private:
    int m_columns = 0;
    int m_rows = 0;
    int m_rowsPerPage = 1;
    double m_scale = 1.0;
    std::vector<int> m_bandStarts;
    // Per row page, the first printed page it takes (0-based), and one
    // entry past the last row page: the page count.
    std::vector<std::int64_t> m_firstPage;
    int m_pages = 1;

    int RowsOf(int rowPage) const;
    int BlocksPerPage(int rows) const;
};
