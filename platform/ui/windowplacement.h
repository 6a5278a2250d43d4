#pragma once
// Where top-level windows of the program open and how wide they are at
// least: a dialog or box opens centred on the window it belongs to, and is
// wide enough for the window manager to draw its caption whole.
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

// Moves a top-level window so that it is centred on `owner`'s window (on
// the screen's work area without one), kept inside that work area.
void CenterOnOwner(QWidget* window, QWidget* owner);

// From now on every dialog of the program that shows gets FitCaption, and
// one that has an owner opens centred on it. Idempotent.
void FitDialogsAsTheyShow();

} // namespace marlog::ui
