#pragma once
// Asks the window manager for what a user does with a window's frame, from
// another client of the X server (as a pager or the title-bar buttons do):
// the program learns of it from the window system only. For the tests that
// run under a window manager (tests/support/run-on-xvfb-wm).
#include <QPoint>
#include <QSize>

class QWidget;

namespace framed {

// Moves the window's client area to `to`, once the window manager has
// done all the program asked before; true when the window got there.
bool MoveAsTheUser(QWidget* window, const QPoint& to);

// Makes the window's client area `to` large in one step, as the window
// manager does when the user drags the frame's corner and lets go (or a
// screen changes), keeping its top left corner; true once the program has
// the new size. The window must not be maximised.
bool ResizeAsTheUser(QWidget* window, const QSize& to);

// Maximises the window or restores it, as its title bar's maximise and
// restore buttons do; true once the program sees the new state.
bool MaximiseAsTheUser(QWidget* window, bool maximised);

} // namespace framed
