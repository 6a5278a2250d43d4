#pragma once
// The print commands of a tool's view, on the printer of its library
// (ToolPrinter): Print with the print dialog, and Print Preview, each as
// a print job of the program (RunPrintJob: progress with Cancel, events
// served between pages, a file written whole), with the library's caption
// on its messages. The pages, copies and order chosen in the print dialog
// hold for that one print.
#include "platform/ui/printjob.h"

#include <functional>

class QPrintDialog;
class QWidget;

// The caption of the tool control that holds `widget`; empty when none.
QString ToolCaption(QWidget* widget);

// Runs `print` on `printer` as a job whose windows sit over `over`, named
// after the tool that holds `view`.
PrintOutcome RunToolPrintJob(QWidget* view, QWidget* over, QPrinter& printer, const PrintoutFunction& print);

// Print: the print dialog (through RunToolDialog, set up further by
// `setUp` if given) and, when confirmed, the job; without `withDialog`
// the job at once.
void ToolPrint(QWidget* view, bool withDialog, const PrintoutFunction& print,
    const std::function<void(QPrintDialog&)>& setUp = {});

// Print Preview: its pages drawn, and a print from it run, as jobs.
void ToolPrintPreview(QWidget* view, const PrintoutFunction& print);
