#include "clipboard/recordprintlayout.h"

#include "clipboard/recordclipboardtext.h"

#include <algorithm>
#include <climits>

RecordPrintLayout::RecordPrintLayout(int columns, const std::function<int(int position)>& widthOf, double lineWidth,
    int rows, int rowsPerPage)
    : m_columns(std::max(0, columns))
    , m_rows(std::max(0, rows))
    , m_rowsPerPage(std::max(1, rowsPerPage))
{
    // One pass over the columns: the row's width, and the bands it takes
    // at the legible scale should it not fit the line at that scale.
    const double capacity = lineWidth / kLegibleScale;
    std::int64_t rowWidth = 0;
    int firstWidth = 0;
    double bandWidth = 0;
    bool bandHasOwn = false;
    m_bandStarts.push_back(0);
    for (int p = 0; p < m_columns; ++p) {
        const int width = std::max(0, widthOf(p));
        rowWidth += width;
        if (p == 0)
            firstWidth = width;
        if (bandHasOwn && bandWidth + width > capacity) {
            m_bandStarts.push_back(p);
            bandWidth = firstWidth;
        }
        bandWidth += width;
        bandHasOwn = p > 0;
    }
    if (rowWidth <= 0 || lineWidth <= 0) {
        m_bandStarts.resize(1);
    } else if (lineWidth / double(rowWidth) >= kLegibleScale) {
        m_scale = lineWidth / double(rowWidth);
        m_bandStarts.resize(1);
    } else {
        m_scale = kLegibleScale;
    }

    const int rowPages = RecordPrintPageCount(m_rows, m_rowsPerPage);
    m_firstPage.reserve(std::size_t(rowPages) + 1);
    std::int64_t pages = 0;
    for (int c = 0; c < rowPages; ++c) {
        m_firstPage.push_back(pages);
        const int k = RowsOf(c);
        const int perPage = BlocksPerPage(k);
        pages += k == 0 ? 1 : (Bands() + perPage - 1) / perPage;
    }
    m_firstPage.push_back(pages);
    m_pages = int(std::min<std::int64_t>(pages, INT_MAX));
}

int RecordPrintLayout::BandFirst(int band) const
{
    if (band < 0 || band >= Bands())
        return m_columns;
    return m_bandStarts[std::size_t(band)];
}

int RecordPrintLayout::BandEnd(int band) const
{
    if (band < 0 || band >= Bands())
        return m_columns;
    return band + 1 < Bands() ? m_bandStarts[std::size_t(band) + 1] : m_columns;
}

int RecordPrintLayout::RowsOf(int rowPage) const
{
    const std::int64_t left = std::int64_t(m_rows) - std::int64_t(rowPage) * m_rowsPerPage;
    return int(std::clamp<std::int64_t>(left, 0, m_rowsPerPage));
}

int RecordPrintLayout::BlocksPerPage(int rows) const
{
    if (Bands() == 1)
        return 1;
    // A page holds its column titles and rowsPerPage rows; blocks of
    // `rows` rows take their titles, their rows and a blank line between.
    return std::max(1, (m_rowsPerPage + 2) / (rows + 2));
}

std::vector<RecordPrintLayout::Block> RecordPrintLayout::PageBlocks(int page) const
{
    const std::int64_t index = std::int64_t(page) - 1;
    if (index < 0 || index >= m_firstPage.back())
        return {};
    const auto after = std::upper_bound(m_firstPage.begin(), m_firstPage.end(), index);
    const int rowPage = int(after - m_firstPage.begin()) - 1;
    const int first = int(std::min<std::int64_t>(std::int64_t(rowPage) * m_rowsPerPage, m_rows));
    const int rows = RowsOf(rowPage);
    if (rows == 0)
        return { Block { first, first, 0, 0 } };
    const int perPage = BlocksPerPage(rows);
    const std::int64_t firstBand = (index - m_firstPage[std::size_t(rowPage)]) * perPage;
    std::vector<Block> blocks;
    for (int j = 0; j < perPage && firstBand + j < Bands(); ++j)
        blocks.push_back(Block { first, first + rows, int(firstBand + j), j * (rows + 2) });
    return blocks;
}
