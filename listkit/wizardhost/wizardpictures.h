#pragma once
// The wizards' own pictures, drawn in code: the tall picture at the left of
// a wizard and the wizard icon.
#include <QColor>
#include <QPixmap>
#include <QSize>

// A sea-and-instrument picture filling size; accent tints the water.
QPixmap DrawWizardPicture(const QSize& size, const QColor& accent = QColor(0, 96, 128));
// A square wizard icon of the given edge length.
QPixmap DrawWizardIcon(int edge, const QColor& accent = QColor(0, 96, 128));
