#pragma once
// The text of records in the edit dialogs: words as digits separated by
// blanks, records by line breaks. The missing word (-1) is shown as "-001";
// a minus sign is allowed only there, where it starts the missing word.
#include <QString>
#include <QStringView>

// The missing word's text is a minus sign that follows no digit, then
// digits that make the number 1 ("-001", "-1", "-01" ...).

// Finds the first character that is not allowed in a text handed over in
// pieces, however long: digits, blanks, carriage returns and line feeds
// are, and the minus sign of the missing word.
class IllegalCharacterScan {
public:
    // The next piece of the text; false once an illegal character was found.
    bool feed(QStringView piece);
    // Passes over the `length` characters of a word's text, taken as they
    // are, where a word may start (between numbers); false, and nothing
    // passed, elsewhere.
    bool skipWord(qsizetype length);
    // The index of the first illegal character in all that was fed, or -1.
    qsizetype finish();

private:
    enum class State { Plain, AfterMinus, AfterOne };
    State m_state = State::Plain;
    bool m_afterDigit = false;
    qsizetype m_at = 0;
    qsizetype m_minusAt = -1;
    qsizetype m_found = -1;
};

// The index of the first character that is not allowed, or -1.
qsizetype FindIllegalRecordCharacter(const QString& text);
// "Illegal character: '%c'" for that character.
QString IllegalCharacterMessage(QChar c);
