#pragma once
// Reads record lines from a file's bytes as they arrive, in pieces of any
// size: a piece may end inside a line, a number or a "-001". Between pieces
// only the number being read is kept, never the line, so a file of any
// size and lines of any length are read in the memory of their records.
//
// The rules of the import (docs/FORMATS.md): lines end at LF; a line is a
// record line when it starts with a digit, or with the export's missing
// word "-001" not followed by a digit. Every run of digits is a field and
// every other character (CR among them) only separates fields. The fields
// from the start field on are the record's words; a field above 65535, and
// "001" right after a minus sign that follows no digit, read as the
// missing word.
#include "interfaces/types.h"
#include "wizards/common/digitruns.h"

#include <QByteArrayView>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace marlog::legacyintake {

inline constexpr int kMaxStartField = 15;
// The largest value a raw word holds.
inline constexpr int kMaxRawWord = 65535;

// `Sink` takes sink.Word(word) for every word of a record line, in order,
// and sink.EndRecord() after the last word of a line that gave words.
template <class Sink>
class ImportScanner {
public:
    ImportScanner(int startField, Sink& sink)
        : m_startField(startField)
        , m_sink(sink)
    {
    }

    void Feed(QByteArrayView bytes)
    {
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        while (p < end) {
            switch (m_line) {
            case Line::Skip: {
                const void* lf = std::memchr(p, '\n', std::size_t(end - p));
                if (!lf)
                    return;
                p = static_cast<const char*>(lf) + 1;
                StartLine();
                break;
            }
            case Line::Start:
                if (marlog::wizards::IsDecimalDigit(*p)) {
                    m_line = Line::Record;
                } else if (*p == '-') {
                    m_line = Line::Minus;
                    m_prev = '-';
                    ++p;
                } else if (*p == '\n') {
                    ++p;
                } else {
                    m_line = Line::Skip;
                }
                break;
            case Line::Minus:
                // Only "-001" (not followed by a digit) starts a record:
                // the run that follows decides when it ends.
                if (marlog::wizards::IsDecimalDigit(*p)) {
                    m_line = Line::Record;
                    m_firstRunDecides = true;
                } else if (*p == '\n') {
                    ++p;
                    StartLine();
                } else {
                    m_line = Line::Skip;
                }
                break;
            case Line::Record:
                p = ScanRecord(p, end);
                break;
            }
        }
    }

    // The end of the file ends its last line.
    void Finish()
    {
        if (m_line == Line::Record) {
            if (m_inRun)
                EndRun();
            EndRecord();
        }
        StartLine();
    }

private:
    enum class Line { Start, Minus, Record, Skip };

    // Reads a record line up to its LF or the end of the piece; returns
    // where it stopped.
    const char* ScanRecord(const char* p, const char* end)
    {
        while (p < end) {
            const char c = *p;
            if (marlog::wizards::IsDecimalDigit(c)) {
                if (!m_inRun) {
                    m_inRun = true;
                    m_runLength = 0;
                    m_value = 0;
                    m_afterMinus = m_prev == '-' && !marlog::wizards::IsDecimalDigit(m_beforePrev);
                }
                if (m_runLength < 4)
                    ++m_runLength;
                if (m_value <= std::uint32_t(kMaxRawWord))
                    m_value = m_value * 10 + std::uint32_t(c - '0');
            } else if (m_inRun) {
                EndRun();
                if (m_line == Line::Skip)
                    return p;
            }
            if (c == '\n') {
                EndRecord();
                StartLine();
                return p + 1;
            }
            m_beforePrev = m_prev;
            m_prev = c;
            ++p;
        }
        return p;
    }

    void EndRun()
    {
        m_inRun = false;
        const bool missingText = m_afterMinus && m_runLength == 3 && m_value == 1;
        if (m_firstRunDecides) {
            m_firstRunDecides = false;
            if (!missingText) {
                m_line = Line::Skip;
                return;
            }
        }
        if (m_field >= m_startField) {
            m_sink.Word(missingText || m_value > std::uint32_t(kMaxRawWord) ? MissingWord : std::int32_t(m_value));
            m_words = true;
        }
        if (m_field < INT_MAX)
            ++m_field;
    }

    void EndRecord()
    {
        if (m_words)
            m_sink.EndRecord();
    }

    void StartLine()
    {
        m_line = Line::Start;
        m_field = 0;
        m_words = false;
        m_inRun = false;
        m_firstRunDecides = false;
        m_prev = '\n';
        m_beforePrev = '\n';
    }

    const int m_startField;
    Sink& m_sink;
    Line m_line = Line::Start;
    int m_field = 0;
    bool m_words = false;           // the line gave a word
    bool m_inRun = false;
    bool m_firstRunDecides = false; // the line started with a minus sign
    bool m_afterMinus = false;      // the run follows a minus sign that follows no digit
    int m_runLength = 0;            // counted up to 4
    std::uint32_t m_value = 0;      // stops growing above 65535
    char m_prev = '\n';             // the two characters before the current one
    char m_beforePrev = '\n';
};

// A sink that keeps every record of a text, for texts held whole.
struct ImportRecordList {
    std::vector<WordArray> records;
    WordArray words;
    void Word(std::int32_t w) { words.push_back(w); }
    void EndRecord()
    {
        records.push_back(words);
        words.clear();
    }
};

} // namespace marlog::legacyintake
