/*
 * The editor's two text windows, built on CSyntaxEdit. Each keeps a stored text in m_stored:
 * SetText fills it, StoreText copies the window's text into it, and Setup shows it once colours
 * and keywords are in place. A left click sends the window's own help message and text to the
 * message target, and the click is then handled as usual. Create must follow SetText and, for the
 * implementation window, SetCatalogue.
 */
#include "textwindows.h"

#include "editorlists.h"
#include "editormessages.h"
#include "functionparts.h"
#include "syntaxscan.h"

#include <QMouseEvent>

namespace marlog::formula::editor {

const QString kDeclarationHelp = QStringLiteral(
    "This is the declaration window. In this window the channel declarations are defined (i.e. variables are "
    "linked to channels). The channel declarations can eighther be entered directly into this window, or the "
    "channel category of the function library can be used to generate the channel declarations for you.\r\n"
    "(IF YOU WANT THE FUNCTION TO BE COMPATIBLE WITH THE OLD 7413 FUNCTION EDITOR, CHANGE THE KEYWORD 'CHANNEL' "
    "TO THE KEYWORD 'VAL' !)");

const QString kImplementationHelp = QStringLiteral(
    "This is the implementation window. In this window the function is defined The function consists of function "
    "terms :\r\n<function_name> = <definition>;\r\nEach definition can use channel declarations or earlier defined "
    "function names (i.e. the value returned from this function). e.g.\r\nfOne=channelWindSpeed+4;\r\n"
    "fTwo=fOne+45E-1;\r\n The value from the last entered function term is the one that will be output.");

CFunctionTextEdit::CFunctionTextEdit(int helpMessage, QString helpText, QWidget* parent)
    : CSyntaxEdit(parent), m_helpMessage(helpMessage), m_helpText(std::move(helpText))
{
}

// SetupFormatting must come first, because the colour setters recolour only once the colourer
// exists. The text is set last, so it is shown with the final keywords.
void CFunctionTextEdit::Setup(const QColor& keywordColour, const QString& keywords)
{
    SetupFormatting();
    SetKeywordColour(keywordColour, false);
    SetNumberColour(QColor(255, 0, 0), false);
    SetStringColour(QColor(0, 0, 0), false);
    AddKeywords(keywords);
    SetWholeText(m_stored);
}

void CFunctionTextEdit::mousePressEvent(QMouseEvent* event)
{
    // Only the left button sends help; every click still reaches the base class.
    if (event->button() == Qt::LeftButton)
        SendEditorMessage(m_target, m_helpMessage, m_helpText);
    CSyntaxEdit::mousePressEvent(event);
}

CDeclarationEdit::CDeclarationEdit(QWidget* parent)
    : CFunctionTextEdit(WM_EDITOR_DECLARATION_HELP, kDeclarationHelp, parent)
{
    setObjectName(QStringLiteral("declarationEdit"));
}

void CDeclarationEdit::Create()
{
    Setup(QColor(128, 128, 0), kDeclarationKeywords);
}

QString CDeclarationEdit::GetText()
{
    // Works on the stored text, not on the window, so StoreText must run first for edits to count.
    // The result is saved back, so "a=1" becomes "a=1;" and a second call returns it unchanged.
    m_stored = FinalDeclarationText(m_stored);
    return m_stored;
}

CImplementationEdit::CImplementationEdit(QWidget* parent)
    : CFunctionTextEdit(WM_EDITOR_IMPLEMENTATION_HELP, kImplementationHelp, parent)
{
    setObjectName(QStringLiteral("implementationEdit"));
}

void CImplementationEdit::Create()
{
    // Without a catalogue the list is a single blank, so no word counts as a keyword.
    Setup(QColor(0, 0, 255), m_functions ? ImplementationKeywords(*m_functions) : QStringLiteral(" "));
}

} // namespace marlog::formula::editor
