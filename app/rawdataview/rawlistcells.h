#pragma once
// What the raw data list shows of a raw-record store: column titles, cell
// texts and cell colours, by column id (0 record number, 1 date and time,
// 2 + k word k).
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "listkit/reportlist/core/colorref.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include <optional>

namespace rawlist {

inline constexpr int kRecordColumn = 0;
inline constexpr int kTimeColumn = 1;
inline constexpr int kFirstWordColumn = 2;

inline constexpr ColorRef kMarkedColor = 0xFF0000;    // blue
inline constexpr ColorRef kReferenceColor = 0x808080; // grey: record number, channel 1
inline constexpr ColorRef kTimeColor = 0x808000;      // teal

// The column titles of a list of records `width` words long at most:
// "Record ", "Date & Time", then per channel c (1..width) "%d. " and the
// parameter name of c, or "Ch. %d" when the station names none. Without
// words (width 0) the list's two first columns, "Record " and
// "Measurements". A title is made when it is asked for, so a record of
// millions of words costs no title until its column is on screen.
class ColumnTitles {
public:
    ColumnTitles() = default;
    ColumnTitles(int width, const ChannelTextMap* parameters);
    // Titles by column id (0 record number, 1 time, 2 + k word k).
    int Count() const { return m_width + 2; }
    QString Title(int columnId) const;
    // Whether a channel's title is its own "Ch. %d" (no parameter name).
    bool IsPlainChannel(int columnId) const;

private:
    int m_width = 0;
    ChannelTextMap m_parameters;
};

// The width of every column as the list sizes it: its title's extent plus
// a margin, the time column as wide as a time, a word's column at least as
// wide as the widest word it can show (five digits, or "****"). Titles
// "Ch. %d" of as many digits are as wide when the font's digits are, so
// each digit count is measured once: a million columns are sized in a few
// measurements.
class ColumnWidths {
public:
    using Measure = std::function<int(const QString&)>;
    ColumnWidths(Measure measure, QString timeSample, int margin);
    int Of(const ColumnTitles& titles, int columnId);

private:
    Measure m_measure;
    QString m_timeSample;
    int m_margin;
    bool m_digitsEven = false;
    int m_wordWidth = 0; // the widest text of a word
    std::vector<int> m_byDigits; // "Ch. " and n digits; 0 = not measured yet
};

// The characters of a word's text in the list: "%04d" of it, "****" for
// a missing word.
int WordTextLength(std::int32_t word);

// What a printout needs of the records besides their texts: each record's
// length in words and whether it shows a time (a valid time tag), and per
// word index the characters of the longest text its column shows; one
// pass over the words.
struct RecordTextExtents {
    std::vector<int> lengths;
    std::vector<bool> timed;
    std::vector<std::uint8_t> longestWords;
};
RecordTextExtents MeasureRecordTexts(IKVBRawdata* records, int count);

// The text of one cell; empty when the record or word cannot be read or
// the time is not valid.
QString CellText(IKVBRawdata* records, int row, int columnId, bool usDateFormat);

// The colour of one cell, or none (the list's row colour).
std::optional<ColorRef> CellColor(IKVBRawdata* records, int row, int columnId);

} // namespace rawlist
