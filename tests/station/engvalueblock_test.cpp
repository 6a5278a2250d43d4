// The station's block path against its record-by-record path: the same
// values to the bit, and the sensors left with the same last values, for
// polynomial stations (the block loop) and for stations with virtual
// sensors (the walk).
#include "stationtestsupport.h"

#include "formula/component/functionparser.h"
#include "interfaces/iengvalueblock.h"

#include <cstring>
#include <random>
#include <string>

namespace {

using namespace stationtest;

struct Records {
    std::vector<std::int32_t> words;
    std::vector<std::uint32_t> offsets {0};
    void add(const WordArray& w)
    {
        words.insert(words.end(), w.begin(), w.end());
        offsets.push_back(std::uint32_t(words.size()));
    }
    std::int32_t count() const { return std::int32_t(offsets.size()) - 1; }
    WordArray record(std::int32_t r) const { return WordArray(words.begin() + offsets[r], words.begin() + offsets[r + 1]); }
};

// Full, short, long and empty records; missing words; 10-bit and wider.
Records RandomRecords(std::mt19937& rng, int count, int channels)
{
    Records out;
    for (int r = 0; r < count; ++r) {
        const int kind = int(rng() % 10);
        int length = channels;
        if (kind == 0)
            length = 0;
        else if (kind == 1)
            length = int(rng() % std::uint32_t(channels));
        else if (kind == 2)
            length = channels + 3;
        WordArray w;
        for (int i = 0; i < length; ++i) {
            const int pick = int(rng() % 20);
            w.push_back(pick == 0 ? MissingWord : pick == 1 ? std::int32_t(rng() % 100000) : std::int32_t(rng() % 1024));
        }
        out.add(w);
    }
    return out;
}

// The same doubles to the bit (NaNs included).
bool SameBits(const double* a, const double* b, std::size_t n)
{
    return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}

class EngValueBlock : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        RegisterFormulaEngineClasses();
    }

    // Runs both paths on copies of `station` and compares them bit for bit,
    // then one more record through each to compare the sensors' state.
    void ExpectSamePaths(ISiteModel* station, const Records& records)
    {
        ComPtr<ISiteModel> walked = NewStation();
        ComPtr<ISiteModel> blocked = NewStation();
        ISiteModel* target = walked.get();
        ASSERT_EQ(station->CopyTo(&target), S_OK);
        target = blocked.get();
        ASSERT_EQ(station->CopyTo(&target), S_OK);

        std::vector<double> expected;
        std::vector<double> one;
        for (std::int32_t r = 0; r < records.count(); ++r) {
            const WordArray raw = records.record(r);
            if (walked->CalculateEngValues(&raw, &one) == S_OK)
                expected.insert(expected.end(), one.begin(), one.end());
        }
        const ComPtr<IEngValueBlock> block = blocked.as<IEngValueBlock>();
        ASSERT_TRUE(block);
        std::int32_t channels = 0;
        blocked->GetNumberOfChannels(&channels);
        EXPECT_EQ(block->EngValueCount(), channels);
        // One guard value past the end must stay untouched.
        std::vector<double> values(expected.size() + 1, 42.0);
        ASSERT_EQ(block->CalculateEngValueBlock(records.words.data(), records.offsets.data(), records.count(),
                                                values.data()),
                  S_OK);
        EXPECT_EQ(values.back(), 42.0);
        EXPECT_TRUE(SameBits(values.data(), expected.data(), expected.size()));

        // Virtual sensors read their inputs' last values: both stations must
        // be left alike.
        const WordArray next {3, 5, 8, 13, 21, 34, 55, 89, 144};
        std::vector<double> a;
        std::vector<double> b;
        walked->CalculateEngValues(&next, &a);
        blocked->CalculateEngValues(&next, &b);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(SameBits(a.data(), b.data(), a.size()));
    }
    // A station with a quadratic sensor on every channel from 1 to
    // `channels` (offset and slope growing with the channel), whose sensor 3
    // is then made virtual, computing `formula` over all of them.
    static ComPtr<ISiteModel> StationWithVirtualSensor(int channels, double offset, double slope, double square,
                                                       const QString& sensorName, const QString& formula)
    {
        ComPtr<ISiteModel> station = NewStation();
        ChannelSensorMap all;
        for (int ch = 1; ch <= channels; ++ch) {
            ITLVSensor* s = nullptr;
            station->AddSensor(ch, &s);
            s->SetCalibration(offset * ch, slope * ch, square, 0.0, QStringLiteral("u"), QStringLiteral("unit"),
                              TimeTag());
            all.setAt(ch, s);
        }
        ITLVSensor* v = nullptr;
        station->GetSensor(3, &v);
        v->SetSensorInfo(QStringLiteral("Virtual"), sensorName, QString(), QString(), TRUE);
        v->SetFunction(&all, formula);
        return station;
    }
};

TEST_F(EngValueBlock, PolynomialStationsMatchTheWalkToTheBit)
{
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> coefficient(-5.0, 5.0);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ComPtr<ISiteModel> station = NewStation();
        const int channels = int(rng() % 9) + 1;
        for (int ch = 1; ch <= channels; ++ch) {
            if (ch == 4 && round % 3 == 0) {
                station->AddEmptyChannel(ch); // a channel without a sensor
                continue;
            }
            ITLVSensor* s = nullptr;
            station->AddSensor(ch, &s);
            s->SetCalibration(coefficient(rng), coefficient(rng) * 1e-2, coefficient(rng) * 1e-6,
                              coefficient(rng) * 1e-10, QStringLiteral("u"), QStringLiteral("unit"), TimeTag());
            if (ch == 2 && round % 2 == 0)
                s->Set20Bit(TRUE); // takes channel 3's word too
        }
        ExpectSamePaths(station.get(), RandomRecords(rng, 300, channels));
    }
}

TEST_F(EngValueBlock, StationsWithVirtualSensorsMatchTheWalk)
{
    // Inputs below and above the virtual sensor: those above are read from
    // the record before.
    const char* formulas[] = {
        ":a = CHANNEL(1,0); :b = CHANNEL(2,0); y = a + b * 0.5;",
        ":u = CHANNEL(2,0); :v = CHANNEL(5,0); s = sqrt(u * u + v * v) * 0.1;",
        ":u = CHANNEL(1,0); :v = CHANNEL(5,0); d = atan(v / u) * 57.29577951308232 + 180;",
        ":r = CHANNEL(5,0); lr = ln(r * 2.5 + 1000); t = 1 / (1.129E-3 + 2.341E-4 * lr + 8.775E-8 * lr * lr * lr) - 273.15;",
        ":x = CHANNEL(2,0); y = 0.5 + 0.01 * x;",
    };
    std::mt19937 rng(7);
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        const ComPtr<ISiteModel> station =
            StationWithVirtualSensor(5, 1.0, 0.25, 1e-5, QStringLiteral("Speed"), QString::fromLatin1(formula));
        ExpectSamePaths(station.get(), RandomRecords(rng, 200, 5));
    }
}

// A random term of the function language over the variables a..e:
// numbers, variables, the four operators, groups and built-in functions.
std::string RandomTerm(std::mt19937& rng, int depth)
{
    const int pick = int(rng() % (depth > 3 ? 2 : 7));
    switch (pick) {
    case 0:
        return std::string(1, char('a' + rng() % 5));
    case 1:
        return std::to_string(int(rng() % 1000)) + "." + std::to_string(int(rng() % 100));
    case 2:
    case 3: {
        static const char* ops[] = {" + ", " - ", " * ", " / "};
        return RandomTerm(rng, depth + 1) + ops[rng() % 4] + RandomTerm(rng, depth + 1);
    }
    case 4:
        return "(" + RandomTerm(rng, depth + 1) + ")";
    case 5: {
        static const char* functions[] = {"sqrt", "ln", "exp", "sin", "cos", "atan", "abs"};
        return std::string(functions[rng() % 7]) + "(" + RandomTerm(rng, depth + 1) + ")";
    }
    default:
        return "pow(" + RandomTerm(rng, depth + 1) + ", " + RandomTerm(rng, depth + 1) + ")";
    }
}

TEST_F(EngValueBlock, RandomFormulasMatchTheWalk)
{
    std::mt19937 rng(4104);
    int parsed = 0;
    for (int round = 0; round < 40; ++round) {
        std::string formula = ":a = CHANNEL(1,0); :b = CHANNEL(2,0); :c = CHANNEL(4,0); :d = CHANNEL(5,0); :e = CHANNEL(6,0); ";
        formula += "y = " + RandomTerm(rng, 0) + ";";
        SCOPED_TRACE(formula);
        const ComPtr<ISiteModel> station =
            StationWithVirtualSensor(6, 0.5, 0.01, 1e-6, QStringLiteral("Mixed"), QString::fromStdString(formula));
        ExpectSamePaths(station.get(), RandomRecords(rng, 60, 6));

        ComPtr<IFunctionParser> parser;
        CreateComObject(QString::fromLatin1(FunctionParserProgId), parser);
        short error = -1;
        parser->SetFunction(QString::fromStdString(formula), &error);
        parsed += error == 0 ? 1 : 0;
    }
    // The generator writes the language, so nearly every formula computes.
    EXPECT_GE(parsed, 30);
}

TEST_F(EngValueBlock, EmptyBlocksAndStations)
{
    ComPtr<ISiteModel> empty = NewStation();
    Records records;
    records.add({1, 2, 3});
    records.add({});
    ExpectSamePaths(empty.get(), records);
    ExpectSamePaths(empty.get(), Records {});
    // A station without channels writes nothing, so it needs no array (the
    // engineering-values store has none to give for it).
    EXPECT_EQ(empty.as<IEngValueBlock>()->CalculateEngValueBlock(records.words.data(), records.offsets.data(),
                                                                 records.count(), nullptr),
              S_OK);
}

} // namespace
