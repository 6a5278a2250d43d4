#pragma once
// The printout of a raw data list: on every page the document's title, its
// deployment and retrieval times and its comment, "Page %d of %d", the
// column titles and the page's rows, in "MS Sans Serif" 8 point. The
// header prints at true size; a list row's width fills the page width,
// down to a legible scale, past which the row continues in bands of
// columns (RecordPrintLayout), each band holding the rows that reach it;
// the screen row height is kept. A column is printed as wide as the list
// shows it, or wider where its title or its longest text needs more, so
// that no text is drawn over another cell.
#include <QStringList>

class CMarlogView;
class QPrinter;

// The header lines of the view's document.
QStringList RecordPrintHeaderOf(CMarlogView* view);

// Prints the rows; the number of pages printed, 0 for an empty list or a
// printer that cannot be painted on.
int PrintRecordPages(CMarlogView* view, QPrinter& printer);
