/*
 * Draws and drives a push button that shows one of up to three bitmaps next to or above its
 * caption. Mouse, focus and enable events set the flags m_hover, m_pressed, m_focus and m_capture
 * and the edge state. paintEvent reads them through CurrentBitmap, ContentRect and CaptionFlags to
 * draw the edge, the cropped bitmap and the caption. A left release inside the button emits
 * clicked, and leaving a captured button resets the hover and press state through leaveButton.
 */
#include "hoverbitmapbutton.h"

#include "listkit/widgets/draw3drect.h"

#include "platform/ui/pictures.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {

// Pixels kept between the left and right edges and the content, and between a bitmap and its
// caption; sizeHint counts it the same way.
constexpr int kGap = 5;

} // namespace

QPixmap ToolBitmap(unsigned id)
{
    return marlog::ui::Picture(marlog::ui::kToolsScope, int(id));
}

CHoverBitmapButton::CHoverBitmapButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Mouse tracking delivers moves with no button held, so hovering alone can raise the edge.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_isDisabled = !isEnabled();
}

bool CHoverBitmapButton::LoadBitmaps(const QPixmap& normal, const QPixmap& hot, const QPixmap& disabled)
{
    // Every pixmap is cleared first, so a failed load leaves the button without a bitmap rather
    // than with the old ones.
    m_normal = m_hot = m_disabled = m_spare = QPixmap();
    if (normal.isNull())
        return false;
    m_normal = normal;
    m_hot = hot;
    m_disabled = disabled;
    update();
    return true;
}

bool CHoverBitmapButton::LoadBitmaps(unsigned normalId, unsigned hotId, unsigned disabledId)
{
    m_normal = m_hot = m_disabled = m_spare = QPixmap();
    const QPixmap normal = ToolBitmap(normalId);
    if (normal.isNull())
        return false;
    QPixmap hot, disabled;
    // A nonzero id that does not resolve fails the whole load; id 0 leaves that state's pixmap
    // null.
    if (hotId != 0 && (hot = ToolBitmap(hotId)).isNull())
        return false;
    if (disabledId != 0 && (disabled = ToolBitmap(disabledId)).isNull())
        return false;
    return LoadBitmaps(normal, hot, disabled);
}

CHoverBitmapButton::Bitmap CHoverBitmapButton::CurrentBitmap() const
{
    const QPixmap* chosen = nullptr;
    if (m_focus)
        chosen = !m_hot.isNull() ? &m_hot : &m_normal;
    else
        chosen = &m_normal;
    // Precedence rises down the method: focus, then hover with a hot bitmap, then disabled.
    if (m_hover && !m_hot.isNull())
        chosen = &m_hot;
    if (!isEnabled())
        chosen = &m_disabled;
    // A disabled button without a disabled pixmap gives NoBitmap, and paintEvent then draws no
    // image at all.
    if (chosen->isNull())
        return NoBitmap;
    return chosen == &m_hot ? Hot : chosen == &m_disabled ? Disabled : Normal;
}

QColor CHoverBitmapButton::CaptionColour() const
{
    return m_focus ? QColor(0, 0, 255) : palette().color(QPalette::WindowText);
}

QRect CHoverBitmapButton::ContentRect() const
{
    QRect r = rect().adjusted(kGap, 2, -kGap, -2);
    // Shifting the content one pixel right and down while pressed makes it look pushed in.
    if (isEnabled() && m_pressed)
        r.translate(1, 1);
    return r;
}

int CHoverBitmapButton::CaptionFlags() const
{
    int mode = m_mode;
    // Caption style remaps only modes 0 and 1; for example, mode 0 with CentredForModes0And1
    // aligns like mode 1.
    if (mode == 0 || mode == 1) {
        if (m_captionStyle == CaptionStyle::CentredForModes0And1)
            mode = 1;
        else if (m_captionStyle == CaptionStyle::LeftForModes0And1)
            mode = 0;
    }
    switch (mode) {
    case 0: return Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    case 1: return Qt::AlignCenter | Qt::TextSingleLine;
    case 2: return Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine;
    case 3: return Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    default: return Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    }
}

QSize CHoverBitmapButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int textW = fm.horizontalAdvance(text());
    const int imgW = m_normal.isNull() ? 0 : m_normal.width() + kGap;
    const int h = std::max(fm.height(), m_normal.isNull() ? 0 : m_normal.height());
    // Example: a 40-pixel text, a 16x16 bitmap and a 13-pixel font give 40 + 21 + 10 + 6 = 77 wide
    // and max(13, 16) + 10 = 26 high.
    return QSize(textW + imgW + 2 * kGap + 6, h + 10);
}

void CHoverBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.save();
    const QRect r = rect();
    const QPalette& pal = palette();

    // Edge.
    QColor topLeft = pal.color(QPalette::Button), bottomRight = pal.color(QPalette::Button);
    // A flat edge is drawn in the button colour on both sides, so it blends into the face.
    if (m_edge == Sunken) {
        topLeft = pal.color(QPalette::Dark);
        bottomRight = pal.color(QPalette::Light);
    } else if (m_edge == Raised) {
        topLeft = pal.color(QPalette::Light);
        bottomRight = pal.color(QPalette::Dark);
    }
    Draw3dRect(p, r, topLeft, bottomRight);

    QRect content = ContentRect();
    const int flags = CaptionFlags();
    const QFontMetrics fm(font());
    QRect textRect = content;

    const Bitmap which = CurrentBitmap();
    const QPixmap& bitmap = which == Hot ? m_hot : which == Disabled ? m_disabled : m_normal;
    if (which != NoBitmap) {
        const QSize img = bitmap.size();
        QRect target;
        // Mode 0 puts the bitmap after the caption's width, mode 1 before it (moving the text
        // right), mode 2 at the top centre, and mode 3 centred below one text line.
        switch (m_mode) {
        case 0: {
            const int tw = fm.horizontalAdvance(text());
            target = QRect(content.left() + tw + kGap, content.center().y() - img.height() / 2, img.width(), img.height());
            break;
        }
        case 1:
            target = QRect(content.left(), content.center().y() - img.height() / 2, img.width(), img.height());
            textRect.setLeft(content.left() + img.width() + kGap);
            break;
        case 2:
            target = QRect(content.center().x() - img.width() / 2, content.top(), img.width(), img.height());
            break;
        case 3:
            target = QRect(content.center().x() - img.width() / 2, content.top() + fm.height() + kGap, img.width(),
                img.height());
            break;
        default:
            target = QRect(content.topLeft(), img);
            break;
        }
        // A larger image is cropped to the content rectangle around its centre.
        const QRect visible = target.intersected(content);
        if (!visible.isEmpty())
            p.drawPixmap(visible, bitmap, visible.translated(-target.topLeft()));
    }

    if (!isEnabled()) {
        // A disabled caption is drawn light, offset one pixel, then dark on top, which gives the
        // embossed look.
        p.setPen(pal.color(QPalette::Light));
        p.drawText(textRect.translated(1, 1), flags, text());
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(textRect, flags, text());
    } else {
        p.setPen(CaptionColour());
        p.drawText(textRect, flags, text());
    }
    p.restore();
}

void CHoverBitmapButton::leaveButton()
{
    m_edge = Flat;
    m_pressed = false;
    m_hover = false;
    m_capture = false;
    update();
}

void CHoverBitmapButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Only the first move inside captures; after that, moves are watched just for leaving the
    // button.
    if (m_capture) {
        if (m_edge != Flat && !inside)
            leaveButton();
        return;
    }
    if (!inside)
        return;
    m_capture = true;
    m_hover = true;
    m_pressed = event->buttons() & Qt::LeftButton;
    m_edge = m_pressed ? Sunken : Raised;
    update();
}

void CHoverBitmapButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (m_capture && m_edge != Flat)
        leaveButton();
}

void CHoverBitmapButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored so that the event passes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_hover = false;
    // m_pressed is set before setFocus, so focusInEvent sinks the edge of an unfocused button too.
    if (hasFocus())
        m_edge = Sunken;
    else
        setFocus(Qt::MouseFocusReason);
    update();
}

void CHoverBitmapButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // After the pointer left the button the capture is gone, and the
    // release does not belong to the button any more.
    if (!rect().contains(event->position().toPoint())) {
        if (m_pressed)
            leaveButton();
        return;
    }
    m_pressed = false;
    m_hover = true;
    // An unfocused button takes focus here, and focusInEvent raises its edge because m_pressed is
    // already false.
    if (hasFocus())
        m_edge = Raised;
    else
        setFocus(Qt::MouseFocusReason);
    update();
    // Emitted directly, because these overrides never hand presses to the base class's click
    // handling.
    emit clicked(false);
}

void CHoverBitmapButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    // The synchronous repaint shows the sunken edge at once; the edge then returns to flat for the
    // next update.
    if (hasFocus()) {
        m_edge = Sunken;
        repaint();
        m_edge = Flat;
    } else {
        setFocus(Qt::MouseFocusReason);
    }
    update();
}

void CHoverBitmapButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    m_focus = true;
    // Focus counts as hovering, so CurrentBitmap picks the hot bitmap when there is one.
    m_hover = true;
    m_edge = m_pressed ? Sunken : Raised;
    update();
}

void CHoverBitmapButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    m_edge = Flat;
    m_focus = false;
    m_hover = false;
    update();
}

void CHoverBitmapButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        m_isDisabled = !isEnabled();
    QAbstractButton::changeEvent(event);
}
