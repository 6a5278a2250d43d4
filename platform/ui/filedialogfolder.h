#pragma once
// Where the program's file dialogs start: the folder of the file last
// chosen in any of them, or the user's documents folder before the first
// choice (never the working directory the program was started from).
#include <QString>

namespace marlog::ui {

QString FileDialogFolder();
// A start path for a dialog that suggests a file name: the name in
// FileDialogFolder(); a name that carries a folder of its own stays.
QString FileDialogStart(const QString& suggestedName);
// Remembers the folder of a chosen file; an empty path (cancelled)
// changes nothing.
void RememberFileDialogFolder(const QString& chosenPath);

} // namespace marlog::ui
