/*
 * Paints the wizard caption strip. Each paint fills a one-pixel-wide gradient column per x, splits
 * the text at its first tab, and shrinks both fonts by one common factor so that both parts fit.
 * The fonts are taken at construction, so a later setFont does not change them.
 */
#include "wizardcaptionbutton.h"

#include "listkit/wizardhost/core/wizardhostlayout.h"

#include <QPainter>

#include <algorithm>

using namespace marlog::wizardhost;

CWizardCaptionButton::CWizardCaptionButton(QWidget* parent)
    : QPushButton(parent)
{
    m_plainFont = font();
    m_boldFont = m_plainFont;
    m_boldFont.setBold(true);
    setFocusPolicy(Qt::NoFocus);
}

void CWizardCaptionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QString caption = text();
    if (caption.isEmpty()) {
        p.fillRect(r, palette().color(QPalette::Button));
        return;
    }
    const int w = r.width();
    for (int i = 0; i < w; ++i)
        p.fillRect(QRect(r.left() + i, r.top(), 1, r.height()), QColor::fromRgb(CaptionGradientColour(i, w)));

    p.setPen(Qt::white);
    const CaptionParts parts = SplitCaptionText(caption);
    // With a larger desktop font both parts shrink together rather than
    // run into each other or past the strip's end.
    const QRect text = r.adjusted(2, 1, -2, 0);
    const double scale = CaptionTextScale(QFontMetrics(m_boldFont).horizontalAdvance(parts.left),
        parts.hasRight ? QFontMetrics(m_plainFont).horizontalAdvance(parts.right) : 0, text.width());
    const auto scaled = [scale](QFont font) {
        // Point-sized fonts scale in points, with a floor of 1, and pixel-sized fonts scale in
        // pixels. A 9-point font at scale 0.83 becomes about 7.5 points.
        if (scale < 1.0 && font.pointSizeF() > 0)
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
        else if (scale < 1.0)
            font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
        return font;
    };
    // The right part is drawn first, so if the parts still overlap the bold left part lies on top.
    if (parts.hasRight) {
        p.setFont(scaled(m_plainFont));
        p.drawText(text, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, parts.right);
    }
    p.setFont(scaled(m_boldFont));
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, parts.left);
}
