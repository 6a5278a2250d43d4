/*
 * Paints a flat button, with its own 3-D frame, caption and picture, from three pieces of state:
 * m_hot (mouse over it), m_pressed (left button held) and m_frame (Flat, Raised or Sunken). The
 * enter, leave, focus and mouse handlers set these and call update(), and paintEvent reads only
 * them and the enabled state to pick frame colours, caption colour, offset and picture. Each
 * handler ends by calling QPushButton's handler, so clicks and signals still behave as in a plain
 * button.
 */
#include "bitmappushbutton.h"

#include "listkit/widgets/draw3drect.h"

#include "editorpictures.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace marlog::formula::editor {

CBitmapPushButton::CBitmapPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setFlat(true);
    setAttribute(Qt::WA_Hover);
}

// A zero id stores a null picture. The result is false when the normal picture is missing or a
// nonzero id gives a null picture; the pictures are kept either way.
bool CBitmapPushButton::SetBitmaps(int normalId, int hotId, int disabledId)
{
    m_normal = EditorPicture(normalId);
    m_hotPicture = hotId ? EditorPicture(hotId) : QPixmap();
    m_disabled = disabledId ? EditorPicture(disabledId) : QPixmap();
    update();
    return !m_normal.isNull() && (!hotId || !m_hotPicture.isNull()) && (!disabledId || !m_disabled.isNull());
}

// Disabled wins over hot. While hot, a button with no hot picture shows the normal one; a disabled
// button with no disabled picture shows none.
QPixmap CBitmapPushButton::CurrentPicture() const
{
    if (!isEnabled())
        return m_disabled;
    if (m_hot && !m_hotPicture.isNull())
        return m_hotPicture;
    return m_normal;
}

QColor CBitmapPushButton::CaptionColour() const
{
    return m_hot ? QColor(0, 0, 255) : palette().color(QPalette::WindowText);
}

QString CBitmapPushButton::Caption() const
{
    QString caption = text();
    // Only doubled ampersands are folded; a single "&" is drawn as it stands.
    caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return caption;
}

QSize CBitmapPushButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The picture's size on screen, whatever the screen's scale.
    const QSize picture = m_normal.deviceIndependentSize().toSize();
    // The 14 includes the 5-pixel inset paintEvent takes on each side. For example, a caption 60
    // wide and a picture 16 wide give 60 + 5 + 16 + 14 = 95; the height is the larger of the font
    // height and 16, plus 6.
    return QSize(metrics.horizontalAdvance(Caption()) + 5 + picture.width() + 14, qMax(metrics.height(), 16) + 6);
}

void CBitmapPushButton::enterEvent(QEnterEvent* event)
{
    m_hot = true;
    // Entering with the left button already held, as when dragging back over the button, shows it
    // sunken at once.
    m_pressed = QGuiApplication::mouseButtons() & Qt::LeftButton;
    m_frame = m_pressed ? Sunken : Raised;
    update();
    QPushButton::enterEvent(event);
}

void CBitmapPushButton::leaveEvent(QEvent* event)
{
    m_frame = Flat;
    m_pressed = false;
    m_hot = false;
    update();
    QPushButton::leaveEvent(event);
}

void CBitmapPushButton::focusInEvent(QFocusEvent* event)
{
    // Gaining focus shows the raised frame even with the mouse elsewhere.
    m_frame = m_pressed ? Sunken : Raised;
    update();
    QPushButton::focusInEvent(event);
}

void CBitmapPushButton::focusOutEvent(QFocusEvent* event)
{
    // Hot is cleared but m_pressed is kept.
    m_frame = Flat;
    m_hot = false;
    update();
    QPushButton::focusOutEvent(event);
}

void CBitmapPushButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Hot is cleared so the caption drops its blue while the button is held down.
        m_hot = false;
        m_pressed = true;
        m_frame = Sunken;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void CBitmapPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        // A release inside returns the button to raised and hot; a release outside leaves it flat
        // and not hot.
        const bool inside = rect().contains(event->position().toPoint());
        m_hot = inside;
        m_frame = inside ? Raised : Flat;
        update();
    }
    QPushButton::mouseReleaseEvent(event);
}

void CBitmapPushButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    QRect r = rect();
    // A flat frame draws both edges in the button colour, so the border blends in yet takes the
    // same space.
    QColor topLeft = pal.color(QPalette::Button);
    QColor bottomRight = topLeft;
    if (m_frame == Sunken) {
        topLeft = pal.color(QPalette::Dark);
        bottomRight = pal.color(QPalette::Light);
    } else if (m_frame == Raised) {
        topLeft = pal.color(QPalette::Light);
        bottomRight = pal.color(QPalette::Dark);
    }
    Draw3dRect(painter, r, topLeft, bottomRight);

    // The content sits 5 pixels in from the sides and 2 from top and bottom; while pressed and
    // enabled it shifts one pixel down and right.
    r.adjust(5, 2, -5, -2);
    if (m_pressed && isEnabled())
        r.translate(1, 1);
    // Caption at the left, picture 5 pixels after it, both centred vertically.
    const QFontMetrics metrics(font());
    const QString caption = Caption();
    const int textWidth = metrics.horizontalAdvance(caption);
    if (isEnabled()) {
        painter.setPen(CaptionColour());
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    } else {
        painter.setPen(pal.color(QPalette::Light));
        painter.drawText(r.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    }
    const QPixmap picture = CurrentPicture();
    if (!picture.isNull()) {
        // The picture area starts 5 pixels after the caption; when the caption fills r, its width
        // is clamped to 0.
        const QRect area(r.left() + textWidth + 5, r.top(), qMax(0, r.width() - textWidth - 5), r.height());
        // Placed in screen units; the source rectangle is in the picture's
        // own pixels (twice as many on a 200% screen).
        const QSize size = picture.deviceIndependentSize().toSize();
        const qreal ratio = picture.devicePixelRatio();
        // A picture taller than the area is cropped evenly top and bottom and placed at the top; a
        // shorter one is centred. For example, a 16-high picture in a 12-high area gives cropY 2
        // and y = top, while in a 20-high area it gives cropY 0 and y = top + 2.
        const int cropY = qMax(0, (size.height() - area.height()) / 2);
        const int y = area.top() + qMax(0, (area.height() - size.height()) / 2);
        // Clipped to the area; a picture too wide loses its right side, since it is left-aligned.
        const QSize shown(qMin(size.width(), area.width()), qMin(size.height(), area.height()));
        painter.drawPixmap(QRect(QPoint(area.left(), y), shown), picture,
                           QRectF(0, cropY * ratio, shown.width() * ratio, shown.height() * ratio));
    }
}

} // namespace marlog::formula::editor
