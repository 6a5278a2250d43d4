#pragma once
// The glyphs of the LED-style digit display: seven-segment digits,
// fourteen-segment letters and signs, and a narrow glyph of three squares
// for the period and the colon. Every glyph is 83 grid units high; its
// segments are closed outlines in grid units, in bit order. Also the
// layout that scales a row of glyphs into a rectangle and maps grid
// points to device pixels.
#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

namespace digitdisplay {

inline constexpr int kGlyphHeight = 83;

enum class GlyphKind { SevenSegment, FourteenSegment, Dot };

struct SegmentPoint {
    int x = 0;
    int y = 0;
    bool move = false; // true: starts a new figure (the first point of each outline)
};
using SegmentOutline = std::vector<SegmentPoint>;

struct Glyph {
    GlyphKind kind = GlyphKind::SevenSegment;
    std::uint16_t mask = 0;

    int GridWidth() const;
    int SegmentCount() const;
    bool IsLit(int segment) const { return (mask >> segment) & 1u; }
};

// The outlines of one glyph kind, in bit order.
const std::vector<SegmentOutline>& Outlines(GlyphKind kind);
int GridWidth(GlyphKind kind);

// The glyphs of a text (upper-cased first); characters without a glyph
// are skipped.
std::vector<Glyph> GlyphsOf(const QString& text);
// The glyph of one (upper-case) character; false when it has none.
bool GlyphOf(QChar c, Glyph* glyph);

// Scale and offsets that fit glyphs of total grid width `units` into a
// width x height rectangle, centred, keeping their proportions.
struct GlyphLayout {
    double scale = 0.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
};
GlyphLayout LayoutGlyphs(int units, int width, int height);
// A grid point of a glyph whose box starts at (left, top), in device
// pixels (rounded as the display draws it).
QPoint MapPoint(double left, double top, double scale, const SegmentPoint& p);

// The outline colour of a fill colour over the background: each channel
// 3/4 of the fill plus 1/4 of the background, truncated.
std::uint32_t OutlineColor(std::uint32_t fillRgb, std::uint32_t backgroundRgb);

} // namespace digitdisplay
