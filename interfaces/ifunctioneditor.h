#pragma once
// The formula editor component: a modal window in which the user edits a
// sensor function text with lists of the channels it may use, the built-in
// functions and the operators of the function language.
//
// Created by ProgID "FunctionEditor.FunctionEditor.1", class id
// FunctionEditorClsid (module FormulaWorkbench).
//
// No method reports a failure; every method returns S_OK, except that
// RunEditor tells with S_FALSE that the user left without saving. The
// methods may be called in any order: the setters only store, RunEditor
// uses what is stored when it is called. The text is read by the function
// parser component (interfaces/ifunctionparser.h), whose catalogue entries
// have the form AddSupportedMathFunc and AddSupportedOperator take; Save &&
// Exit has the parser read the edited text and, when it does not compile,
// tells the user where (window and line) and what, and offers to go back
// to the editor: the user's No saves the text as it stands.
#include "platform/unknown.h"

#include <QString>

#include <cstdint>

struct IFunctionEditor : IUnknown {
    static constexpr IID iid = MakeGuid("{17E5D39F-1DFC-11D4-8793-0080ADAB96FA}");

    // The current function text; after RunEditor the edited text (unchanged
    // when the user left without saving).
    virtual HRESULT GetFunction(QString* function) = 0;
    // Replaces the function text; it is not parsed.
    virtual HRESULT SetFunction(const QString& function) = 0;
    // Appends a built-in function: its usage text (for example "pow( , )"),
    // category 1 general, 2 exp/log, 3 trigonometric, 4 hyperbolic (other
    // categories are kept and never shown), and its help text.
    virtual HRESULT AddSupportedMathFunc(const QString& mathFunction, std::int32_t category,
                                         const QString& help) = 0;
    // Appends an operator with its help text.
    virtual HRESULT AddSupportedOperator(const QString& op, const QString& help) = 0;
    // The editor window's title becomes "Function Editor V2.0 - [ " +
    // description + " ]".
    virtual HRESULT SetFunctionDescription(const QString& description) = 0;
    // Describes channel `channel` (from 1; lower numbers are ignored).
    // Channels below it without a description show as "Empty".
    virtual HRESULT AddChannelDescription(std::int32_t channel, const QString& description) = 0;
    // Runs the modal editor on the current text, lists and title; returns
    // when the user has left it: S_OK after Save && Exit, S_FALSE when the
    // user left without saving (or no editor window can be shown).
    // fullScreen 1 shows it maximized.
    virtual HRESULT RunEditor(std::int32_t fullScreen) = 0;
};

// Class id of FunctionEditor.FunctionEditor.
inline constexpr CLSID FunctionEditorClsid = MakeGuid("{D30FF500-1901-11D4-878E-0080ADAB96FA}");
inline constexpr const char* FunctionEditorProgId = "FunctionEditor.FunctionEditor.1";
