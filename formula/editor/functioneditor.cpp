#include "functioneditor.h"

#include "functioneditordlg.h"
#include "functionparts.h"

#include "interfaces/ifunctionparser.h"
#include "platform/comruntime.h"

#include <QApplication>
#include <QThread>

namespace marlog::formula::editor {

QString FunctionTextFault(const QString& declarations, const QString& implementation)
{
    // The test every user of the function makes (the sensor, the tools):
    // a blank text is no function, whatever the parser makes of it.
    const QString function = JoinFunctionText(declarations, implementation);
    if (IsBlankFunction(function))
        return QStringLiteral("The function does not compile.\nThe function is empty.");
    ComPtr<IFunctionParser> parser;
    if (!CreateComObject(QString::fromLatin1(FunctionParserProgId), parser))
        return QStringLiteral("The function cannot be checked: the formula engine is not available.");
    if (LoadFunction(parser.get(), function))
        return QString();
    std::int32_t statement = 0, code = 0;
    QString message;
    parser->GetLastError(&statement, &code, &message);
    // The engine counts declarations and function terms apart; the user
    // looks for the line in the window that shows the statement.
    const std::optional<FunctionPlace> place
        = LocateStatement(declarations, implementation, statement, IsDeclarationFault(code));
    const QString where = place ? FunctionPlaceText(*place) : QStringLiteral("Statement %1").arg(statement);
    return QStringLiteral("The function does not compile.\n%1: %2").arg(where, message);
}

CFunctionEditor::CFunctionEditor()
{
    // Windows exist only in a widget application, on its own thread.
    const QCoreApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        m_dialog = std::make_unique<CFunctionEditorDlg>();
        m_dialog->SetFunctionCheck(FunctionTextFault);
    }
}

CFunctionEditor::~CFunctionEditor()
{
    // The dialog and its palette borrow the lists: they go first.
    m_dialog.reset();
}

HRESULT CFunctionEditor::GetFunction(QString* function)
{
    if (function)
        *function = m_function;
    return S_OK;
}

HRESULT CFunctionEditor::SetFunction(const QString& function)
{
    m_function = function;
    return S_OK;
}

HRESULT CFunctionEditor::AddSupportedMathFunc(const QString& mathFunction, std::int32_t category, const QString& help)
{
    m_functions.Add(mathFunction, category, help);
    return S_OK;
}

HRESULT CFunctionEditor::AddSupportedOperator(const QString& op, const QString& help)
{
    m_operators.Add(op, help);
    return S_OK;
}

HRESULT CFunctionEditor::SetFunctionDescription(const QString& description)
{
    if (m_dialog)
        m_dialog->SetDescription(description);
    return S_OK;
}

HRESULT CFunctionEditor::AddChannelDescription(std::int32_t channel, const QString& description)
{
    // Channel 0 or below changes nothing, as before; a number beyond any
    // list is refused instead of growing one without end.
    if (channel > CChannelDescriptionList::kMaxChannel)
        return E_INVALIDARG;
    m_channels.SetDescription(channel, description);
    return S_OK;
}

HRESULT CFunctionEditor::RunEditor(std::int32_t fullScreen)
{
    if (!m_dialog)
        return S_FALSE;
    const int result = m_dialog->RunModal(m_function, m_channels, m_functions, m_operators, fullScreen);
    return result == QDialog::Accepted ? S_OK : S_FALSE;
}

void RegisterFormulaWorkbenchClasses()
{
    marlog::com::RegisterComClass({QString::fromLatin1(FunctionEditorProgId), FunctionEditorClsid,
                                   &marlog::com::CreateInstanceOf<CFunctionEditor>});
}

} // namespace marlog::formula::editor
