#pragma once
// Where top-level windows of the program open and how wide they are at
// least: a dialog or box opens centred on the window it belongs to, and is
// wide enough for the window manager to draw its caption whole.
//
// Under a window manager a window's frame (title bar and borders) is known
// only once the window manager has framed the window, some time after it
// was asked to show; and the window it belongs to may take its final size
// (a main window shown maximised) only after the box opened over it. So a
// window is centred when it shows and again when its frame arrives; a
// modal one again whenever its owner is resized or moved while it is up.
// A window that leaves its owner usable (the help window, a progress
// window) keeps its place once it is on the screen, whatever the owner
// does. A window the program resizes while it is up is centred again. A
// window the user moved stays where the user put it, also when it shows
// again.
#include <QString>

class QLayout;
class QWidget;

namespace marlog::ui {

// The width a window needs for its title bar to show `caption` whole: the
// caption in a bold title font with room for a window manager's larger
// font, plus room for the window's icon and its three title-bar buttons.
int CaptionWidth(const QString& caption);

// Gives a grid or box layout a strut so that the window it lays out is at
// least `width` wide, margins included.
void WidenLayout(QLayout* layout, int width);

// Widens a top-level window that is narrower than its caption needs (one
// whose layout fixes its size through that layout), keeping its centre
// where it was.
void FitCaption(QWidget* window);

// Centres the top-level `window` on `owner`'s window (on the screen's work
// area without one), frame included and kept inside that work area, each
// time it shows, and keeps it there while it is up as above.
void CenterOnOwner(QWidget* window, QWidget* owner);

// From now on every dialog of the program that shows gets FitCaption and
// opens centred on its owner as CenterOnOwner keeps it, unless the
// dialog's own code placed it before it first showed. A dialog without a
// parent (the windows of the component modules) belongs to the window it
// was opened from: the active modal box or window, else the program's main
// window. Idempotent.
void FitDialogsAsTheyShow();

} // namespace marlog::ui
