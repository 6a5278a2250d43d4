/*
 * Owner-draws a title strip or a flat button whose mouse handling depends on its flags. The
 * setters only store values and repaint. paintEvent draws two etched rule pairs along the bottom,
 * a frame for PushButton, and the title and subtitle. The mouse handlers keep m_pressed, which
 * with PressedLook swaps the highlight and shadow colours.
 */
#include "pagetitlebutton.h"

#include "platform/ui/contrast.h"

#include <QMouseEvent>
#include <QPainter>

CPageTitleButton::CPageTitleButton(QWidget* parent)
    : QPushButton(parent)
{
    // Colours come from the palette at construction, so a later palette change does not reach the
    // etching.
    m_highlight = palette().color(QPalette::Light);
    m_shadow = palette().color(QPalette::Dark);
    setFocusPolicy(Qt::NoFocus);
}

void CPageTitleButton::SetTitle(const QString& text, const QColor& colour)
{
    m_title = text;
    m_titleColour = colour;
    update();
}

void CPageTitleButton::SetSubtitle(const QString& text, const QColor& colour)
{
    m_subtitle = text;
    m_subtitleColour = colour;
    update();
}

void CPageTitleButton::SetStyle(int style, int flags)
{
    m_style = style;
    m_flags = flags;
    update();
}

bool CPageTitleButton::insideMargin(const QPoint& pos) const
{
    // The outermost pixel ring does not count as inside.
    return rect().adjusted(1, 1, -1, -1).contains(pos);
}

void CPageTitleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int R = width() - 1;
    const int B = height() - 1;
    QColor upper = m_highlight;
    QColor lower = m_shadow;
    if (m_pressed && (m_flags & PressedLook))
        std::swap(upper, lower);

    // Light lines at B−6 and B−2 over dark lines at B−4 and B, with end points in the opposite
    // colour, give two etched grooves in the bottom seven rows.
    p.setPen(upper);
    p.drawLine(0, B - 6, R, B - 6);
    p.drawLine(0, B - 2, R, B - 2);
    p.drawPoint(0, B - 5);
    p.drawPoint(0, B - 1);
    p.setPen(lower);
    p.drawLine(0, B - 4, R, B - 4);
    p.drawLine(0, B, R, B);
    p.drawPoint(R, B - 5);
    p.drawPoint(R, B - 1);

    if (m_flags & PushButton) {
        p.setPen(upper);
        p.drawLine(0, 0, R, 0);
        p.drawLine(0, 0, 0, B);
        p.setPen(lower);
        p.drawLine(R, 0, R, B);
        p.drawLine(0, B, R, B);
    }

    p.setFont(font());
    // The text starts 5 pixels in and ends above the grooves; qMax keeps the rectangle valid on
    // very small widgets.
    const QRect textArea(5, 0, qMax(0, R - 10), qMax(0, B - 6));
    // The owner's colours, unless they would not read on this background
    // (the wizard's white page name on a light grey dialog).
    const QColor background = palette().color(backgroundRole());
    p.setPen(marlog::ui::ReadableOn(m_titleColour, background));
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, m_title);
    p.setPen(marlog::ui::ReadableOn(m_subtitleColour, background));
    p.drawText(textArea, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, m_subtitle);
}

void CPageTitleButton::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes to the parent and never reaches QPushButton, so no pressed state and
    // no clicked signal arise.
    if (m_flags & Inert) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton && (m_flags & PushButton)) {
        m_pressed = true;
        update();
    }
    QPushButton::mousePressEvent(event);
}

void CPageTitleButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click counts as a press for QPushButton, so it is blocked as well.
    if (m_flags & Inert) {
        event->ignore();
        return;
    }
    QPushButton::mouseDoubleClickEvent(event);
}

void CPageTitleButton::mouseMoveEvent(QMouseEvent* event)
{
    // Leaving the button clears the pressed look at once. Moving back in does not restore it,
    // because only a new press sets it.
    if ((m_flags & PushButton) && m_pressed && !insideMargin(event->position().toPoint())) {
        m_pressed = false;
        repaint();
    }
    QPushButton::mouseMoveEvent(event);
}

void CPageTitleButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_flags & Inert) {
        event->ignore();
        return;
    }
    if (m_pressed && (m_flags & PushButton) && insideMargin(event->position().toPoint())) {
        m_pressed = false;
        update();
    }
    QPushButton::mouseReleaseEvent(event);
}
