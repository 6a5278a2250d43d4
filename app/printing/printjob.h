#pragma once
// One print job of the program. While its pages are drawn a progress
// window names the page being printed ("Page 12 of 1429", numbered as in
// the whole printout) and offers Cancel, which ends the job between pages.
// The window is modal: the program goes on answering (downloads, loggers
// and timers of every document run on) while no command can be given to it
// until the job ends. A printout into a file is drawn into a scratch file
// and takes the chosen name only once whole, so a cancelled or failed job
// leaves no file under that name and an earlier file of that name as it
// was. The pages, copies and page order chosen in the print dialog hold
// for that one job: the program's printer forgets them at its end (its
// printer, paper and orientation stay, as Print Setup keeps them).
#include "printing/printpages.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

enum class PrintOutcome {
    Printed,
    NothingToPrint, // the printout has no pages (an empty list)
    NoPageChosen,   // the page ranges choose none of its pages (told)
    Cancelled,
    Failed,         // told
};

// What a job runs: draws its printout on the printer, telling the steps
// as it goes, and gives the number of pages printed.
using PrintoutFunction = std::function<int(QPrinter& printer, const PrintSteps& steps)>;

// Runs `print` on `printer` as the job of printing `title`; `parent` owns
// the progress window and the messages (a job whose parent goes away ends
// before its next page). A print preview's own painting (IsPreviewPrinter)
// shows its progress under the caption "Print Preview" and touches no file.
PrintOutcome RunPrintJob(QWidget* parent, QPrinter& printer, const QString& title, const PrintoutFunction& print);

// The program's printer forgets the page ranges, copies and page order of
// the last print dialog: every print dialog begins with all pages, one
// copy, first page first.
void ForgetPrintChoices(QPrinter& printer);
