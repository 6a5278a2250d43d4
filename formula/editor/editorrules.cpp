/*
 * Pure text and layout rules for the formula editor. They build the window title and channel
 * lines, parse a channel line back into a channel number and a variable name, and build channel
 * declarations. They also collect the variable names declared in the declaration and
 * implementation texts, and place the editor's child rectangles for a given dialog size.
 */
#include "editorrules.h"

#include <algorithm>

namespace marlog::formula::editor {

QString EditorTitle(const QString& description)
{
    return QStringLiteral("Function Editor V2.0 - [ ") + description + QStringLiteral(" ]");
}

QString ChannelLine(std::int32_t channel, const QString& description)
{
    return QString::number(channel) + QStringLiteral(": ") + description;
}

// Reverses ChannelLine: "3: Water temp" gives number "3" and name "WatertempCh", because only
// characters 33 to 127 are kept, which drops spaces and non-ASCII characters. The character right
// after the colon is skipped whatever it is. Without a colon, the whole line is the number and the
// name is "Ch".
ChannelSuggestion SuggestChannelVariable(const QString& channelLine)
{
    ChannelSuggestion suggestion;
    const qsizetype colon = channelLine.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        suggestion.channelNumber = channelLine;
        suggestion.variableName = QStringLiteral("Ch");
        return suggestion;
    }
    suggestion.channelNumber = channelLine.left(colon);
    for (qsizetype i = colon + 2; i < channelLine.size(); ++i) {
        const char16_t c = channelLine[i].unicode();
        if (c >= 33 && c <= 127)
            suggestion.variableName += QChar(c);
    }
    suggestion.variableName += QStringLiteral("Ch");
    return suggestion;
}

QString ChannelDeclaration(const QString& name, const QString& channelNumber)
{
    // For example, ("WatertempCh", "3") gives ":WatertempCh = CHANNEL( 3 , 0 );", from which
    // CollectVariableNames reads the name between ':' and '='.
    return QStringLiteral(":") + name + QStringLiteral(" = CHANNEL( ") + channelNumber + QStringLiteral(" , 0 );");
}

namespace {

// The name is trimmed and skipped when a listed entry starts with it, ignoring case. So "Temp" is
// dropped after "Temperature", while "Temperature" is still added after "Temp".
void addName(QStringList* names, const QString& raw)
{
    const QString name = raw.trimmed();
    for (const QString& entry : *names) {
        if (entry.startsWith(name, Qt::CaseInsensitive))
            return;
    }
    names->append(name);
}

} // namespace

QStringList CollectVariableNames(const QString& declarations, const QString& implementation)
{
    QStringList names;
    qsizetype pos = 0;
    // Declarations: each ':' up to the next '=' yields a name, and the scan resumes after that
    // '='. It stops at the first ':' with no '=' after it.
    while ((pos = declarations.indexOf(QLatin1Char(':'), pos)) >= 0) {
        const qsizetype equals = declarations.indexOf(QLatin1Char('='), pos + 1);
        if (equals < 0)
            break;
        addName(&names, declarations.mid(pos + 1, equals - pos - 1));
        pos = equals + 1;
    }
    pos = 0;
    const qsizetype n = implementation.size();
    // Implementation: statements of the form "name = ...;". Characters below 32, such as line
    // breaks, are skipped before a name. A name runs to the next '=', and the statement ends at
    // the next ';'. A missing '=' or ';' ends the scan.
    while (pos < n) {
        while (pos < n && implementation[pos].unicode() < 32)
            ++pos;
        if (pos >= n)
            break;
        const qsizetype equals = implementation.indexOf(QLatin1Char('='), pos);
        if (equals < 0)
            break;
        addName(&names, implementation.mid(pos, equals - pos));
        const qsizetype semicolon = implementation.indexOf(QLatin1Char(';'), equals);
        if (semicolon < 0)
            break;
        pos = semicolon + 1;
    }
    // The sort runs after collecting, so which of two overlapping names is kept depends on the
    // order found in the texts, not on this order.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

EditorLayout ComputeEditorLayout(int width, int height)
{
    // 20 pixels of width and 95 of height are reserved, and int() truncates each share. For
    // example, 620 by 495 gives w 600 and h 400: the library is 150 by 296 at (5, 45), the
    // implementation starts at x 161 with width 444, and the help text is 100 - 18 = 82 high.
    const double w = width - 20;
    const double h = height - 95;
    const auto t = [](double v) { return int(v); };
    EditorLayout layout;
    layout.library = QRect(5, 45, t(0.25 * w), t(0.74 * h));
    layout.implementation = QRect(5 + t(0.26 * w), 45, t(0.74 * w), t(0.74 * h));
    layout.declaration = QRect(5, 45 + t(0.75 * h), t(0.64 * w), t(0.25 * h));
    layout.helpPicture = QRect(5 + t(0.65 * w), 45 + t(0.75 * h), 105, 16);
    layout.helpText = QRect(5 + t(0.65 * w), 45 + t(0.75 * h + 18), t(0.35 * w), t(0.25 * h) - 18);
    return layout;
}

} // namespace marlog::formula::editor
