// The station's archive record, byte for byte, and loads that fail whole.
#include "stationtestsupport.h"

namespace {

using namespace stationtest;

// Fixture for the archive record tests; message boxes are recorded by the base fixture, so load
// failures can be checked against what was shown.
class StationRecord : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        // Virtual sensors here get their formulas from FakeParser, so it is registered after the
        // base SetUp has registered the station classes.
        RegisterFakeParser();
    }

    // Builds a station with one sensor per listed channel, in the given order; each sensor's type
    // text names its channel, so no two sensor records are alike.
    static ComPtr<ISiteModel> WithChannels(const std::vector<std::int32_t>& channels)
    {
        ComPtr<ISiteModel> station = NewStation();
        for (std::int32_t ch : channels) {
            ITLVSensor* s = nullptr;
            station->AddSensor(ch, &s);
            s->SetSensorInfo(QStringLiteral("Type %1").arg(ch), QString(), QString(), QString(), FALSE);
            // Offset equals the channel and slope is 1, so the engineering value is channel + raw;
            // for example, channel 3 with raw 100 gives 103.
            SetPolynomial(s, ch, 1.0);
        }
        return station;
    }

    // The channel numbers in a record, read by skipping each sensor record.
    static std::vector<std::int32_t> StoredChannels(const QByteArray& record)
    {
        // QBuffer needs a non-const array, so the record is copied before reading.
        QByteArray copy = record;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        Archive ar(&buffer, Archive::Load);
        // The version word; its value is not checked here.
        ar.readUInt32();
        // Reference reading, which sits before the texts (FEFFFFFF for -2 in FieldsInRecordOrder).
        ar.readInt32();
        for (int i = 0; i < 5; ++i)
            ar.readString();
        // Channel count; each entry after it is an int32 channel followed by that sensor's own
        // record.
        const std::uint32_t n = ar.readUInt32();
        std::vector<std::int32_t> out;
        for (std::uint32_t i = 0; i < n && ar.ok(); ++i) {
            out.push_back(ar.readInt32());
            ComPtr<ITLVSensor> skip = NewSensor();
            // A fresh sensor reads exactly one sensor record, which is how the walk skips to the
            // next channel number.
            EXPECT_EQ(skip->Serialize(&ar), S_OK);
        }
        // The walk must land exactly on the end; trailing or missing bytes fail here.
        EXPECT_TRUE(ar.ok() && ar.remaining() == 0);
        return out;
    }

    static StationInfo InfoOf(ISiteModel* s)
    {
        StationInfo i;
        s->GetStationInfo(&i.instrumentType, &i.serialNumber, &i.mainFunction, &i.referenceReading, &i.owner,
                          &i.generalInfo);
        return i;
    }
};

TEST_F(StationRecord, NewStationIsTwentyEightBytes)
{
    ComPtr<ISiteModel> station = NewStation();
    // 4 version + 4 reading + five texts (empty, 0B length byte plus 11 characters, three empties)
    // + 4 count: 4+4+1+12+3+4 = 28.
    const QByteArray expected = Hex("01000000" "00000000" "00" "0B") + "Not defined" + Hex("00" "00" "00" "00000000");
    ASSERT_EQ(expected.size(), 28);
    EXPECT_EQ(Store(station.get()), expected);

    // Loading into a station that already has channels 1 and 2 must replace them, not merge:
    // afterwards it has no channels and default info.
    ComPtr<ISiteModel> loaded = WithChannels({1, 2});
    ASSERT_EQ(Load(loaded.get(), expected), S_OK);
    EXPECT_EQ(InfoOf(loaded.get()), StationInfo {});
    std::int32_t count = -1;
    loaded->GetNumberOfChannels(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(StationRecord, FieldsInRecordOrder)
{
    ComPtr<ISiteModel> station = NewStation();
    station->SetStationInfo(QStringLiteral("I"), QStringLiteral("S"), QStringLiteral("M"), -2, QStringLiteral("O"),
                            QStringLiteral("G"));
    // The texts are stored in the order G, I, M, O, S, not the argument order I, S, M, O, G; each
    // one-character text is a 01 length byte followed by the character.
    EXPECT_EQ(Store(station.get()), Hex("01000000" "FEFFFFFF" "0147" "0149" "014D" "014F" "0153" "00000000"));

    // Text lengths: one byte below 255, then FF and 16 bits.
    station->SetStationInfo(QString(254, QLatin1Char('a')), QString(), QString(), 0, QString(), QString(255, QLatin1Char('g')));
    const QByteArray bytes = Store(station.get());
    // General info now comes first and is 255 long, so it gets the FF marker plus 16-bit
    // little-endian 255 (FF 00).
    EXPECT_EQ(bytes.mid(8, 3), Hex("FFFF00"));
    // Instrument type starts after that 3-byte header and 255 characters, and its length of 254
    // fits in one byte.
    EXPECT_EQ(bytes.mid(8 + 3 + 255, 1), Hex("FE"));
}

TEST_F(StationRecord, AnyVersionWordLoads)
{
    QByteArray record = Store(WithChannels({2}).get());
    // Only the low byte of the version word is changed; loading ignores it.
    record[0] = 7;
    ComPtr<ISiteModel> loaded = NewStation();
    ASSERT_EQ(Load(loaded.get(), record), S_OK);
    EXPECT_EQ(WalkOrder(loaded.get()), (std::vector<std::int32_t> {2}));
    // Store always writes version 1, so the record is restored before comparing the re-stored
    // bytes.
    record[0] = 1;
    EXPECT_EQ(Store(loaded.get()), record);
}

TEST_F(StationRecord, ChannelOrderAndStoreLoadStore)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> inserted, stored;
    };
    // For channels 1 to 20 the stored order starts at 16..20 and then runs 1..15, so the record
    // does not follow ascending channel order.
    std::vector<std::int32_t> upTo20, stored20 {16, 17, 18, 19, 20};
    for (int c = 1; c <= 20; ++c)
        upTo20.push_back(c);
    for (int c = 1; c <= 15; ++c)
        stored20.push_back(c);
    // Each case pins the walk order the record uses; the sparse case shows that neither insertion
    // order nor sorted order is kept.
    const Case cases[] = {
        {"1, 2, 3", {1, 2, 3}, {1, 2, 3}},
        {"3, 1, 2", {3, 1, 2}, {3, 1, 2}},
        {"1 to 20", upTo20, stored20},
        {"sparse and negative", {40, -3, 5, 400}, {-3, 400, 40, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<ISiteModel> station = WithChannels(c.inserted);
        const QByteArray first = Store(station.get());
        EXPECT_EQ(StoredChannels(first), c.stored);
        ComPtr<ISiteModel> loaded = NewStation();
        ASSERT_EQ(Load(loaded.get(), first), S_OK);
        // Store, load, store must give identical bytes for every case, including the sparse one.
        EXPECT_EQ(Store(loaded.get()), first);
        BOOL equal = FALSE;
        station->IsEqual(loaded.get(), &equal);
        EXPECT_EQ(equal, c.name != std::string("sparse and negative")) << "equal unless channels have gaps";
    }
}

TEST_F(StationRecord, LoadedVirtualSensorIsBoundToTheLoadedSensors)
{
    ComPtr<ISiteModel> station = WithChannels({1, 2, 3});
    ITLVSensor* v = nullptr;
    station->AddSensor(4, &v);
    v->SetSensorInfo(QStringLiteral("Virtual"), QString(), QString(), QString(), TRUE);
    ChannelSensorMap inputs;
    inputs.setAt(2, [&] { ITLVSensor* s; station->GetSensor(2, &s); return s; }());
    inputs.setAt(3, [&] { ITLVSensor* s; station->GetSensor(3, &s); return s; }());
    // FakeParser declares channels 2 and 3 as inputs; the text after the last "+" is "b", which
    // reads as 0, so the value is plain a + b.
    v->SetFunction(&inputs, QStringLiteral(":a = CHANNEL(2,0); :b = CHANNEL(3,0); y = a + b;"));
    const QByteArray record = Store(station.get());

    ComPtr<ISiteModel> loaded = NewStation();
    ASSERT_EQ(Load(loaded.get(), record), S_OK);
    station = nullptr; // the objects the record was stored from are gone
    ITLVSensor* lv = nullptr;
    ITLVSensor* l2 = nullptr;
    ITLVSensor* l3 = nullptr;
    loaded->GetSensor(4, &lv);
    loaded->GetSensor(2, &l2);
    loaded->GetSensor(3, &l3);
    ChannelSensorMap bound;
    lv->GetInputSensors(&bound);
    EXPECT_EQ(bound.count(), 2);
    EXPECT_EQ(*bound.find(2), l2);
    EXPECT_EQ(*bound.find(3), l3);
    // One raw word per channel 1 to 4. Channels 1 to 3 give 1+0, 2+10 and 3+100; virtual channel 4
    // sums 12 and 103 into 115, which holds only if its inputs are the loaded sensors.
    const WordArray raw {0, 10, 100, 0};
    std::vector<double> values;
    loaded->CalculateEngValues(&raw, &values);
    EXPECT_EQ(values, (std::vector<double> {1, 12, 103, 115}));
    // Rebinding the inputs must not change what is stored.
    EXPECT_EQ(Store(loaded.get()), record);
}

TEST_F(StationRecord, InputOnAChannelTheStationLacksStaysUnbound)
{
    ComPtr<ISiteModel> station = WithChannels({1, 2});
    ITLVSensor* v = nullptr;
    station->AddSensor(3, &v);
    v->SetSensorInfo(QStringLiteral("Virtual"), QString(), QString(), QString(), TRUE);
    ComPtr<ITLVSensor> outside = NewSensor();
    ChannelSensorMap inputs;
    inputs.setAt(2, [&] { ITLVSensor* s; station->GetSensor(2, &s); return s; }());
    // Channel 9 is a sensor outside the station, so the loaded station has nothing on that channel
    // to bind it to.
    inputs.setAt(9, outside.get());
    v->SetFunction(&inputs, QStringLiteral(":a = CHANNEL(2,0); :b = CHANNEL(9,0); y = a + b;"));
    ComPtr<ISiteModel> loaded = NewStation();
    ASSERT_EQ(Load(loaded.get(), Store(station.get())), S_OK);
    ITLVSensor* lv = nullptr;
    loaded->GetSensor(3, &lv);
    ChannelSensorMap bound;
    lv->GetInputSensors(&bound);
    ASSERT_TRUE(bound.contains(9));
    // The key survives the load with a null sensor rather than being dropped.
    EXPECT_EQ(*bound.find(9), nullptr);
    const WordArray raw {0, 0, 0};
    std::vector<double> values;
    loaded->CalculateEngValues(&raw, &values);
    // With channel 9 unbound, the virtual sensor yields -1 instead of a sum.
    EXPECT_EQ(values[2], -1.0);
}

TEST_F(StationRecord, DuplicateChannelLastEntryWins)
{
    // Two entries for channel 1; build the record by hand from sensor records.
    ComPtr<ITLVSensor> first = NewSensor(), second = NewSensor();
    first->SetSensorInfo(QStringLiteral("first"), QString(), QString(), QString(), FALSE);
    second->SetSensorInfo(QStringLiteral("second"), QString(), QString(), QString(), FALSE);
    // Version 1, reading 0, five empty texts and a count of 2, then two entries that both name
    // channel 1.
    const QByteArray record = Hex("01000000" "00000000" "00" "00" "00" "00" "00" "02000000") + Hex("01000000")
        + Store(first.get()) + Hex("01000000") + Store(second.get());
    ComPtr<ISiteModel> loaded = NewStation();
    ASSERT_EQ(Load(loaded.get(), record), S_OK);
    std::int32_t count = 0;
    loaded->GetNumberOfChannels(&count);
    // The second entry replaces the first rather than adding a channel, so the count stays 1.
    EXPECT_EQ(count, 1);
    ITLVSensor* s = nullptr;
    loaded->GetSensor(1, &s);
    QString type;
    s->GetSensorType(&type);
    EXPECT_EQ(type, QStringLiteral("second"));
}

TEST_F(StationRecord, FailedLoadLeavesTheStationAsItWas)
{
    ComPtr<ISiteModel> source = WithChannels({1, 2, 3});
    source->SetStationInfo(QStringLiteral("RCM"), QStringLiteral("9"), QString(), 5, QString(), QString());
    const QByteArray good = Store(source.get());
    QByteArray hugeCount = Store(NewStation().get());
    // Byte 27 is the top byte of the little-endian count in the 28-byte empty record, so the count
    // becomes 0x40000000 with no sensor data behind it.
    hugeCount[27] = char(0x40);

    std::vector<std::pair<std::string, QByteArray>> bad {{"empty", {}}, {"channel count beyond the data", hugeCount}};
    // Cuts fall inside the header, inside the texts, inside sensor records, and one byte short of
    // the end.
    for (int cut : {3, 20, 30, 40, int(good.size()) / 2, int(good.size()) - 1})
        bad.emplace_back("cut at " + std::to_string(cut), good.left(cut));

    for (const auto& [what, bytes] : bad) {
        SCOPED_TRACE(what);
        ComPtr<ISiteModel> target = WithChannels({7, 8});
        ITLVSensor* kept = nullptr;
        target->GetSensor(7, &kept);
        const QByteArray before = Store(target.get());
        EXPECT_TRUE(FAILED(Load(target.get(), bytes)));
        // Neither the bytes nor the sensor objects may change: channel 7 must still be the very
        // object held before the load.
        EXPECT_EQ(Store(target.get()), before);
        ITLVSensor* still = nullptr;
        target->GetSensor(7, &still);
        EXPECT_EQ(still, kept);
    }
}

TEST_F(StationRecord, SensorThatCannotBeCreatedFailsTheWholeLoad)
{
    const QByteArray good = Store(WithChannels({1, 2}).get());
    ComPtr<ISiteModel> target = WithChannels({5});
    const QByteArray before = Store(target.get());
    // With the sensor class gone, creating the first sensor fails in the middle of the load.
    marlog::com::UnregisterComClass(TLVSensorClsid);
    EXPECT_TRUE(FAILED(Load(target.get(), good)));
    // Re-registered before the remaining checks, so later steps and tests can create sensors.
    RegisterStationClasses();
    EXPECT_EQ(Store(target.get()), before);
    // Exactly one box is shown for the failed load, not one per sensor.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Cannot create TLVSensor COM\nCOM possibly not registered"));
}

} // namespace
