/*
 * Draws a push button that shows a colour-keyed bitmap beside or instead of its label. SetBitmap
 * turns one source image into two scaled pixmaps, one for the enabled state and one for the
 * disabled state. SetImagePos and SetTextPos store fixed positions and switch automatic layout
 * off. Each paint measures the label, passes the sizes and positions to PlaceColorButton, draws
 * the results one pixel lower and further right while the button is down, and records where they
 * went.
 */
#include "colorbitmapbutton.h"

#include "listkit/wizardhost/core/wizardhostlayout.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

using namespace marlog::wizardhost;

namespace {

// A pixel is replaced by the opaque replacement colour when its RGB equals the key's RGB, whatever
// the alpha of either; ORing 0xFF000000 into both sides is what makes alpha not count. The result
// is stretched to exactly size with nearest-pixel sampling, so the source's aspect ratio is not
// kept.
QPixmap mapped(const QImage& source, QRgb transparent, const QColor& replacement, const QSize& size)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent | 0xFF000000u;
    const QRgb with = replacement.rgb();
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = with;
    }
    return QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace

CColorBitmapButton::CColorBitmapButton(QWidget* parent)
    : QPushButton(parent)
{
}

bool CColorBitmapButton::SetBitmap(const QImage& bitmap, int width, int height, QRgb transparent)
{
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return false;
    const QSize size(width, height);
    // The face colour is read from the palette at this call, so a later palette change shows only
    // after SetBitmap runs again.
    QPixmap normal = mapped(bitmap, transparent, palette().color(QPalette::Button), size);
    QPixmap disabled = mapped(bitmap, transparent, Qt::white, size);
    if (normal.isNull() || disabled.isNull())
        return false;
    // Members change only after both pixmaps exist, so a failing call leaves the previous bitmap
    // in place.
    m_normal = normal;
    m_disabled = disabled;
    m_imageSize = size;
    update();
    return true;
}

bool CColorBitmapButton::SetBitmap(const QString& resource, int width, int height, QRgb transparent)
{
    return SetBitmap(QImage(resource), width, height, transparent);
}

QPoint CColorBitmapButton::SetImagePos(int x, int y)
{
    const QPoint previous = m_imagePos;
    m_imagePos = QPoint(x, y);
    // With automatic layout off, paintEvent uses both stored positions, so the position not set
    // here keeps its value, (-1, -1) (centred) by default.
    m_autoLayout = false;
    update();
    return previous;
}

QPoint CColorBitmapButton::SetTextPos(int x, int y)
{
    const QPoint previous = m_textPos;
    m_textPos = QPoint(x, y);
    m_autoLayout = false;
    update();
    return previous;
}

QSize CColorBitmapButton::sizeHint() const
{
    QSize hint = QPushButton::sizeHint();
    // Only the image width and the gap are added, not the margin: a 16-pixel-wide bitmap widens
    // the hint by 24 pixels.
    if (!m_imageSize.isEmpty())
        hint.setWidth(hint.width() + m_imageSize.width() + m_gap);
    return hint;
}

void CColorBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool pressed = isDown();
    const bool enabled = isEnabled();
    const QPoint offset = pressed ? QPoint(1, 1) : QPoint(0, 0);

    QStyleOptionButton frame;
    frame.initFrom(this);
    frame.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &frame, &p, this);

    ColorButtonGeometry g;
    g.client = size();
    g.image = m_normal.isNull() ? QSize() : m_imageSize;
    const QString label = text();
    const QFontMetrics fm(font());
    QString shown = label;
    // The mnemonic ampersand is drawn as an underline rather than a glyph, so it is left out of
    // the width used for placement.
    shown.remove(QLatin1Char('&'));
    g.text = label.isEmpty() ? QSize() : QSize(fm.horizontalAdvance(shown), fm.height());
    g.autoLayout = m_autoLayout;
    g.imagePos = m_imagePos;
    g.textPos = m_textPos;
    g.margin = m_margin;
    g.gap = m_gap;
    const ColorButtonPlacement place = PlaceColorButton(g);
    if (place.drawImage) {
        m_lastImagePos = place.image;
        p.drawPixmap(place.image + offset, enabled ? m_normal : m_disabled);
    }
    if (place.drawText) {
        m_lastTextPos = place.text;
        const QRect textRect(place.text + offset, g.text);
        style()->drawItemText(&p, textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              enabled, label, QPalette::ButtonText);
    }
    if (enabled && hasFocus()) {
        const int inset = FocusInset(size());
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(inset, inset, -inset, -inset);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}
