#pragma once
// The lists the formula editor works with: channel descriptions, the
// catalogue of built-in functions and the catalogue of operators, as a
// client hands them to the editor component.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace marlog::formula::editor {

// Texts of channels 1, 2, 3 ...
class CChannelDescriptionList {
public:
    // Channel numbers a list takes: far beyond any instrument's, yet small
    // enough that a wild number cannot exhaust memory.
    static constexpr std::int32_t kMaxChannel = 65535;

    // Ignored (false) for channel < 1 or > kMaxChannel. The list grows to
    // `channel` entries; every empty description (also the new one) becomes
    // "Empty".
    bool SetDescription(std::int32_t channel, const QString& description);
    // The description of channel k (from 1); empty outside the list.
    QString Description(std::int32_t channel) const;
    std::int32_t Count() const { return std::int32_t(m_texts.size()); }

private:
    QStringList m_texts;
};

struct MathFuncEntry {
    QString usage;
    QString help;
    std::int32_t category = 0;
};

// Built-in functions in the order they were added.
class CMathFuncList {
public:
    void Add(const QString& usage, std::int32_t category, const QString& help);
    // All entries for a negative category, else those of that category.
    std::int32_t Count(std::int32_t category = -1) const;
    // Entry `index` (from 0): its usage text, help and category. Out of
    // range: an empty text, help and category left as they were.
    QString At(std::int32_t index, QString* help = nullptr, std::int32_t* category = nullptr) const;
    // Help text of the first entry whose usage text is exactly `usage`.
    QString HelpFor(const QString& usage) const;
    const std::vector<MathFuncEntry>& Entries() const { return m_entries; }

private:
    std::vector<MathFuncEntry> m_entries;
};

struct OperatorEntry {
    QString op;
    QString help;
};

// Operators in the order they were added.
class COperatorList {
public:
    void Add(const QString& op, const QString& help);
    std::int32_t Count() const { return std::int32_t(m_entries.size()); }
    // Entry `index` (from 0); out of range an empty text, help unchanged.
    QString At(std::int32_t index, QString* help = nullptr) const;
    const std::vector<OperatorEntry>& Entries() const { return m_entries; }

private:
    std::vector<OperatorEntry> m_entries;
};

inline const QString kNoHelpText = QStringLiteral("No help available on this function !");

} // namespace marlog::formula::editor
