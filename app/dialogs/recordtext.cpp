/*
 * Checks record text with a small state machine whose state IllegalCharacterScan keeps between
 * calls. A long text can therefore be fed in pieces, and whole words can be skipped without
 * formatting them. FindIllegalRecordCharacter runs the scan over one string.
 */
#include "dialogs/recordtext.h"

namespace {
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
} // namespace

// Examples: "12 -001 5" has nothing illegal. In "3-1" the minus follows a digit and is reported at
// 1. In "-2" or "-12" the minus itself is reported, at 0.
bool IllegalCharacterScan::feed(QStringView piece)
{
    for (const QChar c : piece) {
        if (m_found >= 0)
            return false;
        const qsizetype at = m_at++;
        const bool digit = IsDigit(c);
        if (m_state == State::AfterMinus) {
            // Zeros, then the 1 of the missing word.
            if (c == QLatin1Char('0') || c == QLatin1Char('1')) {
                m_state = c == QLatin1Char('1') ? State::AfterOne : State::AfterMinus;
                m_afterDigit = true;
                continue;
            }
            m_found = m_minusAt;
            return false;
        }
        // After the missing word's 1, a digit makes the whole word illegal; any other character is
        // then checked as usual.
        if (m_state == State::AfterOne) {
            if (digit) {
                m_found = m_minusAt;
                return false;
            }
            m_state = State::Plain;
        }
        if (digit || c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            m_afterDigit = digit;
            continue;
        }
        if (c == QLatin1Char('-') && !m_afterDigit) {
            m_state = State::AfterMinus;
            m_minusAt = at;
            m_afterDigit = false;
            continue;
        }
        m_found = at;
        return false;
    }
    return m_found < 0;
}

bool IllegalCharacterScan::skipWord(qsizetype length)
{
    if (m_found >= 0 || m_state != State::Plain || m_afterDigit)
        return false;
    m_at += length;
    return true;
}

// A text ending in "-" or "-00" leaves the minus open, so it is reported here.
qsizetype IllegalCharacterScan::finish()
{
    if (m_found < 0 && m_state == State::AfterMinus)
        m_found = m_minusAt;
    m_state = State::Plain;
    return m_found;
}

qsizetype FindIllegalRecordCharacter(const QString& text)
{
    IllegalCharacterScan scan;
    scan.feed(text);
    return scan.finish();
}

QString IllegalCharacterMessage(QChar c)
{
    return QStringLiteral("Illegal character: '") + c + QStringLiteral("'");
}
