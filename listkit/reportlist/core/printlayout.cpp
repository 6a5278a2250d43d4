/*
 * Stateless page arithmetic for a print job: lines per page feeds the page count and each page's
 * row range, beside column scaling and footer texts.
 */
#include "listkit/reportlist/core/printlayout.h"

#include <algorithm>
#include <numeric>

int PrintLinesPerPage(int drawHeight, int rowHeight, int headerHeight, int flags)
{
    if (rowHeight <= 0)
        return 1;
    // A footer takes a second header-sized strip: drawHeight 1000, header 30 and row 20 give (1000
    // - 60) / 20 = 47 lines.
    const int k = (flags & (RPTP_TITLE | RPTP_PAGE | RPTP_DATE)) ? 2 : 1;
    const long long lines = (static_cast<long long>(drawHeight) - static_cast<long long>(k) * headerHeight) / rowHeight;
    return static_cast<int>(std::clamp<long long>(lines, 1, 1 << 30));
}

int PrintPageCount(int rowCount, int linesPerPage)
{
    // E.g. 94 rows at 47 lines give 3 pages, the last without rows.
    return std::max(0, rowCount) / std::max(1, linesPerPage) + 1;
}

PrintRowRange PrintPageRows(int page, int linesPerPage, int rowCount)
{
    const long long lines = std::max(1, linesPerPage);
    const long long first = lines * (std::max(1, page) - 1);
    const long long end = std::min<long long>(lines * std::max(1, page), rowCount);
    PrintRowRange r;
    r.first = static_cast<int>(std::min<long long>(first, rowCount));
    // Past the rows the range is empty: page 3 at 47 lines over 94 rows gives 94 to 94.
    r.end = static_cast<int>(std::max<long long>(end, r.first));
    return r;
}

std::vector<int> ScalePrintColumns(const std::vector<int>& screenWidths, int printableWidth, int screenRowWidth)
{
    long long total = screenRowWidth;
    if (total <= 0)
        total = std::accumulate(screenWidths.begin(), screenWidths.end(), 0LL);
    std::vector<int> out;
    out.reserve(screenWidths.size());
    for (int w : screenWidths)
        out.push_back(total > 0 ? static_cast<int>(static_cast<long long>(printableWidth) * w / total) : w);
    return out;
}

PrintFooter MakePrintFooter(int flags, const QString& title, int page, const QDate& date)
{
    PrintFooter f;
    if (flags & RPTP_TITLE)
        f.left = title;
    if (flags & RPTP_PAGE)
        f.centre = QString::number(page);
    if (flags & RPTP_DATE)
        f.right = QStringLiteral("%1/%2/%3")
                      .arg(date.day(), 2, 10, QChar('0'))
                      .arg(date.month(), 2, 10, QChar('0'))
                      .arg(date.year());
    return f;
}
