#pragma once
// The program's main window as the platform knew it: the owner of message
// boxes asked for without an owner of their own, and the window that
// application-wide window messages go to. The main program registers its
// frame; a plug-in library that runs without a frame of the program may
// register its own window. Null while none is registered or after the
// registered window was destroyed.
#include <QString>
#include <QWidget>

namespace marlog::ui {

void SetMainWindow(QWidget* window);
QWidget* MainWindow();

// The caption the program's message boxes carry, set by the program as it
// builds its main frame; empty where no program has set one (a module's
// windows then use a caption of their own). The main window's title is no
// stand-in: it names the active document as well.
void SetProgramCaption(const QString& caption);
QString ProgramCaption();

} // namespace marlog::ui
