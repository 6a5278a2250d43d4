#pragma once
// Message boxes raised inside a wizard library: they carry the library's
// caption, are owned by the active window (else the main window) and show
// the exclamation icon when the call names none.
#include <QString>

namespace marlog::wizards {

int WizardMessageBox(const QString& caption, const QString& text, unsigned style);

} // namespace marlog::wizards
