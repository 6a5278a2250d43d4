#pragma once
// The text of the record edit dialogs, held cheaply for records of any
// width. Each line starts as the word text of one record ("%04d " a word),
// made from the record's words only where it is read; what the user types
// is kept beside it, and a line is a list of pieces of either. Nothing here
// grows with a record's width but the words themselves and a small index.
#include "interfaces/types.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <functional>
#include <memory>
#include <vector>

// The word text of one record, made on request.
class WordText {
public:
    explicit WordText(WordArray words);

    const WordArray& words() const { return m_words; }
    qsizetype size() const { return m_size; }
    // The length of one word's text.
    static int TextLength(std::int32_t word);
    // The word whose text holds `position`; `start` gets where that starts.
    std::size_t wordAt(qsizetype position, qsizetype* start) const;
    // Appends the characters [from, from + n) of the text to `out`.
    void append(qsizetype from, qsizetype n, QString& out) const;

private:
    WordArray m_words;
    std::vector<qsizetype> m_starts; // text position of every Stride-th word
    qsizetype m_size = 0;
};

// A place in the text: a line and the column before which it stands.
struct TextPosition {
    qsizetype line = 0;
    qsizetype column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

class RecordTextLines {
public:
    RecordTextLines();

    // One line per record, as its word text; not changed.
    void setRecords(std::vector<WordArray> records);
    // The text, split into lines at each line break ("\r\n", "\r", "\n").
    void setText(QStringView text);

    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    qsizetype lineLength(qsizetype line) const { return m_lines[std::size_t(line)].length; }
    qsizetype longestLine() const;
    // True once anything was typed or removed since setRecords/setText.
    bool changed() const { return m_changed; }
    // The words of the record that `line` still shows whole and untouched,
    // or null.
    const WordArray* untouchedRecord(qsizetype line) const;

    // Up to `n` characters of a line from column `from`.
    QString text(qsizetype line, qsizetype from, qsizetype n) const;
    // The text between two positions, lines joined by "\n".
    QString text(TextPosition from, TextPosition to) const;
    // The whole text, lines joined by "\n".
    QString toString() const;
    // Hands a line over in order as words and text: each word of a
    // record's text that stands there whole is offered to `whole` (the word
    // and the length of its text), which takes it or returns false to have
    // its text handed to `text` instead; everything else goes to `text`.
    using WholeWord = std::function<bool(std::int32_t word, qsizetype length)>;
    void forEachWordOrText(qsizetype line, const WholeWord& whole, const std::function<void(QStringView)>& text) const;

    // Inserts `text` (its line breaks start new lines); returns the
    // position after it.
    TextPosition insert(TextPosition at, QStringView text);
    // Removes the text between two positions (in any order).
    void remove(TextPosition from, TextPosition to);

    // The position of an offset into toString(), and back.
    TextPosition positionOf(qsizetype offset) const;
    qsizetype offsetOf(TextPosition at) const;
    TextPosition end() const { return { lineCount() - 1, m_lines.back().length }; }
    // `at` moved into the text.
    TextPosition clamp(TextPosition at) const;

private:
    // source: index into m_sources, or -1 for the typed text.
    struct Piece {
        int source = -1;
        qsizetype start = 0;
        qsizetype length = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        qsizetype length = 0;
    };

    void appendPieceText(const Piece& piece, qsizetype from, qsizetype n, QString& out) const;
    // Splits a line's pieces at `column`; the index of the first piece at or after it.
    std::size_t splitAt(Line& line, qsizetype column);
    void insertPlain(TextPosition at, QStringView text);

    std::vector<std::shared_ptr<const WordText>> m_sources;
    QString m_typed;
    std::vector<Line> m_lines;
    bool m_changed = false;
};

// The first character that is not allowed (see IllegalCharacterScan) in
// the lines the user changed; a line that still shows its record untouched
// is taken as it is. False when there is none.
bool FindIllegalCharacter(const RecordTextLines& text, TextPosition* at);
