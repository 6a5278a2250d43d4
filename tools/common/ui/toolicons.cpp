/*
 * Picks a toolbar command's icon from the tool's own picture scope when that scope holds the id,
 * else from the shared tools scope.
 */
#include "toolicons.h"

#include "platform/ui/pictures.h"

QIcon ToolCommandIcon(int id, const char* toolScope)
{
    if (toolScope && marlog::ui::FindPicture(toolScope, id))
        return marlog::ui::PictureIcon(toolScope, id);
    return marlog::ui::PictureIcon(marlog::ui::kToolsScope, id);
}

QIcon ToolIcon(const char* toolScope, int iconId)
{
    return marlog::ui::PictureIcon(toolScope, iconId);
}
