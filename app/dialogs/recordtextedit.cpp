/*
 * Implements the record edit field on a QAbstractScrollArea. The text lives in a RecordTextLines;
 * the cursor and the anchor are line/column positions into it, and there is a selection whenever
 * they differ. Key and mouse handlers turn input into MoveTo, Insert or RemoveSelection, and each
 * edit ends in Changed, which refits the scroll bars, scrolls the cursor into view and repaints.
 * The scroll bar values are the first shown column and line, and paintEvent reads them directly,
 * drawing one fixed-width cell per character, so a column's pixel place is a multiplication. In
 * the one-line form, line breaks become blanks on the way in and line-wise moves go to the base
 * class.
 */
#include "dialogs/recordtextedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace {
constexpr int Margin = 2;

// Scroll bars take int. A negative maximum, from text narrower than the view, becomes 0, and a
// huge one is capped.
int ToScrollValue(qsizetype n)
{
    return int(std::clamp<qsizetype>(n, 0, INT_MAX));
}
} // namespace

CRecordTextEdit::CRecordTextEdit(Form form, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_form(form)
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A font sized in pixels reports a point size of -1, so only a positive point size is carried
    // over.
    if (font().pointSizeF() > 0)
        fixed.setPointSizeF(font().pointSizeF());
    setFont(fixed);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // Like a line edit, the one-line form has no scroll bars and keeps its height fixed.
    if (m_form == Form::OneLine) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    UpdateScrollBars();
}

void CRecordTextEdit::SetRecords(std::vector<WordArray> records)
{
    m_text.setRecords(std::move(records));
    // Both ends at {} put the cursor at the start with nothing selected.
    m_cursor = m_anchor = {};
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    Changed();
}

void CRecordTextEdit::setText(const QString& text)
{
    // In the one-line form each CR and LF becomes a blank, so "\r\n" gives two blanks.
    m_text.setText(m_form == Form::OneLine ? QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')) : text);
    m_cursor = m_anchor = m_text.end();
    Changed();
}

QString CRecordTextEdit::selectedText() const
{
    return m_text.text(m_anchor, m_cursor);
}

qsizetype CRecordTextEdit::selectionStart() const
{
    // Offsets count each line break as one character, as text() does; -1 means nothing is
    // selected.
    return HasSelection() ? m_text.offsetOf(std::min(m_anchor, m_cursor)) : -1;
}

void CRecordTextEdit::setSelection(qsizetype start, qsizetype length)
{
    // The cursor takes the end, so the end is what gets scrolled into view.
    m_anchor = m_text.positionOf(start);
    m_cursor = m_text.positionOf(start + length);
    EnsureCursorVisible();
    viewport()->update();
}

void CRecordTextEdit::selectAll()
{
    m_anchor = {};
    m_cursor = m_text.end();
    EnsureCursorVisible();
    viewport()->update();
}

int CRecordTextEdit::CharWidth() const
{
    // Every cell is as wide as a '0'. The minimum of 1 keeps the divisions in VisibleColumns and
    // PositionAt from dividing by zero.
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

int CRecordTextEdit::LineHeight() const
{
    return std::max(1, fontMetrics().height());
}

qsizetype CRecordTextEdit::VisibleColumns() const
{
    return std::max(1, (viewport()->width() - 2 * Margin) / CharWidth());
}

qsizetype CRecordTextEdit::VisibleLines() const
{
    return std::max(1, (viewport()->height() - 2 * Margin) / LineHeight());
}

QSize CRecordTextEdit::sizeHint() const
{
    const int frame = 2 * frameWidth();
    // Example: with an 8-pixel '0', a line height of 16 and a 1-pixel frame, the one-line form
    // asks for 17*8+4+2 = 142 by 16+4+2 = 22 pixels.
    if (m_form == Form::OneLine)
        return { 17 * CharWidth() + 2 * Margin + frame, LineHeight() + 2 * Margin + frame };
    return { 300, 200 };
}

QSize CRecordTextEdit::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    return { 4 * CharWidth() + 2 * Margin + frame, LineHeight() + 2 * Margin + frame };
}

void CRecordTextEdit::UpdateScrollBars()
{
    QScrollBar* across = horizontalScrollBar();
    const qsizetype columns = VisibleColumns();
    // The +1 leaves a cell for the cursor after the longest line. With 100 characters and 40
    // visible columns, the range is 0 to 61.
    across->setRange(0, ToScrollValue(m_text.longestLine() + 1 - columns));
    across->setPageStep(ToScrollValue(columns));
    QScrollBar* down = verticalScrollBar();
    const qsizetype lines = VisibleLines();
    down->setRange(0, ToScrollValue(m_text.lineCount() - lines));
    down->setPageStep(ToScrollValue(lines));
}

void CRecordTextEdit::EnsureCursorVisible()
{
    // The ranges are refreshed first, so that setValue below is not clipped to a range from before
    // the edit.
    UpdateScrollBars();
    const qsizetype columns = VisibleColumns();
    qsizetype first = horizontalScrollBar()->value();
    // Scrolls only as far as needed. With 40 columns shown from 0, a cursor at column 45 makes 6
    // the first shown column.
    if (m_cursor.column < first)
        first = m_cursor.column;
    else if (m_cursor.column >= first + columns)
        first = m_cursor.column - columns + 1;
    horizontalScrollBar()->setValue(ToScrollValue(first));
    const qsizetype lines = VisibleLines();
    qsizetype top = verticalScrollBar()->value();
    if (m_cursor.line < top)
        top = m_cursor.line;
    else if (m_cursor.line >= top + lines)
        top = m_cursor.line - lines + 1;
    verticalScrollBar()->setValue(ToScrollValue(top));
}

// RemoveSelection does not call this, so its callers must.
void CRecordTextEdit::Changed()
{
    EnsureCursorVisible();
    viewport()->update();
}

void CRecordTextEdit::MoveTo(TextPosition at, bool select)
{
    m_cursor = m_text.clamp(at);
    if (!select)
        m_anchor = m_cursor;
    EnsureCursorVisible();
    viewport()->update();
}

void CRecordTextEdit::RemoveSelection()
{
    if (!HasSelection())
        return;
    // The start is taken before remove, because the text after it shifts.
    const TextPosition from = std::min(m_anchor, m_cursor);
    m_text.remove(m_anchor, m_cursor);
    m_cursor = m_anchor = from;
}

// Typing over a selection replaces it; the end of the inserted text becomes the cursor, with
// nothing selected.
void CRecordTextEdit::Insert(QString typed)
{
    if (m_form == Form::OneLine)
        typed.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    RemoveSelection();
    m_cursor = m_anchor = m_text.insert(m_cursor, typed);
    Changed();
}

TextPosition CRecordTextEdit::WordMove(TextPosition from, int direction) const
{
    // Each lookup builds one character through RecordTextLines::text, walking the line's pieces
    // again.
    auto charAt = [this](TextPosition at) { return m_text.text(at.line, at.column, 1); };
    TextPosition at = from;
    // Forward: past the rest of the word, then past the blanks, to the next word's start. At a
    // line's end, the move goes on to the next line.
    if (direction > 0) {
        if (at.column >= m_text.lineLength(at.line))
            return m_text.clamp({ at.line + 1, 0 });
        while (at.column < m_text.lineLength(at.line) && charAt(at) != QLatin1String(" "))
            ++at.column;
        while (at.column < m_text.lineLength(at.line) && charAt(at) == QLatin1String(" "))
            ++at.column;
        return at;
    }
    // Backward: at column 0, to the previous line's end. Elsewhere, back over blanks and then over
    // the word, to its first character.
    if (at.column == 0)
        return at.line > 0 ? TextPosition { at.line - 1, m_text.lineLength(at.line - 1) } : at;
    while (at.column > 0 && m_text.text(at.line, at.column - 1, 1) == QLatin1String(" "))
        --at.column;
    while (at.column > 0 && m_text.text(at.line, at.column - 1, 1) != QLatin1String(" "))
        --at.column;
    return at;
}

void CRecordTextEdit::keyPressEvent(QKeyEvent* event)
{
    const bool lines = m_form == Form::Lines;
    const TextPosition at = m_cursor;
    // Both left and right step over a line break as one character. They serve the arrow keys and
    // also Backspace and Delete.
    const TextPosition left = at.column > 0 ? TextPosition { at.line, at.column - 1 }
                                            : at.line > 0 ? TextPosition { at.line - 1, m_text.lineLength(at.line - 1) } : at;
    const TextPosition right = at.column < m_text.lineLength(at.line) ? TextPosition { at.line, at.column + 1 }
                                                                       : m_text.clamp({ at.line + 1, 0 });
    const qsizetype page = VisibleLines();
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        TextPosition to;
        bool multiLine;
    };
    const Move moves[] = {
        { QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, right, false },
        { QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, left, false },
        { QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, WordMove(at, 1), false },
        { QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, WordMove(at, -1), false },
        { QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, { at.line, 0 }, false },
        { QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, { at.line, m_text.lineLength(at.line) }, false },
        { QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, {}, false },
        { QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, m_text.end(), false },
        { QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, { at.line + 1, at.column }, true },
        { QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, { at.line - 1, at.column }, true },
        { QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, { at.line + page, at.column }, true },
        { QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, { at.line - page, at.column }, true },
    };
    for (const Move& move : moves) {
        // The one-line form skips line and page moves, so those keys fall through to the base
        // class.
        if (move.multiLine && !lines)
            continue;
        if (event->matches(move.move) || event->matches(move.select)) {
            // The Shift form keeps the anchor, so the selection is extended.
            MoveTo(move.to, event->matches(move.select));
            return;
        }
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        if (HasSelection()) {
            QGuiApplication::clipboard()->setText(selectedText());
            if (event->matches(QKeySequence::Cut)) {
                RemoveSelection();
                Changed();
            }
        }
    } else if (event->matches(QKeySequence::Paste)) {
        Insert(QGuiApplication::clipboard()->text());
    } else if (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Delete)) {
        if (!HasSelection())
            m_anchor = event->key() == Qt::Key_Backspace ? left : right;
        RemoveSelection();
        Changed();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!lines) {
            event->ignore(); // the dialog's default button
            return;
        }
        Insert(QStringLiteral("\n"));
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()
               && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Only printable text typed without Ctrl, Alt or Meta is inserted, so shortcuts stay out
        // of the text.
        Insert(event->text());
    } else {
        // Keys handled nowhere above go to the base class, and are not accepted here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

TextPosition CRecordTextEdit::PositionAt(QPoint point) const
{
    const qsizetype line = verticalScrollBar()->value() + std::max(0, point.y() - Margin) / LineHeight();
    // Adding half a cell rounds to the nearest gap between characters. With 8-pixel cells and a
    // 2-pixel margin, x = 13 gives column 1 past the first shown column, and x = 14 gives column
    // 2.
    const qsizetype column = horizontalScrollBar()->value() + std::max(0, point.x() - Margin + CharWidth() / 2) / CharWidth();
    return m_text.clamp({ line, column });
}

void CRecordTextEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // A Shift-click extends the selection; a plain click collapses it.
    MoveTo(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void CRecordTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging moves only the cursor, so the anchor stays where the press put it.
    if (event->buttons() & Qt::LeftButton)
        MoveTo(PositionAt(event->position().toPoint()), true);
}

void CRecordTextEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes how many columns and lines fit, and so the scroll ranges.
    UpdateScrollBars();
}

// The cursor is drawn only while the field has focus, so a change of focus needs a repaint.
void CRecordTextEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CRecordTextEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void CRecordTextEdit::scrollContentsBy(int, int)
{
    // Nothing is scrolled pixel by pixel: paintEvent reads the scroll values itself, so a repaint
    // is enough.
    viewport()->update();
}

void CRecordTextEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const int cw = CharWidth();
    const int lh = LineHeight();
    const qsizetype first = horizontalScrollBar()->value();
    const qsizetype top = verticalScrollBar()->value();
    // The extra column and the extra line draw the partly visible cells at the right and bottom
    // edges.
    const qsizetype columns = VisibleColumns() + 1;
    const TextPosition from = std::min(m_anchor, m_cursor);
    const TextPosition to = std::max(m_anchor, m_cursor);
    const QPalette& colours = palette();
    const qsizetype last = std::min(m_text.lineCount(), top + VisibleLines() + 1);
    for (qsizetype line = top; line < last; ++line) {
        const int y = Margin + int(line - top) * lh;
        // Only the visible slice of each line is built, so a very long record costs no more to
        // draw than a short one.
        const QString shown = m_text.text(line, first, columns);
        // The selection on this line, a line break counting as one cell.
        qsizetype selFrom = 0;
        qsizetype selTo = 0;
        if (HasSelection() && line >= from.line && line <= to.line) {
            selFrom = line == from.line ? from.column : 0;
            selTo = line == to.line ? to.column : m_text.lineLength(line) + 1;
        }
        for (qsizetype i = 0; i < columns; ++i) {
            const qsizetype column = first + i;
            const QRect cell(Margin + int(i) * cw, y, cw, lh);
            const bool selected = column >= selFrom && column < selTo;
            if (selected)
                painter.fillRect(cell, colours.brush(QPalette::Highlight));
            // A cell past the line's end may be highlighted as the break cell, but it holds no
            // character.
            if (i >= shown.size())
                continue;
            const QChar c = shown.at(i);
            if (c.isSpace() || !c.isPrint())
                continue;
            painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter.drawText(cell, Qt::AlignCenter, QString(c));
        }
    }
    // The cursor is a 1-pixel bar at its cell's left edge. It is drawn only with focus, and only
    // on a shown line at or right of the first shown column.
    if (hasFocus() && m_cursor.line >= top && m_cursor.line < last && m_cursor.column >= first) {
        const int x = Margin + int(m_cursor.column - first) * cw;
        const int y = Margin + int(m_cursor.line - top) * lh;
        painter.fillRect(QRect(x, y, 1, lh), colours.color(QPalette::Text));
    }
}
