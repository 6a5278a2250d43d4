#pragma once
// The characters a typed record text may hold: digits, blanks, carriage
// returns and line feeds.
#include <QString>

// The index of the first character that is not allowed, or -1.
qsizetype FindIllegalRecordCharacter(const QString& text);
// "Illegal character: '%c'" for that character.
QString IllegalCharacterMessage(QChar c);
