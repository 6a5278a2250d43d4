/*
 * Fills the two file-type presets and turns the separator settings into the bytes the writer puts
 * between items and after rows.
 */
#include "exportsettings.h"

namespace marlog::columnwriter {

namespace {

// The presets differ only in the channel separator. Target, open mode, engineering, time format,
// typed separator, header text and order text keep their values.
void applyPreset(ExportSettings& s, int separator)
{
    s.channelSeparator = separator;
    s.recordSeparator = RecCrLf;
    s.endOfFileMark = EofNone;
    s.header = false;
    s.recordNumbers = false;
    s.timeTags = false;
    s.everyNth = 1;
    s.standardOrder = true;
    s.labelLine = false;
}

} // namespace

void Apply6237Preset(ExportSettings& s)
{
    applyPreset(s, SepSpace);
}

void ApplyStandardAsciiPreset(ExportSettings& s)
{
    applyPreset(s, SepTab);
}

QByteArray ChannelSeparatorBytes(const ExportSettings& s)
{
    switch (s.channelSeparator) {
    case SepTab:
        return QByteArrayLiteral("\t");
    case SepSpace:
        return QByteArrayLiteral(" ");
    case SepComma:
        return QByteArrayLiteral(",");
    case SepSemicolon:
        return QByteArrayLiteral(";");
    case SepUnderscore:
        return QByteArrayLiteral("_");
    // SepFree and any unlisted number write the typed text, converted to Latin-1.
    default:
        return s.separatorText.toLatin1();
    }
}

QByteArray RecordSeparatorBytes(const ExportSettings& s)
{
    // Any value other than RecLf gives CR LF.
    return s.recordSeparator == RecLf ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
}

} // namespace marlog::columnwriter
