#pragma once
// Where the rows and columns of a list of records lie on the pages of its
// printout, in screen pixels at true size: the raw data list and the
// engineering list print so. A list row fills the width of a printed line
// (up to a largest scale, see Fit); a row too wide to stay legible that
// way is printed at the smallest scale that keeps its type legible and
// continues in bands of columns, each band on lines of its own under its
// own column titles, the first column (the record number) leading every
// band.
//
// The rows go in pieces of rows-per-page rows; each piece prints its first
// band with every row, then each further band with those of its rows that
// have something printed there: a word, or a time in the time column. A
// row that has ended prints in no further band, so a piece of short rows
// prints on one band alone. Where the time column lies in a band that none
// of a piece's rows has a word in, the piece prints its times after its
// first band's columns instead, and that band takes no lines of it; the
// first band keeps room for them where rows have times. The bands' blocks follow one another
// down the pages, a block that does not fit the rest of a page beginning
// the next, so the pages follow the rows and words printed. A list of one
// band keeps the pages of its rows: rows / rows per page + 1, the last page
// holding the column titles alone when the rows fill the pages exactly
// (or, without Fit::titlesPageAfterFullPages, rows / rows per page rounded
// up); any other printout has a row on every page.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

// How a list fits its printed line and its pages.
struct RecordPrintFit {
    // The largest scale a row narrower than the line is spread to: the raw
    // data list fills the line, the engineering list keeps its screen size
    // (1).
    double largestScale = std::numeric_limits<double>::infinity();
    // Whether a list of one band whose rows fill its pages exactly ends
    // with a page of its column titles alone.
    bool titlesPageAfterFullPages = true;
};

class RecordPrintLayout {
public:
    // The smallest scale a list prints at: its 8 point type at 6 points.
    static constexpr double kLegibleScale = 0.75;

    // A column by position: its screen width, and the id of what it shows.
    // A row fills the columns of the ids below its length; the time column
    // (`time`) only the rows with a time, whatever their length.
    struct Column {
        int width = 0;
        int id = 0;
        bool time = false;
    };

    // A row: the length its words fill (see Column), and whether it shows
    // a time.
    struct Row {
        int length = 0;
        bool timed = false;
    };

    using Fit = RecordPrintFit;

    // Rows of one band on a page, under its column titles `line` lines
    // below the top of the list area.
    struct Block {
        int band = 0;
        int line = 0;
        std::vector<int> rows; // in ascending order
        // A column printed after the band's own, -1 for none: the time
        // column, in a first band whose rows have no word in the time's.
        int trailing = -1;
    };

    // `columns` columns that `columnAt` gives (asked once each, in order;
    // the first marked the time column is it); `lineWidth` the screen
    // pixels a printed line holds at true size; `rows` rows that `rowAt`
    // gives (asked once each, in order, after the columns); `rowsPerPage` rows on a page (at least
    // 1). The first band prints every row.
    RecordPrintLayout(int columns, const std::function<Column(int position)>& columnAt, double lineWidth, int rows,
        const std::function<Row(int row)>& rowAt, int rowsPerPage, const Fit& fit = {});

    // The list's scale against true size: above 1 where a narrow row is
    // spread over the line (up to Fit::largestScale), never below
    // kLegibleScale.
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
        // The lowest id among its own columns but the time: the rows
        // longer than this have a word in the band.
        int lowestId = 0;
    };
    // One block of a piece of rows: its band, its row count and its line;
    // its rows the piece's first, longest first, or, from `listed` on, a
    // list of their own.
    struct Placed {
        int piece = 0;
        int band = 0;
        int rows = 0;
        int line = 0;
        bool trailing = false;
        std::int64_t listed = -1;
    };

    // The bands; with `timed` rows, room for the time in the first band.
    void SplitIntoBands(const std::vector<Column>& columns, double lineWidth, bool timed, double largestScale);
    // The bands at `capacity` pixels each, the first at `firstCapacity`.
    void CutBands(const std::vector<Column>& columns, double capacity, double firstCapacity);
    void PlaceBlocks(const std::vector<bool>& timed, int rowsPerPage, bool titlesPageAfterFullPages);
    // The bands that rows up to `length` long have a word in, in order.
    std::vector<int> BandsReached(int length) const;

    int m_columns = 0;
    int m_rows = 0;
    int m_rowsPerPage = 1;
    double m_scale = 1.0;
    std::vector<Band> m_bands;
    // The time column's position and band, -1 for none.
    int m_timePosition = -1;
    int m_timeBand = -1;
    // The bands after the first by their lowest id, then by position.
    std::vector<int> m_bandsByLowestId;
    std::vector<int> m_lengths;
    // The rows of each piece, longest first (then by position).
    std::vector<int> m_byLength;
    // The rows of the blocks that list their own.
    std::vector<int> m_listed;
    std::vector<Placed> m_blocks;
    // Per page its first block, and one entry past the last page.
    std::vector<std::int64_t> m_pageStarts;
};
