#pragma once
// The pages a print job prints, and how it follows them: the printer's
// page ranges (from the print dialog) choose pages of the whole printout,
// which keep their numbers ("Page 2 of 62"), printed in the copies and the
// order the dialog sets; a print preview always shows every page once.
#include <functional>
#include <vector>

class QPageRanges;
class QPrinter;

// The pages of a printout of `pages` pages that `ranges` choose, in
// ascending order, each once; every page when `ranges` is empty. Pages
// named past the printout's end are not there to print.
std::vector<int> ChosenPages(const QPageRanges& ranges, int pages);

// The chosen pages in the order they go to paper: `copies` times (at
// least once), each copy whole when `collate`, else each page as many
// times over before the next; from the last page when `lastFirst`.
std::vector<int> PrintedSequence(const std::vector<int>& chosen, int copies, bool collate, bool lastFirst);

// The pages a print on `printer` puts on paper out of a printout of
// `pages` pages: every page once for a preview; otherwise the pages of its
// page ranges, with the copies, their collation and the page order of the
// print dialog where the printer does not make them itself (a PDF file).
std::vector<int> PagesToPrint(QPrinter& printer, int pages);

// Whether the printer is drawing the pages of a print preview (the
// preview's own painting, not a print started from it).
bool IsPreviewPrinter(QPrinter& printer);

// What a printout tells the job that runs it, page by page.
struct PrintSteps {
    // Once the printout is laid out, before anything is drawn: its pages
    // and how many pages it is to print (a page counted once a copy).
    std::function<void(int pages, int chosen)> begin;
    // Before each page it prints (numbered as in the whole printout, with
    // `printed` pages done): false ends the printout before that page.
    std::function<bool(int page, int printed)> nextPage;
};

// Draws the pages `toPrint` (numbered as in the whole printout) one after
// another on `printer`, whose painting has begun, a new sheet before each
// but the first, telling `steps` before each; ends early where `steps`
// stops it or the printer takes no further sheet. The number of pages
// drawn.
int DrawPageSequence(QPrinter& printer, const std::vector<int>& toPrint, const PrintSteps& steps,
    const std::function<void(int page)>& drawPage);
