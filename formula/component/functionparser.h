/*
 * Declares the FunctionParser component: CFunctionParser hands function texts and channel values
 * to one FunctionEvaluator and answers catalogue queries from the function and operator catalogues
 * it owns.
 */
#pragma once
// FormulaEngine.FunctionParser: the function parser component.
#include "formula/engine/catalogues.h"
#include "formula/engine/functionevaluator.h"
#include "interfaces/ifunctionparser.h"

namespace marlog::formula {

class CFunctionParser final : public ComObject<IFunctionParser> {
public:
    HRESULT GetFunction(QString* function) override;
    HRESULT SetFunction(const QString& function, short* error) override;
    HRESULT GetLastError(std::int32_t* line, std::int32_t* errorCode, QString* errorMessage) override;
    HRESULT SetChannelValue(double value, std::int32_t channel, short* error) override;
    HRESULT CalculateFunctionValue(double* functionValue) override;
    HRESULT GetNumOfSupportedMathFunc(std::int32_t* count) override;
    HRESULT GetMathFunc(std::int32_t functionNo, std::int32_t* category, QString* mathFunction,
                        QString* help) override;
    HRESULT GetNumOfSupportedOperators(std::int32_t* count) override;
    HRESULT GetOperator(std::int32_t operatorNo, QString* op, QString* help) override;

private:
    // Slow paths split off SetChannelValue and CalculateFunctionValue, which try the evaluator's
    // shortcut first and call these only when it declines.
    HRESULT SetChannelValueSlow(double value, std::int32_t channel, short* error);
    HRESULT CalculateInEvaluator(double* functionValue);

    // The single evaluator every call uses; the function set by SetFunction, the channel values
    // and the last parse result stay here between calls.
    FunctionEvaluator m_evaluator;
    CMathFuncCatalog m_functions;
    COperatorCatalog m_operators;
};

// Makes FormulaEngine.FunctionParser creatable in a program that links this
// library (the plug-in module offers the same class to everyone else).
void RegisterFormulaEngineClasses();

} // namespace marlog::formula

using marlog::formula::RegisterFormulaEngineClasses;
