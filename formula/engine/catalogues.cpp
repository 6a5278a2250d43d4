/*
 * Builds the two lists offered to clients: the built-in functions with their insertion text,
 * category and help line, and the operators with their help line, filled in fixed order by the
 * constructors through Add. Lookup turns a list index into these texts and answers an index out of
 * range with fixed fallback texts instead of failing. The function list has its own order (pow
 * comes before sqrt here), so its indices are not builtin table indices.
 */
#include "catalogues.h"

namespace marlog::formula {

namespace {
// Fallback texts shared by both Lookup methods for an index out of range.
const QString kNotSupported = QStringLiteral("Not Supported !");
const QString kNotAvailable = QStringLiteral("Not Available !");
} // namespace

CMathFuncCatalog::CMathFuncCatalog()
{
    struct Entry {
        const char* usage;
        std::int32_t category;
        const char* help;
    };
    // Each usage text is the call with blank arguments, pow with two.
    static const Entry kEntries[] = {
        {"abs( )", CategoryGeneral, "abs(x) : The absolute value of x"},
        {"acos( )", CategoryTrigonometric, "acos(x) : arc cos of x, the returned value is in radians"},
        {"asin( )", CategoryTrigonometric, "asin(x) : arc sin of x, the returned value is in radians"},
        {"atan( )", CategoryTrigonometric, "atan(x) : arc tan of x, the returned value is in radians"},
        {"cos( )", CategoryTrigonometric, "cos(x) : cos of x, x is in radians"},
        {"sin( )", CategoryTrigonometric, "sin(x) : sin of x, x is in radians"},
        {"tan( )", CategoryTrigonometric, "tan(x) : tan of x, x is in radians"},
        {"exp( )", CategoryExpLog, "exp(x) : e reaised to the power of x"},
        {"lg( )", CategoryExpLog, "lg(x) : log base 10 of x"},
        {"ln( )", CategoryExpLog, "ln(x) : natural log of x"},
        {"pow( , )", CategoryGeneral, "pow(x,y) : x raised to the power of y"},
        {"sqrt( )", CategoryGeneral, "sqrt(x) : square root of x"},
        {"sinh( )", CategoryHyperbolic, "sinh(x) : hyperbolic sin of x"},
        {"cosh( )", CategoryHyperbolic, "cosh(x) : hyperbolic cos of x"},
        {"tanh( )", CategoryHyperbolic, "tanh(x) : hyperbolic tan of x"},
        {"asinh( )", CategoryHyperbolic, "asinh(x) : invers hyperbolic sin of x"},
        {"acosh( )", CategoryHyperbolic, "acosh(x) : invers hyperbolic cos of x"},
        {"atanh( )", CategoryHyperbolic, "atanh(x) : invers hyperbolic tan of x"},
    };
    for (const Entry& e : kEntries)
        Add(QString::fromLatin1(e.usage), e.category, QString::fromLatin1(e.help));
}

// The three containers grow together, so one index reaches a function's usage, category and help;
// appending only through Add keeps them the same length.
void CMathFuncCatalog::Add(const QString& usage, std::int32_t category, const QString& help)
{
    m_usage.append(usage);
    m_category.push_back(category);
    m_help.append(help);
}

QString CMathFuncCatalog::Lookup(std::int32_t index, std::int32_t* category, QString* help) const
{
    // Count() is the usage list's size, which Add keeps equal to the other lists' sizes; negative
    // and too-large indices alike get the fallbacks.
    if (index < 0 || index >= Count()) {
        if (help)
            *help = kNotAvailable;
        return kNotSupported;
    }
    // Either out-pointer may be null to skip that output; on the fallback path the category keeps
    // whatever the caller put there.
    if (category)
        *category = m_category[std::size_t(index)];
    if (help)
        *help = m_help[index];
    return m_usage[index];
}

COperatorCatalog::COperatorCatalog()
{
    // Each row pairs the operator's text with its help line.
    static const char* const kEntries[][2] = {
        {"*", "Multiplication"},
        {"/", "Division"},
        {"+", "Addition"},
        {"-", "Subtraction"},
        {"(", "Left paranthesis. It has to be closed by a right paranthesis"},
        {")", "Right paranthesis. It has to be closed by a left paranthesis"},
        {",", "Used to separate function parameters"},
        {".", "Periode. Used in floating point numbers"},
        {";", "End of function term"},
    };
    for (const auto& e : kEntries)
        Add(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]));
}

void COperatorCatalog::Add(const QString& op, const QString& help)
{
    m_operators.append(op);
    m_help.append(help);
}

QString COperatorCatalog::Lookup(std::int32_t index, QString* help) const
{
    // Same fallback as for functions: "Not Supported !" returned, "Not Available !" written as
    // help.
    if (index < 0 || index >= Count()) {
        if (help)
            *help = kNotAvailable;
        return kNotSupported;
    }
    if (help)
        *help = m_help[index];
    return m_operators[index];
}

} // namespace marlog::formula
