#pragma once
// Icons of the tools and their toolbar buttons, drawn by the library.
#include <QIcon>

// The icon of a toolbar command (a plain square for unknown ids).
QIcon ToolCommandIcon(int id);

// A tool's own icon: a small chart in the given colour.
enum class ToolGlyph { Lines, Bars, Scatter, Sticks, List };
QIcon ToolIcon(ToolGlyph glyph, const QColor& colour);
