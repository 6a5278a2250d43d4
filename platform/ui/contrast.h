#pragma once
// Text that people can read: the contrast of two colours as the web's
// accessibility guidelines measure it, and a text colour moved just far
// enough to reach 4.5:1 on its background.
#include <QColor>

namespace marlog::ui {

inline constexpr double kReadableContrast = 4.5;

// (L1 + 0.05) / (L2 + 0.05) of the relative luminances, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted` when it reads on `background`; otherwise the same hue made darker
// (on a light background) or lighter (on a dark one) until it does.
QColor ReadableOn(const QColor& wanted, const QColor& background);

} // namespace marlog::ui
