#pragma once
// Icons of the tools and their toolbar buttons, from the program's picture
// table.
#include "platform/ui/picturetable.h"

#include <QIcon>

// The picture of a toolbar command; a tool whose toolbar gives an id its own
// meaning names its scope of the picture table. Null for an unknown id.
QIcon ToolCommandIcon(int id, const char* toolScope = nullptr);

// A tool library's own icon (its scope in the picture table and its icon id).
QIcon ToolIcon(const char* toolScope, int iconId);
