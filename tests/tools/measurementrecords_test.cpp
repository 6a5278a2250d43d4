// Which records the tools read as measurements: time-stamp records are
// left out of every series and counted, whether the store says so itself
// or only its first word tells.
#include "tools/common/measurementrecords.h"
#include "tools/common/recordvalues.h"

#include "spectrum_fakes.h"

#include <gtest/gtest.h>

namespace {

// Words with a store that answers IsTimeStampRecord (as the real one does)
// or not (then the first word tells).
struct WordStore : spectrumfakes::WordRawdata {
    bool answersStamp = true;
    void add(const WordArray& w, double date)
    {
        words.push_back(w);
        times.push_back(TimeTag::fromDate(date));
    }
    HRESULT IsTimeStampRecord(std::int32_t i, BOOL* stamp) override
    {
        if (!answersStamp)
            return E_NOTIMPL;
        if (i < 0 || size_t(i) >= words.size())
            return E_INVALIDARG;
        *stamp = !words[size_t(i)].empty() && words[size_t(i)][0] == TimeStampMarker;
        return S_OK;
    }
    HRESULT GetRecordWord(std::int32_t i, std::int32_t w, std::int32_t* value) override
    {
        if (i < 0 || size_t(i) >= words.size() || w < 0 || size_t(w) >= words[size_t(i)].size())
            return E_INVALIDARG;
        *value = words[size_t(i)][size_t(w)];
        return S_OK;
    }
    HRESULT GetRecordLength(std::int32_t i, std::int32_t* n) override
    {
        if (i < 0 || size_t(i) >= words.size())
            return E_INVALIDARG;
        *n = std::int32_t(words[size_t(i)].size());
        return S_OK;
    }
};

// An engineering store whose values a station computed for every record,
// time stamps included (as a station does from any words).
struct ComputedEngdata : fakes::FakeEngdata {
    IKVBRawdata* raw = nullptr;
    HRESULT GetRawdata(IKVBRawdata** r) override
    {
        *r = raw;
        return S_OK;
    }
};

constexpr double kDay0 = 45413.0; // 2024-05-01

// A stamp, three measurements of eight words, a stamp, two measurements;
// a measurement's value is its word 1.
struct Document {
    ComPtr<WordStore> raw { new WordStore };
    ComPtr<ComputedEngdata> eng { new ComputedEngdata };
    Document()
    {
        eng->raw = raw.get();
        const WordArray stamp { TimeStampMarker, 24, 5, 1, 0, 0 };
        auto measurement = [](int v) { return WordArray { 4490, v, 3, 4, 5, 6, 7, 8 }; };
        const std::vector<WordArray> records { stamp, measurement(10), measurement(11), measurement(12), stamp,
            measurement(13), measurement(14) };
        const double times[] = { 0, 0, 1, 2, 3, 3, 4 };
        for (size_t i = 0; i < records.size(); ++i) {
            raw->add(records[i], kDay0 + times[i] / 24.0);
            EngdataRecord r;
            r.time = TimeTag::fromDate(kDay0 + times[i] / 24.0);
            for (std::int32_t w : records[i])
                r.values.push_back(0.5 * w);
            eng->records.push_back(r);
        }
    }
};

} // namespace

TEST(MeasurementRecords, StampsAreToldByTheStoreOrByTheFirstWord)
{
    for (const bool answers : { true, false }) {
        SCOPED_TRACE(answers ? "store answers" : "first word");
        Document doc;
        doc.raw->answersStamp = answers;
        const MeasurementRecords m(doc.raw.get(), 7);
        EXPECT_EQ(m.count(), 5);
        EXPECT_EQ(m.timeStamps(), 2);
        const std::int32_t expected[] = { 1, 2, 3, 5, 6 };
        for (std::int32_t i = 0; i < m.count(); ++i)
            EXPECT_EQ(m.record(i), expected[i]);
        EXPECT_TRUE(m.isTimeStamp(0));
        EXPECT_TRUE(m.isTimeStamp(4));
        EXPECT_FALSE(m.isTimeStamp(5));
        EXPECT_FALSE(m.isTimeStamp(7));
        EXPECT_FALSE(m.isTimeStamp(-1));
    }
    // Without a raw store every record is a measurement; a count beyond the
    // raw records finds no stamps past them.
    const MeasurementRecords none(nullptr, 3);
    EXPECT_EQ(none.count(), 3);
    EXPECT_EQ(none.timeStamps(), 0);
    Document doc;
    EXPECT_EQ(MeasurementRecords(doc.raw.get(), 9).timeStamps(), 2);
    EXPECT_EQ(MeasurementRecords(doc.raw.get(), 0).count(), 0);
}

TEST(MeasurementRecords, SeriesOfEitherStoreLeaveTheStampsOutAndCountThem)
{
    struct Case {
        const char* name;
        bool engineering;
        bool window;
        double fromHour, toHour;
        std::vector<double> values;
        int leftOut;
    };
    const Case cases[] = {
        { "raw words", false, false, 0, 0, { 10, 11, 12, 13, 14 }, 2 },
        { "engineering values", true, false, 0, 0, { 5, 5.5, 6, 6.5, 7 }, 2 },
        // The second stamp carries 03:00, the time of the measurement after it.
        { "raw, window 01:00-03:00", false, true, 1, 3, { 11, 12, 13 }, 1 },
        { "engineering, window 01:00-02:00", true, true, 1, 2, { 5.5, 6 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const RecordSelection selection { c.engineering, c.window, TimeTag::fromDate(kDay0 + c.fromHour / 24.0),
            TimeTag::fromDate(kDay0 + c.toHour / 24.0) };
        std::vector<double> series;
        const int leftOut = ForEachRecord(doc.raw.get(), doc.eng.get(), selection,
            [&](const std::vector<double>& values) { series.push_back(values[1]); });
        EXPECT_EQ(series, c.values);
        EXPECT_EQ(leftOut, c.leftOut);
        // The engineering store finds its raw records itself.
        if (c.engineering) {
            series.clear();
            EXPECT_EQ(ForEachRecord(nullptr, doc.eng.get(), selection,
                          [&](const std::vector<double>& values) { series.push_back(values[1]); }),
                c.leftOut);
            EXPECT_EQ(series, c.values);
        }
    }
}

TEST(MeasurementRecords, CountsAndChannelsAreThoseOfTheMeasurements)
{
    Document doc;
    EXPECT_EQ(StoreRecordCount(doc.raw.get(), doc.eng.get(), false), 7);
    EXPECT_EQ(MeasurementCount(doc.raw.get(), doc.eng.get(), false), 5);
    EXPECT_EQ(MeasurementCount(nullptr, doc.eng.get(), true), 5);
    // The six-word stamps are shorter than every measurement.
    EXPECT_EQ(StoreChannelCount(doc.raw.get(), doc.eng.get(), false), 8);
    doc.raw->add({ 4490, 1, 2 }, kDay0 + 5 / 24.0);
    EXPECT_EQ(StoreChannelCount(doc.raw.get(), doc.eng.get(), false), 3);
}

TEST(MeasurementRecords, StampsWithinAWindowAndTheirCaption)
{
    Document doc;
    const MeasurementRecords m(doc.raw.get(), 7);
    EXPECT_EQ(TimeStampsWithin(doc.eng.get(), m, false, 0, 0), 2);
    EXPECT_EQ(TimeStampsWithin(doc.eng.get(), m, true, kDay0, kDay0 + 2 / 24.0), 1);
    EXPECT_EQ(TimeStampsWithin(doc.eng.get(), m, true, kDay0 + 1 / 24.0, kDay0 + 2 / 24.0), 0);

    EXPECT_EQ(TimeStampsLeftOutText(0), QString());
    EXPECT_EQ(TimeStampsLeftOutText(1), QStringLiteral("1 time stamp left out"));
    EXPECT_EQ(TimeStampsLeftOutText(14), QStringLiteral("14 time stamps left out"));
}
