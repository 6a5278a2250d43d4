/*
 * Writes the ASCII column export in one pass. WriteAsciiExport builds a Writer, whose run checks
 * the stores and recalculates a dirty engineering store. It then writes header, label line, rows
 * and end mark into an Output buffer. Output passes bytes to the device once 65536 have gathered;
 * after a short write it discards everything further, and run reports WriteFailed at the final
 * flush. Rows read words and time from the raw store, and in engineering mode values and time from
 * the engineering store.
 */
#include "asciiexport.h"

#include "wizards/columnwriter/core/numbertext.h"
#include "wizards/columnwriter/core/timeformatter.h"
#include "wizards/common/digitruns.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"

#include <QIODevice>

namespace marlog::columnwriter {

namespace {

// The flush threshold; Output reserves 4096 bytes beyond it for the row that crosses it.
constexpr size_t kFlushSize = 1 << 16;

// Buffers the file's bytes and hands them to the device in large blocks;
// remembers a refused write.
class Output {
public:
    explicit Output(QIODevice* device)
        : m_device(device)
    {
        m_buffer.reserve(kFlushSize + 4096);
    }
    std::string& buffer() { return m_buffer; }
    void append(const QByteArray& bytes) { m_buffer.append(bytes.constData(), size_t(bytes.size())); }
    void maybeFlush()
    {
        if (m_buffer.size() >= kFlushSize)
            flush();
    }
    // After one short or failed write m_failed stays set. Later flushes only clear the buffer, so
    // no bytes follow the gap, and every later call returns false.
    bool flush()
    {
        if (!m_failed && !m_buffer.empty()) {
            const qint64 n = m_device->write(m_buffer.data(), qint64(m_buffer.size()));
            m_failed = n != qint64(m_buffer.size());
        }
        m_buffer.clear();
        return !m_failed;
    }
    bool failed() const { return m_failed; }

private:
    QIODevice* m_device;
    std::string m_buffer;
    bool m_failed = false;
};

class Writer {
public:
    // m_eng is null in raw mode even when a store is passed, so each later "if (m_eng)" means
    // engineering mode. m_s and m_hooks are references to the caller's objects.
    Writer(IKVBRawdata* raw, ITLVEngdata* eng, const ExportSettings& s, QIODevice* device, const ExportHooks& hooks)
        : m_raw(raw)
        , m_eng(s.engineering ? eng : nullptr)
        , m_s(s)
        , m_hooks(hooks)
        , m_out(device)
        , m_time(s.timeFormat)
        , m_sep(ChannelSeparatorBytes(s).toStdString())
        , m_rowEnd(RecordSeparatorBytes(s).toStdString())
    {
    }

    ExportResult run();

private:
    struct Record {
        WordArray words;
        std::vector<double> values;
        TimeTag time;
    };
    bool bringUpToDate();
    void read(std::int64_t index, Record& r);
    void writeLabelLine(std::int64_t count);
    void writeRow(std::int64_t index, const Record& r, bool standard);
    template <class Values, class Append>
    void writeValues(const Values& values, bool standard, bool written, Append append);

    IKVBRawdata* m_raw;
    ITLVEngdata* m_eng;
    const ExportSettings& m_s;
    const ExportHooks& m_hooks;
    Output m_out;
    TimeFormatter m_time;
    std::string m_sep;
    std::string m_rowEnd;
    // 1-based channel numbers parsed from the order text; filled only when standard order is off.
    std::vector<int> m_order;
};

// A dirty store holds the values of before the last change of the records
// or the station: they are recalculated before anything is read, so that
// the count, the values and the times are those of the records as they
// stand.
bool Writer::bringUpToDate()
{
    BOOL dirty = FALSE;
    // If IsDirty itself fails, the store is read as it stands, without recalculation.
    if (m_eng->IsDirty(&dirty) != S_OK || !dirty)
        return true;
    if (m_hooks.recalculating)
        m_hooks.recalculating(true);
    const HRESULT hr = m_eng->Recalculate();
    if (m_hooks.recalculating)
        m_hooks.recalculating(false);
    return SUCCEEDED(hr);
}

void Writer::read(std::int64_t index, Record& r)
{
    // The tag is reset so a failed read cannot carry over the previous record's time. A failed
    // read also leaves empty words or values, which give a row without items.
    r.time = TimeTag();
    if (m_raw->GetRecord(std::int32_t(index), &r.words, &r.time) != S_OK)
        r.words.clear();
    if (m_eng) {
        TimeTag engTime = r.time;
        if (m_eng->GetRecordValues(std::int32_t(index), &r.values, &engTime) == S_OK)
            r.time = engTime;
        else
            r.values.clear();
    }
}

void Writer::writeLabelLine(std::int64_t count)
{
    std::string& b = m_out.buffer();
    if (m_s.recordNumbers) {
        b += ' ';
        b += m_sep;
    }
    // The time column of the label line is blanks as wide as the first record's formatted time, so
    // the labels line up with the rows.
    if (m_s.timeTags && count > 0) {
        Record first;
        read(0, first);
        std::string text;
        if (m_time.Append(first.time, text)) {
            b.append(text.size(), ' ');
            b += m_sep;
        }
    }
    std::int32_t columns = 0;
    if (m_eng)
        m_eng->GetChannelCount(&columns);
    else
        m_raw->GetMaxRecordLength(&columns);
    // A label is "Ch" plus the number padded to two characters. Raw gives "Ch 7" or "Ch12";
    // engineering inserts a space and appends eight blanks, as in "Ch  7" followed by eight
    // spaces.
    auto label = [&](int channel) {
        QByteArray text = m_eng ? QByteArray("Ch ") : QByteArray("Ch");
        QByteArray number = QByteArray::number(channel);
        if (number.size() < 2)
            number.prepend(' ');
        text += number;
        if (m_eng)
            text += "        ";
        b.append(text.constData(), size_t(text.size()));
        b += m_sep;
    };
    // In custom order the i-th label names the i-th order entry. Entries outside 1..columns, and
    // positions beyond the order list, get no label.
    for (int i = 0; i < columns; ++i) {
        if (m_s.standardOrder)
            label(i + 1);
        else if (size_t(i) < m_order.size() && m_order[size_t(i)] >= 1 && m_order[size_t(i)] <= columns)
            label(m_order[size_t(i)]);
    }
    b += m_rowEnd;
    b += m_rowEnd;
}

template <class Values, class Append>
void Writer::writeValues(const Values& values, bool standard, bool written, Append append)
{
    std::string& b = m_out.buffer();
    // In custom order, position i takes the value m_order[i]-1. With order "3 1" and values a, b,
    // c the row gets c, a. Positions past the order list and entries outside 1..n are skipped. A
    // separator precedes each item unless nothing was written yet and i is 0.
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i) {
        size_t at = i;
        if (!standard) {
            if (i >= m_order.size())
                continue;
            const int entry = m_order[i];
            if (entry < 1 || size_t(entry) > n)
                continue;
            at = size_t(entry - 1);
        }
        if (written || i != 0)
            b += m_sep;
        append(b, values[at]);
    }
}

void Writer::writeRow(std::int64_t index, const Record& r, bool standard)
{
    std::string& b = m_out.buffer();
    bool written = false;
    if (m_s.recordNumbers) {
        AppendIndex(b, index);
        written = true;
    }
    // The time goes in with its separator or not at all. If formatting fails, the buffer is cut
    // back to mark, which drops the separator too.
    if (m_s.timeTags && r.time.valid) {
        const size_t mark = b.size();
        if (written)
            b += m_sep;
        if (m_time.Append(r.time, b))
            written = true;
        else
            b.resize(mark);
    }
    if (m_eng)
        writeValues(r.values, standard, written, [](std::string& out, double v) { AppendEngValue(out, v); });
    else
        writeValues(r.words, standard, written, [](std::string& out, std::int32_t w) { AppendRawWord(out, w); });
    b += m_rowEnd;
}

ExportResult Writer::run()
{
    if (!m_raw || (m_s.engineering && !m_eng))
        return ExportResult::NoData;
    if (m_eng && !bringUpToDate())
        return ExportResult::NotRecalculated;

    // The count comes from the store that supplies the values. A failing call leaves 0, which ends
    // in NoRecords.
    std::int32_t count32 = 0;
    if (m_eng)
        m_eng->GetRecordCount(&count32);
    else
        m_raw->GetRecordCount(&count32);
    const std::int64_t count = count32;

    if (m_s.header) {
        m_out.append(m_s.headerText.toLatin1());
        m_out.append(QByteArrayLiteral("\r\n"));
    }
    if (!m_s.standardOrder)
        m_order = ParseChannelOrder(m_s.orderText);
    if (m_hooks.begin)
        m_hooks.begin(count);
    if (m_s.labelLine)
        writeLabelLine(count);

    ExportResult result = ExportResult::Written;
    // Header and label line are already buffered, so TooManyRecords and NoRecords still write them
    // at the final flush.
    if (count > kMaxExportRecords) {
        result = ExportResult::TooManyRecords;
    } else if (count < 1) {
        result = ExportResult::NoRecords;
    } else {
        // everyNth below 1 counts as 1; with 3 the indices 0, 3, 6… are read.
        const std::int64_t step = std::max(1, m_s.everyNth);
        bool asked = false;
        bool skipStamps = false;
        Record r;
        for (std::int64_t index = 0; index < count && !m_out.failed(); index += step) {
            read(index, r);
            // A time-stamp record has TimeStampMarker as its first word. The hook is asked once,
            // at the first such record, and only in engineering mode. A kept stamp row is written
            // in standard order.
            const bool stamp = !r.words.empty() && r.words.front() == TimeStampMarker;
            if (stamp && m_eng && !asked) {
                asked = true;
                skipStamps = m_hooks.removeTimeStamps && m_hooks.removeTimeStamps();
            }
            if (stamp && skipStamps)
                continue;
            writeRow(index, r, m_s.standardOrder || stamp);
            m_out.maybeFlush();
            if (m_hooks.progress)
                m_hooks.progress(index);
        }
        // The end mark follows an extra row separator. Its own line ends in CR LF whatever the
        // record separator is.
        if (m_s.endOfFileMark == EofHash || m_s.endOfFileMark == EofBrace) {
            m_out.buffer() += m_rowEnd;
            m_out.buffer() += m_s.endOfFileMark == EofHash ? "#\r\n" : "}\r\n";
        }
    }
    // The final flush also reports any earlier refused write, and that overrides every other
    // result.
    if (!m_out.flush())
        return ExportResult::WriteFailed;
    return result;
}

} // namespace

QString ExportResultMessage(ExportResult result)
{
    switch (result) {
    case ExportResult::NoData:
        return QStringLiteral("No data to Export !");
    case ExportResult::TooManyRecords:
        return QStringLiteral("Number of records exceeded %1").arg(kMaxExportRecords);
    case ExportResult::NoRecords:
        return QStringLiteral("No records available !");
    case ExportResult::WriteFailed:
        return QStringLiteral("Error Writing File !");
    case ExportResult::NotRecalculated:
        return QString::fromLatin1(EngdataNotRecalculatedText) + QStringLiteral("\nNothing has been exported.");
    case ExportResult::Written:
        break;
    }
    return QString();
}

// The text is converted to Latin-1 first, and each digit run becomes one entry: "3, 1;12" gives 3,
// 1, 12.
std::vector<int> ParseChannelOrder(const QString& text)
{
    std::vector<int> entries;
    marlog::wizards::ForEachDigitRun(QByteArrayView(text.toLatin1()), [&](int v) { entries.push_back(v); });
    return entries;
}

ExportResult WriteAsciiExport(IKVBRawdata* rawdata, ITLVEngdata* engdata, const ExportSettings& settings,
                              QIODevice* device, const ExportHooks& hooks)
{
    Writer writer(rawdata, engdata, settings, device, hooks);
    return writer.run();
}

} // namespace marlog::columnwriter
