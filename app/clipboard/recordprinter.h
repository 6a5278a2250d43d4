#pragma once
// The printout of a raw data list (ListPrintout): on every page the
// document's title, its deployment and retrieval times and its comment,
// "Page %d of %d", the column titles and the page's rows, in "MS Sans
// Serif" 8 point. The header prints at true size; a list row's width
// fills the page width, down to a legible scale, past which the row
// continues in bands of columns (RecordPrintLayout), each band holding the
// rows that reach it; the screen row height is kept. A column is printed
// as wide as the list shows it, or wider where its title or its longest
// text needs more, so that no text is drawn over another cell.
#include "platform/ui/printpages.h"

#include <QStringList>

class CMarlogView;
class QPrinter;

// The header lines of the view's document.
QStringList RecordPrintHeaderOf(CMarlogView* view);

// Prints the pages of the rows that the printer's page ranges choose, in
// its copies and order (PagesToPrint: every page in a preview), each
// numbered as in the whole printout, telling
// `steps` as it goes; the number of pages printed: 0 for an empty list, a
// printer that cannot be painted on or ranges that choose no page (then
// nothing is drawn, and no file begun). A printout that `steps` stops ends
// after the pages printed so far.
int PrintRecordPages(CMarlogView* view, QPrinter& printer, const PrintSteps& steps = {});
