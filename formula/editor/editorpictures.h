#pragma once
// The editor's pictures by their resource numbers: button pictures (normal
// and hot), the help picture, the library icons and the confirmation icon.
// They come from the program's picture table; an unknown number gives a null
// picture.
#include <QPixmap>

namespace marlog::formula::editor {

QPixmap EditorPicture(int id);

} // namespace marlog::formula::editor
