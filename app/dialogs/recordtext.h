#pragma once
// The text of records in the edit dialogs: words as digits separated by
// blanks, records by line breaks. The missing word (-1) is shown as "-001";
// a minus sign is allowed only there, where it starts the missing word.
#include <QString>

// The length of the missing word's text at `at` (the minus sign and its
// digits), 0 when there is none: a minus sign that follows no digit, then
// digits that make the number 1 ("-001", "-1", "-01" ...).
qsizetype MissingWordTextAt(const QString& text, qsizetype at);

// The index of the first character that is not allowed, or -1: digits,
// blanks, carriage returns and line feeds are, and the minus sign of the
// missing word.
qsizetype FindIllegalRecordCharacter(const QString& text);
// "Illegal character: '%c'" for that character.
QString IllegalCharacterMessage(QChar c);
