/*
 * Keeps the edited text as a piece table. Each record's words stay in an immutable WordText that
 * produces their "%04d " text on demand, and typed text is appended to one buffer. Each line is a
 * list of pieces pointing into a record's text or into that buffer. Inserting and removing split
 * pieces at columns and rearrange them, and reading a range formats only the words it touches, so
 * no record is formatted in full. WordText finds a word by its text offset through a checkpoint
 * every Stride words and a short walk. FindIllegalCharacter checks line by line, passing over
 * untouched records and handing whole words to the scan unformatted.
 */
#include "dialogs/recordtextlines.h"

#include "dialogs/recordtext.h"

#include <algorithm>
#include <cstdint>

namespace {

// Only one word in 64 gets a checkpoint, so wordAt walks at most 63 words from one.
constexpr qsizetype Stride = 64;

// A word as "%04d " writes it; returns its length.
int FormatWord(std::int32_t word, char* out)
{
    // Widened to 64 bits so that negating the smallest int32 cannot overflow.
    std::int64_t value = word;
    const bool negative = value < 0;
    if (negative)
        value = -value;
    // The digits come out lowest first and are reversed below.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    // The field of four counts the sign.
    const int width = negative ? 3 : 4;
    int length = 0;
    if (negative)
        out[length++] = '-';
    // Examples: 7 gives "0007 ", -1 gives "-001 ", and 12345 gives "12345 " with no padding.
    for (int pad = n; pad < width; ++pad)
        out[length++] = '0';
    while (n > 0)
        out[length++] = digits[--n];
    out[length++] = ' ';
    return length;
}

bool IsLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

// ---------------------------------------------------------------- word text

WordText::WordText(WordArray words)
    : m_words(std::move(words))
{
    // m_starts[k] holds the text offset of word k*Stride, and m_size ends as the length of the
    // whole text.
    m_starts.reserve(m_words.size() / Stride + 1);
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        if (i % Stride == 0)
            m_starts.push_back(m_size);
        m_size += TextLength(m_words[i]);
    }
}

int WordText::TextLength(std::int32_t word)
{
    std::int64_t value = word;
    const bool negative = value < 0;
    if (negative)
        value = -value;
    int digits = 1;
    for (std::int64_t power = 10; value >= power; power *= 10)
        ++digits;
    // Must match the length FormatWord writes, since offsets are computed from it without
    // formatting. For -1 that is 1+3+1 = 5; for 12345 it is 5+1 = 6.
    return (negative ? 1 + std::max(digits, 3) : std::max(digits, 4)) + 1;
}

std::size_t WordText::wordAt(qsizetype position, qsizetype* start) const
{
    // Example, with every word 5 long: position 327 picks checkpoint 1 (word 64, at 320). The walk
    // then stops at word 65, which starts at 325 and holds offset 327.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    std::size_t word = std::size_t(after - m_starts.begin() - 1) * Stride;
    qsizetype at = m_starts[word / Stride];
    for (;;) {
        const int length = TextLength(m_words[word]);
        if (at + length > position || word + 1 >= m_words.size())
            break;
        at += length;
        ++word;
    }
    *start = at;
    return word;
}

void WordText::append(qsizetype from, qsizetype n, QString& out) const
{
    // The range is clipped to the text; an empty range leaves out unchanged.
    from = std::max<qsizetype>(from, 0);
    n = std::min(n, m_size - from);
    if (n <= 0)
        return;
    qsizetype position = 0;
    std::size_t word = wordAt(from, &position);
    char buffer[24];
    out.reserve(out.size() + n);
    while (n > 0) {
        const int length = FormatWord(m_words[word], buffer);
        // Only the first word can be entered part-way; after it, from equals position and skip is
        // 0.
        const qsizetype skip = from - position;
        const qsizetype take = std::min(length - skip, n);
        out.append(QLatin1StringView(buffer + skip, take));
        n -= take;
        from += take;
        position += length;
        ++word;
    }
}

// ---------------------------------------------------------------- lines

RecordTextLines::RecordTextLines()
    : m_lines(1)
{
}

void RecordTextLines::setRecords(std::vector<WordArray> records)
{
    m_sources.clear();
    m_typed.clear();
    m_lines.clear();
    for (WordArray& words : records) {
        auto source = std::make_shared<const WordText>(std::move(words));
        Line line;
        line.length = source->size();
        // An empty record gets a line with no pieces, so no piece is zero long. Each source's
        // index equals its record's index.
        if (line.length > 0)
            line.pieces.push_back({ int(m_sources.size()), 0, line.length });
        m_sources.push_back(std::move(source));
        m_lines.push_back(std::move(line));
    }
    // At least one line is kept, which clamp relies on.
    if (m_lines.empty())
        m_lines.emplace_back();
    m_changed = false;
}

void RecordTextLines::setText(QStringView text)
{
    m_sources.clear();
    m_typed.clear();
    m_lines.assign(1, Line {});
    // insert sets m_changed, so the flag is cleared afterwards.
    insert({}, text);
    m_changed = false;
}

qsizetype RecordTextLines::longestLine() const
{
    qsizetype longest = 0;
    for (const Line& line : m_lines)
        longest = std::max(longest, line.length);
    return longest;
}

const WordArray* RecordTextLines::untouchedRecord(qsizetype line) const
{
    const Line& l = m_lines[std::size_t(line)];
    // Only a line that is exactly one piece spanning its whole record still shows the words' own
    // text. Any edit breaks this, even one that retypes the same text.
    if (l.pieces.size() != 1 || l.pieces[0].source < 0)
        return nullptr;
    const WordText& source = *m_sources[std::size_t(l.pieces[0].source)];
    return l.pieces[0].start == 0 && l.pieces[0].length == source.size() ? &source.words() : nullptr;
}

void RecordTextLines::appendPieceText(const Piece& piece, qsizetype from, qsizetype n, QString& out) const
{
    if (piece.source < 0)
        out.append(QStringView(m_typed).mid(piece.start + from, n));
    else
        m_sources[std::size_t(piece.source)]->append(piece.start + from, n, out);
}

QString RecordTextLines::text(qsizetype line, qsizetype from, qsizetype n) const
{
    QString out;
    if (line < 0 || line >= lineCount())
        return out;
    qsizetype at = 0;
    for (const Piece& piece : m_lines[std::size_t(line)].pieces) {
        if (n <= 0)
            break;
        const qsizetype end = at + piece.length;
        // Pieces ending at or before from are passed over; later pieces add text until n
        // characters are taken.
        if (end > from) {
            const qsizetype skip = std::max<qsizetype>(from - at, 0);
            const qsizetype take = std::min(piece.length - skip, n);
            appendPieceText(piece, skip, take, out);
            n -= take;
            from += take;
        }
        at = end;
    }
    return out;
}

QString RecordTextLines::text(TextPosition from, TextPosition to) const
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    if (from.line == to.line)
        return text(from.line, from.column, to.column - from.column);
    QString out = text(from.line, from.column, lineLength(from.line));
    for (qsizetype line = from.line + 1; line < to.line; ++line)
        out += QLatin1Char('\n') + text(line, 0, lineLength(line));
    return out + QLatin1Char('\n') + text(to.line, 0, to.column);
}

QString RecordTextLines::toString() const
{
    return text(TextPosition {}, end());
}

void RecordTextLines::forEachWordOrText(qsizetype line, const WholeWord& whole, const std::function<void(QStringView)>& text) const
{
    QString part;
    for (const Piece& p : m_lines[std::size_t(line)].pieces) {
        if (p.source < 0) {
            text(QStringView(m_typed).mid(p.start, p.length));
            continue;
        }
        const WordText& source = *m_sources[std::size_t(p.source)];
        const qsizetype end = p.start + p.length;
        qsizetype wordStart = 0;
        std::size_t word = source.wordAt(p.start, &wordStart);
        for (qsizetype at = p.start; at < end; ++word) {
            const std::int32_t value = source.words()[word];
            const qsizetype wordEnd = wordStart + WordText::TextLength(value);
            // A word wholly inside the piece is offered to whole with its value and text length.
            // If the piece's edge cuts the word, or whole returns false, the covered text is
            // formatted and passed to text. Example: a piece that starts at the third character of
            // "0012 " passes "12 ".
            if (wordStart != at || wordEnd > end || !whole(value, wordEnd - wordStart)) {
                part.clear();
                source.append(at, std::min(wordEnd, end) - at, part);
                text(part);
            }
            at = std::min(wordEnd, end);
            wordStart = wordEnd;
        }
    }
}

// Returns the index of the first piece starting at column, splitting the piece that contains it. A
// column at the line's end gives pieces.size(). Example: with pieces 10 and 5 long, column 12
// splits the second into 2 and 3 and returns 2.
std::size_t RecordTextLines::splitAt(Line& line, qsizetype column)
{
    qsizetype at = 0;
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
        if (at == column)
            return i;
        Piece& piece = line.pieces[i];
        if (column < at + piece.length) {
            Piece rest = piece;
            piece.length = column - at;
            rest.start += piece.length;
            rest.length -= piece.length;
            line.pieces.insert(line.pieces.begin() + std::ptrdiff_t(i) + 1, rest);
            return i + 1;
        }
        at += piece.length;
    }
    return line.pieces.size();
}

void RecordTextLines::insertPlain(TextPosition at, QStringView text)
{
    if (text.isEmpty())
        return;
    Line& line = m_lines[std::size_t(at.line)];
    const std::size_t index = splitAt(line, at.column);
    // m_typed only grows: removed text stays in it, and pieces address it by offset.
    const Piece piece { -1, m_typed.size(), text.size() };
    m_typed.append(text);
    line.length += piece.length;
    // Typing on after one's own text extends its piece.
    if (index > 0) {
        Piece& before = line.pieces[index - 1];
        // The previous piece is extended only when it ends at the old end of the buffer, that is,
        // when it holds the text typed last.
        if (before.source < 0 && before.start + before.length == piece.start) {
            before.length += piece.length;
            return;
        }
    }
    line.pieces.insert(line.pieces.begin() + std::ptrdiff_t(index), piece);
}

TextPosition RecordTextLines::insert(TextPosition at, QStringView text)
{
    TextPosition position = clamp(at);
    qsizetype i = 0;
    for (;;) {
        qsizetype j = i;
        while (j < text.size() && !IsLineBreak(text[j]))
            ++j;
        const QStringView segment = text.mid(i, j - i);
        insertPlain(position, segment);
        position.column += segment.size();
        if (j >= text.size())
            break;
        // The rest of the line moves to a new line after it.
        Line& line = m_lines[std::size_t(position.line)];
        const std::size_t index = splitAt(line, position.column);
        Line rest;
        rest.pieces.assign(line.pieces.begin() + std::ptrdiff_t(index), line.pieces.end());
        rest.length = line.length - position.column;
        line.pieces.erase(line.pieces.begin() + std::ptrdiff_t(index), line.pieces.end());
        line.length = position.column;
        m_lines.insert(m_lines.begin() + std::ptrdiff_t(position.line) + 1, std::move(rest));
        position = { position.line + 1, 0 };
        // CR LF counts as one break, and a lone CR or LF each end a line. A trailing break leaves
        // an empty segment, which insertPlain ignores.
        i = j + (text[j] == QLatin1Char('\r') && j + 1 < text.size() && text[j + 1] == QLatin1Char('\n') ? 2 : 1);
    }
    if (!text.isEmpty())
        m_changed = true;
    return position;
}

void RecordTextLines::remove(TextPosition from, TextPosition to)
{
    from = clamp(from);
    to = clamp(to);
    if (to < from)
        std::swap(from, to);
    if (from == to)
        return;
    m_changed = true;
    Line& first = m_lines[std::size_t(from.line)];
    if (from.line == to.line) {
        // The position a is taken first; splitting at to.column afterwards only adds pieces after
        // it, so a stays valid.
        const std::size_t a = splitAt(first, from.column);
        const std::size_t b = splitAt(first, to.column);
        first.pieces.erase(first.pieces.begin() + std::ptrdiff_t(a), first.pieces.begin() + std::ptrdiff_t(b));
        first.length -= to.column - from.column;
        return;
    }
    Line& last = m_lines[std::size_t(to.line)];
    const std::size_t keep = splitAt(last, to.column);
    const std::size_t cut = splitAt(first, from.column);
    first.pieces.erase(first.pieces.begin() + std::ptrdiff_t(cut), first.pieces.end());
    first.pieces.insert(first.pieces.end(), last.pieces.begin() + std::ptrdiff_t(keep), last.pieces.end());
    first.length = from.column + last.length - to.column;
    m_lines.erase(m_lines.begin() + std::ptrdiff_t(from.line) + 1, m_lines.begin() + std::ptrdiff_t(to.line) + 1);
}

TextPosition RecordTextLines::positionOf(qsizetype offset) const
{
    for (qsizetype line = 0; line < lineCount(); ++line) {
        if (offset <= lineLength(line))
            return { line, std::max<qsizetype>(offset, 0) };
        offset -= lineLength(line) + 1;
    }
    return end();
}

qsizetype RecordTextLines::offsetOf(TextPosition at) const
{
    at = clamp(at);
    qsizetype offset = at.column;
    for (qsizetype line = 0; line < at.line; ++line)
        offset += lineLength(line) + 1;
    return offset;
}

TextPosition RecordTextLines::clamp(TextPosition at) const
{
    at.line = std::clamp<qsizetype>(at.line, 0, lineCount() - 1);
    at.column = std::clamp<qsizetype>(at.column, 0, lineLength(at.line));
    return at;
}

bool FindIllegalCharacter(const RecordTextLines& text, TextPosition* at)
{
    for (qsizetype line = 0; line < text.lineCount(); ++line) {
        // A line holding one record's unedited words has text from FormatWord, so it is not
        // scanned.
        if (text.untouchedRecord(line))
            continue;
        // A line break settles a pending minus sign as the end does. A
        // record's word left whole is taken as it is.
        IllegalCharacterScan scan;
        // skipWord accepts a whole word only where a word may start. Elsewhere, for example after
        // a typed digit, the word is formatted and fed, so a "-001" after the digit is caught.
        text.forEachWordOrText(
            line, [&scan](std::int32_t, qsizetype length) { return scan.skipWord(length); },
            [&scan](QStringView piece) { scan.feed(piece); });
        // Skipped words advance the scan's index too, so the column is an index into the line's
        // text.
        if (const qsizetype column = scan.finish(); column >= 0) {
            *at = { line, column };
            return true;
        }
    }
    return false;
}
