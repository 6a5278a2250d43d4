#pragma once
// The edit field of the record dialogs: a plain text field for the word
// text of records of any width. It holds the text as RecordTextLines
// (words plus what was typed) and draws only what is on screen, in a
// fixed-pitch font so that a column's place is found without measuring
// the text before it. One form keeps to one line, as a line edit (Return
// goes to the dialog); the other holds a line per record.
#include "dialogs/recordtextlines.h"

#include <QAbstractScrollArea>

class CRecordTextEdit : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Form { OneLine, Lines };
    explicit CRecordTextEdit(Form form, QWidget* parent = nullptr);

    const RecordTextLines& Text() const { return m_text; }
    // One line per record; the cursor at the start.
    void SetRecords(std::vector<WordArray> records);

    // The whole text, lines joined by "\n" (for texts of a reasonable size).
    QString text() const { return m_text.toString(); }
    void setText(const QString& text);
    QString selectedText() const;
    // Offsets into text().
    qsizetype selectionStart() const;
    void setSelection(qsizetype start, qsizetype length);
    void selectAll();
    TextPosition CursorPosition() const { return m_cursor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int CharWidth() const;
    int LineHeight() const;
    qsizetype VisibleColumns() const;
    qsizetype VisibleLines() const;
    bool HasSelection() const { return m_anchor != m_cursor; }
    void MoveTo(TextPosition at, bool select);
    void Insert(QString typed);
    void RemoveSelection();
    void Changed();
    void UpdateScrollBars();
    void EnsureCursorVisible();
    TextPosition PositionAt(QPoint point) const;
    TextPosition WordMove(TextPosition from, int direction) const;

    Form m_form;
    RecordTextLines m_text;
    TextPosition m_cursor;
    TextPosition m_anchor;
};
