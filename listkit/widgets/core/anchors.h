#pragma once
// Geometry rules of the window kit that need no window: anchoring controls
// to the edges of a resizing dialog, and membership in a group-box frame.
#include <QRect>

#include <cstdint>

// Anchor flags (combinable). On one axis stretching wins over moving.
inline constexpr std::uint32_t AnchorMoveRight = 1;
inline constexpr std::uint32_t AnchorMoveDown = 2;
inline constexpr std::uint32_t AnchorStretchRight = 4;
inline constexpr std::uint32_t AnchorStretchDown = 8;

// The anchor word kept per control: flags in the high 16 bits, control id
// in the low 16 bits.
constexpr std::uint32_t AnchorWord(std::uint32_t controlId, std::uint32_t flags)
{
    return ((flags & 0xFFFFu) << 16) | (controlId & 0xFFFFu);
}
constexpr std::uint32_t AnchorWordId(std::uint32_t word) { return word & 0xFFFFu; }
constexpr std::uint32_t AnchorWordFlags(std::uint32_t word) { return word >> 16; }

// The rectangle of an anchored control after the dialog's client area grew
// by dx, dy.
QRect ApplyAnchor(const QRect& control, std::uint32_t flags, int dx, int dy);

// True when all four corners of the control lie inside the frame, the
// frame's right and bottom edges counting as outside (a control that ends
// where the frame ends is not inside).
bool LiesInsideFrame(const QRect& frame, const QRect& control);
