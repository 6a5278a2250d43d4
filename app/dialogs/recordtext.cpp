#include "dialogs/recordtext.h"

qsizetype FindIllegalRecordCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if ((c >= u'0' && c <= u'9') || c == u' ' || c == u'\r' || c == u'\n')
            continue;
        return i;
    }
    return -1;
}

QString IllegalCharacterMessage(QChar c)
{
    return QStringLiteral("Illegal character: '") + c + QStringLiteral("'");
}
