#include "functionparser.h"

#include "platform/comruntime.h"

#include <QByteArray>

namespace marlog::formula {

// Function texts cross the interface as QString and are read as 8-bit text
// in UTF-8, the system's code page; the canonical text goes back the same
// way. Every byte the language gives a meaning to is ASCII, so a multi-byte
// character is simply printable.

HRESULT CFunctionParser::GetFunction(QString* function)
{
    if (!function)
        return E_POINTER;
    const std::string text = m_evaluator.CanonicalText();
    *function = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return S_OK;
}

HRESULT CFunctionParser::SetFunction(const QString& function, short* error)
{
    if (!error)
        return E_POINTER;
    const QByteArray text = function.toUtf8();
    const ParseResult result = m_evaluator.SetFunction(std::string_view(text.constData(), std::size_t(text.size())));
    *error = result.ok() ? 0 : 1;
    return S_OK;
}

HRESULT CFunctionParser::GetLastError(std::int32_t* line, std::int32_t* errorCode, QString* errorMessage)
{
    const ParseResult last = m_evaluator.LastResult();
    if (line)
        *line = std::int32_t(last.line);
    if (errorCode)
        *errorCode = std::int32_t(last.code);
    if (errorMessage)
        *errorMessage = ErrorMessage(last.code);
    return S_OK;
}

// These two run once per record and channel: the common case stores and
// returns without a call of its own.
HRESULT CFunctionParser::SetChannelValue(double value, std::int32_t channel, short* error)
{
    if (!error) [[unlikely]]
        return E_POINTER;
    if (m_evaluator.SetKnownChannelValue(value, static_cast<std::uint32_t>(channel))) [[likely]] {
        *error = 0;
        return S_OK;
    }
    return SetChannelValueSlow(value, channel, error);
}

HRESULT CFunctionParser::SetChannelValueSlow(double value, std::int32_t channel, short* error)
{
    *error = short(m_evaluator.SetChannelValue(value, static_cast<std::uint32_t>(channel)));
    return S_OK;
}

HRESULT CFunctionParser::CalculateFunctionValue(double* functionValue)
{
    if (!functionValue) [[unlikely]]
        return E_POINTER;
    if (m_evaluator.CalculateShortcut(functionValue)) [[likely]]
        return S_OK;
    return CalculateInEvaluator(functionValue);
}

HRESULT CFunctionParser::CalculateInEvaluator(double* functionValue)
{
    *functionValue = m_evaluator.Calculate();
    return S_OK;
}

HRESULT CFunctionParser::GetNumOfSupportedMathFunc(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = m_functions.Count();
    return S_OK;
}

HRESULT CFunctionParser::GetMathFunc(std::int32_t functionNo, std::int32_t* category, QString* mathFunction,
                                     QString* help)
{
    const QString usage = m_functions.Lookup(functionNo, category, help);
    if (mathFunction)
        *mathFunction = usage;
    return S_OK;
}

HRESULT CFunctionParser::GetNumOfSupportedOperators(std::int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = m_operators.Count();
    return S_OK;
}

HRESULT CFunctionParser::GetOperator(std::int32_t operatorNo, QString* op, QString* help)
{
    const QString text = m_operators.Lookup(operatorNo, help);
    if (op)
        *op = text;
    return S_OK;
}

void RegisterFormulaEngineClasses()
{
    marlog::com::RegisterComClass({QString::fromLatin1(FunctionParserProgId), FunctionParserClsid,
                                   &marlog::com::CreateInstanceOf<CFunctionParser>});
}

} // namespace marlog::formula
