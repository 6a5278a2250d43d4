/*
 * Draws the widget's text as LED segments. SetText only marks the glyph list stale and schedules a
 * repaint, and the paint event rebuilds the glyphs lazily through Glyphs() before drawing. Each
 * paint renders into an off-screen pixmap filled with the background, then copies it to the widget
 * in one draw, so every pixel is covered and no erase is needed.
 */
#include "listkit/digitdisplay/digitdisplay.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace digitdisplay;

CDigitDisplay::CDigitDisplay(QWidget* parent)
    : QFrame(parent)
{
    // Painting covers the whole client area; no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CDigitDisplay::SetText(const QString& text)
{
    // Equal text returns before update(), so setting the same text again causes no repaint;
    // PaintCount makes this observable.
    if (text == m_text)
        return;
    m_text = text;
    // Only a flag is set: GlyphsOf runs on the next Glyphs() call, so several SetText calls before
    // one paint convert the text only once.
    m_rebuild = true;
    update();
}

void CDigitDisplay::Rebuild()
{
    m_glyphs = GlyphsOf(m_text);
    m_rebuild = false;
}

const std::vector<Glyph>& CDigitDisplay::Glyphs()
{
    if (m_rebuild)
        Rebuild();
    return m_glyphs;
}

void CDigitDisplay::paintEvent(QPaintEvent*)
{
    ++m_paints;
    const int w = width();
    const int h = height();
    // Clamped to at least 1x1 for a zero-width or zero-height widget.
    QPixmap buffer(std::max(1, w), std::max(1, h));
    buffer.fill(m_background);
    {
        QPainter p(&buffer);
        const QBrush litBrush(m_lit);
        const QBrush unlitBrush(m_unlit);
        // Each outline pen mixes its fill with the background; the colours are masked to 24-bit
        // RGB because rgb() carries alpha in the top byte.
        const QPen litPen(QColor::fromRgb(OutlineColor(m_lit.rgb() & 0xFFFFFFu, m_background.rgb() & 0xFFFFFFu)), 1);
        const QPen unlitPen(QColor::fromRgb(OutlineColor(m_unlit.rgb() & 0xFFFFFFu, m_background.rgb() & 0xFFFFFFu)), 1);
        const std::vector<Glyph>& glyphs = Glyphs();
        // Summed first so that LayoutGlyphs can fit the whole row at one scale.
        int units = 0;
        for (const Glyph& g : glyphs)
            units += g.GridWidth();
        const GlyphLayout layout = LayoutGlyphs(units, w, h);
        double x = layout.xOffset;
        for (const Glyph& g : glyphs) {
            const std::vector<SegmentOutline>& outlines = Outlines(g.kind);
            // Every segment of the glyph's kind is drawn, lit or not, so unlit segments still show
            // in the dim colour.
            for (int s = 0; s < int(outlines.size()); ++s) {
                const bool lit = g.IsLit(s);
                QPainterPath path;
                for (const SegmentPoint& pt : outlines[size_t(s)]) {
                    const QPoint d = MapPoint(x, layout.yOffset, layout.scale, pt);
                    if (pt.move) {
                        // A move point closes the previous figure first, so a segment made of
                        // several outlines becomes separate closed subpaths.
                        if (!path.isEmpty())
                            path.closeSubpath();
                        path.moveTo(d);
                    } else {
                        path.lineTo(d);
                    }
                }
                path.closeSubpath();
                p.fillPath(path, lit ? litBrush : unlitBrush);
                p.strokePath(path, lit ? litPen : unlitPen);
            }
            // Advances by the glyph's scaled grid width; x stays a double so rounding does not
            // build up across glyphs, and MapPoint rounds each point.
            x += g.GridWidth() * layout.scale;
        }
    }
    QPainter screen(this);
    screen.drawPixmap(0, 0, buffer);
}
