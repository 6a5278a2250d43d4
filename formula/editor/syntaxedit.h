#pragma once
// A plain-text edit window that colours keywords, numbers and quoted
// strings as the user types. Colouring lives in the text layout, not in the
// document, so it never enters the undo history; only the lines a change
// touches are coloured again.
#include <QColor>
#include <QTextEdit>

namespace marlog::formula::editor {

class SyntaxColourer;

class CSyntaxEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit CSyntaxEdit(QWidget* parent = nullptr);
    ~CSyntaxEdit() override;

    // Appends keywords in the list's form (" A B ").
    void AddKeywords(const QString& keywords);
    QString Keywords() const { return m_keywords; }
    void SetKeywordColour(const QColor& colour, bool bold);
    void SetNumberColour(const QColor& colour, bool bold);
    void SetStringColour(const QColor& colour, bool bold);
    // Font, tab stops and the colouring engine.
    void SetupFormatting();
    void RecolourAll();

    // The whole text with "\r\n" line ends; setting it colours it anew.
    void SetWholeText(const QString& text);
    QString WholeText() const;
    // Replaces the selection (or inserts at the caret) as one undoable step.
    void ReplaceSelection(const QString& text);

    struct Style {
        QColor colour = Qt::black;
        bool bold = false;
    };
    const Style& KeywordStyle() const { return m_keyword; }
    const Style& NumberStyle() const { return m_number; }
    const Style& StringStyle() const { return m_string; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class SyntaxColourer;
    QString m_keywords = QStringLiteral(" ");
    Style m_keyword;
    Style m_number;
    Style m_string;
    SyntaxColourer* m_colourer = nullptr;
};

} // namespace marlog::formula::editor
