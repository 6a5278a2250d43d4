// Raw words to engineering values: which raw number each channel's sensor
// is given, the 20-bit pair rule, short records and missing words.
#include "stationtestsupport.h"

namespace {

using namespace stationtest;
using marlog::station::TwentyBitRaw;

// Fixture for raw-word tests; its helpers build stations from plain identity sensors so each
// expected value can be read straight off the raw words.
class EngValues : public StationTest {
protected:
    // Channels 1..n with sensors whose value is their raw number (A=0, B=1).
    ComPtr<ISiteModel> IdentityStation(const std::vector<std::int32_t>& channels)
    {
        ComPtr<ISiteModel> station = NewStation();
        // Channels not in the list get no sensor, so a list such as {1, 2, 5} leaves channels 3
        // and 4 without one.
        for (std::int32_t ch : channels) {
            ITLVSensor* s = nullptr;
            EXPECT_EQ(station->AddSensor(ch, &s), S_OK);
            SetPolynomial(s, 0.0, 1.0);
        }
        return station;
    }
    ITLVSensor* Sensor(ISiteModel* station, std::int32_t ch)
    {
        ITLVSensor* s = nullptr;
        station->GetSensor(ch, &s);
        return s;
    }
    bool WasAsked(ISiteModel* station, std::int32_t ch)
    {
        BOOL valid = FALSE;
        // Only the validity flag is wanted, so the value pointer is null.
        Sensor(station, ch)->GetLastValue(nullptr, &valid);
        return valid != FALSE;
    }
};

TEST_F(EngValues, TwentyBitSensorJoinsItsChannelWithTheNext)
{
    ComPtr<ISiteModel> station = IdentityStation({1, 2, 3});
    Sensor(station.get(), 2)->Set20Bit(TRUE);
    // Channel 2's word is the high half and channel 3's word the low half.
    const WordArray raw {600, 25, 700};
    std::vector<double> values;
    ASSERT_EQ(station->CalculateEngValues(&raw, &values), S_OK);
    // 25 * 1024 + 700 = 26300 lands in channel 2's slot; channel 3's slot stays 0.0 because the
    // pair used up its word.
    EXPECT_EQ(values, (std::vector<double> {600.0, 25.0 * 1024 + 700, 0.0}));
    EXPECT_FALSE(WasAsked(station.get(), 3)) << "the low half's own sensor is not used";
}

TEST_F(EngValues, ResultSizeAndShortRecords)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> channels;
        WordArray raw;
        std::vector<std::int32_t> twentyBit;
        std::vector<double> expected;
    };
    // Each case starts from a two-entry result, so the checks show that the result is replaced and
    // sized to the channel count, not appended to. For {1, 2, 5} the third slot is channel 3,
    // which has no sensor, and channel 5 lies beyond the count. A 20-bit last channel has no next
    // word, so its slot gets 2 << 10 = 2048. A MissingWord in either half of a pair gives -1.0, as
    // on an ordinary channel.
    const Case cases[] = {
        {"no channels, five words", {}, {1, 2, 3, 4, 5}, {}, {}},
        {"channels above n are not computed", {1, 2, 5}, {7, 8, 9, 10, 11}, {}, {7, 8, 0}},
        {"longer record than station", {1, 2}, {7, 8, 9}, {}, {7, 8}},
        {"20-bit on the last channel stores one value", {1, 2}, {1, 2}, {2}, {1, 2 << 10}},
        {"20-bit low half past the record counts 0", {1, 2, 3}, {1, 3}, {2}, {1, 3 << 10, 0}},
        {"MissingWord on an ordinary channel", {1, 2}, {MissingWord, 5}, {}, {-1.0, 5}},
        {"MissingWord as the high half", {1, 2, 3}, {4, MissingWord, 5}, {2}, {4, -1.0, 0}},
        {"MissingWord as the low half", {1, 2, 3}, {4, 5, MissingWord}, {2}, {4, -1.0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<ISiteModel> station = IdentityStation(c.channels);
        for (std::int32_t ch : c.twentyBit)
            Sensor(station.get(), ch)->Set20Bit(TRUE);
        // Preset contents that every case must overwrite.
        std::vector<double> values {42.0, 43.0};
        ASSERT_EQ(station->CalculateEngValues(&c.raw, &values), S_OK);
        EXPECT_EQ(values, c.expected);
    }
}

TEST_F(EngValues, WordsPastAShortRecordAreRawZero)
{
    // Channel k computes 1000 k + raw, so a channel given raw 0 shows 1000 k
    // and cannot be mistaken for one left at 0.0.
    ComPtr<ISiteModel> station = IdentityStation({1, 2, 3, 4});
    for (std::int32_t ch = 1; ch <= 4; ++ch)
        SetPolynomial(Sensor(station.get(), ch), 1000.0 * ch, 1.0);
    // Channels 3 and 4 lie past this two-word record, so 3000 + 0 and 4000 + 0 are expected,
    // against 1000 + 11 and 2000 + 12 for the first two.
    const WordArray raw {11, 12};
    std::vector<double> values;
    ASSERT_EQ(station->CalculateEngValues(&raw, &values), S_OK);
    EXPECT_EQ(values, (std::vector<double> {1011, 2012, 3000, 4000}));
}

TEST_F(EngValues, EmptyRecordLeavesResultUntouched)
{
    ComPtr<ISiteModel> station = IdentityStation({1});
    const WordArray raw;
    std::vector<double> values {1.5, 2.5};
    // An empty record yields S_FALSE and, unlike a short record, leaves the result's old contents
    // and size alone.
    EXPECT_EQ(station->CalculateEngValues(&raw, &values), S_FALSE);
    EXPECT_EQ(values, (std::vector<double> {1.5, 2.5}));
}

TEST_F(EngValues, PairRuleWrapsInUnsigned32Bit)
{
    // The pair is the high word shifted left by 10 bits with the low word below it: 1023 * 1024 +
    // 1023 = 1048575.
    EXPECT_EQ(TwentyBitRaw(1023, 1023), 1048575);
    EXPECT_EQ(TwentyBitRaw(0, 0), 0);
    // 0x400000 << 10 overflows 32 bits and wraps to 0.
    EXPECT_EQ(TwentyBitRaw(0x400000, 3), 3);
    // A MissingWord in either half makes the whole pair MissingWord.
    EXPECT_EQ(TwentyBitRaw(MissingWord, 0), MissingWord);
    EXPECT_EQ(TwentyBitRaw(0, MissingWord), MissingWord);
}

TEST_F(EngValues, PolynomialOfTheActiveRange)
{
    ComPtr<ISiteModel> station = NewStation();
    ITLVSensor* s = nullptr;
    ASSERT_EQ(station->AddSensor(1, &s), S_OK);
    // Range 0 gets A, B, C, D of A + B x + C x^2 + D x^3.
    SetPolynomial(s, 1.0, 2.0, 3.0, 4.0);
    std::int32_t second = 0;
    // AddRange only reports the new range's index here; SelectRange makes it active, so the next
    // SetPolynomial writes the second range rather than range 0.
    s->AddRange(&second);
    s->SelectRange(second);
    SetPolynomial(s, -5.0, 0.5);

    double v = 0.0;
    ASSERT_EQ(station->CalculateChannelValue(1, 10, &v), S_OK);
    EXPECT_EQ(v, 0.0); // -5 + 0.5 * 10
    s->SelectRange(0);
    ASSERT_EQ(station->CalculateChannelValue(1, 10, &v), S_OK);
    EXPECT_EQ(v, 1.0 + 20.0 + 300.0 + 4000.0);
    ASSERT_EQ(station->CalculateChannelValue(1, -2, &v), S_OK);
    // At raw -2 range 0 gives 1 - 4 + 12 - 32 = -23, so negative raw numbers go through the
    // polynomial like any other.
    EXPECT_EQ(v, 1.0 - 4.0 + 12.0 - 32.0);

    // No 20-bit joining for a single channel, and an absent channel leaves
    // the value alone.
    s->Set20Bit(TRUE);
    // With raw 0 the result is A = 1 despite the 20-bit flag, because a single-channel calculation
    // takes the raw number as given.
    ASSERT_EQ(station->CalculateChannelValue(1, 0, &v), S_OK);
    EXPECT_EQ(v, 1.0);
    v = 77.0;
    // Channel 2 has no sensor, so the call reports S_FALSE and the preset 77.0 must survive.
    EXPECT_EQ(station->CalculateChannelValue(2, 10, &v), S_FALSE);
    EXPECT_EQ(v, 77.0);
}

TEST_F(EngValues, EveryChangeOfASensorShowsInTheNextRecord)
{
    using Change = void (*)(ITLVSensor*);
    struct Case {
        const char* name;
        Change change;
        std::vector<double> expected; // of the record {3, 4}
    };
    // Each case computes the record {3, 4}, changes channel 1's sensor, then computes the same
    // record again; any result held over from the first run would show up as the old value 3.
    const Case cases[] = {
        {"new calibration", [](ITLVSensor* s) { SetPolynomial(s, 1.0, 0.0, 1.0); }, {10, 4}},
        {"other range selected",
         [](ITLVSensor* s) {
             // The new range is calibrated as 3 x, then left and reselected, so 3 * 3 = 9 shows
             // the selection itself is honoured.
             std::int32_t index = 0;
             s->AddRange(&index);
             s->SelectRange(index);
             SetPolynomial(s, 0.0, 3.0);
             s->SelectRange(0);
             s->SelectRange(index);
         },
         {9, 4}},
        {"active range removed",
         [](ITLVSensor* s) {
             // AddRange leaves range 0 active, so the 5 x calibration goes to range 0; removing
             // the selected range 1 falls back to it, giving 5 * 3 = 15.
             s->AddRange(nullptr);
             SetPolynomial(s, 0.0, 5.0);
             s->SelectRange(1);
             s->RemoveActiveRange(nullptr);
         },
         {15, 4}},
        {"20-bit switched on", [](ITLVSensor* s) { s->Set20Bit(TRUE); }, {3 * 1024 + 4, 0}},
        {"made virtual without formula", [](ITLVSensor* s) {
             // A virtual sensor without a formula yields -1, the not-valid value.
             s->SetSensorInfo(QString(), QString(), QString(), QString(), TRUE); }, {-1, 4}},
        {"loaded from a record", [](ITLVSensor* s) {
             ComPtr<ITLVSensor> other = NewSensor();
             SetPolynomial(other.get(), 100.0, 1.0);
             // Loading a stored record replaces the calibration: 100 + 3 = 103.
             Load(s, Store(other.get())); }, {103, 4}},
        {"copied over", [](ITLVSensor* s) {
             ComPtr<ITLVSensor> other = NewSensor();
             SetPolynomial(other.get(), 200.0, 1.0);
             // CopyTo writes into the station's own sensor object through s: 200 + 3 = 203.
             other->CopyTo(&s); }, {203, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<ISiteModel> station = IdentityStation({1, 2});
        const WordArray raw {3, 4};
        std::vector<double> values;
        station->CalculateEngValues(&raw, &values);
        ASSERT_EQ(values, (std::vector<double> {3, 4}));
        c.change(Sensor(station.get(), 1));
        station->CalculateEngValues(&raw, &values);
        EXPECT_EQ(values, c.expected);
    }
}

TEST_F(EngValues, StationSeesChannelsAddedAndRemovedBetweenRecords)
{
    ComPtr<ISiteModel> station = IdentityStation({1, 2});
    const WordArray raw {5, 6, 7};
    std::vector<double> values;
    station->CalculateEngValues(&raw, &values);
    EXPECT_EQ(values, (std::vector<double> {5, 6}));
    // With a null out pointer AddSensor only adds the channel.
    station->AddSensor(3, nullptr);
    station->RemoveChannel(1);
    station->CalculateEngValues(&raw, &values);
    // Entries 2 and 3: channel 1 is missing, so position 0 stays 0.0 and
    // channel 3 lies above n = 2.
    EXPECT_EQ(values, (std::vector<double> {0.0, 6}));
}

} // namespace
