/*
 * Lays out a record printout in two passes run by the constructor. SplitIntoBands reads every
 * column once, sums the row width and cuts the columns into bands; it also sets the scale. The row
 * lengths are then read once each. PlaceBlocks cuts the rows into pieces of rowsPerPage and stacks
 * one block per band reached down the pages. It depends on m_bands and m_bandsByLowestId being
 * complete, so it must run second. PageBlocks only reads back m_pageStarts, m_blocks and
 * m_byLength.
 */
#include "clipboard/recordprintlayout.h"

#include <algorithm>
#include <climits>
#include <numeric>

RecordPrintLayout::RecordPrintLayout(int columns, const std::function<Column(int position)>& columnAt,
    double lineWidth, int rows, const std::function<int(int row)>& rowLength, int rowsPerPage)
    : m_columns(std::max(0, columns))
    , m_rows(std::max(0, rows))
    , m_rowsPerPage(std::max(1, rowsPerPage))
{
    SplitIntoBands(m_columns, columnAt, lineWidth);
    m_lengths.reserve(std::size_t(m_rows));
    for (int row = 0; row < m_rows; ++row)
        m_lengths.push_back(rowLength(row));
    PlaceBlocks(m_rowsPerPage);
}

void RecordPrintLayout::SplitIntoBands(int columns, const std::function<Column(int position)>& columnAt,
    double lineWidth)
{
    // One pass over the columns: the row's width, and the bands it takes
    // at the legible scale should it not fit the line at that scale.
    const double capacity = lineWidth / kLegibleScale;
    std::int64_t rowWidth = 0;
    int firstWidth = 0;
    double bandWidth = 0;
    bool bandHasOwn = false;
    // The first band starts at column 0 with the lowest possible id, so every row has something in
    // it.
    m_bands.push_back(Band { 0, INT_MIN });
    for (int p = 0; p < columns; ++p) {
        const Column column = columnAt(p);
        const int width = std::max(0, column.width);
        rowWidth += width;
        if (p == 0)
            firstWidth = width;
        // A band is cut only once it holds a column besides the first, so a single wide column
        // still gets a band. A new band starts out as wide as the first column, which leads every
        // band. With capacity 100 and widths 20, 50, 40: column 1 gives 70; column 2 would make
        // 110, so it opens a band at 20 + 40 = 60.
        if (bandHasOwn && bandWidth + width > capacity) {
            m_bands.push_back(Band { p, column.id });
            bandWidth = firstWidth;
        }
        bandWidth += width;
        bandHasOwn = p > 0;
        m_bands.back().lowestId = std::min(m_bands.back().lowestId, column.id);
    }
    m_bands.front().lowestId = INT_MIN; // the first band holds every row
    // A zero-width row or line keeps one band at scale 1.
    if (rowWidth <= 0 || lineWidth <= 0) {
        m_bands.resize(1);
    } else if (lineWidth / double(rowWidth) >= kLegibleScale) {
        m_scale = lineWidth / double(rowWidth);
        m_bands.resize(1);
    } else {
        m_scale = kLegibleScale;
    }
    // Band 0 is left out, because BandsReached always adds it. The sort is stable, so bands with
    // equal ids keep their position order.
    m_bandsByLowestId.resize(m_bands.size() - 1);
    std::iota(m_bandsByLowestId.begin(), m_bandsByLowestId.end(), 1);
    std::stable_sort(m_bandsByLowestId.begin(), m_bandsByLowestId.end(),
        [this](int a, int b) { return m_bands[std::size_t(a)].lowestId < m_bands[std::size_t(b)].lowestId; });
}

std::vector<int> RecordPrintLayout::BandsReached(int length) const
{
    // The bands are sorted by lowestId, so the bands a row reaches form a prefix. For length 5 and
    // band ids 3 and 7, only the band with id 3 is added to band 0.
    const auto end = std::partition_point(m_bandsByLowestId.begin(), m_bandsByLowestId.end(),
        [this, length](int band) { return m_bands[std::size_t(band)].lowestId < length; });
    std::vector<int> bands { 0 };
    bands.insert(bands.end(), m_bandsByLowestId.begin(), end);
    if (!std::is_sorted(bands.begin(), bands.end()))
        std::sort(bands.begin(), bands.end());
    return bands;
}

void RecordPrintLayout::PlaceBlocks(int rowsPerPage)
{
    // A page holds its column titles and rowsPerPage rows; a block takes
    // its titles and its rows, with a blank line before it below another.
    const int pageLines = rowsPerPage + 1;
    // The number of lines taken on the current page, counting each block's title line.
    int used = 0;
    auto place = [&](int piece, int band, int rows) {
        int line = used == 0 ? 0 : used + 1;
        if (m_pageStarts.empty() || (used > 0 && line + rows + 1 > pageLines)) {
            m_pageStarts.push_back(std::int64_t(m_blocks.size()));
            line = 0;
        }
        m_blocks.push_back(Placed { piece, band, rows, line });
        used = line + rows + 1;
    };

    m_byLength.resize(std::size_t(m_rows));
    std::iota(m_byLength.begin(), m_byLength.end(), 0);
    // Rounds up: 25 rows at 10 per page give 3 pieces.
    const int pieces = (m_rows + rowsPerPage - 1) / rowsPerPage;
    for (int piece = 0; piece < pieces; ++piece) {
        const auto begin = m_byLength.begin() + std::ptrdiff_t(piece) * rowsPerPage;
        const auto end = m_byLength.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(piece + 1) * rowsPerPage, m_rows);
        // Longest first, so the rows reaching any band are a prefix of the piece.
        std::stable_sort(begin, end,
            [this](int a, int b) { return m_lengths[std::size_t(a)] > m_lengths[std::size_t(b)]; });
        // The piece's longest row decides which bands the piece prints.
        for (int band : BandsReached(m_lengths[std::size_t(*begin)])) {
            const int lowest = m_bands[std::size_t(band)].lowestId;
            // Rows longer than the band's lowest id reach it; band 0's INT_MIN takes all rows.
            const auto reached = std::partition_point(
                begin, end, [this, lowest](int row) { return m_lengths[std::size_t(row)] > lowest; });
            place(piece, band, int(reached - begin));
        }
    }
    // The page count of a list of one band: the titles alone on a last
    // page when the rows fill the pages exactly.
    if (m_rows == 0 || (Bands() == 1 && m_rows % rowsPerPage == 0)) {
        m_pageStarts.push_back(std::int64_t(m_blocks.size()));
        // An empty block with the out-of-range piece `pieces`; PageBlocks clamps its start to
        // m_rows.
        m_blocks.push_back(Placed { pieces, 0, 0, 0 });
    }
    // A closing entry, so page p's blocks run from m_pageStarts[p-1] to m_pageStarts[p].
    m_pageStarts.push_back(std::int64_t(m_blocks.size()));
}

int RecordPrintLayout::BandFirst(int band) const
{
    // An out-of-range band yields an empty column range.
    if (band < 0 || band >= Bands())
        return m_columns;
    return m_bands[std::size_t(band)].first;
}

int RecordPrintLayout::BandEnd(int band) const
{
    if (band < 0 || band >= Bands())
        return m_columns;
    return band + 1 < Bands() ? m_bands[std::size_t(band) + 1].first : m_columns;
}

std::vector<RecordPrintLayout::Block> RecordPrintLayout::PageBlocks(int page) const
{
    if (page < 1 || page > Pages())
        return {};
    std::vector<Block> blocks;
    for (std::int64_t b = m_pageStarts[std::size_t(page) - 1]; b < m_pageStarts[std::size_t(page)]; ++b) {
        const Placed& placed = m_blocks[std::size_t(b)];
        // The clamp keeps the title-only placeholder block within m_byLength.
        const auto begin = m_byLength.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(placed.piece) * m_rowsPerPage, m_rows);
        Block block { placed.band, placed.line, std::vector<int>(begin, begin + placed.rows) };
        // The rows were stored longest first; they print in row order.
        std::sort(block.rows.begin(), block.rows.end());
        blocks.push_back(std::move(block));
    }
    return blocks;
}
