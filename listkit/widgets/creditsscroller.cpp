/*
 * Scrolls credits up one pixel per timer tick into an off-screen image, which paintEvent copies to
 * the widget; while stopped it lays all lines out statically from the top. Tick keeps line state
 * across calls: the current line, ticks taken, rows shown and any picture in view. It widens a
 * centred column only during the first pass through the lines. SetCredits and StartScrolling reset
 * the line state; colour 0 is the background and 1 to 4 are the text colours for titles, line-feed
 * lines, headings and other lines.
 */
#include "creditsscroller.h"

#include <QBitmap>
#include <QPainter>
#include <QTimer>

CCreditsScroller::CCreditsScroller(QWidget* parent) : QWidget(parent)
{
    // Index 0 is the background that fillBackground uses; 1 to 4 follow colourFor.
    m_colours[0] = QColor(0, 0, 0);
    m_colours[1] = QColor(255, 0, 0);
    m_colours[2] = QColor(255, 255, 0);
    m_colours[3] = QColor(0, 255, 255);
    m_colours[4] = QColor(255, 255, 255);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The timer is a child of the widget, so Qt deletes it with the widget.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CCreditsScroller::Tick);
}

bool CCreditsScroller::SetCredits(const QString& text, QChar separator)
{
    m_lines = SplitCredits(text, separator);
    m_next = 0;
    m_tick = 1;
    m_shown = 0;
    return true;
}

int CCreditsScroller::SetSpeed(int index, int periodMs)
{
    // An index outside the three slots changes nothing; a period of zero or less keeps the slot's
    // period but still selects the slot.
    if (index < 0 || index > 2)
        return -1;
    if (periodMs > 0)
        m_speeds[index] = periodMs;
    m_speed = index;
    return index;
}

bool CCreditsScroller::SetColor(int index, const QColor& colour)
{
    if (index < 0 || index > 4 || !colour.isValid())
        return false;
    m_colours[index] = colour;
    return true;
}

bool CCreditsScroller::SetGradientMode(int mode)
{
    if (mode < 0 || mode > 4)
        return false;
    m_gradient = mode;
    return true;
}

void CCreditsScroller::SetGreyBackdrop(bool transparent)
{
    m_transparentPictures = transparent;
}

bool CCreditsScroller::StartScrolling()
{
    if (m_lines.isEmpty())
        return false;
    // Dropping the image makes ensureImage rebuild it with a fresh background, discarding any
    // static layout.
    m_image = QImage();
    // The selected period takes effect only here; SetSpeed while scrolling does not restart the
    // timer.
    m_timer->start(m_speeds[m_speed]);
    m_next = 0;
    m_tick = 1;
    m_shown = 0;
    return true;
}

void CCreditsScroller::StopScrolling()
{
    m_timer->stop();
}

bool CCreditsScroller::IsScrolling() const
{
    return m_timer->isActive();
}

QFont CCreditsScroller::fontFor(CreditsLineKind kind) const
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    switch (kind) {
    case CreditsLineKind::Title: f.setPixelSize(m_heights[0]); f.setBold(true); break;
    case CreditsLineKind::LineFeed: f.setPixelSize(m_heights[1]); f.setBold(true); break;
    case CreditsLineKind::Heading: f.setPixelSize(m_heights[2]); f.setBold(true); break;
    // Plain lines and bitmap lines both use the fourth height with a thin weight.
    default: f.setPixelSize(m_heights[3]); f.setWeight(QFont::Thin); break;
    }
    return f;
}

QColor CCreditsScroller::colourFor(CreditsLineKind kind) const
{
    switch (kind) {
    case CreditsLineKind::Title: return m_colours[1];
    case CreditsLineKind::LineFeed: return m_colours[2];
    case CreditsLineKind::Heading: return m_colours[3];
    default: return m_colours[4];
    }
}

int CCreditsScroller::heightFor(CreditsLineKind kind) const
{
    switch (kind) {
    case CreditsLineKind::Title: return m_heights[0];
    case CreditsLineKind::LineFeed: return m_heights[1];
    case CreditsLineKind::Heading: return m_heights[2];
    default: return m_heights[3];
    }
}

void CCreditsScroller::fillBackground(QPainter& p, const QRect& area) const
{
    // Mode 0 fills flat; other modes paint 256 vertical strips across the whole widget width, each
    // clipped to area, so a one-row area repaints only that row.
    if (m_gradient == 0) {
        p.fillRect(area, m_colours[0]);
        return;
    }
    const CreditsRgb bg { m_colours[0].red(), m_colours[0].green(), m_colours[0].blue() };
    for (int k = 0; k < 256; ++k) {
        int left = 0;
        int right = 0;
        GradientStripSpan(width(), k, &left, &right);
        // A QRect built from two points includes both, so right - 1 makes the strip cover [left,
        // right).
        const QRect strip(QPoint(left, area.top()), QPoint(right - 1, area.bottom()));
        if (right <= left || !strip.intersects(area))
            continue;
        const CreditsRgb c = GradientStripColour(m_gradient, bg, k);
        p.fillRect(strip.intersected(area), QColor(c.red, c.green, c.blue));
    }
}

void CCreditsScroller::ensureImage()
{
    // The image is kept while its size matches; after a resize during scrolling it restarts as a
    // blank background.
    if (!m_image.isNull() && m_image.size() == size())
        return;
    // At least 1x1, so a zero-sized widget still gets a paintable image.
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&m_image);
    fillBackground(p, m_image.rect());
}

void CCreditsScroller::Tick()
{
    if (m_lines.isEmpty())
        return;
    // 1. A new line starts after as many ticks as the current one is high.
    if (m_picture.isNull()) {
        // The post-incremented counter starts a new line when it is a multiple of the current
        // line's height, e.g. every 20th tick for height 20; with a height of 0 no line ever
        // starts.
        const int taken = m_tick++;
        if (m_lineHeight > 0 && taken % m_lineHeight == 0) {
            m_tick = 1;
            m_currentLine = m_lines[m_next];
            // Wrapping to the first line ends the first pass, after which the column no longer
            // widens.
            if (++m_next >= m_lines.size()) {
                m_next = 0;
                m_firstPass = false;
            }
            m_shown = 0;
            const CreditsLine line = ClassifyCreditsLine(m_currentLine);
            m_lineHeight = heightFor(line.kind);
            // A bitmap line whose picture loads switches to picture mode with the picture's
            // height; otherwise it scrolls as text, code character included.
            if (line.kind == CreditsLineKind::Bitmap) {
                QPixmap pic(line.text);
                if (!pic.isNull()) {
                    m_picture = pic;
                    m_lineHeight = pic.height();
                }
            }
        }
    }
    ensureImage();
    const int W = m_image.width();
    const int H = m_image.height();
    // 2. The column, centred.
    QRect column((W - m_columnWidth) / 2, 0, m_columnWidth, H);
    // 3. Scroll the column up by one pixel; the strip at its bottom is new.
    QRect strip(0, H - 1, W, 1);
    QPainter p(&m_image);
    // While the column width is 0 nothing is shifted and the full-width bottom row is repainted.
    if (m_columnWidth > 0) {
        // Copying the column from its second row to its top shifts it up one pixel, leaving the
        // bottom row free for new content.
        const QImage moved = m_image.copy(column.adjusted(0, 1, 0, 0));
        p.drawImage(column.topLeft(), moved);
        strip = QRect(column.left(), H - 1, column.width(), 1);
    }
    // m_shown counts the current line's rows in view; drawing at H - m_shown raises the line one
    // pixel per tick.
    ++m_shown;
    // 5. The new strip.
    fillBackground(p, strip);
    const CreditsLine line = ClassifyCreditsLine(m_currentLine);
    auto widen = [&](int w) {
        // The column never grows beyond the image width and is recomputed at once, so this tick's
        // clip and centring use the new width.
        if (m_firstPass && w > m_columnWidth) {
            m_columnWidth = std::min(w, W);
            column = QRect((W - m_columnWidth) / 2, 0, m_columnWidth, H);
        }
    };
    // Only the bottom m_shown rows of the column are drawable; each branch sets the clip again
    // after widen may have moved the column.
    p.setClipRect(QRect(column.left(), H - m_shown, std::max(column.width(), 0), m_shown));
    if (!m_picture.isNull()) {
        // 6. The picture rises into view.
        widen(m_picture.width());
        p.setClipRect(QRect(column.left(), H - m_shown, column.width(), m_shown));
        const int x = column.left() + (column.width() - m_picture.width()) / 2;
        QPixmap shown = m_picture;
        // With the grey backdrop set, pixels of exactly this colour are masked out so the
        // background shows through.
        if (m_transparentPictures)
            shown.setMask(m_picture.createMaskFromColor(QColor(0xC0, 0xC0, 0xC0)));
        p.drawPixmap(x, H - m_shown, shown);
        // The line height still holds the picture height, so after this the next line starts that
        // many ticks later, with an empty line drawn meanwhile.
        if (m_shown >= m_picture.height()) {
            m_picture = QPixmap();
            m_currentLine.clear();
            m_tick = 1;
        }
    } else {
        // 7. The text rises into view.
        const QFont font = line.kind == CreditsLineKind::Bitmap ? QFont() : fontFor(line.kind);
        const QString shownText = line.kind == CreditsLineKind::Bitmap ? m_currentLine : line.text;
        p.setFont(font);
        p.setPen(line.kind == CreditsLineKind::Bitmap ? QColor(Qt::black) : colourFor(line.kind));
        widen(QFontMetrics(font).horizontalAdvance(shownText));
        p.setClipRect(QRect(column.left(), H - m_shown, column.width(), m_shown));
        // The rectangle starts at the line's top and is at least the line height tall, so the text
        // is laid out whole and the clip reveals only its risen rows.
        p.drawText(QRect(column.left(), H - m_shown, column.width(), std::max(m_lineHeight, m_shown)),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, shownText);
    }
    p.end();
    update();
}

void CCreditsScroller::layStatic()
{
    // Lines are painted from the top and drawing stops once y reaches the widget height.
    m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&m_image);
    fillBackground(p, m_image.rect());
    int y = 0;
    for (const QString& raw : m_lines) {
        if (y >= height())
            break;
        const CreditsLine line = ClassifyCreditsLine(raw);
        if (line.kind == CreditsLineKind::Bitmap) {
            const QPixmap pic(line.text);
            if (!pic.isNull()) {
                // Pictures are centred and advance y by their height; a picture that fails to load
                // falls through and its name is drawn as text.
                p.drawPixmap((width() - pic.width()) / 2, y, pic);
                y += pic.height();
                continue;
            }
        }
        const QFont font = fontFor(line.kind);
        const QFontMetrics fm(font);
        p.setFont(font);
        p.setPen(colourFor(line.kind));
        if (line.text.isEmpty()) {
            // An empty line advances by the bounding height of 'W' in its kind's font rather than
            // by the font's line height.
            y += fm.boundingRect(QLatin1Char('W')).height();
            continue;
        }
        const int h = fm.height();
        p.drawText(QRect(0, y, width(), h), Qt::AlignHCenter | Qt::TextSingleLine, line.text);
        y += h;
    }
}

void CCreditsScroller::paintEvent(QPaintEvent*)
{
    // A null image while stopped brings one static layout; resizeEvent clears the image so the
    // next paint lays it out again at the new size.
    if (!IsScrolling() && m_image.isNull())
        layStatic();
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

void CCreditsScroller::resizeEvent(QResizeEvent*)
{
    // While scrolling the image is kept; ensureImage picks up the new size on the next tick.
    if (!IsScrolling())
        m_image = QImage();
}
