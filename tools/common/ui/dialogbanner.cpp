/*
 * Gives a dialog's banner label a bold italic Arial font of the given pixel height, drawn in dark
 * red.
 */
#include "dialogbanner.h"

#include <QLabel>

void StyleDialogBanner(QLabel* banner, int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setItalic(true);
    banner->setFont(font);
    QPalette pal = banner->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    banner->setPalette(pal);
}
