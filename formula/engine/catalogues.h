#pragma once
// The built-in functions and operators offered to clients, with the text
// to insert and the help text to show.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace marlog::formula {

// Categories of the function catalogue.
enum MathFuncCategory : std::int32_t {
    CategoryGeneral = 1,
    CategoryExpLog = 2,
    CategoryTrigonometric = 3,
    CategoryHyperbolic = 4,
};

class CMathFuncCatalog {
public:
    CMathFuncCatalog(); // filled with the language's functions
    void Add(const QString& usage, std::int32_t category, const QString& help);
    std::int32_t Count() const { return std::int32_t(m_usage.size()); }
    // The usage text; the category and help text are written for an index
    // in range. Out of range: "Not Supported !", help "Not Available !",
    // category untouched.
    QString Lookup(std::int32_t index, std::int32_t* category, QString* help) const;

private:
    QStringList m_usage;
    QStringList m_help;
    std::vector<std::int32_t> m_category;
};

class COperatorCatalog {
public:
    COperatorCatalog(); // filled with the language's operators
    void Add(const QString& op, const QString& help);
    std::int32_t Count() const { return std::int32_t(m_operators.size()); }
    QString Lookup(std::int32_t index, QString* help) const;

private:
    QStringList m_operators;
    QStringList m_help;
};

} // namespace marlog::formula
