/*
 * Adds a heading row to a dialog: a 32-pixel information icon and a bold italic Arial styled
 * static carrying DialogHeadingId, in the given size and colour.
 */
#include "dialogs/dialogheading.h"

#include "listkit/widgets/controlid.h"
#include "listkit/widgets/styledstatic.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QStyle>

CStyledStatic* AddDialogHeading(QWidget* dialog, QBoxLayout* layout, const QString& text, int pixelSize,
    const QColor& colour)
{
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(dialog);
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    row->addWidget(icon);
    auto* heading = new CStyledStatic(dialog);
    SetControlId(heading, DialogHeadingId);
    heading->setText(text);
    heading->SetFontName(QStringLiteral("Arial")).SetFontSize(pixelSize).SetFontBold(true).SetFontItalic(true)
        .SetTextColor(colour);
    row->addWidget(heading, 1);
    // Index 0 puts the row above everything already in the layout, so dialogs can add the heading
    // after their other rows.
    layout->insertLayout(0, row);
    return heading;
}
