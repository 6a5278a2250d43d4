/*
 * Defines the outlines and lookups that turn characters into segment glyphs on a fixed grid. The
 * outline sets are built once from a few hand-made shapes plus mirrored copies: seven segments for
 * digits, fourteen for letters and signs, and three dots. GlyphOf maps one character to a glyph
 * kind and a mask, and GlyphsOf does this for a whole string. LayoutGlyphs, MapPoint and
 * OutlineColor give the scale, placement, pixel rounding and edge colour used to paint them.
 */
#include "digitglyphs.h"

namespace digitdisplay {
namespace {

SegmentOutline Outline(std::initializer_list<std::pair<int, int>> points)
{
    // Only the first point gets the true flag, which starts the figure; the rest continue it.
    SegmentOutline outline;
    bool first = true;
    for (const auto& [x, y] : points) {
        outline.push_back(SegmentPoint { x, y, first });
        first = false;
    }
    return outline;
}

// Mirror axes of every glyph: x = 24 and y = 41.
SegmentOutline MirrorX(SegmentOutline o)
{
    for (SegmentPoint& p : o)
        p.x = 48 - p.x;
    return o;
}
SegmentOutline MirrorY(SegmentOutline o)
{
    for (SegmentPoint& p : o)
        p.y = 82 - p.y;
    return o;
}
SegmentOutline HalfTurn(SegmentOutline o)
{
    // Mirrors in both axes, so a shape in the upper left lands in the lower right.
    return MirrorX(MirrorY(std::move(o)));
}

std::vector<SegmentOutline> SevenSegments()
{
    const SegmentOutline top = Outline({ { 5, 4 }, { 12, 11 }, { 36, 11 }, { 43, 4 } });
    const SegmentOutline upperLeft = Outline({ { 4, 6 }, { 4, 40 }, { 11, 36 }, { 11, 13 } });
    const SegmentOutline middle = Outline({ { 6, 41 }, { 14, 45 }, { 34, 45 }, { 42, 41 }, { 34, 37 }, { 14, 37 } });
    // The vector order is the segment index. In order: top, upper left, its X mirror, middle, its
    // Y mirror, its half turn, bottom. The middle shape is already symmetric about both axes, so
    // it needs no mirrored copy.
    return { top, upperLeft, MirrorX(upperLeft), middle, MirrorY(upperLeft), HalfTurn(upperLeft), MirrorY(top) };
}

std::vector<SegmentOutline> FourteenSegments()
{
    const SegmentOutline upperBar = Outline({ { 20, 13 }, { 20, 36 }, { 24, 40 }, { 28, 36 }, { 28, 13 } });
    SegmentOutline diagonal = Outline({ { 5, 5 }, { 15, 35 }, { 20, 37 }, { 18, 25 } });
    diagonal.push_back(SegmentPoint { 20, 13, true }); // a move that draws nothing
    const SegmentOutline middleLeft = Outline({ { 6, 41 }, { 14, 45 }, { 18, 45 }, { 22, 41 }, { 18, 37 }, { 14, 37 } });
    const SegmentOutline upperLeft = Outline({ { 4, 7 }, { 4, 40 }, { 11, 36 }, { 11, 26 } });
    const SegmentOutline top = Outline({ { 6, 4 }, { 11, 11 }, { 37, 11 }, { 42, 4 } });
    // Fourteen outlines, built from five shapes and their mirrors. The order here is the segment
    // index, so reordering changes which outline each index refers to.
    return {
        upperBar, diagonal, MirrorX(diagonal), MirrorY(diagonal), HalfTurn(diagonal), MirrorY(upperBar),
        middleLeft, MirrorX(middleLeft), upperLeft, MirrorY(upperLeft), MirrorY(top), HalfTurn(upperLeft),
        MirrorX(upperLeft), top,
    };
}

std::vector<SegmentOutline> DotSegments()
{
    // Three 9x9 squares at x 4 to 13, which fits the dot grid width of 18.
    return {
        Outline({ { 4, 23 }, { 4, 32 }, { 13, 32 }, { 13, 23 } }),
        Outline({ { 4, 50 }, { 4, 59 }, { 13, 59 }, { 13, 50 } }),
        Outline({ { 4, 68 }, { 4, 77 }, { 13, 77 }, { 13, 68 } }),
    };
}

constexpr std::uint16_t kDigitMasks[10] = { 119, 36, 93, 109, 46, 107, 123, 37, 127, 111 };
constexpr std::uint16_t kLetterMasks[26] = {
    15296, 15521, 9984, 15393, 10176, 9152, 12160, // A..G
    7104, 9249, 7680, 852, 1792, 6918, 6930,       // H..N
    16128, 13248, 16144, 13264, 11712, 8225, 7936, // O..U
    780, 6936, 30, 4576, 9228,                     // V..Z
};

} // namespace

const std::vector<SegmentOutline>& Outlines(GlyphKind kind)
{
    // Built once on the first call and shared by reference afterwards.
    static const std::vector<SegmentOutline> seven = SevenSegments();
    static const std::vector<SegmentOutline> fourteen = FourteenSegments();
    static const std::vector<SegmentOutline> dot = DotSegments();
    switch (kind) {
    case GlyphKind::SevenSegment:
        return seven;
    case GlyphKind::FourteenSegment:
        return fourteen;
    case GlyphKind::Dot:
        // Dot, and any value outside the enum, returns the dot outlines.
        break;
    }
    return dot;
}

int GridWidth(GlyphKind kind)
{
    // Dot glyphs take a narrower cell than segment glyphs: 18 units against 49.
    return kind == GlyphKind::Dot ? 18 : 49;
}

int Glyph::GridWidth() const
{
    return digitdisplay::GridWidth(kind);
}

int Glyph::SegmentCount() const
{
    return int(Outlines(kind).size());
}

bool GlyphOf(QChar c, Glyph* glyph)
{
    const char16_t u = c.unicode();
    Glyph g;
    // A space is still a seven-segment glyph, so it takes up a full cell width.
    if (u == u' ') {
        g = { GlyphKind::SevenSegment, 0 };
    } else if (u >= u'0' && u <= u'9') {
        g = { GlyphKind::SevenSegment, kDigitMasks[u - u'0'] };
    } else if (u == u'-') {
        g = { GlyphKind::SevenSegment, 8 };
    } else if (u == u'.') {
        g = { GlyphKind::Dot, 4 };
    } else if (u == u':') {
        g = { GlyphKind::Dot, 3 };
    } else if (u == u'*') {
        g = { GlyphKind::FourteenSegment, 255 };
    } else if (u == u'+') {
        g = { GlyphKind::FourteenSegment, 225 };
    } else if (u >= u'A' && u <= u'Z') {
        g = { GlyphKind::FourteenSegment, kLetterMasks[u - u'A'] };
    } else {
        // The out-parameter is left unchanged. A null glyph pointer lets callers only test whether
        // a character is supported. Lowercase is rejected here; GlyphsOf upper-cases first.
        return false;
    }
    if (glyph)
        *glyph = g;
    return true;
}

std::vector<Glyph> GlyphsOf(const QString& text)
{
    std::vector<Glyph> glyphs;
    // Unsupported characters are dropped, so the result can be shorter than the text. For example,
    // "a-b?" gives three glyphs.
    for (const QChar c : text.toUpper()) {
        Glyph g;
        if (GlyphOf(c, &g))
            glyphs.push_back(g);
    }
    return glyphs;
}

GlyphLayout LayoutGlyphs(int units, int width, int height)
{
    GlyphLayout layout;
    // With no units, the layout keeps its default values.
    if (units <= 0)
        return layout;
    const double sx = double(width) / double(units);
    const double sy = double(height) / double(kGlyphHeight);
    // The smaller scale lets the glyphs fit both ways, and the leftover space is split evenly.
    // Example: width 98 with 49 units gives sx = 2. If height allows more, scale is 2 and xOffset
    // is 0, and yOffset centres vertically.
    layout.scale = sx < sy ? sx : sy;
    layout.xOffset = (double(width) - double(units) * layout.scale) / 2.0;
    layout.yOffset = (double(height) - double(kGlyphHeight) * layout.scale) / 2.0;
    return layout;
}

QPoint MapPoint(double left, double top, double scale, const SegmentPoint& p)
{
    // Rounds by adding 0.5 and truncating. Example: left 10.3, x 24, scale 2 gives 58.8, which
    // becomes 58.
    return QPoint(int(left + p.x * scale + 0.5), int(top + p.y * scale + 0.5));
}

std::uint32_t OutlineColor(std::uint32_t fill, std::uint32_t background)
{
    std::uint32_t result = 0;
    // Each of the three low bytes mixes three quarters fill with one quarter background,
    // truncated. Example: fill 200 with background 0 gives 150. The bits above the third byte are
    // left 0.
    for (int shift : { 0, 8, 16 }) {
        const double f = double((fill >> shift) & 0xFFu);
        const double b = double((background >> shift) & 0xFFu);
        result |= std::uint32_t(f * 0.75 + b * 0.25) << shift;
    }
    return result;
}

} // namespace digitdisplay
