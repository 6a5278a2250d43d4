/*
 * Implements the editor's three lists. Channel descriptions sit 1-based in a QStringList that is
 * padded up to the highest channel set. Function and operator entries are appended in order to
 * vectors and read back by 0-based index; an index out of range gives empty text and leaves the
 * outputs unchanged.
 */
#include "editorlists.h"

namespace marlog::formula::editor {

bool CChannelDescriptionList::SetDescription(std::int32_t channel, const QString& description)
{
    if (channel <= 0 || channel > kMaxChannel)
        return false;
    // Setting channel 5 on an empty list appends five entries; the loop below then turns the four
    // gaps, and an empty description, into "Empty".
    while (m_texts.size() < channel)
        m_texts.append(QString());
    m_texts[channel - 1] = description;
    for (QString& text : m_texts) {
        if (text.isEmpty())
            text = QStringLiteral("Empty");
    }
    return true;
}

QString CChannelDescriptionList::Description(std::int32_t channel) const
{
    if (channel < 1 || channel > m_texts.size())
        return QString();
    return m_texts.at(channel - 1);
}

void CMathFuncList::Add(const QString& usage, std::int32_t category, const QString& help)
{
    m_entries.push_back({usage, help, category});
}

std::int32_t CMathFuncList::Count(std::int32_t category) const
{
    // A negative category counts all entries without looking at categories.
    if (category < 0)
        return std::int32_t(m_entries.size());
    std::int32_t count = 0;
    for (const MathFuncEntry& entry : m_entries)
        count += entry.category == category ? 1 : 0;
    return count;
}

QString CMathFuncList::At(std::int32_t index, QString* help, std::int32_t* category) const
{
    if (index < 0 || index >= std::int32_t(m_entries.size()))
        return QString();
    const MathFuncEntry& entry = m_entries[std::size_t(index)];
    if (help)
        *help = entry.help;
    if (category)
        *category = entry.category;
    return entry.usage;
}

// The match is exact and case-sensitive, and the first match wins; with no match, kNoHelpText is
// returned.
QString CMathFuncList::HelpFor(const QString& usage) const
{
    for (const MathFuncEntry& entry : m_entries) {
        if (entry.usage == usage)
            return entry.help;
    }
    return kNoHelpText;
}

void COperatorList::Add(const QString& op, const QString& help)
{
    m_entries.push_back({op, help});
}

QString COperatorList::At(std::int32_t index, QString* help) const
{
    if (index < 0 || index >= std::int32_t(m_entries.size()))
        return QString();
    const OperatorEntry& entry = m_entries[std::size_t(index)];
    if (help)
        *help = entry.help;
    return entry.op;
}

} // namespace marlog::formula::editor
