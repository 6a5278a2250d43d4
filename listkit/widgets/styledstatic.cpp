/*
 * Keeps the requested text colour and font in members and pushes them into the QLabel through
 * rebuild after every setter; each setter returns the label so calls can be chained. The
 * background is the application's Button colour, and the text colour actually shown is adjusted to
 * read against it. Link mode changes the cursor and turns a left click into OpenLink on the
 * label's own text, followed by a linkClicked signal.
 */
#include "styledstatic.h"

#include "linkopener.h"

#include "platform/ui/contrast.h"

#include <QApplication>
#include <QMouseEvent>

CStyledStatic::CStyledStatic(QWidget* parent) : CStyledStatic(QString(), parent) { }

CStyledStatic::CStyledStatic(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_textColour(QApplication::palette().color(QPalette::WindowText)), m_font(QApplication::font())
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // With auto-fill the Window role becomes the visible background, and rebuild reads this same
    // role when adjusting the text colour.
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(pal);
    rebuild();
}

void CStyledStatic::rebuild()
{
    setFont(m_font);
    QPalette pal = palette();
    // The chosen colour, moved only as far as it must to read on the
    // static's background.
    pal.setColor(QPalette::WindowText, marlog::ui::ReadableOn(m_textColour, pal.color(QPalette::Window)));
    setPalette(pal);
    update();
}

CStyledStatic& CStyledStatic::SetTextColor(const QColor& colour)
{
    m_textColour = colour;
    rebuild();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontBold(bool bold)
{
    m_font.setWeight(bold ? QFont::Bold : QFont::Normal);
    rebuild();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontUnderline(bool underline)
{
    m_font.setUnderline(underline);
    rebuild();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontItalic(bool italic)
{
    m_font.setItalic(italic);
    rebuild();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontSize(int pixels)
{
    // A zero or negative size keeps the previous size but still rebuilds.
    if (pixels > 0)
        m_font.setPixelSize(pixels);
    rebuild();
    return *this;
}

CStyledStatic& CStyledStatic::SetFontName(const QString& name)
{
    m_font.setFamily(name.left(31));
    rebuild();
    return *this;
}

CStyledStatic& CStyledStatic::SetLink(bool link)
{
    m_link = link;
    // A link without a link cursor keeps the inherited cursor; turning the link off drops any
    // custom cursor.
    if (m_link && m_linkCursor)
        setCursor(*m_linkCursor);
    else
        unsetCursor();
    return *this;
}

CStyledStatic& CStyledStatic::SetLinkCursor(const QCursor& cursor)
{
    m_linkCursor = cursor;
    if (m_link)
        setCursor(cursor);
    return *this;
}

void CStyledStatic::mousePressEvent(QMouseEvent* event)
{
    if (m_link && event->button() == Qt::LeftButton) {
        const QString address = text();
        const bool opened = OpenLink(LinkFromText(address));
        emit linkClicked(address, opened);
    }
    QLabel::mousePressEvent(event);
}
