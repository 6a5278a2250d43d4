// Virtual sensors with the real formula engine linked in.
#include "stationtestsupport.h"

#include "formula/component/functionparser.h"

namespace {

using namespace stationtest;

// Fixture with the real function parser registered, so the formula engine itself resolves the
// CHANNEL declarations.
class VirtualWithFormulaEngine : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        RegisterFormulaEngineClasses();
    }

    // Channels 1..3: channel k gives k + raw; channel 4 is virtual.
    ComPtr<ISiteModel> StationWithVirtual(const QString& formula)
    {
        ComPtr<ISiteModel> station = NewStation();
        ChannelSensorMap all;
        // Every sensor, channel 4 included, goes into the map; the formula's declarations decide
        // which of them become inputs.
        for (int ch = 1; ch <= 4; ++ch) {
            ITLVSensor* s = nullptr;
            station->AddSensor(ch, &s);
            SetPolynomial(s, ch, 1.0);
            all.setAt(ch, s);
        }
        ITLVSensor* v = nullptr;
        station->GetSensor(4, &v);
        v->SetSensorInfo(QStringLiteral("Virtual"), QStringLiteral("Speed"), QString(), QString(), TRUE);
        // The whole map, as a station copy hands it over.
        v->SetFunction(&all, formula);
        return station;
    }

    static std::vector<double> Values(ISiteModel* station, const WordArray& raw)
    {
        std::vector<double> values;
        station->CalculateEngValues(&raw, &values);
        return values;
    }
};

TEST_F(VirtualWithFormulaEngine, FormulaOverLowerChannels)
{
    struct Case {
        const char* formula;
        WordArray raw;
        double expected;
    };
    // Channel k reads k + raw: 12 + 23 from raws 10 and 20; sqrt(3^2 + 4^2) = 5 from raws 1 and 1;
    // (1 + 5) * 2 = 12. A formula that does not parse, or an input given MissingWord, yields -1.
    const Case cases[] = {
        {":a = CHANNEL(2,0); :b = CHANNEL(3,0); y = a + b;", {0, 10, 20, 0}, 12 + 23},
        {":x = CHANNEL(2,0); :y = CHANNEL(3,0); s = sqrt(x*x + y*y);", {0, 1, 1, 0}, 5.0},
        {":t = CHANNEL(1,0); y = t * 2;", {5, 0, 0, 0}, 12.0},
        {":a = CHANNEL(2,0); y = a; :b = ;", {0, 1, 1, 0}, -1.0}, // does not parse
        {":a = CHANNEL(2,0); y = a;", {0, MissingWord, 1, 0}, -1.0}, // input not valid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        ComPtr<ISiteModel> station = StationWithVirtual(QString::fromLatin1(c.formula));
        // Index 3 is channel 4, the virtual sensor.
        EXPECT_EQ(Values(station.get(), c.raw)[3], c.expected);
    }
}

TEST_F(VirtualWithFormulaEngine, OnlyDeclaredChannelsBecomeInputsAndSurviveAReload)
{
    ComPtr<ISiteModel> station = StationWithVirtual(QStringLiteral(":a = CHANNEL(2,0); :b = CHANNEL(3,0); y = a - b;"));
    ITLVSensor* v = nullptr;
    station->GetSensor(4, &v);
    ChannelSensorMap inputs;
    // Only the channels named by CHANNEL declarations remain as inputs, although the map held all
    // four.
    v->GetInputSensors(&inputs);
    EXPECT_EQ(inputs.count(), 2);
    EXPECT_TRUE(inputs.contains(2) && inputs.contains(3));

    ComPtr<ISiteModel> loaded = NewStation();
    ASSERT_EQ(Load(loaded.get(), Store(station.get())), S_OK);
    // After the original is released the loaded station computes from its own sensors: a = 2 + 50
    // = 52 and b = 3 + 8 = 11, so y = 41.
    station = nullptr;
    EXPECT_EQ(Values(loaded.get(), {0, 50, 8, 0})[3], 52.0 - 11.0);
    BOOL equal = FALSE;
    ComPtr<ISiteModel> copy = NewStation();
    ISiteModel* t = copy.get();
    loaded->CopyTo(&t);
    // The copy must compare equal to its source and compute the same 41.
    loaded->IsEqual(copy.get(), &equal);
    EXPECT_TRUE(equal);
    EXPECT_EQ(Values(copy.get(), {0, 50, 8, 0})[3], 41.0);
}

} // namespace
