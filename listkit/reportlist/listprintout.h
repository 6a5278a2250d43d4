#pragma once
// A list of records printed as it looks on screen (the raw data list, the
// engineering list): on every page its header lines and "Page %d of %d"
// in the bold form of the list's type, then, five rows below the top,
// blocks of column titles and rows in the list's type, laid out by
// RecordPrintLayout (a row fills the printed line up to the list's largest
// scale; a row too wide to stay legible continues in bands of columns
// under their own titles, the record number leading each band).
// Positions are the list's screen pixels placed on the page with
// ScreenPageMap: the header prints at true size 2 character widths in from
// the page's edges, every row keeps its screen height in inches and the
// fonts their point sizes, so texts print upright and at size on any
// printer. Each column prints as wide as the caller says; its texts are
// drawn whole, never clipped, so it must be wide enough for its title and
// its longest text (see ListPrintCellIndent).
#include "listkit/reportlist/core/recordprintlayout.h"
#include "platform/ui/printpages.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPrinter;

struct ListPrintout {
    // The lines above the page number, on every page.
    QStringList header;
    // The list's type at screen size.
    QFont font;
    // Screen measures: the average character width (the page's margins)
    // and the height of a list row, and the screen's pixels per inch.
    int charWidth = 1;
    int rowHeight = 1;
    int screenDpiX = 96;
    int screenDpiY = 96;
    // The printed width of every column by position, and what it shows
    // (RecordPrintLayout::Column); the column showing `timeId` is the time.
    std::vector<int> widths;
    std::function<int(int position)> idOf;
    int timeId = -1;
    // The rows and what each fills (asked once each, in order).
    int rows = 0;
    std::function<RecordPrintLayout::Row(int row)> rowAt;
    // Titles, cell texts and alignment by column position.
    std::function<QString(int position)> titleOf;
    std::function<QString(int row, int position)> textOf;
    std::function<Qt::Alignment(int position)> alignOf;
    // Texts are set in from their column's edges by this on either side
    // (ListPrintCellIndent).
    int indent = 1;
    // How the column titles print: plain over a rule, or on a light face
    // within a frame, as a header control shows them.
    enum class Titles { Ruled, Framed };
    Titles titles = Titles::Ruled;
    RecordPrintLayout::Fit fit;
};

// How far a text is set in from either edge of the column at `position`:
// `indent`, half of it in the first column.
int ListPrintCellIndent(int position, int indent);

// Prints the pages of the printout that the printer's page ranges choose,
// in its copies and order (PagesToPrint: every page in a preview), each
// numbered as in the whole printout, telling `steps` as it goes (its
// `begin` learns the page count); the number of pages printed: 0 for a
// list without rows, a printer that cannot be painted on or ranges that
// choose no page (then nothing is drawn, and no file begun). A printout
// that `steps` stops ends after the pages printed so far.
int PrintListPages(QPrinter& printer, const ListPrintout& printout, const PrintSteps& steps = {});
