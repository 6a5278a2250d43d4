#pragma once
// FunctionEditor.FunctionEditor: the formula editor component.
#include "editorlists.h"
#include "interfaces/ifunctioneditor.h"

#include <memory>

namespace marlog::formula::editor {

class CFunctionEditorDlg;

class CFunctionEditor final : public ComObject<IFunctionEditor> {
public:
    CFunctionEditor();
    ~CFunctionEditor() override;

    HRESULT GetFunction(QString* function) override;
    HRESULT SetFunction(const QString& function) override;
    HRESULT AddSupportedMathFunc(const QString& mathFunction, std::int32_t category, const QString& help) override;
    HRESULT AddSupportedOperator(const QString& op, const QString& help) override;
    HRESULT SetFunctionDescription(const QString& description) override;
    HRESULT AddChannelDescription(std::int32_t channel, const QString& description) override;
    HRESULT RunEditor(std::int32_t fullScreen) override;

    // For the program and its tests.
    CFunctionEditorDlg* Dialog() const { return m_dialog.get(); }
    const CChannelDescriptionList& Channels() const { return m_channels; }
    const CMathFuncList& Functions() const { return m_functions; }
    const COperatorList& Operators() const { return m_operators; }

private:
    // Null in a process without a widget application, or when created off
    // its thread: the editor cannot be shown there and RunEditor leaves the
    // text as it is.
    std::unique_ptr<CFunctionEditorDlg> m_dialog;
    CChannelDescriptionList m_channels;
    CMathFuncList m_functions;
    COperatorList m_operators;
    QString m_function;
};

// What is wrong with the function text the editor's two windows make, as
// the formula engine reads it: the window and line of the faulty statement
// there, and the engine's message; empty when the text compiles. A blank
// text does not (see LoadFunction).
QString FunctionTextFault(const QString& declarations, const QString& implementation);

// Makes FunctionEditor.FunctionEditor creatable in a program that links
// this library (the FormulaWorkbench module offers it to everyone else).
void RegisterFormulaWorkbenchClasses();

} // namespace marlog::formula::editor

using marlog::formula::editor::RegisterFormulaWorkbenchClasses;
