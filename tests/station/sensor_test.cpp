// The sensor component: ranges, units, copies, comparison, its own record
// and virtual sensors over weakly held inputs.
#include "stationtestsupport.h"

namespace {

using namespace stationtest;

// Fixture for the sensor on its own; SetUp registers the fake parser, and the formula engine is
// not registered.
class Sensor : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        RegisterFakeParser();
    }

    // A sensor with two ranges and every text set.
    ComPtr<ITLVSensor> Filled()
    {
        // Range 0 gets the name Cold, all four coefficients, both units and a dated calibration; a
        // second range is then added, selected and calibrated in kelvin, so the sensor is left on
        // index 1, named Range 2, with the 20-bit flag on.
        ComPtr<ITLVSensor> s = NewSensor();
        s->SetSensorInfo(QStringLiteral("Temperature"), QStringLiteral("Temp"), QStringLiteral("T-77"),
                         QStringLiteral("line one\r\nline two"), FALSE);
        s->SetCalibration(1.5, 2.5, 3.5, 4.5, QStringLiteral("degC"), QStringLiteral("degree Celsius"),
                          TimeTag::fromParts(2024, 2, 29, 12, 30));
        s->SetRangeName(QStringLiteral("Cold"));
        std::int32_t index = -1;
        s->AddRange(&index);
        s->SelectRange(index);
        s->SetCalibration(-1.0, 0.25, 0.0, 0.0, QStringLiteral("K"), QStringLiteral("Kelvin"), TimeTag());
        s->Set20Bit(TRUE);
        return s;
    }

    // A virtual sensor whose formula adds channels 2 and 3.
    ComPtr<ITLVSensor> SumOf2And3(ITLVSensor* two, ITLVSensor* three)
    {
        // The input map holds channels 2 and 3 only, matching the formula's declarations.
        ComPtr<ITLVSensor> v = NewSensor();
        v->SetSensorInfo(QStringLiteral("Virtual"), QStringLiteral("Sum"), QString(), QString(), TRUE);
        ChannelSensorMap inputs;
        inputs.setAt(2, two);
        inputs.setAt(3, three);
        v->SetFunction(&inputs, QStringLiteral(":a = CHANNEL(2,0); :b = CHANNEL(3,0); y = a + b;"));
        return v;
    }

    static double Value(ITLVSensor* s, std::int32_t raw)
    {
        // The preset 12345 stays if CalculateValue leaves the output alone; the text output is not
        // asked for.
        double v = 12345.0;
        s->CalculateValue(raw, &v, nullptr);
        return v;
    }
};

TEST_F(Sensor, NewSensorHasOneIdentityRange)
{
    // A fresh sensor has one range named Range 1 with an identity calibration, and its text form
    // carries six decimals.
    ComPtr<ITLVSensor> s = NewSensor();
    QStringList names;
    s->GetRangeNames(&names);
    EXPECT_EQ(names, QStringList {QStringLiteral("Range 1")});
    std::int32_t index = -1;
    s->GetActiveRange(&index, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Value(s.get(), 321), 321.0);
    QString text;
    s->CalculateValue(2, nullptr, &text);
    EXPECT_EQ(text, QStringLiteral("2.000000"));
}

TEST_F(Sensor, UnitsAreReadLongFirstAndSetShortFirst)
{
    // SetCalibration takes the short unit before the long one, GetCalibration hands them back long
    // first and GetUnits short first.
    ComPtr<ITLVSensor> s = NewSensor();
    s->SetCalibration(0, 1, 0, 0, QStringLiteral("cm/s"), QStringLiteral("centimetres per second"), TimeTag());
    QString first, second;
    s->GetCalibration(nullptr, nullptr, nullptr, nullptr, &first, &second, nullptr);
    EXPECT_EQ(first, QStringLiteral("centimetres per second"));
    EXPECT_EQ(second, QStringLiteral("cm/s"));
    s->GetUnits(&first, &second);
    EXPECT_EQ(first, QStringLiteral("cm/s"));
    EXPECT_EQ(second, QStringLiteral("centimetres per second"));
}

TEST_F(Sensor, RangesAreAddedSelectedAndRemoved)
{
    ComPtr<ITLVSensor> s = Filled();
    QStringList names;
    s->GetRangeNames(&names);
    EXPECT_EQ(names, (QStringList {QStringLiteral("Cold"), QStringLiteral("Range 2")}));
    // Valid indices run from 0 to the range count minus one; the indices just outside on both
    // sides are rejected.
    EXPECT_EQ(s->SelectRange(2), E_INVALIDARG);
    EXPECT_EQ(s->SelectRange(-1), E_INVALIDARG);

    std::int32_t next = -1;
    s->SelectRange(0);
    // Removing range 0 moves Range 2 down to index 0 and makes it active, so its A of -1 is read
    // back.
    EXPECT_EQ(s->RemoveActiveRange(&next), S_OK);
    EXPECT_EQ(next, 0);
    QString name;
    double a = 0;
    s->GetActiveRange(nullptr, &name);
    s->GetCalibration(&a, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(name, QStringLiteral("Range 2"));
    EXPECT_EQ(a, -1.0);
    // The last range stays.
    EXPECT_EQ(s->RemoveActiveRange(&next), S_FALSE);
    EXPECT_EQ(next, 0);
    s->GetRangeNames(&names);
    EXPECT_EQ(names.size(), 1);
}

TEST_F(Sensor, CopyIsEqualAndIndependent)
{
    ComPtr<ITLVSensor> source = Filled();
    ComPtr<ITLVSensor> target = NewSensor();
    ITLVSensor* t = target.get();
    // CopyTo fills an existing sensor through a pointer to the target pointer.
    ASSERT_EQ(source->CopyTo(&t), S_OK);
    BOOL equal = FALSE;
    EXPECT_EQ(source->IsEqual(target.get(), &equal), S_OK);
    EXPECT_TRUE(equal);

    // Renaming the target's active range must not reach the source, so the copy shares no range
    // data.
    target->SetRangeName(QStringLiteral("changed"));
    QString name;
    source->GetActiveRange(nullptr, &name);
    EXPECT_EQ(name, QStringLiteral("Range 2"));
    source->IsEqual(target.get(), &equal);
    EXPECT_FALSE(equal);
    // A null partner gives S_FALSE and sets equal to false.
    EXPECT_EQ(source->IsEqual(nullptr, &equal), S_FALSE);
    EXPECT_FALSE(equal);
}

TEST_F(Sensor, EveryFieldTakesPartInTheComparison)
{
    using Change = void (*)(ITLVSensor*);
    // Each change alters one field of a Filled sensor. D moves only from 0 to 1e-300, so the
    // comparison must be exact, not within a tolerance. The formula change passes no input map.
    const std::pair<const char*, Change> changes[] = {
        {"type", [](ITLVSensor* s) { s->SetSensorInfo(QStringLiteral("temperature"), QStringLiteral("Temp"), QStringLiteral("T-77"), QStringLiteral("line one\r\nline two"), FALSE); }},
        {"virtual flag", [](ITLVSensor* s) { s->SetSensorInfo(QStringLiteral("Temperature"), QStringLiteral("Temp"), QStringLiteral("T-77"), QStringLiteral("line one\r\nline two"), TRUE); }},
        {"20-bit flag", [](ITLVSensor* s) { s->Set20Bit(FALSE); }},
        {"active range", [](ITLVSensor* s) { s->SelectRange(0); }},
        {"coefficient D", [](ITLVSensor* s) { s->SetCalibration(-1.0, 0.25, 0.0, 1e-300, QStringLiteral("K"), QStringLiteral("Kelvin"), TimeTag()); }},
        {"calibration date", [](ITLVSensor* s) { s->SetCalibration(-1.0, 0.25, 0.0, 0.0, QStringLiteral("K"), QStringLiteral("Kelvin"), TimeTag::fromDate(1.0)); }},
        {"range count", [](ITLVSensor* s) { s->AddRange(nullptr); }},
        {"formula", [](ITLVSensor* s) { s->SetFunction(nullptr, QStringLiteral("y = 1;")); }},
    };
    ComPtr<ITLVSensor> reference = Filled();
    // A fresh Filled sensor per change, checked equal first so each failure points at that one
    // field.
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        ComPtr<ITLVSensor> other = Filled();
        BOOL equal = FALSE;
        reference->IsEqual(other.get(), &equal);
        ASSERT_TRUE(equal);
        change(other.get());
        reference->IsEqual(other.get(), &equal);
        EXPECT_FALSE(equal);
    }
}

TEST_F(Sensor, RecordRoundTripsAndDelimitsItself)
{
    ComPtr<ITLVSensor> source = Filled();
    QByteArray bytes = Store(source.get());
    // Bytes after the record must be left unread: consumed equals the record's length, and storing
    // the loaded sensor gives back the same bytes.
    bytes.append("tail");
    ComPtr<ITLVSensor> loaded = NewSensor();
    qint64 consumed = 0;
    ASSERT_EQ(Load(loaded.get(), bytes, &consumed), S_OK);
    EXPECT_EQ(consumed, bytes.size() - 4);
    BOOL equal = FALSE;
    source->IsEqual(loaded.get(), &equal);
    EXPECT_TRUE(equal);
    EXPECT_EQ(Store(loaded.get()) + "tail", bytes);
}

TEST_F(Sensor, DamagedRecordLeavesTheSensorAsItWas)
{
    const QByteArray good = Store(Filled().get());
    // Version word, range count, active range, input count: offsets follow
    // the layout of a fresh sensor's record.
    const QByteArray fresh = Store(NewSensor().get());
    // The range count starts at 4 + 4 + 2 = 10 in this layout; the byte four further on belongs to
    // the active range, so a 1 there points past the only range.
    const int rangeCountAt = 4 + 4 + 2;
    QByteArray badVersion = fresh;
    badVersion[0] = 2;
    QByteArray noRanges = fresh;
    noRanges[rangeCountAt] = 0;
    QByteArray activeOutside = fresh;
    activeOutside[rangeCountAt + 4] = 1;
    QByteArray hugeInputs = fresh;
    // The last byte of a fresh record belongs to the input count, and 0x7f there asks for more
    // inputs than the record holds.
    hugeInputs[hugeInputs.size() - 1] = char(0x7f);

    std::vector<std::pair<std::string, QByteArray>> damaged {
        {"bad version", badVersion}, {"no ranges", noRanges}, {"active range outside", activeOutside},
        {"input count beyond the data", hugeInputs}, {"empty", QByteArray()}};
    // Truncations of a full record at several lengths, down to one byte short of complete.
    for (int cut : {1, 9, 20, 60, int(good.size()) - 1})
        damaged.emplace_back("cut at " + std::to_string(cut), good.left(cut));

    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        ComPtr<ITLVSensor> target = Filled();
        // Every damaged record must fail and leave the target equal to an untouched Filled sensor,
        // so a failed load changes nothing.
        EXPECT_TRUE(FAILED(Load(target.get(), bytes)));
        ComPtr<ITLVSensor> reference = Filled();
        BOOL equal = FALSE;
        reference->IsEqual(target.get(), &equal);
        EXPECT_TRUE(equal);
    }
}

TEST_F(Sensor, MissingRawGivesNotValid)
{
    ComPtr<ITLVSensor> s = NewSensor();
    SetPolynomial(s.get(), 10.0, 1.0);
    // MissingWord gives -1 and marks the last value not valid; -2 is an ordinary raw number,
    // giving 10 + (-2) = 8.
    EXPECT_EQ(Value(s.get(), MissingWord), -1.0);
    BOOL valid = TRUE;
    s->GetLastValue(nullptr, &valid);
    EXPECT_FALSE(valid);
    EXPECT_EQ(Value(s.get(), -2), 8.0) << "other negative raw numbers are values";
}

TEST_F(Sensor, VirtualSensorComputesFromItsInputsLastValues)
{
    ComPtr<ITLVSensor> two = NewSensor(), three = NewSensor();
    ComPtr<ITLVSensor> sum = SumOf2And3(two.get(), three.get());
    // Fresh inputs have no valid last value yet, so the sum is not valid.
    EXPECT_EQ(Value(sum.get(), 0), -1.0) << "inputs not computed yet";
    Value(two.get(), 20);
    Value(three.get(), 300);
    // The identity inputs give 20 + 300 = 320.
    EXPECT_EQ(Value(sum.get(), 999), 320.0) << "the raw number of a virtual sensor is not used";
    // A MissingWord makes input three's last value not valid, and the sum follows it.
    Value(three.get(), MissingWord);
    EXPECT_EQ(Value(sum.get(), 0), -1.0) << "an input without a valid value";
}

TEST_F(Sensor, InputsAreHeldWeaklyAndByDeclaredChannel)
{
    ComPtr<ITLVSensor> two = NewSensor(), three = NewSensor(), other = NewSensor();
    ComPtr<ITLVSensor> v = NewSensor();
    v->SetSensorInfo(QStringLiteral("Virtual"), QString(), QString(), QString(), TRUE);
    ChannelSensorMap all;
    // The map also holds channel 1 and the virtual sensor itself, neither of them declared by the
    // formula.
    all.setAt(1, other.get());
    all.setAt(2, two.get());
    all.setAt(3, three.get());
    all.setAt(4, v.get());
    v->SetFunction(&all, QStringLiteral(":a = CHANNEL(2,0); :b = CHANNEL(3,0); y = a + b;"));
    ChannelSensorMap inputs;
    // The preset entry for channel 9 must vanish, because GetInputSensors replaces the map's
    // contents.
    inputs.setAt(9, nullptr); // replaced, not merged
    v->GetInputSensors(&inputs);
    EXPECT_EQ(inputs.count(), 2) << "only the declared channels are inputs";
    EXPECT_EQ(*inputs.find(2), two.get());
    EXPECT_EQ(*inputs.find(3), three.get());

    Value(two.get(), 1);
    Value(three.get(), 2);
    EXPECT_EQ(Value(v.get(), 0), 3.0);
    // Releasing the test's last reference to three leaves the virtual sensor with an empty weak
    // link: its value becomes -1, while channel 3 stays in the map with a null pointer.
    three = nullptr; // the last reference goes
    EXPECT_EQ(Value(v.get(), 0), -1.0);
    v->GetInputSensors(&inputs);
    ASSERT_TRUE(inputs.contains(3));
    EXPECT_EQ(*inputs.find(3), nullptr);
}

TEST_F(Sensor, FormulaWithoutParserOrWithFaultGivesNotValid)
{
    ComPtr<ITLVSensor> two = NewSensor(), three = NewSensor();
    Value(two.get(), 1);
    Value(three.get(), 1);
    ComPtr<ITLVSensor> v = SumOf2And3(two.get(), three.get());
    ChannelSensorMap inputs;
    inputs.setAt(2, two.get());
    // The formula "broken;" replaces both the formula and the inputs, now only channel 2, and
    // yields -1.
    v->SetFunction(&inputs, QStringLiteral("broken;"));
    EXPECT_EQ(Value(v.get(), 0), -1.0);

    // With the parser class unregistered, a new sensor cannot compute its formula at all.
    marlog::com::UnregisterComClass(FunctionParserClsid);
    ComPtr<ITLVSensor> orphan = NewSensor();
    orphan->SetSensorInfo(QStringLiteral("Virtual"), QString(), QString(), QString(), TRUE);
    orphan->SetFunction(&inputs, QStringLiteral(":a = CHANNEL(2,0); y = a;"));
    EXPECT_EQ(Value(orphan.get(), 0), -1.0);
    // Without a parser the inputs cannot be sorted out: all are kept.
    orphan->GetInputSensors(&inputs);
    // The map passed in held only channel 2, so that one input remains.
    EXPECT_EQ(inputs.count(), 1);
}

TEST_F(Sensor, ComparisonUsesInputChannelsNotObjects)
{
    ComPtr<ITLVSensor> a2 = NewSensor(), a3 = NewSensor(), b2 = NewSensor(), b3 = NewSensor();
    // Equal formulas over different sensor objects compare equal, because the comparison looks at
    // channel numbers.
    ComPtr<ITLVSensor> a = SumOf2And3(a2.get(), a3.get());
    ComPtr<ITLVSensor> b = SumOf2And3(b2.get(), b3.get());
    BOOL equal = FALSE;
    a->IsEqual(b.get(), &equal);
    EXPECT_TRUE(equal);

    ChannelSensorMap other;
    other.setAt(2, b2.get());
    other.setAt(5, b3.get());
    QString fa;
    a->GetFunction(&fa);
    // Same formula text, but the map puts the second input on channel 5, so channel 3 is unbound
    // and the sensors differ.
    b->SetFunction(&other, fa); // same text, channel 3 absent from the map
    a->IsEqual(b.get(), &equal);
    EXPECT_FALSE(equal);
}

TEST_F(Sensor, LoadedVirtualSensorKnowsItsInputChannelsOnly)
{
    ComPtr<ITLVSensor> two = NewSensor(), three = NewSensor();
    ComPtr<ITLVSensor> v = SumOf2And3(two.get(), three.get());
    ComPtr<ITLVSensor> loaded = NewSensor();
    // A stored record keeps the input channel numbers, not the sensors: after loading, channels 2
    // and 3 are present with null pointers and the value is -1.
    ASSERT_EQ(Load(loaded.get(), Store(v.get())), S_OK);
    ChannelSensorMap inputs;
    loaded->GetInputSensors(&inputs);
    EXPECT_EQ(inputs.count(), 2);
    EXPECT_TRUE(inputs.contains(3));
    EXPECT_EQ(*inputs.find(2), nullptr);
    EXPECT_EQ(Value(loaded.get(), 0), -1.0) << "unbound inputs are missing";
}

} // namespace
