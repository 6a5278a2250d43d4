#pragma once
// Page layout of a printed report list: lines per page, the pages of a
// job, the rows of a page, column widths scaled to the paper and the
// footer's texts.
#include <QDate>
#include <QString>

#include <vector>

// Print flags.
inline constexpr int RPTP_OWNCOLORS = 0x1; // honour owner text colours
inline constexpr int RPTP_OWNFONTS = 0x2;  // honour owner fonts
inline constexpr int RPTP_TITLE = 0x4;     // footer: title
inline constexpr int RPTP_PAGE = 0x8;      // footer: page number
inline constexpr int RPTP_DATE = 0x10;     // footer: date
inline constexpr int kDefaultPrintFlags = 0x1F;

// Rows a page holds under the header line (and above the footer line
// when a footer is printed); never below 1.
int PrintLinesPerPage(int drawHeight, int rowHeight, int headerHeight, int flags);
// Pages of a job: rows / lines + 1 (a full last page adds one page with
// only the header and the footer).
int PrintPageCount(int rowCount, int linesPerPage);

struct PrintRowRange {
    int first = 0;
    int end = 0; // one past the last
};
// Rows of page `page` (counted from 1).
PrintRowRange PrintPageRows(int page, int linesPerPage, int rowCount);

// Screen widths scaled so that a row of `screenRowWidth` pixels fills
// `printableWidth`; a zero row width scales by the sum of the widths.
std::vector<int> ScalePrintColumns(const std::vector<int>& screenWidths, int printableWidth, int screenRowWidth);

struct PrintFooter {
    QString left;   // the title
    QString centre; // the page number
    QString right;  // the date, dd/mm/yyyy
};
PrintFooter MakePrintFooter(int flags, const QString& title, int page, const QDate& date);
