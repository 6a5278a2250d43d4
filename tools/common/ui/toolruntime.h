#pragma once
// Modal dialogs and messages of the tool libraries, replaceable in tests.
#include <QString>

#include <functional>

class QDialog;
class QWidget;
struct ITLVEngdata;

// Runs a modal dialog (QDialog::exec unless a test installed a runner).
int RunToolDialog(QDialog& dialog);
void SetToolDialogRunner(std::function<int(QDialog&)> runner);

// The wait cursor for as long as the object lives.
class ToolWaitCursor {
public:
    ToolWaitCursor();
    ~ToolWaitCursor();
    ToolWaitCursor(const ToolWaitCursor&) = delete;
    ToolWaitCursor& operator=(const ToolWaitCursor&) = delete;
};

// A warning with the caption of the tool control that holds `widget`.
int ToolRuntimeMessage(QWidget* widget, const QString& text, unsigned style = 0);

// Recalculates the engineering values a tool shows, under the wait cursor;
// false when they could not be. The store then keeps the values of the
// last calculation, marked as lagging, and the user is told once per
// failure, whichever tools show the store: the store itself keeps whether
// it was told (IEngdataFailureNotice; a store that does not answer it is
// not told). The message comes after the caller has returned, for it may
// be painting.
bool RecalculateToolEngdata(QWidget* widget, ITLVEngdata* engdata);
