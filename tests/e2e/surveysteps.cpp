/*
 * Builds the expected side of the end-to-end tests on a calibrated survey and checks documents
 * against it. SavedWords, SurveyWords, ReplacingRecords and AppendedRecords give record words, and
 * RetimeFromStamps gives them time tags. ValuesOf computes engineering values from the same
 * kCalibrations table that SetUpChannel writes into the sensors, so test and program share one
 * calibration. CompareRecords checks a raw-data store and CompareList checks a list view, each
 * returning an empty string on a match or a message naming the first mismatch.
 */
#include "surveysteps.h"

#include "documentsteps.h"
#include "printsteps.h"

#include "document/marlogdoc.h"
#include "marlogapp.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvsensor.h"
#include "listkit/reportlist/reportlistview.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace e2e {

namespace {

// A + B x + C x^2 + D x^3 of channels 1 to 3; channel 4 is virtual.
struct Calibration {
    double a, b, c, d;
};
// Entry i belongs to channel i + 1, and ValuesOf and SetUpChannel both index it that way.
const Calibration kCalibrations[] = { { -2.5, 0.01, 1e-6, 0.0 }, { 10.0, -0.5, 0.0, 0.0 }, { 0.0, 2.0, 0.0, 1e-9 } };
const QString kFormula = QStringLiteral(":a = CHANNEL(1,0);\r\n\r\ny = a * 2 + 1;");

} // namespace

WordArray SavedWords(int record)
{
    if (record == 0)
        return { 7, 26, 5, 1, 9, 0 };
    // Record 1, for example, holds {1037, 1989, 301, 0}.
    return { 1000 + 37 * record, 2000 - 11 * record, 300 + record * record, 0 };
}

std::vector<double> ValuesOf(const WordArray& words)
{
    std::vector<double> values;
    for (int c = 0; c < 3; ++c) {
        const Calibration& k = kCalibrations[c];
        const double x = words[std::size_t(c)];
        // For record 1, channel 2 gives 10 - 0.5 * 1989 = -984.5.
        values.push_back(k.a + k.b * x + k.c * x * x + k.d * x * x * x);
    }
    // This is the virtual channel's value, twice channel 1 plus one, computed here rather than
    // read through kFormula.
    values.push_back(values[0] * 2 + 1);
    return values;
}

namespace {

void SetUpChannel(Program& program, ITLVSensor* sensor, int channel)
{
    // Channels 1 to 3 take their polynomial from kCalibrations[channel - 1]; any higher channel
    // becomes the formula channel.
    if (channel <= 3) {
        const Calibration& k = kCalibrations[channel - 1];
        sensor->SetSensorInfo(QStringLiteral("CTD"), QStringLiteral("Channel %1").arg(channel), QString(), QString(),
            FALSE);
        sensor->SetCalibration(k.a, k.b, k.c, k.d, QStringLiteral("u"), QStringLiteral("unit"),
            TimeTag::fromParts(2026, 4, 1));
        return;
    }
    ITLVSensor* input = nullptr;
    // The formula's input 1 is the active document station's sensor 1, so it must already exist
    // when channel 4 is set up.
    program.ActiveDocument()->m_pStation->GetSensor(1, &input);
    ChannelSensorMap inputs;
    inputs.setAt(1, input);
    sensor->SetSensorInfo(QStringLiteral("Virtual"), QStringLiteral("Doubled"), QString(), QString(), TRUE);
    sensor->SetFunction(&inputs, kFormula);
}

} // namespace

bool SaveAndOpenSurvey(Program& program, const QString& path, int count, WordArray (*wordsOf)(int record))
{
    // The document is opened only if the save succeeded, because && short-circuits.
    return SaveSurvey(program, path, count, TimeTag::fromParts(2026, 5, 1, 8, 0, 0), 4, wordsOf, true,
               [&](ITLVSensor* sensor, int channel) { SetUpChannel(program, sensor, channel); })
        && program.App().OpenDocumentFile(path);
}

bool StoreIsDirty(CMarlogDoc* doc)
{
    // Starting at FALSE makes the store read as clean if IsDirty leaves the flag untouched.
    BOOL dirty = FALSE;
    doc->m_pEngdata->IsDirty(&dirty);
    return dirty != FALSE;
}

bool IsStamp(const WordArray& words)
{
    return !words.empty() && words.front() == TimeStampMarker;
}

namespace {
constexpr int kSecondStamp = 7;
} // namespace

WordArray SurveyWords(int record)
{
    // Record 7 becomes a second stamp, 09:30 by its words, although SurveyAsSaved still tags it
    // seven minutes after the first.
    return record == kSecondStamp ? WordArray { 7, 26, 5, 1, 9, 30 } : SavedWords(record);
}

std::vector<ExpectedRecord> SurveyAsSaved()
{
    std::vector<ExpectedRecord> records;
    for (int record = 0; record < kSurveyRecords; ++record)
        records.push_back({ SurveyWords(record), kStampTime.addSecs(60 * record) });
    return records;
}

void RetimeFromStamps(std::vector<ExpectedRecord>& records, int seconds)
{
    QDateTime base;
    int k = 0;
    for (ExpectedRecord& record : records) {
        if (IsStamp(record.words)) {
            const WordArray& w = record.words;
            // The words are read as year - 2000, month, day, hour and minute, so {7, 26, 5, 1, 9,
            // 0} means 1 May 2026 at 09:00.
            base = QDateTime(QDate(2000 + w[1], w[2], w[3]), QTime(w[4], w[5]));
            record.time = base;
            k = 0;
            continue;
        }
        // With 600 seconds, measurements after a 14:00 stamp get 14:00, 14:10, 14:20 and so on,
        // because k restarts at each stamp.
        record.time = base.addSecs(qint64(seconds) * k++);
    }
}

QByteArray ImportText(const std::vector<ExpectedRecord>& records)
{
    QByteArray text;
    for (const ExpectedRecord& record : records) {
        QByteArrayList words;
        for (std::int32_t word : record.words)
            words << QByteArray::number(word).rightJustified(4, '0');
        text += words.join(' ') + "\r\n";
    }
    return text;
}

std::vector<ExpectedRecord> ReplacingRecords()
{
    std::vector<ExpectedRecord> records { { { 7, 26, 6, 2, 14, 0 }, {} } };
    for (int k = 0; k < 8; ++k) {
        if (k == 4)
            records.push_back({ { 7, 26, 6, 2, 14, 40 }, {} });
        records.push_back({ { 500 + 13 * k, 40 + 3 * k, 777 - k * k, 0 }, {} });
    }
    // This yields 14:00 to 14:30, then a 14:40 stamp, then 14:40 to 15:10.
    RetimeFromStamps(records, 600);
    return records;
}

std::vector<ExpectedRecord> AppendedRecords()
{
    std::vector<ExpectedRecord> records;
    for (int k = 0; k < 5; ++k)
        records.push_back({ { 600 + 101 * k, 3000 - 7 * k, 50 + k, 0 }, {} });
    return records;
}

QString TagText(const std::optional<QDateTime>& time)
{
    return time ? time->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("no time");
}

QString TagText(const TimeTag& tag)
{
    return tag.valid ? tag.format(QStringLiteral("%Y-%m-%d %H:%M:%S")) : QStringLiteral("no time");
}

QString RecordWordsText(const WordArray& words)
{
    QStringList texts;
    for (std::int32_t w : words)
        texts << QString::number(w);
    return texts.join(QLatin1Char(' '));
}

QString CompareRecords(IKVBRawdata* store, const std::vector<ExpectedRecord>& expected)
{
    if (RecordCount(store) != std::int32_t(expected.size()))
        return QStringLiteral("%1 records, %2 expected").arg(RecordCount(store)).arg(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        WordArray words;
        TimeTag tag;
        store->GetRecord(std::int32_t(i), &words, &tag);
        // Tags are compared as TagText strings, so the comparison is to the second and an invalid
        // tag matches an empty optional.
        if (words != expected[i].words || TagText(tag) != TagText(expected[i].time))
            return QStringLiteral("record %1 holds %2 at %3, expected %4 at %5")
                .arg(i)
                .arg(RecordWordsText(words), TagText(tag), RecordWordsText(expected[i].words), TagText(expected[i].time));
    }
    return QString();
}

bool SameValue(double read, double expected)
{
    // The tolerance is relative, with a floor of 1e-5 in absolute terms near zero; for -984.5 it
    // is about 0.0098.
    return std::abs(read - expected) <= 1e-5 * std::max(1.0, std::abs(expected));
}

QString CompareList(CReportListView* list, const std::vector<ExpectedRecord>& records)
{
    // The six columns are the row number, the time and four engineering values, or the stamp text
    // and three blanks.
    if (list->GetItemCount() != int(records.size()) || list->GetColumnCount() != 6)
        return QStringLiteral("%1 rows of %2 columns, %3 rows of 6 expected")
            .arg(list->GetItemCount())
            .arg(list->GetColumnCount())
            .arg(records.size());
    for (int row = 0; row < int(records.size()); ++row) {
        const ExpectedRecord& record = records[std::size_t(row)];
        QStringList shown;
        for (int column = 0; column < 6; ++column)
            shown << list->GetCellText(row, column);
        QStringList expected { QString::number(row),
            record.time ? record.time->toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString() };
        // The number and time cells must match as text in both branches below.
        bool same = shown.mid(0, 2) == expected;
        if (IsStamp(record.words)) {
            // A stamp row must match all six cells exactly.
            expected << QString::fromLatin1("Time stamp") << QString() << QString() << QString();
            same = same && shown == expected;
        } else {
            const std::vector<double> values = ValuesOf(record.words);
            for (std::size_t k = 0; k < values.size(); ++k) {
                bool ok = false;
                // Value cells are parsed and compared within SameValue; the "%g" strings appear
                // only in the failure message.
                const double read = shown[qsizetype(k) + 2].toDouble(&ok);
                same = same && ok && SameValue(read, values[k]);
                expected << QString::asprintf("%g", values[k]);
            }
        }
        if (!same)
            return QStringLiteral("row %1 shows\n%2\nexpected\n%3")
                .arg(row)
                .arg(shown.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
    }
    return QString();
}

} // namespace e2e
