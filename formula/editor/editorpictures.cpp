/*
 * Looks pictures up in the formula scope of the shared picture table.
 */
#include "editorpictures.h"

#include "platform/ui/pictures.h"

namespace marlog::formula::editor {

QPixmap EditorPicture(int id)
{
    return marlog::ui::Picture(marlog::ui::kFormulaScope, id);
}

} // namespace marlog::formula::editor
