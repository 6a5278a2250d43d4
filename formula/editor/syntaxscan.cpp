/*
 * Scans text from left to right into keyword, number and string spans for the syntax colourer, and
 * builds the implementation window's keyword list from the function catalogue. Each position is
 * taken by exactly one branch, so spans come in order and never overlap. A character that matches
 * no rule is skipped on its own and leaves no span.
 */
#include "syntaxscan.h"

#include "editorlists.h"

namespace marlog::formula::editor {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
// ASCII only, so no letter outside a to z or A to Z can start or continue a word.
bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// End of the decimal number that starts at `pos` (a digit): digits, an
// optional fraction and an optional exponent with at least one digit.
qsizetype numberEnd(const QString& text, qsizetype pos)
{
    const qsizetype n = text.size();
    while (pos < n && isDigit(text[pos]))
        ++pos;
    // A trailing point belongs to the number, so "3." ends just after the point.
    if (pos < n && text[pos] == QLatin1Char('.')) {
        ++pos;
        while (pos < n && isDigit(text[pos]))
            ++pos;
    }
    // An exponent counts only when a digit follows the e or its sign. "12e+5" is one number, while
    // in "12e" the number stops at "12" and the e starts a word.
    if (pos < n && (text[pos] == QLatin1Char('e') || text[pos] == QLatin1Char('E'))) {
        qsizetype exp = pos + 1;
        if (exp < n && (text[exp] == QLatin1Char('+') || text[exp] == QLatin1Char('-')))
            ++exp;
        if (exp < n && isDigit(text[exp])) {
            while (exp < n && isDigit(text[exp]))
                ++exp;
            pos = exp;
        }
    }
    return pos;
}

} // namespace

std::vector<SyntaxSpan> ScanSyntax(const QString& text, const QString& keywords)
{
    std::vector<SyntaxSpan> spans;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        const QChar c = text[pos];
        // A closed string includes both quotes ("ab" gives a length of 4). An unclosed one stops
        // before the line end.
        if (c == QLatin1Char('"')) {
            qsizetype end = pos + 1;
            while (end < n && text[end] != c && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
                ++end;
            if (end < n && text[end] == c)
                ++end;
            spans.push_back({pos, end - pos, SyntaxClass::String});
            pos = end;
        } else if (isDigit(c)) {
            const qsizetype end = numberEnd(text, pos);
            spans.push_back({pos, end - pos, SyntaxClass::Number});
            pos = end;
        } else if (isLetter(c) || c == QLatin1Char('_')) {
            qsizetype end = pos + 1;
            // Digits inside a word stay part of it, so "x2" never splits into a word and a number.
            while (end < n && (isLetter(text[end]) || isDigit(text[end]) || text[end] == QLatin1Char('_')))
                ++end;
            // The blanks around the word make only whole entries match: " SIN " is not found in "
            // ASIN ".
            const QString word = QLatin1Char(' ') + text.mid(pos, end - pos) + QLatin1Char(' ');
            if (keywords.contains(word, Qt::CaseSensitive))
                spans.push_back({pos, end - pos, SyntaxClass::Keyword});
            pos = end;
        } else {
            ++pos;
        }
    }
    return spans;
}

QString ImplementationKeywords(const CMathFuncList& functions)
{
    QString list = QStringLiteral(" ");
    for (const MathFuncEntry& entry : functions.Entries()) {
        // The name is the usage up to the first "(", and a usage without one is added whole.
        // Repeated names are added again, which does not change matching.
        const qsizetype paren = entry.usage.indexOf(QLatin1Char('('));
        list += (paren < 0 ? entry.usage : entry.usage.left(paren)) + QLatin1Char(' ');
    }
    return list;
}

} // namespace marlog::formula::editor
