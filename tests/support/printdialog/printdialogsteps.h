#pragma once
// The print dialog worked through its own fields as a user works it:
// printing into a PDF file, all pages or a range of pages, in copies and
// an order of its options.
class QPrintDialog;
class QString;

namespace printdialog {

// Chooses printing to the PDF file in the print dialog and accepts the
// dialog as it stands, which prints over a file of that name without a
// question.
void PrintToFile(QPrintDialog* dialog, const QString& pdf);

// The same with the page range "Pages from `from` to `to`" set in the
// dialog's own fields, as typed by the user, and its Print button clicked.
// More than one copy or the last page first are set under its "Options",
// each page's copies printed together (not collated).
void PrintPagesToFile(QPrintDialog* dialog, const QString& pdf, int from, int to, int copies = 1,
    bool lastFirst = false);

} // namespace printdialog
