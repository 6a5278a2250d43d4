/*
 * A QTextEdit that colours its text through a QSyntaxHighlighter attached to its document.
 * SyntaxColourer is a friend and reads the keyword list and the three styles straight from its
 * CSyntaxEdit, so every setter calls RecolourAll to apply a change to the whole text. Nothing is
 * coloured until SetupFormatting creates the colourer, and until then RecolourAll does nothing.
 * SetWholeText, WholeText and ReplaceSelection convert between the window's "\n" line ends and the
 * function text's "\r\n".
 */
#include "syntaxedit.h"

#include "functionparts.h"
#include "syntaxscan.h"

#include <QKeyEvent>
#include <QSyntaxHighlighter>
#include <QTextCursor>

namespace marlog::formula::editor {

class SyntaxColourer final : public QSyntaxHighlighter {
public:
    SyntaxColourer(CSyntaxEdit* edit) : QSyntaxHighlighter(edit->document()), m_edit(edit) { }

protected:
    void highlightBlock(const QString& text) override
    {
        // The whole block is first reset to black, normal weight, so text that is no longer a
        // token loses its old colour; each span then overrides its own range.
        QTextCharFormat plain;
        plain.setForeground(QColor(0, 0, 0));
        plain.setFontWeight(QFont::Normal);
        setFormat(0, int(text.size()), plain);
        for (const SyntaxSpan& span : ScanSyntax(text, m_edit->m_keywords)) {
            // Keyword and Number spans pick their own styles, and every other kind gets the string
            // style.
            const CSyntaxEdit::Style& style = span.kind == SyntaxClass::Keyword ? m_edit->m_keyword
                : span.kind == SyntaxClass::Number                              ? m_edit->m_number
                                                                                : m_edit->m_string;
            QTextCharFormat format;
            format.setForeground(style.colour);
            format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
            setFormat(int(span.start), int(span.length), format);
        }
    }

private:
    CSyntaxEdit* m_edit;
};

CSyntaxEdit::CSyntaxEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setTabChangesFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CSyntaxEdit::~CSyntaxEdit() = default;

void CSyntaxEdit::AddKeywords(const QString& keywords)
{
    QString list = keywords;
    // Joins the lists without doubling the blank where they meet: " A " plus " B " gives " A B ",
    // which keeps exactly one blank on each side of every word for ScanSyntax's lookup.
    if (m_keywords.endsWith(QLatin1Char(' ')) && list.startsWith(QLatin1Char(' ')))
        list.remove(0, 1);
    m_keywords += list;
    RecolourAll();
}

void CSyntaxEdit::SetKeywordColour(const QColor& colour, bool bold)
{
    m_keyword = {colour, bold};
    RecolourAll();
}

void CSyntaxEdit::SetNumberColour(const QColor& colour, bool bold)
{
    m_number = {colour, bold};
    RecolourAll();
}

void CSyntaxEdit::SetStringColour(const QColor& colour, bool bold)
{
    m_string = {colour, bold};
    RecolourAll();
}

void CSyntaxEdit::SetupFormatting()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    setFont(font);
    document()->setDefaultFont(font);
    // A tab stop every fifth of an inch.
    setTabStopDistance(logicalDpiX() / 5.0);
    // Created only once, so calling SetupFormatting again applies the font again without adding a
    // second highlighter.
    if (!m_colourer)
        m_colourer = new SyntaxColourer(this);
}

void CSyntaxEdit::RecolourAll()
{
    if (m_colourer)
        m_colourer->rehighlight();
}

void CSyntaxEdit::SetWholeText(const QString& text)
{
    setPlainText(ToEditorLineEnds(text));
    RecolourAll();
}

QString CSyntaxEdit::WholeText() const
{
    return ToFunctionLineEnds(toPlainText());
}

void CSyntaxEdit::ReplaceSelection(const QString& text)
{
    QTextCursor cursor = textCursor();
    // The edit block makes the insertion a single undo step.
    cursor.beginEditBlock();
    cursor.insertText(ToEditorLineEnds(text));
    cursor.endEditBlock();
    // Writes the moved cursor back, so the caret ends up after the inserted text.
    setTextCursor(cursor);
}

void CSyntaxEdit::keyPressEvent(QKeyEvent* event)
{
    // A plain Tab inserts a tab character instead of moving the focus; Ctrl+Tab goes on to
    // QTextEdit.
    if (event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ControlModifier)) {
        textCursor().insertText(QStringLiteral("\t"));
        event->accept();
        return;
    }
    // The window asks for every key, Escape included: typing Escape here
    // must not reach the dialog and start its exit flow.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace marlog::formula::editor
