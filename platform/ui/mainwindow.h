#pragma once
// The program's main window as the platform knew it: the owner of message
// boxes asked for without an owner of their own, and the window that
// application-wide window messages go to. The main program registers its
// frame; a plug-in library that runs without a frame of the program may
// register its own window. Null while none is registered or after the
// registered window was destroyed.
#include <QWidget>

namespace marlog::ui {

void SetMainWindow(QWidget* window);
QWidget* MainWindow();

} // namespace marlog::ui
