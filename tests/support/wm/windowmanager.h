#pragma once
// Asks the window manager for what a user does with a window's frame, from
// another client of the X server (as a pager or the title-bar buttons do):
// the program learns of it from the window system only. For the tests that
// run under a window manager (tests/support/run-on-xvfb-wm).
#include <QPoint>

class QWidget;

namespace framed {

// Moves the window's client area to `to`, once the window manager has
// done all the program asked before; true when the window got there.
bool MoveAsTheUser(QWidget* window, const QPoint& to);

// Maximises the window or restores it, as its title bar's maximise and
// restore buttons do; true once the program sees the new state.
bool MaximiseAsTheUser(QWidget* window, bool maximised);

} // namespace framed
