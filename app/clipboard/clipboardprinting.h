#pragma once
// The raw data view's record copy and print commands.
#include "platform/ui/printjob.h"

#include <functional>

class CDocument;
class CMarlogView;
class QString;
class QPrinter;
class QWidget;

struct ClipboardPrintingHooks {
    // Runs the clipboard set-up; false when it is not confirmed. The
    // default shows CClipboardSetupDlg. withNumberAndTime and range (0 all,
    // 1 selected) come in preset and go out as chosen.
    std::function<bool(CMarlogView* view, bool& withNumberAndTime, int& range)> runSetup;
    // Lets the user choose the printer; false cancels. Tests set a PDF file.
    std::function<bool(CMarlogView* view, QPrinter& printer)> choosePrinter;
};
ClipboardPrintingHooks& clipboardPrintingHooks();

// Copies records of the view's document to the clipboard as text.
void CopyRecordsToClipboard(CMarlogView* view);
// Prints it as a print job of the program (progress window, Cancel, a file
// written whole; see RunPrintJob) with its window over `parent`.
PrintOutcome PrintRecordListJob(CMarlogView* view, QWidget* parent, QPrinter& printer);
// The print preview of the record list; afterwards the document window
// hides its tools' toolbars and the view's toolbar shows again.
void PreviewRecordList(CMarlogView* view);

// Prints the record list on the application printer without asking (the
// shell's print command).
void PrintRecordListDirect(CMarlogView* view);
// The same for a document's raw data view, on `printerName` when one is
// given; false when the document has no view or there is no printer.
bool PrintDocumentDirect(CDocument* document, const QString& printerName);

// Registers the copy and print commands on every raw data view.
void InstallClipboardAndPrinting();
