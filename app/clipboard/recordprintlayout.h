#pragma once
// Where the rows and columns of a record printout lie on its pages, in
// screen pixels at true size. A list row fills the width of a printed line;
// a row too wide to stay legible that way is printed at the smallest scale
// that keeps its type legible and continues in bands of columns, each band
// on lines of its own under its own column titles, the first column (the
// record number) leading every band.
//
// The rows go in pieces of rows-per-page rows; each piece prints its first
// band with every row, then each further band with those of its rows that
// reach it: a row that has ended prints in no further band, so a piece of
// short rows prints on one band alone. The bands' blocks follow one another
// down the pages, a block that does not fit the rest of a page beginning
// the next, so the pages follow the rows and words printed. A list of one
// band keeps the pages of its rows: rows / rows per page + 1, the last page
// holding the column titles alone when the rows fill the pages exactly;
// any other printout has a row on every page.
#include <cstdint>
#include <functional>
#include <vector>

class RecordPrintLayout {
public:
    // The smallest scale a list prints at: its 8 point type at 6 points.
    static constexpr double kLegibleScale = 0.75;

    // A column by position: its screen width, and the id of what it shows.
    // A row fills the columns of the ids below its length (see below).
    struct Column {
        int width = 0;
        int id = 0;
    };

    // Rows of one band on a page, under its column titles `line` lines
    // below the top of the list area.
    struct Block {
        int band = 0;
        int line = 0;
        std::vector<int> rows; // in ascending order
    };

    // `columns` columns that `columnAt` gives (asked once each, in order);
    // `lineWidth` the screen pixels a printed line holds at true size;
    // `rows` rows, each filling the columns of ids below `rowLength(row)`
    // (asked once each, in order); `rowsPerPage` rows on a page (at
    // least 1). The first band prints every row.
    RecordPrintLayout(int columns, const std::function<Column(int position)>& columnAt, double lineWidth, int rows,
        const std::function<int(int row)>& rowLength, int rowsPerPage);

    // The list's scale against true size: above 1 where a narrow row is
    // spread over the line, never below kLegibleScale.
    double Scale() const { return m_scale; }
    int Pages() const { return int(m_pageStarts.size()) - 1; }
    int Bands() const { return int(m_bands.size()); }
    // The columns of a band by position: the first column, then the band's
    // own, from BandFirst to BandEnd (the first band starts at 0 and so
    // holds the first column once).
    int BandFirst(int band) const;
    int BandEnd(int band) const;
    // The blocks of page `page` (from 1), top to bottom.
    std::vector<Block> PageBlocks(int page) const;

private:
    struct Band {
        int first = 0;
        // The lowest column id among its own columns: the rows longer than
        // this have something in the band.
        int lowestId = 0;
    };
    // One block of a piece of rows: its band, its row count and its line.
    struct Placed {
        int piece = 0;
        int band = 0;
        int rows = 0;
        int line = 0;
    };

    void SplitIntoBands(int columns, const std::function<Column(int position)>& columnAt, double lineWidth);
    void PlaceBlocks(int rowsPerPage);
    // The bands that rows up to `length` long reach, in order.
    std::vector<int> BandsReached(int length) const;

    int m_columns = 0;
    int m_rows = 0;
    int m_rowsPerPage = 1;
    double m_scale = 1.0;
    std::vector<Band> m_bands;
    // The bands after the first by their lowest id, then by position.
    std::vector<int> m_bandsByLowestId;
    std::vector<int> m_lengths;
    // The rows of each piece, longest first (then by position).
    std::vector<int> m_byLength;
    std::vector<Placed> m_blocks;
    // Per page its first block, and one entry past the last page.
    std::vector<std::int64_t> m_pageStarts;
};
