/*
 * Computes the whole page plan in the constructor; the public getters only read it. The
 * constructor asks for each column and row once, SplitIntoBands sets the scale, the bands and the
 * time band, and PlaceBlocks then uses these to sort each piece of rows by length and stack one
 * block per reached band down the pages. Blocks name their rows as a stretch of m_byLength or
 * m_listed, and PageBlocks turns the blocks of a page's m_pageStarts range back into sorted row
 * lists.
 */
#include "listkit/reportlist/core/recordprintlayout.h"

#include <algorithm>
#include <climits>
#include <numeric>

RecordPrintLayout::RecordPrintLayout(int columns, const std::function<Column(int position)>& columnAt,
    double lineWidth, int rows, const std::function<Row(int row)>& rowAt, int rowsPerPage, const Fit& fit)
    : m_columns(std::max(0, columns))
    , m_rows(std::max(0, rows))
    , m_rowsPerPage(std::max(1, rowsPerPage))
{
    std::vector<Column> all;
    all.reserve(std::size_t(m_columns));
    for (int p = 0; p < m_columns; ++p) {
        all.push_back(columnAt(p));
        // Only the first column marked as time keeps the mark; later ones count as ordinary
        // columns.
        if (all.back().time && m_timePosition < 0)
            m_timePosition = p;
        else
            all.back().time = false;
    }
    m_lengths.reserve(std::size_t(m_rows));
    std::vector<bool> timed(std::size_t(m_rows), false);
    bool anyTimed = false;
    for (int row = 0; row < m_rows; ++row) {
        const Row r = rowAt(row);
        m_lengths.push_back(r.length);
        timed[std::size_t(row)] = r.timed;
        anyTimed = anyTimed || r.timed;
    }
    // Raising a smaller largest scale to kLegibleScale keeps a fitting row from printing below it.
    SplitIntoBands(all, lineWidth, anyTimed, std::max(kLegibleScale, fit.largestScale));
    all = {};
    PlaceBlocks(timed, m_rowsPerPage, fit.titlesPageAfterFullPages);
}

void RecordPrintLayout::SplitIntoBands(
    const std::vector<Column>& columns, double lineWidth, bool timed, double largestScale)
{
    std::int64_t rowWidth = 0;
    for (const Column& column : columns)
        rowWidth += std::max(0, column.width);
    m_bands.assign(1, Band { 0, INT_MIN });
    m_timeBand = m_timePosition >= 0 ? 0 : -1;
    // With no row width or no line width neither branch runs: one band at scale 1.
    if (rowWidth > 0 && lineWidth > 0 && lineWidth / double(rowWidth) >= kLegibleScale) {
        // E.g. a 1000-pixel row on a 1500-pixel line gets 1.5, or 1 with largestScale 1.
        m_scale = std::min(largestScale, lineWidth / double(rowWidth));
    } else if (rowWidth > 0 && lineWidth > 0) {
        // Too wide for the line: bands at the legible scale. Times printed
        // with the first band (see PlaceBlocks) need their room there,
        // where there are times.
        m_scale = kLegibleScale;
        const double capacity = lineWidth / kLegibleScale;
        CutBands(columns, capacity, capacity);
        if (timed && m_timeBand > 0) {
            const int timeWidth = std::max(0, columns[std::size_t(m_timePosition)].width);
            double firstWidth = 0;
            for (int p = 0; p < BandEnd(0); ++p)
                firstWidth += std::max(0, columns[std::size_t(p)].width);
            // Shrinking the first band's room can move columns, the time column among them, to
            // later bands; CutBands sets m_timeBand afresh.
            if (firstWidth + timeWidth > capacity)
                CutBands(columns, capacity, capacity - timeWidth);
        }
    }
    m_bands.front().lowestId = INT_MIN; // the first band holds every row
    m_bandsByLowestId.resize(m_bands.size() - 1);
    std::iota(m_bandsByLowestId.begin(), m_bandsByLowestId.end(), 1);
    // Bands 1 onward by lowest id, ties in position order, so BandsReached cuts them with one
    // binary search.
    std::stable_sort(m_bandsByLowestId.begin(), m_bandsByLowestId.end(),
        [this](int a, int b) { return m_bands[std::size_t(a)].lowestId < m_bands[std::size_t(b)].lowestId; });
}

void RecordPrintLayout::CutBands(const std::vector<Column>& columns, double capacity, double firstCapacity)
{
    // A band takes columns while they fit, and one of its own at least.
    m_bands.assign(1, Band { 0, INT_MAX });
    const int firstWidth = columns.empty() ? 0 : std::max(0, columns.front().width);
    double bandWidth = 0;
    bool bandHasOwn = false;
    for (int p = 0; p < int(columns.size()); ++p) {
        const Column& column = columns[std::size_t(p)];
        const int width = std::max(0, column.width);
        const double room = m_bands.size() == 1 ? firstCapacity : capacity;
        // A band breaks only once it has a column of its own, so an over-wide column still gets a
        // band; room 1000 and widths 100, 500, 500, 300 give bands from 0 and 2, the second
        // printing 100 + 500 + 300 = 900.
        if (bandHasOwn && bandWidth + width > room) {
            m_bands.push_back(Band { p, INT_MAX });
            // Each new band reprints the first column.
            bandWidth = firstWidth;
        }
        bandWidth += width;
        // Column 0 leads every band, so it is never the first band's own.
        bandHasOwn = p > 0;
        // The time column stays out of lowestId, so a band of it alone keeps INT_MAX and no row
        // length reaches it.
        if (column.time)
            m_timeBand = int(m_bands.size()) - 1;
        else
            m_bands.back().lowestId = std::min(m_bands.back().lowestId, column.id);
    }
}

std::vector<int> RecordPrintLayout::BandsReached(int length) const
{
    // E.g. lowest ids 5 and 12 with length 8 reach only the band with 5, besides band 0.
    const auto end = std::partition_point(m_bandsByLowestId.begin(), m_bandsByLowestId.end(),
        [this, length](int band) { return m_bands[std::size_t(band)].lowestId < length; });
    std::vector<int> bands { 0 };
    bands.insert(bands.end(), m_bandsByLowestId.begin(), end);
    if (!std::is_sorted(bands.begin(), bands.end()))
        std::sort(bands.begin(), bands.end());
    return bands;
}

void RecordPrintLayout::PlaceBlocks(const std::vector<bool>& timed, int rowsPerPage, bool titlesPageAfterFullPages)
{
    // A page holds its column titles and rowsPerPage rows; a block takes
    // its titles and its rows, with a blank line before it below another.
    const int pageLines = rowsPerPage + 1;
    int used = 0;
    auto place = [&](Placed block) {
        int line = used == 0 ? 0 : used + 1;
        if (m_pageStarts.empty() || (used > 0 && line + block.rows + 1 > pageLines)) {
            m_pageStarts.push_back(std::int64_t(m_blocks.size()));
            line = 0;
        }
        block.line = line;
        m_blocks.push_back(block);
        used = line + block.rows + 1;
    };

    m_byLength.resize(std::size_t(m_rows));
    std::iota(m_byLength.begin(), m_byLength.end(), 0);
    const int pieces = (m_rows + rowsPerPage - 1) / rowsPerPage;
    for (int piece = 0; piece < pieces; ++piece) {
        const auto begin = m_byLength.begin() + std::ptrdiff_t(piece) * rowsPerPage;
        const auto end = m_byLength.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(piece + 1) * rowsPerPage, m_rows);
        // Longest first, ties by row, so the rows reaching any band form a prefix of the piece.
        std::stable_sort(begin, end,
            [this](int a, int b) { return m_lengths[std::size_t(a)] > m_lengths[std::size_t(b)]; });
        // The piece's longest row decides which bands it prints.
        const std::vector<int> bands = BandsReached(m_lengths[std::size_t(*begin)]);
        // The times of a time column beyond the first band: in its band
        // where a row of the piece has a word there, else after the first.
        const bool times = m_timeBand > 0
            && std::any_of(begin, end, [&timed](int row) { return timed[std::size_t(row)]; });
        // Times trail the first band only when the time band is not among those the piece prints.
        const bool timesInTheirBand = times && std::binary_search(bands.begin(), bands.end(), m_timeBand);
        for (const int band : bands) {
            const int lowest = m_bands[std::size_t(band)].lowestId;
            const auto reached = std::partition_point(
                begin, end, [this, lowest](int row) { return m_lengths[std::size_t(row)] > lowest; });
            Placed block { piece, band, int(reached - begin), 0, band == 0 && times && !timesInTheirBand, -1 };
            if (band == m_timeBand && timesInTheirBand
                && std::any_of(reached, end, [&timed](int row) { return timed[std::size_t(row)]; })) {
                // The rows with a word here, and the others with a time.
                block.listed = std::int64_t(m_listed.size());
                // The prefix that reaches the band, then the shorter rows with a time.
                m_listed.insert(m_listed.end(), begin, reached);
                std::copy_if(reached, end, std::back_inserter(m_listed),
                    [&timed](int row) { return timed[std::size_t(row)]; });
                block.rows = int(std::int64_t(m_listed.size()) - block.listed);
            }
            place(block);
        }
    }
    // The page count of a list of one band: the titles alone on a last
    // page when the rows fill the pages exactly.
    if (m_rows == 0 || (titlesPageAfterFullPages && Bands() == 1 && m_rows % rowsPerPage == 0)) {
        // A page of one rowless block: the only page when there are no rows, else the titles-only
        // page after full pages.
        m_pageStarts.push_back(std::int64_t(m_blocks.size()));
        m_blocks.push_back(Placed { pieces, 0, 0, 0, false, -1 });
    }
    m_pageStarts.push_back(std::int64_t(m_blocks.size()));
}

int RecordPrintLayout::BandFirst(int band) const
{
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
        // A block without its own list takes a prefix of its piece, so the piece's start suffices.
        const auto begin = placed.listed >= 0
            ? m_listed.begin() + std::ptrdiff_t(placed.listed)
            : m_byLength.begin() + std::min<std::ptrdiff_t>(std::ptrdiff_t(placed.piece) * m_rowsPerPage, m_rows);
        Block block { placed.band, placed.line, std::vector<int>(begin, begin + placed.rows),
            placed.trailing ? m_timePosition : -1 };
        // Back to row order, the length order having served only to pick rows.
        std::sort(block.rows.begin(), block.rows.end());
        blocks.push_back(std::move(block));
    }
    return blocks;
}
