#pragma once
// Icons of the tools and their toolbar buttons, drawn by the library.
#include <QIcon>

// The picture of a toolbar command; a tool whose toolbar gives an id its own
// meaning names its scope of the picture table. Null for an unknown id.
QIcon ToolCommandIcon(int id, const char* toolScope = nullptr);

// A tool's own icon: a small chart in the given colour.
enum class ToolGlyph { Lines, Bars, Scatter, Sticks, List };
QIcon ToolIcon(ToolGlyph glyph, const QColor& colour);
