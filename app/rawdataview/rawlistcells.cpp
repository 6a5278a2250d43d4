/*
 * Formats the raw list's contents: column titles by id, column widths from a caller's text
 * measure, cell texts and colours read from the record store, and the text lengths of whole
 * records. The record and time columns come first; channel n has id kFirstWordColumn + n - 1.
 * ColumnWidths caches widths by digit count, so one instance serves all the columns of a rebuild.
 */
#include "rawdataview/rawlistcells.h"

#include "platform/cnumbers.h"

#include <algorithm>
#include <cstdlib>

namespace rawlist {

ColumnTitles::ColumnTitles(int width, const ChannelTextMap* parameters)
    : m_width(std::max(0, width))
{
    if (parameters)
        m_parameters = *parameters;
}

bool ColumnTitles::IsPlainChannel(int columnId) const
{
    // Word column kFirstWordColumn is channel 1; a channel is plain when no parameter names it.
    return columnId >= kFirstWordColumn && !m_parameters.find(columnId - kFirstWordColumn + 1);
}

QString ColumnTitles::Title(int columnId) const
{
    if (columnId == kRecordColumn)
        return QStringLiteral("Record ");
    // The time column's title depends on whether any record width was given.
    if (columnId == kTimeColumn)
        return m_width > 0 ? QStringLiteral("Date & Time") : QStringLiteral("Measurements");
    if (columnId < kFirstWordColumn)
        return QString();
    const int channel = columnId - kFirstWordColumn + 1;
    if (const QString* name = m_parameters.find(channel))
        return marlog::CFormat("%d. ", channel) + *name;
    return marlog::CFormat("Ch. %d", channel);
}

ColumnWidths::ColumnWidths(Measure measure, QString timeSample, int margin)
    : m_measure(std::move(measure))
    , m_timeSample(std::move(timeSample))
    , m_margin(margin)
{
    const int zero = m_measure(QStringLiteral("0"));
    // Caching by digit count holds only when all ten digits measure as wide as '0'.
    m_digitsEven = true;
    // A raw word holds 16 bits: "%04d" of it is five digits at most.
    m_wordWidth = m_measure(QStringLiteral("****"));
    for (char d = '0'; d <= '9'; ++d) {
        m_digitsEven = m_digitsEven && m_measure(QString(QLatin1Char(d))) == zero;
        m_wordWidth = std::max(m_wordWidth, m_measure(QString(5, QLatin1Char(d))));
    }
}

int ColumnWidths::Of(const ColumnTitles& titles, int columnId)
{
    // The sample time sizes the time column only when the titles count more than two columns;
    // otherwise its title does.
    if (columnId == kTimeColumn && titles.Count() > 2)
        return m_measure(m_timeSample) + m_margin;
    if (columnId < kFirstWordColumn)
        return m_measure(titles.Title(columnId)) + m_margin;
    // When digits differ in width, or the channel is named, the title is measured each time.
    if (!m_digitsEven || !titles.IsPlainChannel(columnId))
        return std::max(m_measure(titles.Title(columnId)), m_wordWidth) + m_margin;
    // A plain channel's width depends only on the digit count of its number. Channel 7 has 1 digit
    // and channel 1234 has 4, and "Ch. 0000" is measured once for every 4-digit channel.
    int digits = 1;
    for (int channel = columnId - kFirstWordColumn + 1; channel >= 10; channel /= 10)
        ++digits;
    if (std::size_t(digits) >= m_byDigits.size())
        m_byDigits.resize(std::size_t(digits) + 1, 0);
    int& width = m_byDigits[std::size_t(digits)];
    if (width == 0)
        width = std::max(m_measure(QStringLiteral("Ch. ") + QString(digits, QLatin1Char('0'))), m_wordWidth) + m_margin;
    return width;
}

int WordTextLength(std::int32_t word)
{
    // A missing word shows as "****", four characters.
    if (word == MissingWord)
        return 4;
    // The length counts a sign and the digits and is raised to the four of %04d: -42 gives 3,
    // raised to 4, and 123456 gives 6.
    int length = word < 0 ? 2 : 1; // a sign and the last digit
    // The 64-bit std::abs gives the most negative 32-bit word a positive magnitude.
    for (std::int64_t rest = std::abs(std::int64_t(word)); rest >= 10; rest /= 10)
        ++length;
    return std::max(4, length);
}

RecordTextExtents MeasureRecordTexts(IKVBRawdata* records, int count)
{
    RecordTextExtents extents;
    // A negative count gives empty vectors. A row whose read fails keeps length 0 and stays
    // untimed.
    extents.lengths.assign(std::size_t(std::max(0, count)), 0);
    extents.timed.assign(std::size_t(std::max(0, count)), false);
    WordArray words;
    TimeTag time;
    for (int row = 0; records && row < count; ++row) {
        if (FAILED(records->GetRecord(row, &words, &time)))
            continue;
        extents.lengths[std::size_t(row)] = int(words.size());
        extents.timed[std::size_t(row)] = time.valid;
        if (words.size() > extents.longestWords.size())
            extents.longestWords.resize(words.size(), 0);
        for (std::size_t k = 0; k < words.size(); ++k) {
            std::uint8_t& longest = extents.longestWords[k];
            // Keeps the longest text per word position across all records; the longest word text
            // is 11 characters, so a byte holds it.
            longest = std::max<std::uint8_t>(longest, std::uint8_t(WordTextLength(words[k])));
        }
    }
    return extents;
}

QString CellText(IKVBRawdata* records, int row, int columnId, bool usDateFormat)
{
    // The record column shows the row index itself, even without a store.
    if (columnId == kRecordColumn)
        return marlog::CFormat("%d", row);
    if (!records)
        return QString();
    if (columnId == kTimeColumn) {
        TimeTag time;
        if (FAILED(records->GetRecordTime(row, &time)) || !time.valid)
            return QString();
        return time.displayText(usDateFormat);
    }
    std::int32_t word = 0;
    // Ids before kFirstWordColumn other than the record and time columns, and failed reads, give
    // empty text.
    if (columnId < kFirstWordColumn || FAILED(records->GetRecordWord(row, columnId - kFirstWordColumn, &word)))
        return QString();
    if (word == MissingWord)
        return QStringLiteral("****");
    // Words are zero-padded to four characters: 7 shows as "0007" and -7 as "-007".
    return marlog::CFormat("%04d", static_cast<int>(word));
}

std::optional<ColorRef> CellColor(IKVBRawdata* records, int row, int columnId)
{
    BOOL marked = FALSE;
    // A marked record colours every cell of its row, over the per-column colours.
    if (records && SUCCEEDED(records->IsRecordMarked(row, &marked)) && marked)
        return kMarkedColor;
    // Unmarked rows colour the record, time and first word columns; the other word columns keep
    // the default.
    if (columnId == kRecordColumn || columnId == kFirstWordColumn)
        return kReferenceColor;
    if (columnId == kTimeColumn)
        return kTimeColor;
    return std::nullopt;
}

} // namespace rawlist
