#pragma once
// The heading of the program's small dialogs: a styled static (id 1053) in
// Arial, bold and italic, in dark red unless another colour is given, with
// the dialog's icon at the top left.
#include <QColor>
#include <QString>

class CStyledStatic;
class QBoxLayout;
class QWidget;

inline constexpr int DialogHeadingId = 1053;
inline const QColor HeadingDarkRed(128, 0, 0);
inline const QColor HeadingDarkBlue(0, 0, 128);

// Adds the icon and the heading as the first row of layout.
CStyledStatic* AddDialogHeading(QWidget* dialog, QBoxLayout* layout, const QString& text, int pixelSize,
    const QColor& colour = HeadingDarkRed);
