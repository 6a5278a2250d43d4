#pragma once
// Modal dialogs and messages of the tool libraries, replaceable in tests.
#include <QString>

#include <functional>

class QDialog;
class QWidget;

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
