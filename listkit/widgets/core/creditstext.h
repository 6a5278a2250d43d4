#pragma once
// The pieces of the credits scroller that need no window: cutting the
// credits text into lines, the kind of a line by its code character and the
// colours of a graded background.
#include <QString>
#include <QStringList>

#include <cstdint>

enum class CreditsLineKind { Title, LineFeed, Heading, Bitmap, Plain };

// Code characters: the last character of a line.
inline constexpr char16_t CreditsTitleCode = u'\t';
inline constexpr char16_t CreditsLineFeedCode = u'\n';
inline constexpr char16_t CreditsHeadingCode = u'\r';
inline constexpr char16_t CreditsBitmapCode = u'^';

// Cuts text at every separator; the piece after the last separator counts
// too (empty when the text ends with one).
QStringList SplitCredits(const QString& text, QChar separator);

struct CreditsLine {
    CreditsLineKind kind = CreditsLineKind::Plain;
    // The text drawn (without the code character), or for a bitmap line the
    // name of the picture.
    QString text;
};
CreditsLine ClassifyCreditsLine(const QString& line);

// An RGB colour as three channels.
struct CreditsRgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const CreditsRgb&, const CreditsRgb&) = default;
};

// The colour of strip k (0..255) of a graded background for the modes 1 to
// 4; mode 0 (or any other) gives the background itself.
CreditsRgb GradientStripColour(int mode, CreditsRgb background, int k);
// The horizontal span [left, right) of strip k of 256 over a client width.
void GradientStripSpan(int clientWidth, int k, int* left, int* right);
