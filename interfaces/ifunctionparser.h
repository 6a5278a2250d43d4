#pragma once
// The function parser component: reads a sensor function text, reports the
// first fault with a statement number, a code and a message, and computes
// the function's value from channel values, record by record.
//
// Created by ProgID "FormulaEngine.FunctionParser.1", class id
// FunctionParserClsid.
//
// Every method returns S_OK; outcomes travel in the out-parameters. Texts
// cross as QString; a text handed out is a fresh value owned by the caller.
//
// Use for a virtual sensor: SetFunction once per function text; when *error
// is 1 call GetLastError for line, code and message. Otherwise, per record:
// SetChannelValue for each declared channel, then CalculateFunctionValue.
#include "platform/unknown.h"

#include <QString>

#include <cstdint>

struct IFunctionParser : IUnknown {
    static constexpr IID iid = MakeGuid("{CD9974C1-11E6-11D4-9617-00104BB77E06}");

    // The canonical text of the loaded function: the declarations, each
    // ended by ";\r\n", then "\r\n\r\n", then the function terms, each ended
    // by ";\r\n". "\r\n\r\n" before any SetFunction.
    virtual HRESULT GetFunction(QString* function) = 0;
    // Loads a function text. *error = 1 when the text holds a fault, else 0.
    virtual HRESULT SetFunction(const QString& function, short* error) = 0;
    // The last parse result: statement number (counted among declarations
    // or among function terms, from 1), error code (0 = success) and its
    // message (empty for code 0). Null pointers are skipped.
    virtual HRESULT GetLastError(std::int32_t* line, std::int32_t* errorCode, QString* errorMessage) = 0;
    // Sets the value of the variable declared for a channel. *error = 1 when
    // the channel has no declaration (nothing is stored), else 0.
    virtual HRESULT SetChannelValue(double value, std::int32_t channel, short* error) = 0;
    // The value of the last function term with the channel values set so
    // far; 0.0 when no function is loaded or it has no function terms.
    virtual HRESULT CalculateFunctionValue(double* functionValue) = 0;
    // The catalogue of built-in functions (18 entries).
    virtual HRESULT GetNumOfSupportedMathFunc(std::int32_t* count) = 0;
    // Entry `functionNo` (from 0): usage text, category (1 general, 2 exp/log,
    // 3 trigonometric, 4 hyperbolic; written only for a valid index) and help
    // text. Out of range: "Not Supported !" and "Not Available !".
    virtual HRESULT GetMathFunc(std::int32_t functionNo, std::int32_t* category, QString* mathFunction,
                                QString* help) = 0;
    // The catalogue of operators (9 entries).
    virtual HRESULT GetNumOfSupportedOperators(std::int32_t* count) = 0;
    virtual HRESULT GetOperator(std::int32_t operatorNo, QString* op, QString* help) = 0;
};

// Whether a function text compiles: it is not blank (a text of blanks and
// line breaks only computes nothing, whatever the parser makes of it) and
// `parser` loads it without a fault. The one test of a valid function for
// the sensor, the formula editor and the tools; a blank text is not handed
// to the parser. False without a parser.
inline bool IsBlankFunction(const QString& function)
{
    return function.trimmed().isEmpty();
}
inline bool LoadFunction(IFunctionParser* parser, const QString& function)
{
    if (!parser || IsBlankFunction(function))
        return false;
    short error = 1;
    parser->SetFunction(function, &error);
    return error == 0;
}

// Class id of FormulaEngine.FunctionParser.
inline constexpr CLSID FunctionParserClsid = MakeGuid("{CD9974C2-11E6-11D4-9617-00104BB77E06}");
inline constexpr const char* FunctionParserProgId = "FormulaEngine.FunctionParser.1";
