/*
 * Converts between the stored function text and the editor's two windows. In the stored text, a
 * declaration runs from a ':' to the next ';', and the text outside declarations forms the
 * implementation. JoinFunctionText puts the windows back together with two line breaks between
 * them. LocateStatement turns the engine's statement number into a window and a line. It counts
 * declarations or function terms in the joined text, then takes the length of the declarations and
 * of that separator back off.
 */
#include "functionparts.h"

#include <algorithm>

namespace marlog::formula::editor {

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
}

QString ExtractDeclarations(const QString& function)
{
    QString result;
    qsizetype pos = 0;
    while ((pos = function.indexOf(QLatin1Char(':'), pos)) >= 0) {
        qsizetype end = function.indexOf(QLatin1Char(';'), pos);
        if (end < 0)
            end = function.size();
        // Each declaration becomes one line ending in ";" and a line break: ":a=1;x+a;" gives
        // ":a=1;" followed by CR LF. A final declaration without ';' also gets one.
        result += function.mid(pos, end - pos) + QStringLiteral(";") + kLineBreak;
        pos = end + 1;
    }
    return result;
}

QString ExtractImplementation(const QString& function)
{
    QString result;
    qsizetype pos = 0;
    while (pos < function.size()) {
        const qsizetype colon = function.indexOf(QLatin1Char(':'), pos);
        if (colon < 0) {
            result += function.mid(pos);
            break;
        }
        result += function.mid(pos, colon - pos);
        const qsizetype end = function.indexOf(QLatin1Char(';'), colon);
        // A ':' with no ';' after it drops the rest of the text from the implementation.
        if (end < 0)
            break;
        pos = end + 1;
    }
    qsizetype start = 0;
    // The line breaks left where declarations were cut out are removed: ":a=1;\r\n\r\nx+a;" gives
    // "x+a;".
    while (start < result.size() && (result[start] == QLatin1Char('\r') || result[start] == QLatin1Char('\n')))
        ++start;
    return result.mid(start);
}

QString FinalDeclarationText(const QString& declarations)
{
    if (declarations.isEmpty())
        return declarations;
    for (qsizetype i = declarations.size() - 1; i >= 0; --i) {
        const char16_t c = declarations[i].unicode();
        // Only the last character in the range 33 to 127 decides. For example, ":a = 1  " becomes
        // ":a = 1  ;", and a text of only blanks also gets a ";".
        if (c >= 33 && c <= 127) {
            if (c == u';')
                return declarations;
            break;
        }
    }
    return declarations + QStringLiteral(";");
}

QString JoinFunctionText(const QString& declarations, const QString& implementation)
{
    return declarations + kLineBreak + kLineBreak + implementation;
}

QString AppendDeclaration(const QString& text, const QString& declaration)
{
    QString result = text;
    // A line break is added only between a text and a declaration that would otherwise share a
    // line.
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('\r')) && !result.endsWith(QLatin1Char('\n')))
        result += kLineBreak;
    return result + declaration;
}

namespace {
// The lines that end before `end` (CR LF, CR or LF each end one).
int LineBreaksBefore(const QString& text, qsizetype end)
{
    int breaks = 0;
    // A CR LF pair counts once, at its LF.
    for (qsizetype i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            ++breaks;
        else if (text[i] == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n')))
            ++breaks;
    }
    return breaks;
}

// The position in the joined text where the statement starts, -1 for none.
// Declarations run from a ':' to the next ';'; the text outside them is cut
// into function terms, each starting at its first character above a blank
// and running to the next ';', as the formula engine reads them.
qsizetype StatementStart(const QString& text, int statement, bool inDeclarations)
{
    if (statement < 1)
        return -1;
    int declarations = 0;
    int terms = 0;
    bool inTerm = false;
    const auto outside = [&](qsizetype begin, qsizetype end) -> qsizetype {
        for (qsizetype i = begin; i < end; ++i) {
            if (!inTerm) {
                if (text[i].unicode() <= 32)
                    continue;
                inTerm = true;
                // inTerm carries across a declaration, so a term that a declaration interrupts
                // goes on after it. In declaration counting, terms are scanned only so that their
                // ';' are passed over.
                if (!inDeclarations && ++terms == statement)
                    return i;
            }
            if (text[i] == QLatin1Char(';'))
                inTerm = false;
        }
        return -1;
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'), pos);
        if (const qsizetype at = outside(pos, colon < 0 ? text.size() : colon); at >= 0)
            return at;
        if (colon < 0)
            break;
        if (inDeclarations && ++declarations == statement)
            return colon;
        const qsizetype end = text.indexOf(QLatin1Char(';'), colon + 1);
        if (end < 0)
            break;
        pos = end + 1;
    }
    return -1;
}
} // namespace

std::optional<FunctionPlace> LocateStatement(const QString& declarations, const QString& implementation,
                                             int statement, bool inDeclarations)
{
    const qsizetype at = StatementStart(JoinFunctionText(declarations, implementation), statement, inDeclarations);
    if (at < 0)
        return std::nullopt;
    if (at < declarations.size())
        return FunctionPlace {FunctionPane::Declarations, 1 + LineBreaksBefore(declarations, at)};
    const qsizetype inImplementation = at - declarations.size() - 2 * kLineBreak.size();
    return FunctionPlace {FunctionPane::Implementation, 1 + LineBreaksBefore(implementation, std::max<qsizetype>(0, inImplementation))};
}

bool IsDeclarationFault(int code)
{
    // These engine codes make LocateStatement count declarations rather than function terms.
    return code == 1 || code == 2 || code == 3 || code == 38;
}

QString FunctionPlaceText(const FunctionPlace& place)
{
    return QStringLiteral("%1 window, line %2")
        .arg(place.pane == FunctionPane::Declarations ? QStringLiteral("Declaration") : QStringLiteral("Implementation"))
        .arg(place.line);
}

QString ToEditorLineEnds(const QString& text)
{
    QString result = text;
    // CR LF is replaced first, so each pair becomes one line feed and not two.
    result.replace(kLineBreak, QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString ToFunctionLineEnds(const QString& text)
{
    // Converting to line feeds first keeps an existing CR LF from becoming CR CR LF.
    QString result = ToEditorLineEnds(text);
    result.replace(QLatin1Char('\n'), kLineBreak);
    return result;
}

} // namespace marlog::formula::editor
