#pragma once
// Geometry and colours of the wizard host's pieces, without widgets: the
// caption strip's text split and gradient, and the placement of image and
// text on a colour bitmap button.
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>

namespace marlog::wizardhost {

// The caption strip's text: the part before the first tab (drawn bold at
// the left) and the part after it (drawn plain, right-aligned). A tab at
// the very start does not split the text.
struct CaptionParts {
    QString left;
    QString right;
    bool hasRight = false;
};
CaptionParts SplitCaptionText(const QString& text);

// The factor by which the strip's fonts shrink so that both parts are
// drawn whole, with kCaptionPartsGap pixels between them, in `available`
// pixels: 1 when they fit as they are.
inline constexpr int kCaptionPartsGap = 12;
double CaptionTextScale(int leftWidth, int rightWidth, int available);

// Colours as 0x00RRGGBB.
inline constexpr std::uint32_t kCaptionGradientStart = 0x008080; // red 0, green 128, blue 128
inline constexpr std::uint32_t kCaptionGradientEnd = 0x800080;   // red 128, green 0, blue 128

// The colour of gradient column `column` of a strip `width` pixels wide:
// each channel is start + column * (end - start) / width, computed in
// floating point and truncated.
std::uint32_t CaptionGradientColour(int column, int width, std::uint32_t start = kCaptionGradientStart,
                                    std::uint32_t end = kCaptionGradientEnd);

// Placement on a colour bitmap button. Positions of -1 are centred.
struct ColorButtonGeometry {
    QSize client;        // the button's client area
    QSize image;         // empty when no bitmap is set
    QSize text;          // the measured text; empty when there is none
    bool autoLayout = true;
    QPoint imagePos { -1, -1 }; // used without automatic layout
    QPoint textPos { -1, -1 };
    int margin = 4;
    int gap = 8;
};

struct ColorButtonPlacement {
    bool drawImage = false;
    QPoint image;
    bool drawText = false;
    QPoint text;
};

// Where image and text go, before the 1-pixel press offset.
ColorButtonPlacement PlaceColorButton(const ColorButtonGeometry& g);

// The focus rectangle's inset: a quarter of the smaller side, at most 3.
int FocusInset(const QSize& item);

} // namespace marlog::wizardhost
