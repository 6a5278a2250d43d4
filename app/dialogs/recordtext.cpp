#include "dialogs/recordtext.h"

namespace {
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

qsizetype MissingWordTextAt(const QString& text, qsizetype at)
{
    if (at < 0 || at >= text.size() || text.at(at) != QLatin1Char('-') || (at > 0 && IsDigit(text.at(at - 1))))
        return 0;
    qsizetype end = at + 1;
    while (end < text.size() && text.at(end) == QLatin1Char('0'))
        ++end;
    if (end >= text.size() || text.at(end) != QLatin1Char('1'))
        return 0;
    ++end;
    return end < text.size() && IsDigit(text.at(end)) ? 0 : end - at;
}

qsizetype FindIllegalRecordCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if ((c >= u'0' && c <= u'9') || c == u' ' || c == u'\r' || c == u'\n')
            continue;
        if (const qsizetype missing = MissingWordTextAt(text, i)) {
            i += missing - 1;
            continue;
        }
        return i;
    }
    return -1;
}

QString IllegalCharacterMessage(QChar c)
{
    return QStringLiteral("Illegal character: '") + c + QStringLiteral("'");
}
