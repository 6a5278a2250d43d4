#include "wizardcaptionbutton.h"

#include "listkit/wizardhost/core/wizardhostlayout.h"

#include <QPainter>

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
    if (parts.hasRight) {
        p.setFont(m_plainFont);
        p.drawText(r.adjusted(2, 1, -2, 0), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, parts.right);
    }
    p.setFont(m_boldFont);
    p.drawText(r.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, parts.left);
}
