#pragma once
// The program's printer: one printer, kept for the whole run, that Print
// Setup sets up and that Print, Print Preview and the shell's print command
// all print on, so a printer, paper or orientation chosen once holds for
// every later print.
#include <functional>

#include <QtCore/QString>

class QPrinter;
class QWidget;

QPrinter& ApplicationPrinter();

struct AppPrinterHooks {
    // The print set-up dialog on the application printer; false when it is
    // cancelled. Tests set the printer up here instead of a dialog.
    std::function<bool(QPrinter& printer, QWidget* parent)> runSetupDialog;
};
AppPrinterHooks& appPrinterHooks();

// Print Setup: lets the user choose printer, paper and orientation for
// the application printer. False when cancelled.
bool RunPrintSetup(QWidget* parent);

// Whether the application printer can be printed on; shows a message and
// returns false when no printer (nor an output file) is available. A print
// of a named file without a user to choose (the shell's "/p file") names
// the file that was not printed.
bool CheckApplicationPrinter(QWidget* parent, const QString& unprintedFile = QString());
