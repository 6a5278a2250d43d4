/*
 * Splits credits text into lines, classifies each line by its trailing code character, and gives
 * the colour and horizontal span of each of the 256 strips of a graded background.
 */
#include "creditstext.h"

QStringList SplitCredits(const QString& text, QChar separator)
{
    return text.split(separator, Qt::KeepEmptyParts);
}

CreditsLine ClassifyCreditsLine(const QString& line)
{
    if (line.isEmpty())
        return { CreditsLineKind::Plain, QString() };
    // For a plain line nothing is stripped, so the whole line, last character included, is kept.
    const char16_t code = line.back().unicode();
    const QString body = line.left(line.size() - 1);
    switch (code) {
    case CreditsTitleCode:
        return { CreditsLineKind::Title, body };
    case CreditsLineFeedCode:
        return { CreditsLineKind::LineFeed, body };
    case CreditsHeadingCode:
        return { CreditsLineKind::Heading, body };
    case CreditsBitmapCode:
        return { CreditsLineKind::Bitmap, body };
    default:
        return { CreditsLineKind::Plain, line };
    }
}

namespace {
int channel(int mode, int c, int k)
{
    int v = c;
    switch (mode) {
    // As k runs 0 to 255: mode 1 darkens c to 0, 2 lightens c to 255, 3 rises from 0 to c, 4 falls
    // from 255 to c; e.g. mode 1 with c 200 and k 51 gives 200 - 40 = 160.
    case 1: v = c - k * c / 255; break;
    case 2: v = c + k * (255 - c) / 255; break;
    case 3: v = k * c / 255; break;
    case 4: v = 255 - k * (255 - c) / 255; break;
    default: break;
    }
    return v & 0xFF;
}
} // namespace

CreditsRgb GradientStripColour(int mode, CreditsRgb bg, int k)
{
    return { channel(mode, bg.red, k), channel(mode, bg.green, k), channel(mode, bg.blue, k) };
}

// Width 512 and k 3 give [6, 8); with a width under 256 some strips get left equal to right and
// are empty.
void GradientStripSpan(int clientWidth, int k, int* left, int* right)
{
    *left = int(double(k) * clientWidth / 256.0);
    *right = int(double(k + 1) * clientWidth / 256.0);
}
