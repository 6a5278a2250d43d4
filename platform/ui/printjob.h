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
#include "platform/ui/printpages.h"

#include <QString>

#include <functional>

class QPrintPreviewDialog;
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
// the progress window and the messages, which carry `caption` (a job whose
// parent goes away ends before its next page). A print preview's own
// painting (IsPreviewPrinter) shows its progress under the caption "Print
// Preview" and touches no file.
PrintOutcome RunPrintJob(QWidget* parent, QPrinter& printer, const QString& title, const QString& caption,
    const PrintoutFunction& print);

// What a print preview runs for its pages and for a print from it: the job
// (RunPrintJob) with its windows over `over`.
using PreviewJobFunction = std::function<PrintOutcome(QWidget* over, QPrinter& printer)>;

// Makes the drawing of `preview`'s pages, and a print from its Print
// button, print jobs: their progress over the preview, or over `owner`
// while the preview is yet to show. A preview whose drawing is cancelled
// does not come on screen (its dialog, drawn before it shows, closes as
// soon as it runs). The preview begins with all pages, one copy, first
// page first. The caller then runs the dialog.
void PreviewAsPrintJobs(QPrintPreviewDialog& preview, QWidget* owner, const PreviewJobFunction& job);

// The program's printer forgets the page ranges, copies and page order of
// the last print dialog: every print dialog begins with all pages, one
// copy, first page first.
void ForgetPrintChoices(QPrinter& printer);
