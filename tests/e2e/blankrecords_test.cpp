// A KVB whose unit holds records of missing words only (a slot with no
// reading), downloaded through the program from the emulated reader on
// COM3. The reader sends each record in its slot at the recording
// interval, and the time tags come from the time stamps and the place of
// each record: every record, blank or not, keeps its place, the interval
// is found, every time tag is the time of the record's slot, the list
// shows the blank record's words as "****" beside its time, and the file
// saved holds the same records and times when read back.
#include "documentsteps.h"
#include "programfixture.h"

#include "download/recordcounts.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/recordcheck.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

constexpr int kInterval = 600;
// Counted without time zones, as the time tags are.
const QDateTime kStart(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
const Emu::Record kBlank(4, Emu::kMissing);

// A KVB of `count` slots from kStart, one every kInterval seconds: a time
// stamp in each slot of `stamps` (the time of the slot after it), a
// record of missing words only in each slot of `blanks`, and a measurement
// record of its own words in every other slot.
std::vector<Emu::Record> Slots(int count, const std::vector<int>& stamps, const std::vector<int>& blanks)
{
    const auto in = [](const std::vector<int>& places, int i) { return std::find(places.begin(), places.end(), i) != places.end(); };
    std::vector<Emu::Record> records;
    int measured = 0; // the measurement slots before this one
    for (int i = 0; i < count; ++i) {
        if (in(stamps, i)) {
            const QDateTime t = kStart.addSecs(qint64(measured) * kInterval);
            records.push_back({ TimeStampMarker, t.date().year() - 2000, t.date().month(), t.date().day(),
                t.time().hour(), t.time().minute() });
            continue;
        }
        records.push_back(in(blanks, i) ? kBlank : Emu::Record { 4490, 100 + measured, 2000 - measured, 1240 });
        ++measured;
    }
    return records;
}

int MeasurementCount(const std::vector<Emu::Record>& records)
{
    return int(std::count_if(records.begin(), records.end(), [](const Emu::Record& r) { return r.front() != TimeStampMarker; }));
}

// The time of record i's slot as the raw data list shows it.
QString SlotTimeText(const std::vector<Emu::Record>& records, int i)
{
    int measured = 0;
    for (int k = 0; k < i; ++k)
        measured += records[size_t(k)].front() != TimeStampMarker;
    return kStart.addSecs(qint64(measured) * kInterval).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class BlankRecordsTest : public QObject {
    Q_OBJECT

private slots:
    // The places of the blank records a tester met (slots counted from 0):
    // each made the records after it one interval early up to the next
    // time stamp, and the last one left no interval to be found at all.
    // With the record count checked against the deployment, the blank
    // slot is a record obtained.
    void everyRecordKeepsItsSlotAndTime_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<std::vector<int>>("stamps");
        QTest::addColumn<std::vector<int>>("blanks");
        QTest::addColumn<bool>("checkCount");
        const std::vector<int> everyHundred { 0, 100, 200 };
        QTest::newRow("between the last stamp and the end") << 300 << everyHundred << std::vector<int> { 250 } << false;
        QTest::newRow("right after a stamp") << 300 << everyHundred << std::vector<int> { 101 } << false;
        QTest::newRow("three in a row") << 300 << everyHundred << std::vector<int> { 251, 252, 253 } << false;
        QTest::newRow("the only pair of stamps around it") << 150 << std::vector<int> { 0, 100 } << std::vector<int> { 50 }
                                                            << false;
        QTest::newRow("the last record, record count checked") << 300 << everyHundred << std::vector<int> { 299 } << true;
    }

    void everyRecordKeepsItsSlotAndTime()
    {
        QFETCH(int, count);
        QFETCH(std::vector<int>, stamps);
        QFETCH(std::vector<int>, blanks);
        QFETCH(bool, checkCount);
        const std::vector<Emu::Record> records = Slots(count, stamps, blanks);
        Reader reader;
        QVERIFY(reader.Start(3, records, 4000));
        Program program;
        const SheetCloser sheets;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        if (checkCount) {
            // Deployed at the first slot's time, recovered at the last's.
            const int measurements = MeasurementCount(records);
            doc->m_bCheckRecordCount = TRUE;
            doc->m_pWorkSession->SetDeploymentTimes(TimeTag::fromDateTime(kStart),
                TimeTag::fromDateTime(kStart.addSecs(qint64(measurements - 1) * kInterval)), FALSE);
        }
        program.Boxes().clear();
        QVERIFY(DownloadFromStart(program));

        QCOMPARE(recordcheck::CompareWithSent(store, records, count), QString());
        QCOMPARE(recordcheck::CompareTimesWithSent(store, records, count, kInterval), QString());
        const QString found = qualitytext::DetectedInterval(DateSpan::fromSeconds(kInterval));
        const QString checked = QString::fromLatin1(qualitytext::Equal);
        QTRY_VERIFY2(program.Boxes().texts().contains(checkCount ? checked : found),
            qPrintable(program.Boxes().texts().join(QStringLiteral(" | "))));
        QVERIFY(!program.Boxes().texts().contains(QString::fromLatin1(qualitytext::NoInterval)));

        // Each blank row: its slot's time, and "****" for every word.
        CMarlogView* view = program.ActiveView();
        QTRY_COMPARE(view->GetItemCount(), count);
        for (int row : blanks) {
            QCOMPARE(view->GetCellText(row, 1), SlotTimeText(records, row));
            for (int column = 2; column < 2 + int(kBlank.size()); ++column)
                QCOMPARE(view->GetCellText(row, column), QStringLiteral("****"));
        }

        QTemporaryDir folder;
        const ComPtr<IKVBRawdata> file = SaveAsAndRead(program, folder.path(), QStringLiteral("blanks.kvb"));
        QVERIFY(file);
        QCOMPARE(recordcheck::CompareWithSent(file.get(), records, count), QString());
        QCOMPARE(recordcheck::CompareTimesWithSent(file.get(), records, count, kInterval), QString());
        QVERIFY(ClosesWithoutAQuestion(program));
        program.Close();
    }
};

QTEST_MAIN(BlankRecordsTest)
#include "blankrecords_test.moc"
