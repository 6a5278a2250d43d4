#include "functionparts.h"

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
        if (end < 0)
            break;
        pos = end + 1;
    }
    qsizetype start = 0;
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
    if (!result.isEmpty() && !result.endsWith(QLatin1Char('\r')) && !result.endsWith(QLatin1Char('\n')))
        result += kLineBreak;
    return result + declaration;
}

QString ToEditorLineEnds(const QString& text)
{
    QString result = text;
    result.replace(kLineBreak, QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString ToFunctionLineEnds(const QString& text)
{
    QString result = ToEditorLineEnds(text);
    result.replace(QLatin1Char('\n'), kLineBreak);
    return result;
}

} // namespace marlog::formula::editor
